#pragma once

// The spot of a stereotype: the coloured circle with a letter drawn before a
// class or participant name, written «(S,#FF7700)» at the start of the
// stereotype.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace diagram {

struct StereotypeSpot {
    std::string letter;  // the text shown in the circle
    std::string colour;  // as written ("#ADD1B2", "red"); may be empty

    // colour when it reads as a colour, else fallback when that does, else
    // all zero. Hexadecimal colours may leave out their "#".
    glm::vec4 color_or(std::string_view fallback) const;

    friend bool operator==(const StereotypeSpot&, const StereotypeSpot&) = default;
};

// "(" letter ["," colour] ")" and " " label, or the label alone without a spot.
void append_stereotype_with_spot(std::string& out, const std::optional<StereotypeSpot>& spot, std::string_view label);

}  // namespace diagram
