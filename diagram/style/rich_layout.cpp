/*
 * Lays out rich text, a list of blocks made of styled runs, as positioned lines with a total width
 * and height. compute_rich_text_layout measures plain text directly; other text goes block by
 * block through a RichTextLayouter, which wraps the runs, measures the lines and appends them in
 * push_line. The layouter keeps the running y, the widest line and the gap to trim at the end, so
 * blocks must be added in reading order. Font lookups there share one RunFonts, which remembers
 * metrics and empty-line heights.
 */
#include "diagram/style/rich_layout.hpp"

#include "diagram/layout/text_metrics.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <charconv>

namespace diagram {

namespace {

ui2::text::FontRole run_role(const RichSpan& run, const RichTextLayoutOptions& options) {
    return run.monospace ? ui2::text::FontRole::monospace : options.font_role;
}

float run_font_size(const RichSpan& run, const RichTextLayoutOptions& options) {
    return static_cast<float>(run.size.value_or(options.font_size));
}

bool is_media(const RichSpan& run) { return !run.icon.empty() || !run.image.empty(); }

// Link, icon and image are not counted, because build_line_content carries those on the segment
// instead of a text span.
bool carries_style(const RichSpan& run) {
    return run.color || run.face || run.size || run.decoration_color || run.background || run.monospace ||
           run.underline || run.strike || run.wave || run.baseline_shift != 0;
}

void widen(LineMetrics& into, const LineMetrics& other) {
    into.advance = std::max(into.advance, other.advance);
    into.box_height = std::max(into.box_height, other.box_height);
    into.ascent = std::max(into.ascent, other.ascent);
}

LineMetrics empty_text_metrics(const layout::ITextMetrics& metrics) {
    const layout::MeasuredText& m = metrics.measure({}, 0, 0.0f);
    return {m.line_box.line_advance, m.line_box.line_height, m.line_box.ascent};
}

float piece_width(const RichSpan& run, RunFonts& fonts, const char* text, std::size_t length) {
    if (is_media(run)) return run_font_size(run, fonts.options());
    return layout::text_width(fonts.of(run), std::string_view(text, length));
}

// UTF-8 bytes after the first have the form 10xxxxxx. In C3 A9 the second byte masks to 80, so a
// cut between the two is refused.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

// Finds or creates the slot for a font. The last slot used is tried first, as neighbouring runs
// often share a font; the scan over the rest is linear.
RunFonts::Entry& RunFonts::entry(ui2::text::FontRole role, ui2::text::FaceStyle face, std::int32_t size) {
    const std::uint16_t face_value = face.value();
    auto matches = [&](const Entry& e) { return e.role == role && e.face == face_value && e.size == size; };
    if (count_ > 0 && matches(entries_[last_])) return entries_[last_];
    for (std::size_t i = 0; i < count_; ++i) {
        if (matches(entries_[i])) {
            last_ = i;
            return entries_[i];
        }
    }
    Entry fresh;
    fresh.role = role;
    fresh.face = face_value;
    fresh.size = size;
    fresh.metrics = &layout::cached_thread_metrics(role, face, size);
    // With the table full, the font goes into a single spare slot that the next such miss
    // overwrites, so an Entry reference must not be held across another lookup. The spare is not
    // searched, so its font is looked up afresh each time.
    if (count_ == std::size(entries_)) {
        overflow_ = fresh;
        return overflow_;
    }
    last_ = count_++;
    entries_[last_] = fresh;
    return entries_[last_];
}

// A run without a face is measured as Regular, not in options_->face, which is why
// compute_rich_text_layout merges the base face into the spans beforehand.
RunFonts::Entry& RunFonts::run_entry(const RichSpan& run) {
    return entry(run_role(run, *options_), face_style_of(run.face.value_or(TextFace::Regular)),
                 run.size.value_or(options_->font_size));
}

RunFonts::Entry& RunFonts::base_entry() {
    return entry(options_->font_role, face_style_of(options_->face), options_->font_size);
}

LineMetrics RunFonts::empty_line_of(Entry& e) {
    if (!e.has_empty) {
        e.empty = empty_text_metrics(*e.metrics);
        e.has_empty = true;
    }
    return e.empty;
}

const layout::ITextMetrics& RunFonts::of(const RichSpan& run) { return *run_entry(run).metrics; }

const layout::ITextMetrics& RunFonts::base() { return *base_entry().metrics; }

LineMetrics RunFonts::empty_line(const RichSpan& run) { return empty_line_of(run_entry(run)); }

LineMetrics RunFonts::empty_base_line() { return empty_line_of(base_entry()); }

// The span counts are compared before the loop, which makes indexing other.spans valid. A field
// added to the span type needs a comparison here, or differing lines will count as equal.
bool StyledLineText::operator==(const StyledLineText& other) const noexcept {
    if (text != other.text || monospace_spans != other.monospace_spans || spans.size() != other.spans.size())
        return false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto& a = spans[i];
        const auto& b = other.spans[i];
        if (a.start != b.start || a.end != b.end || a.color != b.color || a.font != b.font ||
            a.font_style != b.font_style || a.size_px != b.size_px || a.underline != b.underline ||
            a.strikethrough != b.strikethrough || a.wavy_underline != b.wavy_underline ||
            a.decoration_color != b.decoration_color || a.baseline_offset != b.baseline_offset ||
            a.background != b.background)
            return false;
    }
    return true;
}

LineMetrics line_vertical_metrics(const RichSpan* runs, std::size_t count, RunFonts& fonts) {
    LineMetrics result;
    for (std::size_t i = 0; i < count; ++i) widen(result, fonts.empty_line(runs[i]));
    // No runs, or none with any advance, would give a line of zero height; the base font then sets
    // it.
    if (result.advance == 0.0f) widen(result, fonts.empty_base_line());
    return result;
}

LineMetrics line_vertical_metrics(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options) {
    RunFonts fonts(options);
    return line_vertical_metrics(runs, count, fonts);
}

float runs_advance_width(const RichSpan* runs, std::size_t count, RunFonts& fonts) {
    float width = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const RichSpan& run = runs[i];
        width += is_media(run) ? run_font_size(run, fonts.options()) : layout::text_width(fonts.of(run), run.text);
    }
    return width;
}

