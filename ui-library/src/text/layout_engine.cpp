/*
 * Turns UTF-8 text into positioned glyphs, line boxes and widths, or into sizes alone. Both layout
 * and measure first resolve the style against the engine's flags and coverage chain, then shape
 * whole paragraphs when max_width is not positive, or hand over to WrapPass when it is. Shaping
 * decodes code points, picks a font and glyph through a cache shared by all calls on the engine,
 * and adds kerning and advances. Changing the coverage chain empties that cache, because its
 * entries depend on the chain.
 */
#include "ui2/text/layout_engine.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui2/core/log.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace ui2 {

// Line spacing applies between baselines, not above the first or below the last line. With
// ascender 12, descender 4, line height 20, spacing 1 and 3 lines the height is 12 + 4 + 40 = 56.
float text_block_height(const text::FontMetrics& m, int lines, float line_spacing) {
    if (lines < 1) return 0.0f;
    return m.ascender + m.descender + m.line_height * line_spacing * static_cast<float>(lines - 1);
}

float line_advance(const text::FontMetrics& m, float line_spacing) { return m.line_height * line_spacing; }

}  // namespace ui2

namespace ui2::text {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// lookup_glyph uses these ranges, which hold Hebrew, Arabic and neighbouring right-to-left blocks
// with their presentation forms, to keep such characters out of the fallback fonts.
bool in_rtl_block(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Digits are peeled off from the low end and put in front, then padded to four: 0x41 gives 0041,
// while 0x1F600 keeps its five digits.
std::string hex_codepoint(uint32_t cp) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[cp & 0xF]);
        cp >>= 4;
    } while (cp != 0);
    while (out.size() < 4) out.insert(out.begin(), '0');
    return out;
}

// Rounds up to a multiple of the interval: with 32, x = 50 goes to 64. At the line start the
// rounding gives 0, so the first stop is used instead and a leading tab still indents.
float next_tab_stop(float x, float interval) {
    if (interval <= 0.0f) return x;
    float stop = std::ceil(x / interval) * interval;
    if (stop < 0.001f) stop = interval;
    return stop;
}

// The previous glyph for kerning; none when glyph index 0 or no font.
struct PrevGlyph {
    FontHandle font;
    uint32_t glyph = 0;
    bool set = false;
};

// Kerning pairs exist within one font, so a switch to a fallback font, or a preceding .notdef,
// gives 0.
float kern_between(FontManager& fonts, const PrevGlyph& prev, const GlyphChoice& next, int q) {
    if (!prev.set || prev.glyph == 0 || !(prev.font == next.font)) return 0.0f;
    return fonts.kerning(next.font, prev.glyph, next.glyph, q);
}

bool is_zwsp(std::string_view s, std::size_t pos) {
    return pos + 2 < s.size() && static_cast<unsigned char>(s[pos]) == 0xE2 &&
           static_cast<unsigned char>(s[pos + 1]) == 0x80 && static_cast<unsigned char>(s[pos + 2]) == 0x8B;
}

}  // namespace

// Decodes one code point and moves the cursor past what it consumed. Malformed input yields
// U+FFFD, and the cursor still moves by at least one byte, so loops that run while cursor < end
// finish. At the end it returns U+FFFD without moving.
uint32_t utf8_decode(const char*& cursor, const char* end) {
    if (cursor >= end) return kReplacement;
    const auto b0 = static_cast<unsigned char>(*cursor);
    if (b0 < 0x80) {
        ++cursor;
        return b0;
    }
    int extra;
    uint32_t value;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        value = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        value = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        value = b0 & 0x07;
    } else {
        ++cursor;
        return kReplacement;
    }
    // A sequence cut off by the end loses just its lead byte here; the bytes left over are decoded
    // by the next calls.
    if (end - cursor - 1 < extra) {
        ++cursor;
        return kReplacement;
    }
    const char* p = cursor + 1;
    for (int i = 0; i < extra; ++i, ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so E2 41 42 gives U+FFFD and then
            // a normal A.
            cursor = p;
            return kReplacement;
        }
        // Six payload bits per continuation byte: E2 82 AC starts at 0x2, becomes 0x82 and then
        // 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    cursor = p;
    // Indexed by the number of continuation bytes. It rejects overlong forms, such as C0 80 for 0;
    // surrogates and values above 0x10FFFF are refused as well. The cursor is already past the
    // sequence, so it counts as one replacement.
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (value < kMinimum[extra] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return kReplacement;
    return value;
}

