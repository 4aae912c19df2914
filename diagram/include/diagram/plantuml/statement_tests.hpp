#pragma once

// Whether a PlantUML line is a link between two names.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace diagram::parser::plantuml {

// A name, blanks and an optional quoted text, then a relation arrow, a
// sequence-message arrow or a state arrow.
bool is_link_line(std::string_view line);

// The arrow kinds `line_has_link` looks for.
enum class LinkArrowKind : std::uint8_t {
    relation = 0,  // after an optional quoted text
    sequence = 1,
    state = 2,
    link = 3,  // a decorated link arrow, after an optional quoted text
};
// Whether the rest of a line, after its blanks, begins with an arrow of the kind.
bool line_has_link(std::string_view rest, LinkArrowKind kind);

// After a leading name, the first blank, or the first character that is no
// name character and where an arrow starts; -1 when there is none.
int leading_name_end(std::string_view line) noexcept;
// Where the arrow of a relation must begin: after the first name (or quoted
// text), blanks, an optional quoted label and blanks; -1 without a name.
int link_arrow_position(std::string_view line) noexcept;

struct LinkArrowSpan {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;
    bool found = false;
};

// The arrow of a class relation in the line, outside double quotes; arrows
// with a direction word are passed over.
LinkArrowSpan find_link_arrow(std::string_view line) noexcept;

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// The longest arrow at pos: a relation arrow or a decorated link arrow; 0
// when none or pos is outside the text.
std::size_t link_arrow_length(std::string_view text, std::size_t pos) noexcept;
// A participant name (or a quoted one), blanks and an optional quoted
// label, then a sequence-message arrow.
bool is_sequence_message(std::string_view statement);

}  // namespace diagram::parser::plantuml