float runs_advance_width(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options) {
    RunFonts fonts(options);
    return runs_advance_width(runs, count, fonts);
}

// Joins the run texts and records styling as byte ranges over the joined string. Plain "ab"
// followed by underlined "cd" gives "abcd" with one span from 2 to 4; the plain part needs no
// span.
StyledLineText build_styled_line_text(const RichSpan* runs, std::size_t count) {
    StyledLineText out;
    for (std::size_t i = 0; i < count; ++i) {
        const RichSpan& run = runs[i];
        if (run.text.empty()) continue;
        const auto start = static_cast<std::int32_t>(out.text.size());
        out.text += run.text;
        if (!carries_style(run)) continue;
        ui2::text::RichTextSpan span;
        span.start = start;
        span.end = static_cast<std::int32_t>(out.text.size());
        span.color = run.color;
        // The cast depends on TextFace and FontStyle numbering their faces alike.
        if (run.face) span.font_style = static_cast<ui2::text::FontStyle>(*run.face);
        if (run.size) span.size_px = *run.size;
        span.underline = run.underline;
        span.strikethrough = run.strike;
        span.wavy_underline = run.wave;
        span.decoration_color = run.decoration_color;
        span.baseline_offset = run.baseline_shift;
        span.background = run.background;
        if (run.monospace) out.monospace_spans.push_back(out.spans.size());
        out.spans.push_back(span);
    }
    return out;
}

