/*
 * Lays out text whose byte ranges may differ in font and size, producing lines, glyph runs and
 * overall dimensions. layout_rich_text first turns the spans into an ordered list of runs that
 * covers the text without gaps, then merges equal neighbours. RichLayouter splits the text into
 * paragraphs and either shapes each as one line or wraps it greedily, word by word. Glyph runs go
 * to the output while a line is still open; closing the line gives them their line index and
 * line-relative offsets. The open line's state is shared by the wrapping methods and must be reset
 * after each close.
 */
#include "ui2/text/rich_text.hpp"

#include <algorithm>
#include <vector>

#include "ui2/core/log.hpp"

namespace ui2::text {

namespace {

// A half-open byte range [start, end) of the text with its font and size already resolved.
struct StyleRun {
    int32_t start = 0;
    int32_t end = 0;
    FontHandle font;
    int32_t size_px = 0;
};

// Widths add up over a shaped range, while ascender and descender keep the largest value found.
struct Extent {
    float width = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
};

// Matches U+200B, which is the bytes E2 80 8B in UTF-8. All three must lie before end, so a
// sequence cut off by the range doesn't count.
bool is_zwsp_at(std::string_view s, std::size_t pos, std::size_t end) {
    return pos + 2 < end && static_cast<unsigned char>(s[pos]) == 0xE2 &&
           static_cast<unsigned char>(s[pos + 1]) == 0x80 && static_cast<unsigned char>(s[pos + 2]) == 0x8B;
}

// Good for a single run: the pen position and the output only grow. It keeps references to the
// engine, the resolved style and the output, so these must outlive it.
class RichLayouter {
public:
    RichLayouter(TextLayoutEngine& engine, const LayoutStyle& resolved, std::string_view text, TextLayout& out)
        : engine_(engine), fonts_(engine.font_manager()), r_(resolved), text_(text), out_(out) {
        base_q_ = quantize_pixel_size(r_.size_px);
        base_metrics_ = fonts_.sized_face(r_.family, base_q_);
        // Extra leading of the base font. The descender counts as a positive depth: line height
        // 20, ascender 15 and descender 4 leave a gap of 1.
        gap_ = base_metrics_.line_height - base_metrics_.ascender - base_metrics_.descender;
    }

    // Splits at \n, \r or \r\n, the last counting as one break. Text that ends in a break gets a
    // final empty line, so "a\n" yields two lines.
    void run(std::vector<StyleRun> runs) {
        all_runs_ = std::move(runs);
        const std::size_t n = text_.size();
        std::size_t ps = 0;
        while (true) {
            std::size_t pe = ps;
            while (pe < n && text_[pe] != '\n' && text_[pe] != '\r') ++pe;
            paragraph(ps, pe);
            if (pe >= n) break;
            ps = pe + ((text_[pe] == '\r' && pe + 1 < n && text_[pe + 1] == '\n') ? 2 : 1);
        }
        for (float w : out_.line_widths) out_.width = std::max(out_.width, w);
        // Measured to the bottom of the last line, so no leading is added below it.
        out_.height = out_.lines.empty() ? 0.0f : out_.lines.back().baseline + out_.lines.back().descent;
    }

private:
    // Clips the runs to this paragraph first, since shape_range and break_word_by_characters look
    // only at para_runs_.
    void paragraph(std::size_t ps, std::size_t pe) {
        para_runs_.clear();
        for (const StyleRun& run : all_runs_) {
            const int32_t s = std::max(run.start, static_cast<int32_t>(ps));
            const int32_t e = std::min(run.end, static_cast<int32_t>(pe));
            if (s < e) para_runs_.push_back(StyleRun{s, e, run.font, run.size_px});
        }
        if (ps == pe) {
            push_empty_line(ps);
            return;
        }
        line_start_ = ps;
        first_run_ = out_.runs.size();
        line_width_ = 0.0f;
        line_asc_ = 0.0f;
        line_desc_ = 0.0f;
        // Without a positive maximum width the whole paragraph becomes one line.
        if (r_.max_width <= 0.0f) {
            const Extent e = shape_range(ps, pe, out_.runs);
            finish_line(first_run_, ps, pe - ps, e.ascender, e.descender);
            return;
        }
        wrap(ps, pe);
    }

    // Only font and size come from the run; fallback fonts and load flags are those of the base
    // style.
    LayoutStyle run_style(const StyleRun& run) const {
        LayoutStyle s;
        s.family = run.font;
        s.size_px = run.size_px;
        s.fallbacks = r_.fallbacks;
        s.load_flags = r_.load_flags;
        s.line_spacing = 1.2f;
        s.chain_generation = 0;
        return s;
    }

