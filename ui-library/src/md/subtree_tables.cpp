// Tables: columns measured (or taken from the caller's cache), fitted to
// the width at hand and built as a horizontally scrolling grid.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "subtree_builder_state.hpp"
#include "ui2/core/log.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2::md {

namespace {

constexpr float kCellPadding = 8.0f;  // each side
constexpr float kFallbackWidth = 720.0f;

// The result points into the run, so it is valid only as long as the run is. A line break gives
// null; an image gives its alt text.
const std::string* run_text(const InlineRun& run) {
    switch (run_kind(run)) {
        case RunKind::Plain: return &std::get<PlainText>(run).text;
        case RunKind::Styled: return &std::get<StyledText>(run).text;
        case RunKind::Code: return &std::get<CodeSpan>(run).text;
        case RunKind::Link: return &std::get<LinkSpan>(run).text;
        case RunKind::AutoLink: return &std::get<AutoLink>(run).url;
        case RunKind::Image: return &std::get<ImageSpan>(run).alt;
        case RunKind::LineBreak: break;
    }
    return nullptr;
}

SpanStyle run_bits(const InlineRun& run) {
    if (const auto* r = std::get_if<StyledText>(&run)) return r->style;
    if (const auto* r = std::get_if<CodeSpan>(&run)) return r->style;
    if (const auto* r = std::get_if<LinkSpan>(&run)) return r->style;
    return SpanStyle::None;
}

// The first face that is set, else the regular one.
FontHandle first_set(std::initializer_list<FontHandle> faces, FontHandle regular) {
    for (const FontHandle f : faces) {
        if (f.valid()) return f;
    }
    return regular;
}

// The header's bold applies only to runs whose style sets no face of its own. Monospace runs
// ignore it and turn bold only through their own face, if a bold code font is set.
FontHandle run_font(const PreviewTheme& theme, const RunStyle& rs, bool bold_header) {
    const FontFamilyHandles& f = theme.body_family;
    if (rs.monospace) {
        const bool bold = rs.face == TextFace::Bold || rs.face == TextFace::BoldItalic;
        return bold && theme.code_bold_font.valid() ? theme.code_bold_font : theme.code_font;
    }
    if (!rs.face) return bold_header ? first_set({f.bold}, f.regular) : f.regular;
    switch (*rs.face) {
        case TextFace::SemiBold: return first_set({f.semibold, f.bold}, f.regular);
        case TextFace::Bold: return first_set({f.bold}, f.regular);
        case TextFace::Italic: return first_set({f.italic}, f.regular);
        // Prefers keeping the weight over keeping the slant when the combined face is missing.
        case TextFace::BoldItalic: return first_set({f.bold_italic, f.bold, f.italic}, f.regular);
        case TextFace::Regular: break;
    }
    return f.regular;
}

// Width of the picture of an image run; 0 when it has none to offer.
float image_width(const BlockBuildHooks& hooks, const ImageSpan& image) {
    // A width given in the document wins, and the size hook is then not asked.
    if (image.width > 0.0f) return image.width;
    if (!hooks.image_size || image.src.empty()) return 0.0f;
    const auto [natural_w, natural_h] = hooks.image_size(image.src);
    // With only a height given, the width follows the natural proportions: a 400 by 200 picture at
    // height 50 is 100 wide. A natural height of 0 gives 0 instead of a division by zero.
    if (image.height > 0.0f) return natural_h > 0.0f ? image.height * natural_w / natural_h : 0.0f;
    return natural_w;
}

// Both widths include the padding of the two sides. The preferred one holds the longest line
// unwrapped; the minimum keeps room for the widest image only, since text can wrap.
struct CellWidths {
    float preferred = 0.0f;
    float minimum = 0.0f;
};

// Adds up run widths line by line, with a line break closing a line. Runs of 30 and 50, a break
// and a run of 60 give lines of 80 and 60, so the preferred width is 16 + 80 = 96 and, without
// images, the minimum is 16.
CellWidths measure_cell(RunMeasureContext& measure, const TableCell& cell, int32_t size_px, bool header) {
    float current = 0.0f;
    float widest = 0.0f;
    float widest_image = 0.0f;
    for (const InlineRun& run : cell) {
        if (run_kind(run) == RunKind::LineBreak) {
            widest = std::max(widest, current);
            current = 0.0f;
            continue;
        }
        const float w = run_intrinsic_width(measure, run, size_px, header);
        current += w;
        // An image without a known width was measured by its alt text, and that width counts
        // toward the minimum as well.
        if (run_kind(run) == RunKind::Image) widest_image = std::max(widest_image, w);
    }
    // The last line has no break after it, so its width is still in current and must be compared
    // here.
    return {2.0f * kCellPadding + std::max(current, widest), 2.0f * kCellPadding + widest_image};
}

// The fallback serves only columns beyond the alignment list; a listed Default column starts at
// the start edge whatever the fallback is.
TextAlign column_align(const TableBlock& table, std::size_t column, TextAlign fallback) {
    if (column >= table.alignments.size()) return fallback;
    switch (table.alignments[column]) {
        case TableAlign::Center: return TextAlign::Centre;
        case TableAlign::Right: return TextAlign::End;
        case TableAlign::Default: break;
    }
    return TextAlign::Start;
}

}  // namespace