RichTextLineContent build_line_content(const RichSpan* runs, std::size_t count, RunFonts& fonts) {
    RichTextLineContent content;
    // One run with media or a link splits the whole line into a segment per run, each with its own
    // width. Otherwise the line stays a single styled text and no segment widths are measured.
    const bool segmented = std::any_of(runs, runs + count, [](const RichSpan& r) { return is_media(r) || !r.link.empty(); });
    if (!segmented) {
        content.styled = build_styled_line_text(runs, count);
        return content;
    }
    content.segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        RichTextSegment segment;
        segment.styled = build_styled_line_text(runs + i, 1);
        segment.icon = runs[i].icon;
        segment.image = runs[i].image;
        segment.link = runs[i].link;
        segment.width = runs_advance_width(runs + i, 1, fonts);
        content.segments.push_back(std::move(segment));
    }
    return content;
}

RichTextLineContent build_line_content(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options) {
    RunFonts fonts(options);
    return build_line_content(runs, count, fonts);
}

// Copies the style field by field, leaving out the run's full text. A new RichSpan field has to be
// added here too, or wrapped lines will lose it.
RichSpan copy_run_with_text(const RichSpan& run, const char* text, std::size_t length) {
    RichSpan copy;
    copy.color = run.color;
    copy.face = run.face;
    copy.size = run.size;
    copy.monospace = run.monospace;
    copy.underline = run.underline;
    copy.strike = run.strike;
    copy.wave = run.wave;
    copy.decoration_color = run.decoration_color;
    copy.baseline_shift = run.baseline_shift;
    copy.background = run.background;
    copy.icon = run.icon;
    copy.image = run.image;
    copy.link = run.link;
    copy.text.assign(text, length);
    return copy;
}

void flush_line_pieces(WrappedLines& out, PendingLine& pending) {
    // Trailing blanks are dropped from a finished line, but the last remaining piece stays, so a
    // line made of blanks keeps one.
    while (pending.pieces.size() >= 2 && pending.pieces.back().is_blank) {
        pending.width -= pending.pieces.back().width;
        pending.pieces.pop_back();
    }
    std::vector<RichSpan> line;
    std::uint64_t last_run = 0;
    for (const LinePiece& piece : pending.pieces) {
        // Neighbouring pieces of one run are joined again: "one", " " and "two" from the same run
        // become a single span. last_run is only read once the line has a span.
        if (!line.empty() && piece.run == last_run) {
            line.back().text.append(piece.text, piece.length);
        } else {
            line.push_back(copy_run_with_text(pending.runs[piece.run], piece.text, piece.length));
            last_run = piece.run;
        }
    }
    out.push_back(std::move(line));
    pending.pieces.clear();
    pending.width = 0.0f;
}

WrappedLines break_runs_into_lines(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options,
                                   float available) {
    RunFonts fonts(options);
    return break_runs_into_lines(runs, count, fonts, available);
}