// Breaks at LF, CR or CRLF and leaves the break out of the pieces. A final break yields a trailing
// empty piece, so "a\r\nb\n" gives "a", "b" and "", and empty text gives one empty piece. The
// pieces are views into the text, which layout_impl relies on to compute byte offsets by pointer
// subtraction.
std::vector<std::string_view> split_paragraphs(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            out.push_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    out.push_back(text.substr(start));
    return out;
}

// Unlike lookup_glyph, this neither caches nor logs, and it searches the fallbacks for
// right-to-left characters too. A miss gives glyph 0 in the style's own family.
FontHandle find_glyph_uncached(const FontManager& fonts, const LayoutStyle& style, uint32_t codepoint,
                               uint32_t& glyph_out) {
    if (const uint32_t g = fonts.glyph_index(style.family, codepoint); g != 0) {
        glyph_out = g;
        return style.family;
    }
    for (const FontHandle& fb : style.fallbacks) {
        if (const uint32_t g = fonts.glyph_index(fb, codepoint); g != 0) {
            glyph_out = g;
            return fb;
        }
    }
    glyph_out = 0;
    return style.family;
}

GlyphChoice lookup_glyph(TextLayoutEngine& engine, const LayoutStyle& style, uint32_t codepoint) {
    // Layout of the key: family index in the upper 32 bits, the low 8 bits of the chain generation
    // next, and the code point in the lower 24, where 21 bits are enough for 0x10FFFF. The
    // generation wraps after 256 changes, but old entries cannot then match, since
    // set_coverage_chain empties the cache.
    const uint64_t key = (static_cast<uint64_t>(style.family.index) << 32) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(style.chain_generation) & 0xFFu) << 24) |
                         (codepoint & 0x1FFFFFu);
    auto& cache = engine.glyph_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const FontManager& fonts = engine.font_manager();
    GlyphChoice choice{style.family, fonts.glyph_index(style.family, codepoint)};
    // A right-to-left character missing from the family stays glyph 0 instead of being taken from
    // a fallback.
    if (choice.glyph == 0 && !in_rtl_block(codepoint)) {
        for (const FontHandle& fb : style.fallbacks) {
            if (const uint32_t g = fonts.glyph_index(fb, codepoint); g != 0) {
                choice = GlyphChoice{fb, g};
                break;
            }
        }
    }
    // Misses are cached as well, so the warning comes once per cache entry and not at each
    // occurrence. Control characters below 0x20 stay silent.
    if (choice.glyph == 0 && codepoint >= 0x20) {
        log::write_line(log::Level::Warn,
                    "Glyph for U+{} is in neither font id {} nor its {} coverage fallback(s) — rendering .notdef",
                    hex_codepoint(codepoint), style.family.index, style.fallbacks.size());
    }
    cache.emplace(key, choice);
    return choice;
}

TextLayoutEngine::TextLayoutEngine(FontManager& fonts) : fonts_(fonts) {}

// An attached provider decides the flags, so advances are measured with the same hinting the
// glyphs are drawn with.
int TextLayoutEngine::load_flags() const {
    return provider_ != nullptr ? provider_->load_flags() : default_load_flags_;
}

void TextLayoutEngine::set_coverage_chain(const FontHandle* fonts, std::size_t count) {
    coverage_chain_.assign(fonts, fonts + count);
    if (count > kMaxCoverageFonts) {
        log::write_line(log::Level::Warn, "TextLayoutEngine: coverage chain of {} faces truncated to {}", count,
                    kMaxCoverageFonts);
        coverage_chain_.resize(kMaxCoverageFonts);
    }
    std::erase_if(coverage_chain_, [&](const FontHandle& h) { return !fonts_.is_valid(h); });
    // The new number goes into resolved styles and from there into glyph cache keys.
    ++chain_generation_;
    for (std::size_t i = 0; i < coverage_chain_.size(); ++i) {
        log::write_line(log::Level::Info, "TextLayoutEngine: coverage fallback #{} = font id {} ({})", i,
                    coverage_chain_[i].index, fonts_.display_name(coverage_chain_[i]));
    }
    if (count >= 1 && coverage_chain_.empty()) {
        log::write_line(log::Level::Warn,
                    "TextLayoutEngine: coverage chain registered with no LOADED face — missing glyphs will "
                    "render as .notdef");
    }
    // Cached choices may name faces that left the chain, or record misses that the new chain can
    // fill.
    glyph_cache_.clear();
}

