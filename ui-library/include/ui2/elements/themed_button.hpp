#pragma once

// A button builder styled from the context-wide theme.

#include <functional>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/element_builder.hpp"

namespace ui2 {

class UIContext;
struct ButtonTrait;

// Fit wide, button_height tall, rounded, the label in the theme's UI font;
// hover, pressed and disabled backgrounds derived from color_button_bg.
ElementBuilder themed_button(UIContext& ctx, std::string_view label, std::function<void()> on_click);

}  // namespace ui2