WrappedLines break_runs_into_lines(const RichSpan* runs, std::size_t count, RunFonts& fonts, float available) {
    // The small allowance keeps rounding in summed widths from breaking a line that fits exactly.
    const float limit = available + 0.001f;
    WrappedLines out;
    PendingLine pending;
    pending.runs = runs;
    pending.run_count = count;

    auto append = [&](const LinePiece& piece) {
        pending.pieces.push_back(piece);
        pending.width += piece.width;
    };

    for (std::size_t r = 0; r < count; ++r) {
        const RichSpan& run = runs[r];
        const std::string& text = run.text;
        std::size_t i = 0;
        while (i < text.size()) {
            // Pieces alternate between blanks and words and also end at a run boundary, so a word
            // split over two runs can break between them.
            const bool blank = text[i] == ' ';
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ') == blank) ++j;
            LinePiece piece{r, j - i, text.data() + i, piece_width(run, fonts, text.data() + i, j - i), blank};
            i = j;
            // Blanks are added even past the limit and do not start a new line; if the line ends
            // after them, flush_line_pieces strips them.
            if (piece.is_blank) {
                if (pending.pieces.empty() && !out.empty()) continue;
                append(piece);
                continue;
            }
            // With a limit of 100, 80 already pending and a word of 30, the line is flushed first
            // and the word opens the next one.
            if (!pending.pieces.empty() && pending.width + piece.width > limit) flush_line_pieces(out, pending);
            // An over-long word is cut at character boundaries. Prefix widths grow with the
            // prefix, so the walk that finds the longest prefix that fits also tells whether
            // the rest fits whole: the rest is never measured again, which keeps a long word
            // linear in its length.
            if (piece.width > limit && piece.length > 1) {
                // Nothing is pending here, since the flush above also fires for an over-long word.
                // Ten one-byte characters of width 10 with 35 available are cut into 3, 3 and 3,
                // and the last one goes on to the final append.
                for (;;) {
                    std::size_t best = 0;
                    float best_width = 0.0f;
                    for (std::size_t end = 1; end <= piece.length; ++end) {
                        if (end < piece.length && is_continuation_byte(piece.text[end])) continue;
                        const float w = piece_width(run, fonts, piece.text, end);
                        // The first character is accepted even when it is too wide. Without that,
                        // best would stay 0, nothing would be cut off and the loop would not end.
                        if (w > limit && best != 0) break;
                        best = end;
                        best_width = w;
                        if (w > limit) break;  // the first character alone
                    }
                    // The walk reached the end, so what is left needs no further cut and its width
                    // is already known. It is not flushed, so later words can join it on the same
                    // line.
                    if (best >= piece.length) {
                        piece.width = best_width;
                        break;
                    }
                    append(LinePiece{r, best, piece.text, best_width, false});
                    flush_line_pieces(out, pending);
                    piece.text += best;
                    piece.length -= best;
                    if (piece.length <= 1) {
                        piece.width = piece_width(run, fonts, piece.text, piece.length);
                        break;
                    }
                }
            }
            append(piece);
        }
    }
    // Also runs when there are no pieces at all, so the result has at least one line even for
    // empty runs.
    flush_line_pieces(out, pending);
    return out;
}

// The layouter and its RunFonts both refer back to the options, so the options must outlive them.
RichTextLayouter::RichTextLayouter(const RichTextLayoutOptions& options_, float max_width_)
    : options(&options_), max_width(max_width_), font_size(static_cast<float>(options_.font_size)), fonts(options_) {}

void RichTextLayouter::push_line(RichTextLine&& line, const LineMetrics& metrics) {
    line.y = y;
    line.advance = metrics.advance;
    line.ascent = metrics.ascent;
    line.content = build_line_content(line.runs.data(), line.runs.size(), fonts);
    y += metrics.advance + options->line_spacing;
    // The space below the last box, which the total height must not include. With an advance of
    // 20, a box of 16 and a spacing of 2, y grows by 22 and the gap is 6, leaving 16 for a single
    // line.
    trailing_gap = metrics.advance - metrics.box_height + options->line_spacing;
    content_width = std::max(content_width, line.width);
    lines.push_back(std::move(line));
}