// Flags, fallbacks and generation come from the engine and overwrite whatever the caller put in
// those fields. Shaping code expects a style that went through here.
LayoutStyle TextLayoutEngine::resolve_style(const LayoutStyle& style) const {
    LayoutStyle r = style;
    r.load_flags = load_flags();
    r.fallbacks = coverage_chain_;
    r.chain_generation = chain_generation_;
    return r;
}

// Runs at the start of a layout or measurement, so one long text may push the cache past the limit
// until the next call. The whole cache is dropped rather than its oldest entries.
void TextLayoutEngine::trim_glyph_cache() {
    if (glyph_cache_.size() > kGlyphCacheLimit) glyph_cache_.clear();
    glyph_cache_.reserve(kGlyphCacheLimit);
}

// The context keeps pointers to the engine and the style, so both must outlive it; a temporary
// style would leave it dangling.
ShapingContext make_shaping_context(TextLayoutEngine& engine, const LayoutStyle& resolved) {
    ShapingContext ctx;
    ctx.engine = &engine;
    ctx.style = &resolved;
    ctx.size_px = quantize_pixel_size(resolved.size_px);
    ctx.load_flags = static_cast<uint32_t>(resolved.load_flags);
    if (resolved.tab_width > 0.0f) {
        ctx.tab_interval = resolved.tab_width;
    } else {
        FontManager& fonts = engine.font_manager();
        const uint32_t space = fonts.glyph_index(resolved.family, 0x20);
        // Without an explicit tab width, stops lie four spaces apart: a space advance of 5 gives
        // an interval of 20.
        ctx.tab_interval = 4.0f * fonts.advance(resolved.family, space, ctx.size_px, ctx.load_flags);
    }
    return ctx;
}

namespace {

// Shapes one paragraph; glyphs go to `out` when it is not null. Returns the pen.
float shape_paragraph(std::string_view para, const LayoutStyle& style, const ShapingContext& ctx,
                      std::vector<ShapedGlyph>* out) {
    FontManager& fonts = ctx.engine->font_manager();
    float pen = 0.0f;
    // A tab produces no glyph. Its distance waits here and becomes part of the next glyph's
    // x_offset, while pen includes it at once. After a trailing tab the width therefore counts a
    // gap that no glyph carries.
    float pending = 0.0f;
    PrevGlyph prev;
    const char* begin = para.data();
    const char* end = begin + para.size();
    const char* p = begin;
    while (p < end) {
        const char* at = p;
        const uint32_t c = utf8_decode(p, end);
        if (c == 0x09) {
            // Characters on either side of a tab are not kerned against each other.
            prev = {};
            if (ctx.tab_interval > 0.0f) {
                const float stop = next_tab_stop(pen, ctx.tab_interval);
                // With stops every 32 and the pen at 50, this adds 14 and the pen moves to 64.
                pending += stop - pen;
                pen = stop;
            }
            continue;
        }
        const GlyphChoice g = lookup_glyph(*ctx.engine, style, c);
        const float kern = kern_between(fonts, prev, g, ctx.size_px);
        const float adv = fonts.advance(g.font, g.glyph, ctx.size_px, ctx.load_flags);
        // The pen is computed the same way with or without output, so unwrapped measuring and
        // unwrapped layout agree on the width.
        if (out != nullptr) {
            // The cluster is the byte offset of the character within the paragraph, not within the
            // whole text.
            out->push_back(ShapedGlyph{g.glyph, pending + kern, 0.0f, adv, 0.0f, c,
                                       static_cast<uint32_t>(at - begin), g.font});
        }
        pen += kern + adv;
        pending = 0.0f;
        prev = PrevGlyph{g.font, g.glyph, true};
    }
    return pen;
}

}  // namespace

float measure_line_width(std::string_view paragraph, const LayoutStyle& resolved, const ShapingContext& ctx) {
    return shape_paragraph(paragraph, resolved, ctx, nullptr);
}

TextLayout TextLayoutEngine::layout(std::string_view text, const LayoutStyle& style) {
    return layout_impl(text, style, true);
}

