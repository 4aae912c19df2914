/*
 * Draws a column of row numbers beside a text element, as a panel whose custom-render callback
 * paints the digits. One kind of gutter reads a shared LineNumbersState that sync_line_numbers
 * refreshes from the text element; the other carries a fixed list of numbers and reads the scroll
 * offset while painting. Both end in draw_line_numbers, which works out the visible rows from the
 * scroll position and line height. The shared state is written through the handle and marks the
 * gutter for painting only when a value differs.
 */
#include "ui2/components/line_numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/multiline_model.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {
namespace {

// The newline count of an entry's text, kept until the text changes: the
// gutter is refreshed every frame and the text may be large.
struct LineCountCache {
    // Revision and length must both match the buffer for the cached count to be used.
    uint64_t revision = 0;
    size_t length = 0;
    int32_t lines = 1;
};

// Stores its result as a component under the text element's id, so a later call with an unchanged
// buffer returns without scanning the text.
int32_t line_count_of(UIContext& ctx, ElementId id, TextInputTrait& input) {
    const uint64_t revision = input.buffer.revision;
    const size_t length = input.buffer.length();
    if (const LineCountCache* cached = find_component<LineCountCache>(ctx, id);
        cached && cached->revision == revision && cached->length == length) {
        return cached->lines;
    }
    const std::string& text = input.buffer.text();
    // The last line has no newline of its own, hence the one added: "a\nb" gives 2, "a\n" also
    // gives 2, and empty text gives 1.
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    register_component(ctx, id, LineCountCache{revision, length, lines});
    return lines;
}

// Returns 0 when the element could not be created; line_numbers() relies on that to hand back an
// empty handle.
ElementId make_gutter(UIContext& ctx, ElementId parent, const LineNumbersConfig& config,
                      std::function<void(IUIRenderContext&, const Rect&, int)> draw) {
    ElementBuilder b;
    b.name("line_numbers").width(Size::fixed(config.width)).height(Size::fill(1.0f));
    b.panel(Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, config.background_color});
    b.custom_render(std::move(draw));
    return ctx.create(std::move(b), parent);
}

}  // namespace

void draw_line_numbers(const LineNumbersState& state, const LineNumbersConfig& config, IUIRenderContext& render,
                       const Rect& rect, int z, text::MultilineTextModel* model, std::span<const int> numbers) {
    // Written as a negated test so that NaN is refused along with zero and negatives; the height
    // is a divisor below.
    if (!(state.line_height > 0.0f)) return;
    // An explicit list decides the row count first, then the wrapped rows of the model, then the
    // plain line count.
    const int rows = !numbers.empty() ? static_cast<int>(numbers.size())
                     : model != nullptr ? model->visual_line_count()
                                        : state.line_count;
    if (rows <= 0) return;
    // The y of row 0, which may lie far above the rect. With rect.y 100, inset 4 and scroll 50 it
    // is 54; at line height 20 the first row is ceil(46 / 20) = 3, whose top is 114, while row 2
    // at 94 is cut off.
    const float top = rect.y + state.offset_y + state.top_inset - state.scroll_y;
    // The first row whose top is inside: a row cut off at the top gets no number.
    const float from = std::ceil((rect.y - top) / state.line_height);
    // Compared as floats before the cast, so a huge scroll offset is not converted to an int it
    // does not fit.
    if (from >= static_cast<float>(rows)) return;
    const int first = from > 0.0f ? static_cast<int>(from) : 0;
    const float digit = render.layout_text(config.font, config.font_size, "0").width;
    const float right = rect.x + rect.width - config.padding_right;
    const float bottom = rect.y + rect.height;
    for (int r = first; r < rows; ++r) {
        const float row_top = top + static_cast<float>(r) * state.line_height;
        // A number needs its full font size above the bottom edge. Rows only go down from here, so
        // the loop can stop.
        if (row_top + static_cast<float>(config.font_size) > bottom) break;
        int line = r;
        if (model != nullptr) {
            line = model->line_at_visual_line(r);
            if (model->first_visual_line(line) != r) continue;  // a wrapped line's later row
        }
        const glm::vec4& color = line == state.current_line ? config.current_line_color : config.text_color;
        char buffer[16];
        // Lines count from zero and are shown from one; numbers from the list are shown unchanged,
        // indexed by row.
        const int shown = std::snprintf(buffer, sizeof buffer, "%d", numbers.empty() ? line + 1 : numbers[r]);
        if (shown <= 0) continue;
        // Every character counts one digit width, a minus sign included.
        const float width = static_cast<float>(shown) * digit;
        // Subtracting the text width from the right edge lines up the last digits of short and
        // long numbers.
        render.draw_text(config.font, config.font_size, std::string_view(buffer, static_cast<size_t>(shown)),
                         {right - width, row_top}, color, z);
    }
}