    // Shapes bytes [a, b) and appends one glyph run per style run that yields glyphs. Metrics are
    // taken before the glyphs are looked at, so a range of tabs still contributes its font's
    // height. Offsets stay relative to the whole text until finish_line rebases them.
    Extent shape_range(std::size_t a, std::size_t b, std::vector<GlyphRun>& target) {
        Extent ext;
        for (const StyleRun& run : para_runs_) {
            const std::size_t s = std::max<std::size_t>(a, static_cast<std::size_t>(run.start));
            const std::size_t e = std::min<std::size_t>(b, static_cast<std::size_t>(run.end));
            if (s >= e) continue;
            const LayoutStyle style = run_style(run);
            const int q = quantize_pixel_size(run.size_px);
            const FontMetrics m = fonts_.sized_face(run.font, q);
            ext.ascender = std::max(ext.ascender, m.ascender);
            ext.descender = std::max(ext.descender, m.descender);
            GlyphRun out;
            out.font = run.font;
            out.size_px = q;
            // Placeholder until finish_line assigns the real line.
            out.line_index = -1;
            bool has_prev = false;
            GlyphChoice prev;
            const char* p = text_.data() + s;
            const char* end = text_.data() + e;
            while (p < end) {
                const char* at = p;
                const uint32_t cp = utf8_decode(p, end);
                ++engine_.shaped_codepoint_count;
                // A tab gets no glyph and no width here, and it stops kerning between its
                // neighbours.
                if (cp == 0x09) {
                    has_prev = false;
                    continue;
                }
                const GlyphChoice g = lookup_glyph(engine_, style, cp);
                // Kerning needs two glyphs from the same font and a previous glyph other than 0. A
                // fallback font in between therefore breaks the pair, as does the start of a new
                // style run.
                const float kern = has_prev && prev.glyph != 0 && prev.font == g.font
                                       ? fonts_.kerning(g.font, prev.glyph, g.glyph, q)
                                       : 0.0f;
                const float adv = fonts_.advance(g.font, g.glyph, q, static_cast<uint32_t>(r_.load_flags));
                out.glyphs.push_back(ShapedGlyph{g.glyph, kern, 0.0f, adv, 0.0f, cp,
                                                 static_cast<uint32_t>(at - text_.data()), g.font});
                out.width += kern + adv;
                prev = g;
                has_prev = true;
            }
            if (!out.glyphs.empty()) {
                ext.width += out.width;
                target.push_back(std::move(out));
            }
        }
        return ext;
    }

    // Call only after the previous line has been closed: first_run_ is set to the current end of
    // the output runs, which makes the following runs belong to the new line.
    void restart_line(std::size_t at) {
        line_start_ = at;
        first_run_ = out_.runs.size();
        line_width_ = 0.0f;
        line_asc_ = 0.0f;
        line_desc_ = 0.0f;
    }

    // Greedy wrapping. Each round shapes one word into scratch_, then either adds it to the open
    // line, closes the line and tries the word again, or breaks the word itself.
    void wrap(std::size_t ps, std::size_t pe) {
        // Half a pixel of tolerance, so rounding in the advances doesn't wrap a word that just
        // fits: at width 100, a line of 100.4 stays whole.
        const float limit = r_.max_width + 0.5f;
        std::size_t p = ps;
        while (p < pe) {
            if (text_[p] == '\t') {
                ++p;
                continue;
            }
            if (is_zwsp_at(text_, p, pe)) {
                p += 3;
                continue;
            }
            // If p is at a space, the word is empty and has no width; the space loop further down
            // then moves p forward.
            std::size_t q = p;
            while (q < pe && text_[q] != ' ' && text_[q] != '\t' && !is_zwsp_at(text_, q, pe)) ++q;
            scratch_.clear();
            const Extent word = shape_range(p, q, scratch_);
            // The word was shaped only into scratch_, so nothing has to be undone in the output
            // when it doesn't fit.
            if (line_width_ + word.width > limit) {
                if (p != line_start_) {
                    // Spaces before the break are left out of the line's byte length, and those
                    // after it are skipped so that the next line starts with text.
                    std::size_t end = p;
                    while (end > line_start_ && text_[end - 1] == ' ') --end;
                    finish_line(first_run_, line_start_, end - line_start_, line_asc_, line_desc_);
                    while (p < pe && (text_[p] == ' ' || is_zwsp_at(text_, p, pe))) p += text_[p] == ' ' ? 1 : 3;
                    restart_line(p);
                    continue;
                }
                // Reached only when the word is first on its line, where moving it down wouldn't
                // help. With break_words off it falls through and overflows the width.
                if (r_.break_words != 0 && q > p) {
                    p = break_word_by_characters(p, q);
                    continue;
                }
            }
            for (GlyphRun& run : scratch_) out_.runs.push_back(std::move(run));
            line_asc_ = std::max(line_asc_, word.ascender);
            line_desc_ = std::max(line_desc_, word.descender);
            line_width_ += word.width;
            p = q;
            // Spaces after the word join the line; a zero-width space ends them.
            std::size_t spaces = p;
            while (p < pe) {
                if (text_[p] == ' ') {
                    ++p;
                } else if (is_zwsp_at(text_, p, pe)) {
                    // Shapes the spaces before the zero-width space, then steps over its three
                    // bytes so that it gets no glyph.
                    line_width_ += shape_range(spaces, p, out_.runs).width;
                    p += 3;
                    spaces = p;
                } else {
                    break;
                }
            }
            // Spaces are added without a width check. If they push the line past the limit, it is
            // the next word that wraps.
            if (spaces < p) line_width_ += shape_range(spaces, p, out_.runs).width;
        }
        // A break that ended exactly at pe has already restarted the line there, so no extra empty
        // line is added.
        if (line_start_ < pe) finish_line(first_run_, line_start_, pe - line_start_, line_asc_, line_desc_);
    }