TextLayout TextLayoutEngine::layout_lines(std::string_view text, const LayoutStyle& style) {
    return layout_impl(text, style, false);
}

// Lines and widths; glyph runs only when keep_glyphs is set.
TextLayout TextLayoutEngine::layout_impl(std::string_view text, const LayoutStyle& style, bool keep_glyphs) {
    const LayoutStyle r = resolve_style(style);
    TextLayout result;
    result.text_length = static_cast<uint32_t>(text.size());
    trim_glyph_cache();
    // Empty text or an unusable family gives a result with no lines and only text_length filled
    // in.
    if (text.empty() || r.family.generation == 0 || !fonts_.is_valid(r.family)) return result;
    const int q = quantize_pixel_size(r.size_px);
    const FontMetrics m = fonts_.sized_face(r.family, q);
    if (r.max_width > 0.0f) {
        wrap(text, r, result, keep_glyphs);
    } else {
        const ShapingContext ctx = make_shaping_context(*this, r);
        const std::vector<std::string_view> paras = split_paragraphs(text);
        result.line_widths.resize(paras.size());
        const float adv = m.line_height * r.line_spacing;
        for (std::size_t i = 0; i < paras.size(); ++i) {
            result.lines.push_back(LineBox{static_cast<int>(paras[i].data() - text.data()),
                                           static_cast<int>(paras[i].size()), m.ascender, std::fabs(m.descender),
                                           m.ascender + static_cast<float>(i) * adv});
            if (!keep_glyphs) {
                result.line_widths[i] = measure_line_width(paras[i], r, ctx);
                continue;
            }
            GlyphRun run;
            run.font = r.family;
            run.size_px = q;
            run.glyphs.reserve(paras[i].size());
            run.width = shape_paragraph(paras[i], r, ctx, &run.glyphs);
            run.line_index = static_cast<int>(i);
            result.line_widths[i] = run.width;
            result.runs.push_back(std::move(run));
        }
    }
    result.line_count = static_cast<int>(result.line_widths.size());
    for (float w : result.line_widths) result.width = std::max(result.width, w);
    result.height = text_block_height(m, result.line_count, r.line_spacing);
    return result;
}

// Follows the same paths as layout but builds no glyph runs. For wrapped text the width comes from
// the measured chain, so it can differ from the drawn width by the kerning around spaces, though
// the lines break at the same places.
std::pair<float, float> TextLayoutEngine::measure(std::string_view text, const LayoutStyle& style) {
    const LayoutStyle r = resolve_style(style);
    trim_glyph_cache();
    if (text.empty() || r.family.generation == 0 || !fonts_.is_valid(r.family)) return {0.0f, 0.0f};
    const FontMetrics m = fonts_.sized_face(r.family, quantize_pixel_size(r.size_px));
    float width = 0.0f;
    int lines = 0;
    if (r.max_width > 0.0f) {
        TextLayout scratch;
        wrap(text, r, scratch, false);
        for (float w : scratch.line_widths) width = std::max(width, w);
        lines = scratch.line_count;
    } else {
        const ShapingContext ctx = make_shaping_context(*this, r);
        const std::vector<std::string_view> paras = split_paragraphs(text);
        for (std::string_view p : paras) width = std::max(width, measure_line_width(p, r, ctx));
        lines = static_cast<int>(paras.size());
    }
    return {width, text_block_height(m, lines, r.line_spacing)};
}

namespace {

// A glyph of the word being placed, with its advance in both kerning chains.
struct Candidate {
    // Its cluster stays 0 until push_candidate knows the line on which the glyph ends up.
    ShapedGlyph glyph;
    float measured = 0.0f;   // kerning (measured chain) + advance
    float drawn = 0.0f;      // kerning (drawn chain) + advance
    std::size_t offset = 0;  // byte position in the text
};

// Breaks a text into lines. Two chains run side by side: the measured one (spaces as bare
// advances, no kerning against them) decides the breaks; the drawn one places the glyphs.
struct WrapPass {
    TextLayoutEngine& engine;
    FontManager& fonts;
    std::string_view text;
    const LayoutStyle& style;
    TextLayout& result;
    const bool with_glyphs;
    // Members are initialised in declaration order, and the constructor depends on it: ctx gives
    // q, q gives m, and m gives line_adv. Moving one of them above its source would read an
    // uninitialised value.
    const ShapingContext ctx;
    const int q;
    const FontMetrics m;
    const float line_adv;
    // Half a pixel above max_width, so rounding in the summed advances does not push out a word
    // that just fits: at 100, a line up to 100.5 is accepted.
    const float limit;
    // Taken from the style's own family, whereas space_glyph goes through lookup_glyph and may
    // come from a fallback font.
    const float space_advance;
    GlyphChoice space_glyph;
    float space_glyph_advance = 0.0f;
    int line_counter = 0;
    std::vector<ShapedGlyph> pending_glyphs;
    std::vector<Candidate> word;
    std::size_t word_first = 0;   // the word's candidates still to place start here
    bool word_shrinks = false;    // some candidate's measured width is negative

