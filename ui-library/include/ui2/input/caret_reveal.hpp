#pragma once

// Scroll offsets of a text input's content: just enough to show the caret,
// and a speed that grows with how far a selection drag passes the edge.

#include <cstdint>

#include <glm/vec2.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
struct Element;
struct TextInputTrait;
struct CaretLayout;
namespace text {
class MultilineTextModel;
}

// Horizontal scroll of a single-line input so that the caret at byte `caret`
// shows with a margin; also sets the horizontal scroll limit.
void reveal_caret_single_line(TextInputTrait& input, const CaretLayout& layout, const Rect& box, int32_t caret);

// Both scroll offsets of a multiline input (laid out by model) so that the
// whole line of the caret at byte `caret` shows, and the caret keeps a
// margin from the left and right edges; also sets both scroll limits. A
// wrapping input never scrolls horizontally.
void reveal_caret_multiline(text::MultilineTextModel& model, TextInputTrait& input, const Rect& box, int32_t caret);

// Pixels to scroll this frame for a pointer `overshoot` pixels past an inner
// edge: none within 2 px, then 4 px/s per pixel up to 2000 px/s.
float drag_scroll_speed(float overshoot, float dt);
// Scrolls the input's content towards a pointer held past its inner edges.
void drag_auto_scroll_text_input(UIContext& ctx, const Element& element, TextInputTrait& input, glm::vec2 pointer,
                                 float dt);

}  // namespace ui2
