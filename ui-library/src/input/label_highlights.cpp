/*
 * Selected ranges of label text are turned into coloured rectangles for drawing. Two entry points
 * on the view cover a selection across elements and one across the rows of a virtual list; both
 * cut the selection into a byte range per label and append to label_highlights. Each range then
 * goes to one of two builders, one using the cached caret layout and one using the stored rich
 * layout. The view's scope list, normalized ranges and highlight colour must be filled in before
 * either entry point runs.
 */
#include <algorithm>
#include <limits>
#include <optional>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/rich_layout_store.hpp"

namespace ui2 {

namespace {

constexpr glm::vec4 kDefaultSelectionColor{0.3f, 0.5f, 0.8f, 0.4f};

// The view's colour applies only if it is not fully transparent and the label still has the
// default colour, so a colour set on the label itself wins.
glm::vec4 highlight_color_for(const TextSelectionView& view, const LabelTrait& label) {
    return view.highlight_color.a > 0.0f && label.selection_color == kDefaultSelectionColor ? view.highlight_color
                                                                                          : label.selection_color;
}

// Both rectangle builders ask this first and add nothing for a label whose font face cannot be
// resolved. Without a theme the face is resolved from the label's style alone.
bool font_resolves(UIContext& ctx, const LabelTrait& label) {
    const UITheme* theme = find_context_theme(ctx);
    const FontFamilyHandles family = theme != nullptr ? style_family(theme->ui_font) : FontFamilyHandles{};
    const std::optional<FontFaceChoice> face = resolve_font_face(label.style, theme != nullptr ? &family : nullptr);
    return face && face->handle.valid();
}

}  // namespace

namespace {

// The rich builder for labels with spans when an engine lays them out.
void add_range_rects(UIContext& ctx, Element& element, const LabelTrait& label, int32_t from, int32_t to,
                     const glm::vec4& color, CaretLayoutCache& cache, IUITextMeasure& measure,
                     text::TextLayoutEngine* engine, std::vector<LabelHighlightRect>& out) {
    if (!label.rich_spans.empty() && engine != nullptr) {
        add_rich_label_range_rects(ctx, element, label, from, to, color, cache, measure, out);
    } else {
        add_label_range_rects(ctx, element, label, from, to, color, cache, measure, out);
    }
}

}  // namespace

// The index gives rectangles relative to the start of each line, so the line's own x and the
// layout's top offset are added to reach the element's position.
void add_label_range_rects(UIContext& ctx, Element& element, const LabelTrait& label, int32_t from, int32_t to,
                           const glm::vec4& color, CaretLayoutCache& cache, IUITextMeasure& measure,
                           std::vector<LabelHighlightRect>& out) {
    if (!font_resolves(ctx, label)) return;
    const CaretLayout& layout = cache.layout_for(ctx, element, measure);
    const float top = element.computed_position.y + layout.top_offset;
    for (const LineStartIndex::SelectionRect& span :
         layout.index.selection_rects(from, to, layout.metrics.line_height, label.line_spacing)) {
        const auto line = static_cast<std::size_t>(std::max(span.line, 0));
        const float line_x = line < layout.line_x.size() ? layout.line_x[line] : 0.0f;
        out.push_back(LabelHighlightRect{element.id, element.computed_position.x + line_x + span.x, top + span.y,
                                         span.width, span.height, color});
    }
}

// Walks lines and glyph runs of the stored layout side by side and adds at most one rectangle per
// line, spanning from the first selected glyph to the last, even across several runs. The range is
// half open: the byte at to is not highlighted.
void add_rich_label_range_rects(UIContext& ctx, Element& element, const LabelTrait& label, int32_t from, int32_t to,
                                const glm::vec4& color, CaretLayoutCache&, IUITextMeasure&,
                                std::vector<LabelHighlightRect>& out) {
    if (!font_resolves(ctx, label)) return;
    // The layout the renderer drew the label with.
    const text::RichLayoutStore& store = text::rich_layout_store(ctx);
    const auto found = store.entries.find(element.id);
    // No layout has been stored for this element, so there are no glyph positions to measure.
    if (found == store.entries.end()) return;
    const text::TextLayout& layout = found->second.layout;
    const glm::vec2 origin(element.computed_position.x + element.padding.x,
                           element.computed_position.y + element.padding.y);
    // Shared by all lines and only ever moved forward, which makes this a single pass over the
    // runs. It relies on the runs being ordered by line_index.
    std::size_t run = 0;
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const text::LineBox& line = layout.lines[li];
        const auto line_index = static_cast<int>(li);
        const int32_t line_end = line.start + line.length;
        // A line that only touches the range at one end is outside it. Its runs are still
        // consumed, so that the next line finds its own runs first.
        if (line.start >= to || line_end <= from) {
            while (run < layout.runs.size() && layout.runs[run].line_index <= line_index) ++run;
            continue;
        }
        // Clips the range to this line. For a line starting at 10 with length 5 and a range of 12
        // to 20, lo is 12 and hi is 15.
        const int32_t lo = std::max(from, static_cast<int32_t>(line.start));
        const int32_t hi = std::min(line_end, to);
        // The pen restarts for each line but carries on from run to run within it, as does the
        // last cluster seen.
        float pen = 0.0f;
        int64_t last_byte = -1;
        std::optional<float> x0;
        float x1 = 0.0f;
        for (; run < layout.runs.size() && layout.runs[run].line_index <= line_index; ++run) {
            if (layout.runs[run].line_index < line_index) continue;
            for (const text::ShapedGlyph& glyph : layout.runs[run].glyphs) {
                if (static_cast<int64_t>(glyph.cluster) < last_byte) continue;
                const float left = pen + glyph.x_offset;
                pen = left + glyph.x_advance;
                last_byte = glyph.cluster;
                // Clusters count from the start of the line, so a glyph with cluster 3 on a line
                // starting at 10 stands for byte 13. Unselected glyphs have already moved the pen
                // by this point, which keeps the later ones in place.
                const int64_t byte = line.start + static_cast<int64_t>(glyph.cluster);
                if (byte < lo || byte >= hi) continue;
                if (!x0) x0 = left;
                x1 = pen;
            }
        }
        // Lines with no selected glyph, or with glyphs of no width, add nothing.
        if (x0 && *x0 < x1) {
            // The box runs from ascent above the baseline to descent below it: baseline 20, ascent
            // 15 and descent 5 give a top of 5 and a height of 20.
            out.push_back(LabelHighlightRect{element.id, origin.x + *x0, origin.y + line.baseline - line.ascent,
                                             x1 - *x0, line.ascent + line.descent, color});
        }
    }
}