    // The paragraph and the line being filled.
    std::size_t para_end = 0;
    std::size_t line_start = 0;
    float measured = 0.0f;
    float measured_at_break = 0.0f;  // after the last word placed or the last tab
    PrevGlyph mprev;
    float pen = 0.0f;
    float pending = 0.0f;
    PrevGlyph dprev;
    // Snapshot of the drawn chain at the last place the line may end: how many glyphs to keep, the
    // pen there and the byte position. place_word and consume_tab update it; plain spaces do not,
    // which is how spaces before a break drop out of the line.
    std::size_t break_count = 0;
    float break_pen = 0.0f;
    std::size_t break_pos = 0;

    WrapPass(TextLayoutEngine& e, std::string_view t, const LayoutStyle& s, TextLayout& r, bool glyphs)
        : engine(e),
          fonts(e.font_manager()),
          text(t),
          style(s),
          result(r),
          with_glyphs(glyphs),
          ctx(make_shaping_context(e, s)),
          q(ctx.size_px),
          m(fonts.sized_face(s.family, q)),
          line_adv(m.line_height * s.line_spacing),
          limit(s.max_width + 0.5f),
          space_advance(fonts.advance(s.family, fonts.glyph_index(s.family, 0x20), q, ctx.load_flags)) {
        if (with_glyphs) {
            space_glyph = lookup_glyph(engine, style, 0x20);
            space_glyph_advance = fonts.advance(space_glyph.font, space_glyph.glyph, q, ctx.load_flags);
        }
    }

    void run();
    void wrap_paragraph(std::size_t para_start);
    void emit(std::size_t start, std::size_t end, float width);
    void reset_line(std::size_t start);
    void consume_tab(std::size_t at);
    void end_line_before(std::size_t word_start);
    std::size_t word_end_from(std::size_t pos) const;
    float shape_word(std::size_t word_start, std::size_t word_end);
    float split_word(float w);
    float rest_of_word(bool& whole) const;
    void push_candidate(const Candidate& c, const float* pending_before);
    void place_word(float w, std::size_t word_end);
    std::size_t consume_breaks(std::size_t pos);
};

// Walks the text paragraph by paragraph, treating CRLF as one break. An empty paragraph still gets
// a line of its own, with width 0.
void WrapPass::run() {
    std::size_t para_start = 0;
    while (para_start < text.size() || (para_start == 0 && text.empty())) {
        para_end = para_start;
        while (para_end < text.size() && text[para_end] != '\n' && text[para_end] != '\r') ++para_end;
        std::size_t next_para = para_end;
        if (next_para < text.size()) {
            next_para += (text[next_para] == '\r' && next_para + 1 < text.size() && text[next_para + 1] == '\n') ? 2 : 1;
        }
        if (para_start == para_end) {
            emit(para_start, para_start, 0.0f);
        } else {
            wrap_paragraph(para_start);
        }
        para_start = next_para;
        if (para_start >= text.size()) break;
    }
    // The loop stops on reaching the end of the text, so the empty line after a final break is
    // added here. "a\n" gives two lines, as split_paragraphs does for unwrapped text.
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        pending_glyphs.clear();
        emit(text.size(), text.size(), 0.0f);
    }
}

