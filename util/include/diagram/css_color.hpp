#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace diagram {

// Which colour forms a caller admits. "#" hex and named colours are accepted in
// every mode; any other value behaves like Lenient.
enum class CssColorMode : std::uint8_t {
    Css = 0,        // no hex without "#"; rgb()/rgba() accepted
    HexOrName = 1,  // hex without "#" accepted; no rgb()/rgba()
    Lenient = 2,    // both
};

// RGBA in [0, 1], or no value when the text is not a colour in the mode.
std::optional<glm::vec4> parse_css_color(std::string_view text, CssColorMode mode);

}  // namespace diagram
