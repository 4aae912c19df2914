#pragma once

// The four state backgrounds of a button from one base colour.

#include <glm/vec4.hpp>

namespace ui2 {

struct ButtonTrait;

// Normal is the colour; hovered brightens red, green and blue by a fifth
// (capped at 1), pressed darkens them by a fifth, disabled halves the alpha.
// Each state panel is switched on.
void set_button_palette(ButtonTrait& button, const glm::vec4& base);

}  // namespace ui2