// Places words greedily. The paragraph's first word may be empty when the text starts with a
// space; it then has width 0 and consume_breaks takes the space, so leading spaces are kept.
void WrapPass::wrap_paragraph(std::size_t para_start) {
    reset_line(para_start);
    std::size_t pos = para_start;
    while (pos < para_end) {
        if (text[pos] == '\t') {
            consume_tab(pos);
            ++pos;
            continue;
        }
        if (is_zwsp(text, pos)) {
            pos += 3;
            continue;
        }
        const std::size_t word_start = pos;
        const std::size_t word_end = word_end_from(pos);
        float w = shape_word(word_start, word_end);
        if (measured + w > limit) {
            // The word moves to a new line and is shaped again, because its first glyph no longer
            // has the same neighbour for kerning. On that second pass it starts the line, so it is
            // placed or split and the loop cannot repeat forever.
            if (word_start != line_start) {
                end_line_before(word_start);
                pos = line_start;
                continue;
            }
            // Without word breaking the width comes back unchanged, and the word overflows on a
            // line of its own.
            w = split_word(w);
        }
        place_word(w, word_end);
        pos = consume_breaks(word_end);
    }
    // The last line runs to the paragraph's end, so its range and width include trailing spaces,
    // unlike lines ended by a wrap. Nothing is emitted if the previous break already consumed the
    // rest.
    if (line_start < para_end) emit(line_start, para_end, with_glyphs ? pen : measured);
}

// Appends one line to the result, with byte positions counted in the whole text. Widths, line
// boxes and, when drawing, runs are pushed together, so the same index refers to the same line in
// each.
void WrapPass::emit(std::size_t start, std::size_t end, float width) {
    if (with_glyphs) {
        GlyphRun run;
        run.font = style.family;
        run.size_px = q;
        run.glyphs = std::move(pending_glyphs);
        // A moved-from vector has an unspecified content, so it is cleared before the next line
        // uses it.
        pending_glyphs.clear();
        run.width = width;
        run.line_index = line_counter;
        result.runs.push_back(std::move(run));
    }
    result.line_widths.push_back(width);
    result.lines.push_back(LineBox{static_cast<int>(start), static_cast<int>(end - start), m.ascender,
                                   std::fabs(m.descender), static_cast<float>(line_counter) * line_adv + m.ascender});
    ++line_counter;
}

// Starts both chains afresh: the first glyph of a line gets no kerning, and no tab distance
// carries over. Glyphs not yet emitted are discarded.
void WrapPass::reset_line(std::size_t start) {
    line_start = start;
    measured = 0.0f;
    measured_at_break = 0.0f;
    mprev = {};
    pen = 0.0f;
    pending = 0.0f;
    dprev = {};
    pending_glyphs.clear();
    break_count = 0;
    break_pen = 0.0f;
    break_pos = start;
}

void WrapPass::consume_tab(std::size_t at) {
    // Both chains move to their own next stop, because kerning around spaces can leave measured
    // and pen at different positions.
    measured = next_tab_stop(measured, ctx.tab_interval);
    mprev = {};
    measured_at_break = measured;
    if (ctx.tab_interval > 0.0f) {
        const float stop = next_tab_stop(pen, ctx.tab_interval);
        pending += stop - pen;
        pen = stop;
    }
    dprev = {};
    break_count = pending_glyphs.size();
    break_pen = pen;
    // A line may end right after a tab, and the tab then belongs to that line, including its
    // width.
    break_pos = at + 1;
}

// Ends the line at the last break and starts the next one past the spaces before the word.
void WrapPass::end_line_before(std::size_t word_start) {
    if (with_glyphs) {
        // Cuts the glyphs back to the last break, which removes the spaces after it. For "ab cd"
        // broken before "cd", two glyphs remain and the line ends at byte 2.
        pending_glyphs.resize(break_count);
        emit(line_start, break_pos, break_pen);
    } else {
        // Without glyphs no drawn snapshot is kept by place_word, so the end is found by stepping
        // back over the spaces.
        std::size_t end = word_start;
        while (end > line_start && text[end - 1] == ' ') --end;
        emit(line_start, end, measured_at_break);
    }
    // Usually word_start is already past the spaces. The skip matters when the word is empty, as
    // with a space that follows a tab opening the paragraph.
    std::size_t next = word_start;
    while (next < para_end && (text[next] == ' ' || is_zwsp(text, next))) next += text[next] == ' ' ? 1 : 3;
    reset_line(next);
}