    // Expects p to be the start of the open line. Takes as many characters as fit, closes the line
    // and returns where wrap should resume; the rest of the word is then treated as a new word.
    // Only advances are summed here, without kerning.
    std::size_t break_word_by_characters(std::size_t p, std::size_t q) {
        float sum = 0.0f;
        std::size_t break_at = q;
        bool first = true;
        const char* cur = text_.data() + p;
        const char* end = text_.data() + q;
        while (cur < end) {
            const std::size_t at = static_cast<std::size_t>(cur - text_.data());
            const uint32_t cp = utf8_decode(cur, end);
            float w = 0.0f;
            if (cp != 0x09) {
                for (const StyleRun& run : para_runs_) {
                    if (static_cast<std::size_t>(run.start) <= at && at < static_cast<std::size_t>(run.end)) {
                        const LayoutStyle style = run_style(run);
                        const GlyphChoice g = lookup_glyph(engine_, style, cp);
                        w = fonts_.advance(g.font, g.glyph, quantize_pixel_size(run.size_px),
                                           static_cast<uint32_t>(r_.load_flags));
                        break;
                    }
                }
            }
            ++engine_.shaped_codepoint_count;
            // The first character is accepted even if it is too wide, otherwise wrap would never
            // advance. With a width of 25 and advances of 10, the sums are 10 and 20, and the
            // third character starts the next line.
            if (!first && sum + w > r_.max_width) {
                break_at = at;
                break;
            }
            sum += w;
            first = false;
        }
        const Extent e = shape_range(line_start_, break_at, out_.runs);
        line_asc_ = std::max(line_asc_, e.ascender);
        line_desc_ = std::max(line_desc_, e.descender);
        finish_line(first_run_, line_start_, break_at - line_start_, line_asc_, line_desc_);
        restart_line(break_at);
        return break_at;
    }

    // Closes the runs from first_run onward as one line. It must see each run just once, because
    // it rewrites glyph offsets in place: with a line starting at byte 12, a glyph at byte 15
    // becomes 3.
    void finish_line(std::size_t first_run, std::size_t start, std::size_t length, float asc, float desc) {
        float width = 0.0f;
        for (std::size_t i = first_run; i < out_.runs.size(); ++i) {
            GlyphRun& run = out_.runs[i];
            run.line_index = out_.line_count;
            for (ShapedGlyph& g : run.glyphs) {
                const int64_t rel = static_cast<int64_t>(g.cluster) - static_cast<int64_t>(start);
                g.cluster = static_cast<uint32_t>(std::max<int64_t>(rel, 0));
            }
            width += run.width;
        }
        // A wrapped line of tabs alone never reaches shape_range and has no height of its own, so
        // it takes the base font's.
        if (asc <= 0.0f) {
            asc = base_metrics_.ascender;
            desc = base_metrics_.descender;
        }
        push_line(start, length, width, asc, desc);
    }

    // Adds a run without glyphs, so an empty line still carries the base font and size.
    void push_empty_line(std::size_t at) {
        GlyphRun run;
        run.font = r_.family;
        run.size_px = base_q_;
        run.line_index = out_.line_count;
        out_.runs.push_back(std::move(run));
        push_line(at, 0, 0.0f, base_metrics_.ascender, base_metrics_.descender);
    }

    // Baselines come from each line's own ascender. With ascender 15, descender 4, gap 1 and
    // spacing 1.2, the first baseline is 15, the pen moves to 24, and an equal second line sits at
    // 39.
    void push_line(std::size_t start, std::size_t length, float width, float asc, float desc) {
        out_.line_widths.push_back(width);
        out_.lines.push_back(LineBox{static_cast<int>(start), static_cast<int>(length), asc, desc, pen_y_ + asc});
        pen_y_ += (asc + desc + gap_) * r_.line_spacing;
        // Raised last, because until then the count serves as the index of the line being closed.
        ++out_.line_count;
    }

