#pragma once

// Decorated links of PlantUML use-case, component, deployment and C4 text:
// a head at each end, a body of '-', '.', '=' or '~', and optionally a
// bracketed style, an interface circle and a direction word in the middle
// ("<|-[#red]up-", "-(0->", "}|..|{").
//
// Decoration codes (0 none), left / right spelling as written:
//   1 "<" / ">"      2 "<<" / ">>"    3 "<|" / "|>"    4 "x"
//   5 "0"            6 ")" / "("      7 "@"            8 "o"
//   9 "*"           10 "#"           11 "+"           12 "<||" / "||>"
//  13 "<|:" / ":|>" 14 "0)" / "(0"   15 right only: two backslashes
//  16 right only "//"
// Readers also take "<_" / "_>" for 1 and "^" for 3.
//
// Interface circle kinds: 1 "0", 2 "(0", 3 "0)", 4 "(0)"; 0 none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::parser::plantuml {

// Views point into the parsed text.
struct LinkEnd {
    std::string_view text;
    std::uint8_t decoration = 0;
    std::uint8_t cardinality = 0;
    bool has_cardinality = false;
};

struct LinkArrow {
    LinkEnd left;
    LinkEnd right;
    std::string_view circle;
    std::string_view style;  // without the brackets
    std::string_view line_before;
    std::string_view line_after;
    std::uint8_t direction = 0;  // 0 none, 1 up, 2 down, 3 left, 4 right
    bool dotted = false;
    bool double_line = false;
    bool wavy = false;
    std::size_t length = 0;
    bool found = false;
};

// line_kind: 0 solid, 1 dotted, 2 double, 4 wavy (writers also take 3 for
// solid).
struct LinkArrowSummary {
    std::uint8_t tail = 0;
    std::uint8_t head = 0;
    std::uint8_t line_kind = 0;
    bool reversed = false;  // the only head is on the left
    std::uint8_t direction = 0;
    std::uint8_t left_cardinality = 0;
    bool has_left_cardinality = false;
    std::uint8_t right_cardinality = 0;
    bool has_right_cardinality = false;
    std::string_view style;
    bool wavy = false;
    std::int32_t line_length = 0;  // characters of both body runs
};

constexpr bool is_link_body_char(char c) noexcept { return c == '-' || c == '.' || c == '=' || c == '~'; }

// The arrow starting at pos (not beyond the end); found is false when none.
LinkArrow parse_link_arrow(std::string_view text, std::size_t pos);

// The right end at the start of `rest` (the remainder of the line): a head
// spelling, or a cardinality marker when that is longer.
LinkEnd match_right_end(std::string_view rest);

// "(0)", "(0", "0)" or "0" at pos when a body character follows it; empty
// otherwise.
std::string_view match_interface_circle(std::string_view text, std::size_t pos);

// Length of the arrow at pos inside a line, 0 when there is none or it
// would start inside a word; a lone body character needs blanks on both
// sides.
std::size_t link_arrow_length_at(std::string_view text, int pos);

// The whole text is one arrow.
bool is_whole_link_arrow(std::string_view text);

// The arrow at the start of the text, summed up; no arrow gives all zeros
// with head 1.
LinkArrowSummary summarize_link_arrow(std::string_view text);

// Circle kind of the arrow at the start of the text; mirrored swaps 2 and 3.
std::uint8_t interface_kind_of_arrow(std::string_view text, bool mirrored);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Swaps kinds 2 and 3.
constexpr std::uint8_t mirror_interface_kind(std::uint8_t kind) noexcept {
    return kind == 2 ? 3 : kind == 3 ? 2 : kind;
}

// Left spelling of tail, two body characters for line_kind, right spelling
// of head. Only those three fields are read.
std::string link_arrow_text(const diagram::parser::plantuml::LinkArrowSummary& summary);

// The circle of `kind` put after the first body character, or after the
// "[...]" that directly follows it. Other kinds, or no body character, leave
// the arrow as it is.
std::string insert_interface_circle(std::string arrow, std::uint8_t kind);

}  // namespace diagram::plantuml