// The end of the word at pos: the next break character or the paragraph's end.
std::size_t WrapPass::word_end_from(std::size_t pos) const {
    const std::string_view t = text;
    const std::size_t stop = para_end;
    std::size_t word_end = pos;
    while (word_end < stop && t[word_end] != ' ' && t[word_end] != '\t' && !is_zwsp(t, word_end)) {
        // Steps by whole code points with the same decoder as shape_word, so malformed bytes are
        // grouped alike in both.
        const char* p = t.data() + word_end;
        utf8_decode(p, t.data() + stop);
        word_end = static_cast<std::size_t>(p - t.data());
    }
    return word_end;
}

// Shapes the word on the current line into `word`; returns its measured width.
float WrapPass::shape_word(std::size_t word_start, std::size_t word_end) {
    // Locals, so that they stay in registers across the font calls.
    FontManager& f = fonts;
    const int size = q;
    const uint32_t flags = ctx.load_flags;
    const bool glyphs = with_glyphs;
    const char* const base = text.data();
    word.clear();
    word_first = 0;
    word_shrinks = false;
    float w = 0.0f;
    // Copies of the line's kerning state: nothing is committed until place_word runs, so a word
    // that does not fit can be dropped and shaped again.
    PrevGlyph mp = mprev;
    PrevGlyph dp = dprev;
    const char* p = base + word_start;
    const char* end = base + word_end;
    while (p < end) {
        const char* at = p;
        const uint32_t cp = utf8_decode(p, end);
        ++engine.shaped_codepoint_count;
        const GlyphChoice g = lookup_glyph(engine, style, cp);
        const float adv = f.advance(g.font, g.glyph, size, flags);
        const float mk = kern_between(f, mp, g, size);
        Candidate cand;
        cand.measured = mk + adv;
        cand.offset = static_cast<std::size_t>(at - base);
        // The two kernings can differ for the word's first glyph only. After a space, the drawn
        // chain kerns it against the space glyph, while the measured chain still refers to the
        // last glyph of the previous word.
        const float dk = glyphs ? kern_between(f, dp, g, size) : 0.0f;
        cand.drawn = dk + adv;
        cand.glyph = ShapedGlyph{g.glyph, dk, 0.0f, adv, 0.0f, cp, 0, g.font};
        word_shrinks = word_shrinks || cand.measured < 0.0f;
        w += cand.measured;
        word.push_back(cand);
        mp = PrevGlyph{g.font, g.glyph, true};
        dp = mp;
    }
    return w;
}

// A word too wide for a line of its own, when words may break: heads that fit become lines of
// their own until the rest fits or cannot be cut. The rest stays in `word` from word_first on;
// returns its measured width. Each cut walks only the line it makes, so a long word costs time
// in proportion to its length.
float WrapPass::split_word(float w) {
    if (style.break_words != 1) return w;
    float rest = w;
    bool whole = true;
    while (rest > limit && word.size() - word_first > 1) {
        float sum = 0.0f;
        float kept_measured = 0.0f;
        float kept_drawn = 0.0f;
        std::size_t cut = word.size();
        for (std::size_t i = word_first; i < word.size(); ++i) {
            sum += word[i].measured;
            // The first glyph is accepted whatever its width, so each cut makes progress even when
            // one glyph is wider than the line. The test uses max_width without the half pixel of
            // tolerance: five glyphs of 40 at max_width 100 become lines of two, two and one.
            if (i > word_first && sum > style.max_width) {
                cut = i;
                break;
            }
            kept_measured = sum;
            kept_drawn += word[i].drawn;
        }
        if (cut >= word.size()) break;
        if (with_glyphs) {
            // Clusters are counted from line_start, so the head has to be pushed before reset_line
            // moves it. The word starts its line, hence no tab distance is waiting.
            for (std::size_t i = word_first; i < cut; ++i) push_candidate(word[i], nullptr);
        }
        emit(line_start, word[cut].offset, with_glyphs ? kept_drawn : kept_measured);
        reset_line(word[cut].offset);
        // At the start of a line the head has no glyph before it to kern against.
        Candidate& head = word[cut];
        head.measured = 0.0f + head.glyph.x_advance;
        head.drawn = head.measured;
        head.glyph.x_offset = 0.0f;
        // Removing the kerning changed the head's width, so it has to be checked again before
        // rest_of_word relies on this flag.
        word_shrinks = word_shrinks || head.measured < 0.0f;
        word_first = cut;
        rest = rest_of_word(whole);
    }
    // A sum that stopped early is enough to compare with the limit, but the caller adds the
    // returned width to the line, so the full sum is made here.
    if (!whole) {
        rest = 0.0f;
        for (std::size_t i = word_first; i < word.size(); ++i) rest += word[i].measured;
    }
    return rest;
}