void TextSelectionView::add_cross_selection_rects(UIContext& ctx, CaretLayoutCache& cache,
                                                  const CrossSelection& cross, IUITextMeasure& measure,
                                                  text::TextLayoutEngine* engine) {
    if (!cross.active) return;
    // Elements that are gone or are not labels, and empty ranges, are dropped here, so the cases
    // below can pass their offsets unchecked.
    const auto add = [&](ElementId id, int32_t from, int32_t to) {
        Element* element = ctx.find_element(id);
        const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
        if (element == nullptr || label == nullptr || from >= to) return;
        add_range_rects(ctx, *element, *label, from, to, highlight_color_for(*this, *label), cache, measure, engine,
                        label_highlights);
    };
    // Within one element, ordering the two offsets is enough, and neither the scope list nor the
    // normalized range is needed. This has to come first because both are left empty in that case.
    if (cross.anchor.element == cross.focus.element) {
        if (cross.anchor.offset == cross.focus.offset) return;
        add(static_cast<ElementId>(cross.anchor.element), std::min(cross.anchor.offset, cross.focus.offset),
            std::max(cross.anchor.offset, cross.focus.offset));
        return;
    }
    if (!cross_range.valid || scope_list.empty()) return;
    const auto find = [&](int32_t id) {
        return std::find(scope_list.begin(), scope_list.end(), static_cast<ElementId>(id));
    };
    const auto first = find(cross_range.start.element);
    const auto last = find(cross_range.end.element);
    // Both ends must still be in the scope list and in order. The loop below includes last and
    // would otherwise dereference the end iterator.
    if (first == scope_list.end() || last == scope_list.end() || first > last) return;
    for (auto it = first; it <= last; ++it) {
        const ElementId id = *it;
        Element* element = ctx.find_element(id);
        const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
        if (element == nullptr || label == nullptr) continue;
        const auto length = static_cast<int32_t>(label->text.size());
        switch (role_in_list(scope_list, cross_range, id)) {
            // An element between the two ends is highlighted as one block over its content box,
            // without measuring text. Padding x and z are taken off the width, y and w off the
            // height: a width of 200 with paddings 8 and 12 leaves 180. The clamp covers padding
            // larger than the element.
            case SelectionRole::Middle: {
                const float x = element->computed_position.x + element->padding.x;
                const float y = element->computed_position.y + element->padding.y;
                const float w = std::max(0.0f, element->computed_size.x - element->padding.x - element->padding.z);
                const float h = std::max(0.0f, element->computed_size.y - element->padding.y - element->padding.w);
                label_highlights.push_back(LabelHighlightRect{id, x, y, w, h, highlight_color_for(*this, *label)});
                break;
            }
            // The first element is selected from the start offset to the end of its text, the last
            // from 0 to the end offset, and a single one between both offsets.
            case SelectionRole::First:
                add(id, cross_range.start.offset, length);
                break;
            case SelectionRole::Last:
                add(id, 0, cross_range.end.offset);
                break;
            case SelectionRole::Single:
                add(id, cross_range.start.offset, cross_range.end.offset);
                break;
            case SelectionRole::None:
                break;
        }
    }
}