void RichTextLayouter::lay_out_block(const RichBlock& block, const RichTextLine& line_template) {
    const std::vector<RichSpan>& runs = block.spans;
    WrappedLines wrapped;
    if (max_width > 0.0f) {
        float available = max_width - line_template.indent;
        // An indent as wide as max_width still leaves a positive width to wrap in; the negated
        // test also catches NaN.
        if (!(available > 1.0f)) available = 1.0f;
        if (runs.empty()) {
            wrapped.emplace_back();
        } else if (std::all_of(runs.begin(), runs.end(), [&](const RichSpan& r) { return r.same_style(runs.front()); })) {
            std::string joined_runs;
            if (runs.size() > 1)
                for (const RichSpan& r : runs) joined_runs += r.text;
            const std::string_view joined = runs.size() > 1 ? std::string_view(joined_runs) : runs.front().text;
            const layout::MeasuredText& m = fonts.of(runs.front()).measure(joined, 0, available);
            for (const ui2::text::MeasuredLine& box : m.lines) {
                // Start and length are clamped to the joined text: for 10 bytes, a box at 8 with
                // length 5 copies 2, and one at 12 copies none.
                const std::size_t start = static_cast<std::size_t>(std::max(box.start, 0));
                std::size_t length = 0;
                if (start < joined.size())
                    length = std::min<std::size_t>(static_cast<std::size_t>(std::max(box.length, 0)), joined.size() - start);
                wrapped.emplace_back().push_back(
                    copy_run_with_text(runs.front(), joined.data() + std::min(start, joined.size()), length));
            }
            // An empty run keeps the style, so the blank line gets that font's height, not the
            // base font's.
            if (wrapped.empty()) wrapped.emplace_back().push_back(copy_run_with_text(runs.front(), "", 0));
        } else {
            wrapped = break_runs_into_lines(runs.data(), runs.size(), fonts, available);
        }
    } else {
        // A max_width of 0 or less turns wrapping off: the block stays on one line.
        wrapped.push_back(runs);
    }

    for (std::size_t k = 0; k < wrapped.size(); ++k) {
        RichTextLine line;
        // The marker belongs to the first line; continuation lines take just the indent, so they
        // align under the text.
        if (k == 0) {
            line = line_template;
        } else {
            line.indent = line_template.indent;
        }
        line.runs = std::move(wrapped[k]);
        const LineMetrics metrics = line_vertical_metrics(line.runs.data(), line.runs.size(), fonts);
        line.width = runs_advance_width(line.runs.data(), line.runs.size(), fonts) + line.indent;
        push_line(std::move(line), metrics);
    }
}

// Lays out consecutive table rows together, because a column is as wide as its widest cell in the
// whole group. Returns the index after the last row. max_width is not applied to tables.
std::size_t RichTextLayouter::lay_out_table(const RichText& blocks, std::size_t first) {
    std::size_t end = first;
    while (end < blocks.size() && blocks[end].kind == RichBlockKind::TableRow) ++end;
    const float padding = 0.26f * font_size;

    std::vector<float> columns;
    for (std::size_t b = first; b < end; ++b) {
        const auto& cells = blocks[b].cells;
        if (cells.size() > columns.size()) columns.resize(cells.size(), 0.0f);
        // Padding is added on both sides: at font size 10 it is 2.6, so a text width of 40 needs a
        // column of 45.2.
        for (std::size_t c = 0; c < cells.size(); ++c)
            columns[c] = std::max(columns[c], runs_advance_width(cells[c].spans.data(), cells[c].spans.size(), fonts) +
                                                  2.0f * padding);
    }

    for (std::size_t b = first; b < end; ++b) {
        const auto& cells = blocks[b].cells;
        RichTextLine row;
        row.kind = RichTextLineKind::TableRow;
        row.indent = padding;
        LineMetrics metrics;
        float x = 0.0f;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            RichTextTableCell cell;
            // Short rows are filled up with empty cells, so the row still spans all columns. Such
            // a cell has no runs and counts with the base font's line height.
            if (c < cells.size()) {
                cell.runs = cells[c].spans;
                cell.content = build_line_content(cell.runs.data(), cell.runs.size(), fonts);
                cell.background = cells[c].background;
            }
            cell.x = x;
            cell.width = columns[c];
            widen(metrics, line_vertical_metrics(cell.runs.data(), cell.runs.size(), fonts));
            x += columns[c];
            row.cells.push_back(std::move(cell));
        }
        row.width = x;
        row.is_last_row = b + 1 == end;
        push_line(std::move(row), metrics);
    }
    return end;
}

