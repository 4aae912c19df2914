#pragma once

// Content that moves without a drag: the wheel over a text input or the
// scroll containers around the pointer, the glide of a flung container, and
// the scroll ranges of multiline text inputs kept in step with their text.

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
class IUITextMeasure;
class CaretLayoutCache;
namespace text {
class TextLayoutEngine;
}

// UI units a wheel unit scrolls a text input by.
inline constexpr float kTextInputWheelStep = 40.0f;

// The wheel over the nearest text input at or above the element; true when
// the input scrolled. A multiline input needs the layout engine (an assertion).
bool text_input_wheel(UIContext& ctx, ElementId element, glm::vec2 wheel, CaretLayoutCache& caret_cache,
                      IUITextMeasure& measure, text::TextLayoutEngine* engine);

// The wheel over the scroll containers at and above the element, innermost
// first; true when something scrolled. Glides of those containers stop.
bool wheel_scroll_containers(UIContext& ctx, ElementId element, glm::vec2 wheel);

// One frame of every gliding container: it moves by its velocity, clamped to
// its range, and slows by its decay rate until it drops below its stop speed.
void step_kinetic_scrolling(UIContext& ctx, float dt);

// After layout: each live multiline text input's scroll range follows its
// content and its offsets are clamped into it.
void keep_text_input_scroll_ranges(UIContext& ctx, text::TextLayoutEngine* engine);

}  // namespace ui2