void LineNumbersHandle::update(UIContext& ctx, const LineNumbersState& next) const {
    // Equal state returns early, so a call in each frame causes no repaint while nothing moves.
    if (!state || *state == next) return;
    *state = next;
    ctx.mark_dirty(id, Dirty::Paint);
}

LineNumbersHandle line_numbers(UIContext& ctx, ElementId parent, const LineNumbersConfig& config) {
    auto state = std::make_shared<LineNumbersState>();
    UIContext* context = &ctx;
    // The callback holds the state weakly: the handle and its copies own it, and once they are
    // gone the gutter paints nothing. The context is held as a plain pointer and must outlive the
    // callback.
    const std::weak_ptr<LineNumbersState> weak = state;
    const ElementId id = make_gutter(ctx, parent, config, [context, weak, config](IUIRenderContext& render,
                                                                                  const Rect& rect, int z) {
        const std::shared_ptr<LineNumbersState> live = weak.lock();
        if (!live) return;
        // Looked up at each paint, since the text element in the state can change and it may have
        // no wrapping model.
        text::MultilineTextModel* model = text::wrapping_model_for_element(*context, live->text_element);
        draw_line_numbers(*live, config, render, rect, z, model);
    });
    if (id == 0) return {};
    return {id, std::move(state)};
}

// The list is moved into the callback and stays fixed for the life of the gutter; other numbers
// need a new gutter. Nothing is drawn if row_height is not positive.
ElementId mapped_line_numbers(UIContext& ctx, ElementId parent, ElementId text_element,
                              const LineNumbersConfig& config, std::vector<int> numbers, float row_height) {
    UIContext* context = &ctx;
    return make_gutter(ctx, parent, config,
                       [context, text_element, config, numbers = std::move(numbers), row_height](
                           IUIRenderContext& render, const Rect& rect, int z) {
                           const TextInputTrait* input = context->try_trait<TextInputTrait>(text_element);
                           if (!input) return;
                           LineNumbersState rows;
                           rows.line_count = static_cast<int32_t>(numbers.size());
                           rows.scroll_y = input->scroll_offset.y;
                           rows.top_inset = input->padding;
                           rows.line_height = row_height;
                           // No row index equals -1, so no number gets the current-line colour.
                           rows.current_line = -1;
                           // No vertical correction is made here, so the gutter is expected to
                           // start at the same height as the text element.
                           rows.offset_y = 0.0f;
                           draw_line_numbers(rows, config, render, rect, z, nullptr, numbers);
                       });
}

void sync_line_numbers(UIContext& ctx, const LineNumbersHandle& handle, ElementId text_element, const UIInput& input) {
    TextInputTrait* entry = ctx.try_trait<TextInputTrait>(text_element);
    if (handle.id == 0 || !entry) return;
    LineNumbersState next;
    next.line_count = line_count_of(ctx, text_element, *entry);
    // The previous pitch is the fallback when neither the edit view nor a model supplies one; 0
    // keeps the gutter blank.
    next.line_height = handle.state ? handle.state->line_height : 0.0f;
    next.current_line = 0;
    const TextSelectionView* view = input.text_edit_state();
    const TextEditState* edit = view != nullptr ? view->edit_state : nullptr;
    // The edit state may belong to another element, so its caret counts only when the ids match.
    // Otherwise the current line stays 0, the first line.
    if (edit != nullptr && edit->active && edit->element == text_element) {
        if (view->line_height > 0.0f) next.line_height = view->line_height;
        text::MultilineTextModel* model = text::wrapping_model_for_element(ctx, text_element);
        // A wrapping model turns the caret offset into a text line; without one the view's own
        // caret line is used.
        next.current_line = model != nullptr ? model->line_at_offset(edit->caret) : view->caret_line;
    } else if (const text::MultilineTextModel* model = text::model_for_element(ctx, text_element);
               model != nullptr && model->visual_line_height > 0.0f) {
        // Not being edited: the rows still follow the text's own line pitch.
        next.line_height = model->visual_line_height;
    }
    next.scroll_y = entry->scroll_offset.y;
    next.top_inset = entry->padding;
    const Element* text_box = ctx.find_element(text_element);
    const Element* gutter = ctx.find_element(handle.id);
    // The distance between the two tops: text at y 120 beside a gutter at 100 shifts the numbers
    // down by 20.
    next.offset_y = text_box && gutter ? text_box->computed_position.y - gutter->computed_position.y : 0.0f;
    next.text_element = text_element;
    handle.update(ctx, next);
}

}  // namespace ui2