// Measures a run on one line, without wrapping. An image that yields no width falls through to its
// alt text, and a run without text is 0 wide.
float run_intrinsic_width(RunMeasureContext& measure, const InlineRun& run, int32_t size_px, bool bold_header) {
    if (const auto* image = std::get_if<ImageSpan>(&run)) {
        const float w = image_width(*measure.hooks, *image);
        if (w > 0.0f) return w;
    }
    const std::string* text = run_text(run);
    if (text == nullptr || text->empty()) return 0.0f;
    IUITextMeasure* measurer = measure.hooks->text_measure;
    if (measurer == nullptr) {
        // The flag lives in the measure context, which the builder shares across its tables, so a
        // block with many cells logs this once.
        if (!measure.warned) {
            measure.warned = true;
            log::write_line(log::Level::Warn, "md table: no text_measure -- text intrinsics are 0");
        }
        return 0.0f;
    }
    const RunStyle rs = resolve_run_style(*measure.theme, run_kind(run), run_bits(run));
    const FontHandle font = run_font(*measure.theme, rs, bold_header);
    // Rounded to a whole size and kept at 1 or more: size 10 at scale 1.25 is 12.5 and becomes 13.
    const auto size = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(size_px) * rs.scale)));
    return measurer->measure(text::make_sized_font(font, size, 1.0f), *text, text::TextWrap{}).first;
}

// Returns the preferred widths and hands the minimums back through the last parameter. Measuring
// takes no segments from the cursor, so a cache hit and a fresh measurement leave the stream in
// the same place.
std::vector<float> SubtreeBuilder::table_metrics_or_measure(const TableBlock& table, int32_t ordinal,
                                                            const InlineStyle& style, std::vector<float>& minimum) {
    const std::size_t n = table.header.size();
    const auto block = static_cast<int>(block_index);
    if (hooks.cached_table_metrics) {
        const TableColumnMetrics* cached = hooks.cached_table_metrics(block, ordinal);
        // Cached widths count only if both lists match the current number of columns; otherwise
        // the table is measured again and stored anew.
        if (cached != nullptr && cached->preferred.size() == n && cached->minimum.size() == n) {
            minimum = cached->minimum;
            return cached->preferred;
        }
    }
    TableColumnMetrics metrics;
    metrics.preferred.resize(n, 0.0f);
    metrics.minimum.resize(n, 0.0f);
    // Each column keeps the largest value of its cells. The header sets the column count: cells
    // beyond it are not measured, and a short row leaves the remaining columns as they were.
    const auto take_row = [&](const TableRow& row, bool header) {
        for (std::size_t i = 0; i < n && i < row.size(); ++i) {
            const CellWidths w = measure_cell(measure, row[i], style.size_px, header);
            metrics.preferred[i] = std::max(metrics.preferred[i], w.preferred);
            metrics.minimum[i] = std::max(metrics.minimum[i], w.minimum);
        }
    };
    take_row(table.header, true);
    for (const TableRow& row : table.rows) take_row(row, false);
    // Must come before the moves below, which empty both lists.
    if (hooks.store_table_metrics) hooks.store_table_metrics(block, ordinal, metrics);
    minimum = std::move(metrics.minimum);
    return std::move(metrics.preferred);
}

