#pragma once

// The arrows of PlantUML state text: "-->", "-up->", "-[#red,dashed]->",
// "-[#red]up[bold]->", "<--", "<-x".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

// The middle of an arrow: a bracketed style, a direction word (abbreviations
// taken), another bracketed style; `end` is the position after it.
struct ArrowMiddle {
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    std::size_t end = 0;
    std::string_view style_before;  // bracket contents, empty when absent
    std::string_view style_after;
};

ArrowMiddle parse_arrow_middle(std::string_view text, std::size_t pos) noexcept;

struct StateArrow {
    std::size_t length = 0;
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    bool reversed = false;  // "<--"
    std::string_view style_before;
    std::string_view style_after;
    std::int32_t dash_count = 0;  // before and after the middle
    bool cross_end = false;       // "<--x" before a name
    bool circle_end = false;      // "-->o" before a blank
    bool found = false;
};

// A transition arrow at pos: "<", dashes, [the middle, dashes], optionally
// "x"; or dashes, the middle, dashes, ">" and optionally "o". An arrow with a
// head at both ends is none.
StateArrow match_state_arrow(std::string_view text, std::size_t pos) noexcept;

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// The arrow of a transition: "x" when `cross`, then "->" with the dashes of
// the link length, the bracketed style and the direction word, then "o" when
// `circle`. "-->" for no direction, length 1 and no style.
std::string state_arrow_text(EdgeDirectionHint direction, std::int32_t link_length, std::string_view style, bool cross,
                             bool circle);

}  // namespace diagram::plantuml