    TextLayoutEngine& engine_;
    FontManager& fonts_;
    const LayoutStyle& r_;
    std::string_view text_;
    TextLayout& out_;
    int base_q_ = 2;
    FontMetrics base_metrics_;
    float gap_ = 0.0f;
    // Top of the next line; push_line alone moves it.
    float pen_y_ = 0.0f;
    std::vector<StyleRun> all_runs_;
    std::vector<StyleRun> para_runs_;
    std::vector<GlyphRun> scratch_;
    std::size_t line_start_ = 0;
    // Index in the output of the open line's first run.
    std::size_t first_run_ = 0;
    float line_width_ = 0.0f;
    float line_asc_ = 0.0f;
    float line_desc_ = 0.0f;
};

}  // namespace

FontHandle family_face(const FontFamily& family, FontStyle style) {
    // A family without a regular face counts as no family at all, even if other slots are set.
    if (family.regular.generation == 0) return {};
    auto first_set = [](std::initializer_list<FontHandle> slots) {
        for (const FontHandle& h : slots) {
            if (h.generation != 0) return h;
        }
        return FontHandle{};
    };
    switch (style) {
        case FontStyle::SemiBold: return first_set({family.semibold, family.bold, family.regular});
        case FontStyle::Bold: return first_set({family.bold, family.regular});
        case FontStyle::Italic: return first_set({family.italic, family.regular});
        case FontStyle::BoldItalic: return first_set({family.bold_italic, family.bold, family.italic, family.regular});
        default: return family.regular;
    }
}

// With empty text or no usable base font, the result holds only the text length and no lines.
// Spans should come in order of start, because where they overlap the earlier one in the list
// keeps its range.
TextLayout layout_rich_text(TextLayoutEngine& engine, const LayoutStyle& base, const FontFamily& family,
                            std::string_view text, const RichTextSpan* spans, std::size_t span_count) {
    TextLayout out;
    out.text_length = static_cast<uint32_t>(text.size());
    const LayoutStyle r = engine.resolve_style(base);
    if (text.empty() || r.family.generation == 0) return out;
    engine.trim_glyph_cache();

    const auto length = static_cast<int32_t>(text.size());
    std::vector<StyleRun> runs;
    int32_t cursor = 0;
    // The cursor marks the end of the text covered so far. For 10 bytes with spans [2,5) and
    // [4,8), the runs become [0,2) base, [2,5), [5,8) and [8,10) base.
    for (std::size_t i = 0; spans != nullptr && i < span_count; ++i) {
        const RichTextSpan& span = spans[i];
        if (span.end <= span.start) continue;
        const int32_t s0 = std::max(span.start, 0);
        int32_t use_start;
        int32_t use_end;
        if (s0 < cursor) {
            if (span.end <= cursor) {
                log::write_line(log::Level::Warn,
                            "RichTextSpan: overlapping span [{},{}) clamped by cursor at {} — skipping overlap",
                            span.start, span.end, cursor);
                continue;
            }
            use_start = cursor;
            use_end = std::min(span.end, length);
            if (use_start >= use_end) continue;
        } else {
            use_end = std::min(span.end, length);
            if (s0 >= use_end) continue;
            if (s0 > cursor) runs.push_back(StyleRun{cursor, s0, r.family, r.size_px});
            use_start = s0;
        }
        FontHandle font = r.family;
        // An explicit font beats a font style; the style is looked up only when no font is given.
        if (span.font.has_value()) {
            font = *span.font;
        } else if (span.font_style.has_value()) {
            if (family.regular.generation != 0) {
                font = family_face(family, *span.font_style);
            } else {
                log::write_line(log::Level::Warn, "RichTextSpan: font_style set but no FontFamily in base TextStyle — ignoring");
            }
        }
        runs.push_back(StyleRun{use_start, use_end, font, span.size_px.value_or(r.size_px)});
        cursor = use_end;
    }
    // Covers the tail in the base style, or the whole text when no span applied.
    if (cursor < length) runs.push_back(StyleRun{cursor, length, r.family, r.size_px});

    std::vector<StyleRun> merged;
    // Kerning restarts at each run, so joining neighbours with the same font and size keeps it
    // intact across span borders. The runs touch, so extending the end is enough.
    for (const StyleRun& run : runs) {
        if (!merged.empty() && merged.back().font == run.font && merged.back().size_px == run.size_px) {
            merged.back().end = run.end;
        } else {
            merged.push_back(run);
        }
    }

    RichLayouter layouter(engine, r, text, out);
    layouter.run(std::move(merged));
    return out;
}

}  // namespace ui2::text
