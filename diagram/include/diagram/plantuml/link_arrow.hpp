#pragma once

// Decorated links of PlantUML use-case, component, deployment and C4 text:
// a head at each end, a body of '-', '.', '=' or '~', and optionally a
// bracketed style, an interface circle and a direction word in the middle
// ("<|-[#red]up-", "-(0->", "}|..|{").
//
// The head at an end is an arrowhead, left / right spelling as written:
//   Filled "<" / ">"             Open "<<" / ">>"           HollowTriangle "<|" / "|>"
//   Cross "x"                    Circle "0"                 Lollipop ")" / "("
//   FilledCircle "@"             HollowDiamond "o"          FilledDiamond "*"
//   Square "#"                   CircledPlus "+"            BarredTriangle "<||" / "||>"
//   DottedTriangle "<|:" / ":|>" BallSocket "0)" / "(0"     HalfArrowLeft: right only, two backslashes
//   HalfArrowRight: right only "//"
// Readers also take "<_" / "_>" for Filled and "^" for HollowTriangle.
//
// The interface circle in the middle is a middle glyph: Ball "0",
// BallSocketSource "(0", BallSocketTarget "0)", BallInSockets "(0)".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

// Views point into the parsed text.
struct LinkEnd {
    std::string_view text;
    model::Arrowhead decoration = model::Arrowhead::None;
    CrowFoot cardinality = CrowFoot::ExactlyOne;
    bool has_cardinality = false;
};

struct LinkArrow {
    LinkEnd left;
    LinkEnd right;
    std::string_view circle;
    std::string_view style;  // without the brackets
    std::string_view line_before;
    std::string_view line_after;
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    bool dotted = false;
    bool double_line = false;
    bool wavy = false;
    std::size_t length = 0;
    bool found = false;
};

// The body of a link; writers take the unnamed 3 for solid.
enum class LinkLineKind : std::uint8_t { Solid = 0, Dotted = 1, Double = 2, Wavy = 4 };

struct LinkArrowSummary {
    model::Arrowhead tail = model::Arrowhead::None;
    model::Arrowhead head = model::Arrowhead::None;
    LinkLineKind line_kind = LinkLineKind::Solid;
    bool reversed = false;  // the only head is on the left
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    CrowFoot left_cardinality = CrowFoot::ExactlyOne;
    bool has_left_cardinality = false;
    CrowFoot right_cardinality = CrowFoot::ExactlyOne;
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
// with a Filled head.
LinkArrowSummary summarize_link_arrow(std::string_view text);

// Interface circle of the arrow at the start of the text; mirrored swaps the
// socket sides.
EdgeMiddleGlyph interface_kind_of_arrow(std::string_view text, bool mirrored);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Swaps the socket sides.
constexpr EdgeMiddleGlyph mirror_interface_kind(EdgeMiddleGlyph kind) noexcept {
    return kind == EdgeMiddleGlyph::BallSocketSource   ? EdgeMiddleGlyph::BallSocketTarget
           : kind == EdgeMiddleGlyph::BallSocketTarget ? EdgeMiddleGlyph::BallSocketSource
                                                       : kind;
}

// Left spelling of tail, two body characters for line_kind, right spelling
// of head. Only those three fields are read.
std::string link_arrow_text(const diagram::parser::plantuml::LinkArrowSummary& summary);

// The circle of `kind` put after the first body character, or after the
// "[...]" that directly follows it. Other kinds, or no body character, leave
// the arrow as it is.
std::string insert_interface_circle(std::string arrow, EdgeMiddleGlyph kind);

}  // namespace diagram::plantuml
