#pragma once

// The arrows of PlantUML state text: "-->", "-up->", "-[#red,dashed]->",
// "<--", "<-x".

#include <cstddef>
#include <string_view>

namespace diagram::plantuml {

// Length of the state arrow starting at pos, or 0 when none starts there:
// an optional "<", dashes, optionally a direction word or a bracketed style
// followed by more dashes, then a ">" head; an arrow begun with "<" ends in
// its dashes or an "x" head, and one with a head at both ends is no arrow.
std::size_t scan_state_arrow(std::string_view text, std::size_t pos) noexcept;

}  // namespace diagram::plantuml