// A selection here is addressed by item index plus an offset that counts through all labels of the
// row as if their texts were joined. Each row's range is therefore split over its labels.
void TextSelectionView::add_virtualized_selection_rects(UIContext& ctx, CaretLayoutCache& cache,
                                                        const VirtualizedSelection& selection,
                                                        IUITextMeasure& measure, text::TextLayoutEngine* engine) {
    if (!selection.active || selection.collapsed() || !item_range.valid) return;
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(selection.list);
    if (trait == nullptr || trait->list == nullptr) return;
    const VirtualList& list = *trait->list;
    // Only items within both the list's current index range and the selection are visited. If the
    // two do not overlap, first exceeds last and the loop does not run.
    const int first = std::max(list.first_index(), item_range.start.element);
    const int last = std::min(list.last_index(), item_range.end.element);
    for (int item = first; item <= last; ++item) {
        const ElementId row = list.element_for_index(item);
        // The item has no row element at the moment, so there is nothing to highlight.
        if (row == 0) continue;
        const std::vector<ElementId> labels = selectable_elements_including_nested(ctx, row);
        if (labels.empty()) continue;
        const SelectionRole role = item_range.role_of_index(item);
        const bool starts = role == SelectionRole::Single || role == SelectionRole::First;
        const bool ends = role == SelectionRole::Single || role == SelectionRole::Last;
        const int64_t start = starts ? item_range.start.offset : 0;
        // A row that continues past its end uses the largest int32 value as an open end, and the
        // minimum below cuts it to each label's length.
        const int64_t end = ends ? item_range.end.offset : std::numeric_limits<int32_t>::max();
        int64_t sum = 0;
        for (ElementId id : labels) {
            Element* element = ctx.find_element(id);
            const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
            if (element == nullptr || label == nullptr) continue;
            const auto length = static_cast<int64_t>(label->text.size());
            // sum is the text length of the labels before this one. With labels of 5 and 7 bytes
            // and a range of 3 to 9, the first gets 3 to 5; for the second sum is 5, giving 0 to
            // 4.
            const int64_t from = std::max<int64_t>(start - sum, 0);
            const int64_t to = std::min(end - sum, length);
            sum += length;
            // Labels lying wholly before or after the range end up with from not below to and are
            // skipped.
            if (from < to) {
                add_range_rects(ctx, *element, *label, static_cast<int32_t>(from), static_cast<int32_t>(to),
                                highlight_color_for(*this, *label), cache, measure, engine, label_highlights);
            }
        }
    }
}

}  // namespace ui2