// Fits the columns, then builds the header row, a rule and the body rows inside a scrolling frame.
// Cells take their segments while being built, so they must be created row by row from left to
// right.
void SubtreeBuilder::build_table(uint32_t parent, const TableBlock& table, const InlineStyle& style) {
    const int32_t ordinal = table_ordinal++;
    std::vector<float> minimum;
    std::vector<float> preferred = table_metrics_or_measure(table, ordinal, style, minimum);

    float available = kFallbackWidth;
    // A parent that has been through layout gives the real width. Before that its size is not
    // usable, so the hook is asked, and the fallback remains when the answer is 1 or less.
    if (const Element* p = ctx.find_element(parent); p && p->computed_size.x > 1.0f) {
        available = p->computed_size.x;
    } else if (hooks.available_width) {
        const float w = hooks.available_width();
        if (w > 1.0f) available = w;
    }
    const std::vector<float> widths = shrink_to_fit_widths(preferred, minimum, available, kMinColumnWidth);

    ElementBuilder frame;
    frame.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 0.0f).padding(glm::vec4(0.0f, 0.0f, 0.0f, 6.0f)).scroll(2);
    frame.scroll_->wheel_target = 0;
    frame.scroll_->track_color = theme.table_row_alt_background;
    frame.scroll_->thumb_color = theme.border_color;
    const uint32_t frame_id = ctx.create(std::move(frame), parent);

    ElementBuilder grid;
    // The grid takes the width of its rows and not of the frame, so columns that cannot shrink
    // enough overflow and scroll.
    grid.size(Size::fit(), Size::fit()).layout(LayoutDirection::Vertical, 0.0f).panel_color(theme.border_color);
    const uint32_t grid_id = ctx.create(std::move(grid), frame_id);

    // Dragging is offered only if the caller takes the table's layout record, since
    // fit_table_columns needs it to carry header widths over to the body cells.
    const bool resizable = static_cast<bool>(hooks.register_table_widths);
    ElementBuilder header_row;
    header_row.size(Size::fit(), Size::fit()).layout(LayoutDirection::Horizontal, 0.0f).panel_color(theme.table_header_background);
    if (resizable) {
        SplitterTrait splitter;
        splitter.handle_thickness = 5;
        splitter.grab_padding = 3.0f;
        header_row.splitter(std::move(splitter));
    }
    const uint32_t header_id = ctx.create(std::move(header_row), grid_id);

    // One row of cells; a CellSeparator goes into every cell but the last.
    const auto build_cells = [&](uint32_t row_id, const TableRow& row, const InlineStyle& row_style) {
        std::vector<uint32_t> ids;
        ids.reserve(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Cells beyond the header's columns have no fitted width and get the smallest column
            // width.
            const float width = i < widths.size() ? widths[i] : kMinColumnWidth;
            ElementBuilder cb;
            cb.size(Size::fixed(width), Size::fit())
                .layout(LayoutDirection::Vertical, 0.0f)
                .padding(glm::vec4(kCellPadding, 4.0f, kCellPadding, 4.0f));
            const uint32_t cell = ctx.create(std::move(cb), row_id);
            InlineStyle cell_style = row_style;
            cell_style.align = column_align(table, i, row_style.align);
            build_inline_content(cell, row[i], cell_style);
            // Runs after the content exists, because it walks the cell's children. A 100 wide cell
            // wraps its text at 84, and the limit never falls below 1.
            propagate_wrap_width(ctx, cell, std::max(width - 2.0f * kCellPadding, 1.0f));
            if (i + 1 < row.size()) add_hidden_text(cell, SegmentKind::CellSeparator);
            ids.push_back(cell);
        }
        return ids;
    };

    InlineStyle header_style = style;
    header_style.color = theme.heading_color;
    header_style.face = TextFace::Bold;
    std::vector<uint32_t> header_cells = build_cells(header_id, table.header, header_style);
    if (resizable) {
        // The limits are keyed by cell id, so they can be set only once the header cells exist.
        // This also has to happen before the header cells and minimums are moved into the layout
        // record.
        SplitterTrait& splitter = ctx.trait<SplitterTrait>(header_id);
        for (std::size_t i = 0; i < header_cells.size(); ++i) {
            const float least = std::max(i < minimum.size() ? minimum[i] : 0.0f, kMinColumnWidth);
            splitter.pane_limits[header_cells[i]] = {least, std::numeric_limits<float>::max()};
        }
    }

    ElementBuilder rule;
    rule.size(Size::fill(1.0f), Size::fixed(1.0f)).panel_color(theme.border_color);
    ctx.create(std::move(rule), grid_id);

    std::vector<std::vector<uint32_t>> body_cells;
    body_cells.reserve(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Every body row has a separator before it, the first one included, because the header row
        // precedes it.
        add_hidden_text(grid_id, SegmentKind::Separator);
        ElementBuilder rb;
        rb.size(Size::fit(), Size::fit())
            .layout(LayoutDirection::Horizontal, 0.0f)
            .panel_color(r % 2 == 0 ? theme.table_row_background : theme.table_row_alt_background);
        const uint32_t row_id = ctx.create(std::move(rb), grid_id);
        body_cells.push_back(build_cells(row_id, table.rows[r], style));
    }

    if (resizable) {
        TableLayout layout;
        layout.table = frame_id;
        layout.header_row = header_id;
        layout.header_cells = std::move(header_cells);
        layout.rows = std::move(body_cells);
        // The record keeps the unfitted widths, so a later refit can widen columns again. With
        // fitted false, the first call to fit_table_columns refits even if the table's width
        // equals last_width.
        layout.natural_widths = std::move(preferred);
        layout.last_width = available;
        layout.fitted = false;
        layout.min_widths = std::move(minimum);
        hooks.register_table_widths(static_cast<int>(block_index), std::move(layout));
    }
}

}  // namespace ui2::md
