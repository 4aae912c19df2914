#pragma once

// The arrows of PlantUML state text: "-->", "-up->", "-[#red,dashed]->",
// "<--", "<-x".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::plantuml {

// Length of the state arrow starting at pos, or 0 when none starts there:
// an optional "<", dashes, optionally a direction word or a bracketed style
// followed by more dashes, then a ">" head; an arrow begun with "<" ends in
// its dashes or an "x" head, and one with a head at both ends is no arrow.
std::size_t scan_state_arrow(std::string_view text, std::size_t pos) noexcept;

// The arrow of a transition: "x" when `cross`, then "->" with the dashes of
// the link length, the bracketed style and the direction word, then "o" when
// `circle`. "-->" for no direction, length 1 and no style.
std::string state_arrow_text(EdgeDirectionHint direction, std::int32_t link_length, std::string_view style, bool cross,
                             bool circle);

}  // namespace diagram::plantuml