RichTextLayout compute_rich_text_layout(const RichText& text, const RichTextLayoutOptions& options, float max_width) {
    RichTextLayout result;
    if (is_plain_rich_text(text)) {
        result.is_plain = true;
        result.plain_text = rich_text_to_plain(text);
        RunFonts fonts(options);
        const layout::LinesAndSize size = layout::measure_lines(fonts.base(), result.plain_text, max_width);
        result.width = size.width;
        // Spacing goes between lines only: 3 lines with a spacing of 2 add 4.
        result.height = size.height + static_cast<float>(size.lines - 1) * options.line_spacing;
        return result;
    }

    // Only a non-regular base face needs a merged copy of the spans.
    RichText merged_blocks;
    if (options.face != TextFace::Regular) {
        merged_blocks = text;
        const ui2::text::FaceStyle base = face_style_of(options.face);
        auto merge = [&](RichSpan& span) {
            const ui2::text::FaceStyle own = face_style_of(span.face.value_or(TextFace::Regular));
            // Takes the stronger value of each axis, which relies on the enumerators rising in
            // strength. An Italic span under a Bold base becomes BoldItalic.
            ui2::text::FaceStyle merged{std::max(own.weight, base.weight), std::max(own.italic, base.italic)};
            span.face = text_face_of(merged);
        };
        for (RichBlock& block : merged_blocks) {
            for (RichSpan& span : block.spans) merge(span);
            for (RichTableCell& cell : block.cells)
                for (RichSpan& span : cell.spans) merge(span);
        }
    }

    const RichText& blocks = options.face != TextFace::Regular ? merged_blocks : text;

    RichTextLayouter layouter(options, max_width);
    layouter.lines.reserve(blocks.size());
    const float s = static_cast<float>(options.font_size);
    const layout::ITextMetrics& base = layouter.fonts.base();
    std::size_t i = 0;
    while (i < blocks.size()) {
        const RichBlock& block = blocks[i];
        switch (block.kind) {
            // The returned index already points past the table, so continue skips the increment
            // below; a break would lose the next block.
            case RichBlockKind::TableRow: i = layouter.lay_out_table(blocks, i); continue;
            case RichBlockKind::Numbered: {
                const int level = std::max(block.level, 1);
                const float step = layout::text_width(base, "1. ");
                RichTextLine line;
                line.marker_text = util::decimal_text(block.number) + ".";
                line.marker_kind = ListMarkerKind::Number;
                line.marker_x = static_cast<float>(level - 1) * step;
                // Measured with the real marker, so the text after "10." starts further right than
                // after "9.".
                line.indent = line.marker_x + layout::text_width(base, line.marker_text + " ");
                layouter.lay_out_block(block, line);
                break;
            }
            case RichBlockKind::Bullet: {
                RichTextLine line;
                // At font size 24, level 1 puts a disc of 10 at x 11 and the text at 24. Level 2
                // puts a square of 7 at 21.5 and the text at 32.
                if (block.level <= 1) {
                    line.marker_kind = ListMarkerKind::Disc;
                    line.indent = s;
                    line.marker_x = 0.4583333f * s;
                    line.marker_size = 0.4166667f * s;
                } else {
                    line.marker_kind = ListMarkerKind::Square;
                    line.indent = 0.6666667f * s * static_cast<float>(block.level);
                    line.marker_x = line.indent - 0.4375f * s;
                    line.marker_size = 0.2916667f * s;
                }
                layouter.lay_out_block(block, line);
                break;
            }
            case RichBlockKind::Separator: {
                RichTextLine line;
                line.kind = RichTextLineKind::Separator;
                line.rule_style = block.separator;
                line.runs = block.spans;
                LineMetrics metrics;
                if (!line.runs.empty()) {
                    // A labelled separator gets one font size of room on each side of its text,
                    // and is pushed without wrapping.
                    line.indent = s;
                    line.width = 2.0f * s + runs_advance_width(line.runs.data(), line.runs.size(), layouter.fonts);
                    metrics = line_vertical_metrics(line.runs.data(), line.runs.size(), layouter.fonts);
                } else {
                    // Without a label there is no text to take a height from, so a fixed share of
                    // the font size is used: 20 at size 24.
                    metrics.advance = metrics.box_height = 0.8333333f * s;
                }
                layouter.push_line(std::move(line), metrics);
                break;
            }
            default: layouter.lay_out_block(block, RichTextLine{}); break;
        }
        ++i;
    }

    result.lines = std::move(layouter.lines);
    result.width = layouter.content_width;
    result.height = result.lines.empty() ? 0.0f : layouter.y - layouter.trailing_gap;
    return result;
}

}  // namespace diagram
