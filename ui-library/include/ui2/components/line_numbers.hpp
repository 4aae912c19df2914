#pragma once

// Line-number gutters beside a text entry: right-aligned numbers of the
// visible lines, following the entry's scrolling; a wrapped line is
// numbered on its first row only. The live gutter numbers an editable
// entry and marks the caret's line; the mapped gutter shows numbers the
// caller gives, one per row.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class IUIRenderContext;
class UIContext;
class UIInput;
namespace text {
class MultilineTextModel;
}

struct LineNumbersConfig {
    FontHandle font{};
    int32_t font_size = 13;  // also the height a number needs to be drawn
    glm::vec4 text_color{0.5f, 0.5f, 0.55f, 1.0f};
    glm::vec4 current_line_color{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 background_color{0.1f, 0.1f, 0.13f, 1.0f};
    float padding_right = 8.0f;  // from the gutter's right edge to the numbers'
    float width = 48.0f;
};

// What a live gutter draws from; its owner refreshes it every frame.
struct LineNumbersState {
    int32_t line_count = 1;  // logical lines, used when the entry has no wrapped-line model
    float scroll_y = 0.0f;
    float line_height = 16.0f;  // of one visual row; nothing is drawn at 0 or less
    float top_inset = 8.0f;     // from the entry's top to its first row before scrolling
    int32_t current_line = 0;   // -1 for none
    float offset_y = 0.0f;      // the entry's top minus the gutter's top
    ElementId text_element = 0;

    friend bool operator==(const LineNumbersState&, const LineNumbersState&) = default;
};

// The gutter element and the only owner of its state: the gutter draws
// nothing once every copy of the handle is gone.
struct LineNumbersHandle {
    ElementId id = 0;
    std::shared_ptr<LineNumbersState> state;

    // Stores the state and repaints the gutter when anything differs.
    void update(UIContext& ctx, const LineNumbersState& next) const;
};

// A live gutter under parent; an empty handle when the parent does not exist.
LineNumbersHandle line_numbers(UIContext& ctx, ElementId parent, const LineNumbersConfig& config);

// A gutter that shows `numbers` on the rows of the entry text_element, row
// after row, never marking one; its element id, 0 when the parent does not
// exist.
ElementId mapped_line_numbers(UIContext& ctx, ElementId parent, ElementId text_element,
                              const LineNumbersConfig& config, std::vector<int> numbers, float row_height);

// Refreshes a live gutter from its entry: line count, scrolling, the row
// height and caret line while the entry is being edited.
void sync_line_numbers(UIContext& ctx, const LineNumbersHandle& handle, ElementId text_element, const UIInput& input);

// Draws the numbers of the rows that fit in rect. With a model, rows are
// visual rows and only a line's first row is numbered; with numbers, row r
// shows numbers[r].
void draw_line_numbers(const LineNumbersState& state, const LineNumbersConfig& config, IUIRenderContext& render,
                       const Rect& rect, int z, text::MultilineTextModel* model, std::span<const int> numbers = {});

}  // namespace ui2