// The measured width of the word from word_first on, summed in order. While no candidate is
// negative the sums only grow, so the walk stops once it passes the limit (whole false).
float WrapPass::rest_of_word(bool& whole) const {
    float sum = 0.0f;
    for (std::size_t i = word_first; i < word.size(); ++i) {
        sum += word[i].measured;
        // At the last candidate the sum is already complete, so stopping there would wrongly mark
        // it as partial.
        if (!word_shrinks && sum > limit && i + 1 < word.size()) {
            whole = false;
            return sum;
        }
    }
    whole = true;
    return sum;
}

// The candidate's glyph, its cluster counted from the line start; `pending` goes before a
// word's first glyph.
void WrapPass::push_candidate(const Candidate& c, const float* pending_before) {
    ShapedGlyph g = c.glyph;
    // Adds the tab distance to the kerning already in x_offset: a gap of 14 and kerning of -1 give
    // 13.
    if (pending_before != nullptr) g.x_offset += *pending_before;
    g.cluster = static_cast<uint32_t>(c.offset - line_start);
    pending_glyphs.push_back(g);
}

// Commits the shaped word, or what split_word left of it, to both chains and records its end as
// the newest break.
void WrapPass::place_word(float w, std::size_t word_end) {
    measured += w;
    measured_at_break = measured;
    // An empty word leaves the kerning neighbour and the waiting tab distance as they are, so the
    // next glyph still receives them.
    if (word_first < word.size()) {
        const Candidate& last = word.back();
        mprev = PrevGlyph{last.glyph.font, last.glyph.glyph_id, true};
    }
    if (!with_glyphs) return;
    for (std::size_t i = word_first; i < word.size(); ++i) {
        push_candidate(word[i], i == word_first ? &pending : nullptr);
        pen += word[i].drawn;
    }
    if (word_first < word.size()) {
        pending = 0.0f;
        dprev = mprev;
    }
    break_count = pending_glyphs.size();
    break_pen = pen;
    break_pos = word_end;
}

// The break characters after a word; returns where the next word starts.
std::size_t WrapPass::consume_breaks(std::size_t pos) {
    while (pos < para_end) {
        if (text[pos] == ' ') {
            // measured_at_break stays where the last word or tab left it, so these spaces count
            // towards fitting the next word but not towards the width of a line that ends before
            // it.
            measured += space_advance;
            if (with_glyphs) {
                const float k = kern_between(fonts, dprev, space_glyph, q);
                // A space is a real glyph in the drawn chain, so it takes over a waiting tab
                // distance and becomes the kerning neighbour of the next word.
                pending_glyphs.push_back(ShapedGlyph{space_glyph.glyph, pending + k, 0.0f, space_glyph_advance, 0.0f,
                                                     0x20, static_cast<uint32_t>(pos - line_start), space_glyph.font});
                pen += k + space_glyph_advance;
                pending = 0.0f;
                dprev = PrevGlyph{space_glyph.font, space_glyph.glyph, true};
            }
            ++pos;
        } else if (is_zwsp(text, pos)) {
            // A zero-width space gives no glyph and no width and leaves both kerning chains
            // untouched; it just separates words.
            pos += 3;
        } else if (text[pos] == '\t') {
            consume_tab(pos);
            ++pos;
        } else {
            break;
        }
    }
    return pos;
}

}  // namespace

// Line breaking at spaces, tabs and zero-width spaces within max_width. Break
// decisions use measured widths (spaces as bare advances, no kerning against
// them), so the drawn and measured forms break at the same places.
void TextLayoutEngine::wrap(std::string_view text, const LayoutStyle& style, TextLayout& result,
                            bool with_glyphs) {
    // Earlier lines must go first, because WrapPass appends and numbers its lines from 0. The
    // caller fills in the overall width and height.
    result.runs.clear();
    result.line_widths.clear();
    result.lines.clear();
    WrapPass pass(*this, text, style, result, with_glyphs);
    pass.run();
    result.line_count = static_cast<int>(result.line_widths.size());
}

}  // namespace ui2::text
