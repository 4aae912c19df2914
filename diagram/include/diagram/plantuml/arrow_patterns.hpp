#pragma once

// Relation arrows of PlantUML class, state and use-case text ("-->",
// "<|--", "*--o", "}|..o{", "-up->"): the longest arrow at a position, at
// two strengths, and the arrow family used to tell class diagrams apart.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

// Length of "-" + direction word + "->" or "->>", or of "--" + word + "-";
// 0 when none starts at pos.
std::size_t direction_arrow_length(std::string_view text, std::size_t pos) noexcept;

// Whether a byte is a blank (space or tab), and whether it is a tab.
struct BlankKind {
    bool blank = false;
    bool tab = false;
};
constexpr BlankKind blank_kind(char c) noexcept { return {c == ' ' || c == '\t', c == '\t'}; }

// Past a "[...]" at pos that closes before another "[" or a line break;
// pos itself otherwise.
std::size_t skip_bracket_group(std::string_view text, std::size_t pos) noexcept;

std::size_t longest_basic_arrow(std::string_view text, std::size_t pos, unsigned minimum_run, bool loose) noexcept;
std::size_t longest_plain_arrow(std::string_view text, std::size_t pos) noexcept;
std::size_t longest_relation_arrow(std::string_view text, std::size_t pos) noexcept;
std::size_t longest_relation_arrow_loose(std::string_view text, std::size_t pos) noexcept;

enum class ArrowMatchMode : std::uint8_t { loose = 1, strict = 2 };

struct ArrowMatch {
    CrowFoot left_cardinality = CrowFoot::ExactlyOne;
    bool has_left_cardinality = false;
    CrowFoot right_cardinality = CrowFoot::ExactlyOne;
    bool has_right_cardinality = false;
    bool circle_before = false;
    bool circle_after = false;
    std::string_view text;  // without markers and circles
    bool dotted = false;
    std::size_t length = 0;  // markers and circles included
    bool found = false;
};

ArrowMatch match_arrow(std::string_view text, std::size_t pos, ArrowMatchMode mode) noexcept;
std::size_t arrow_length_strict(std::string_view text, std::size_t pos) noexcept;
std::size_t arrow_length_loose(std::string_view text, std::size_t pos) noexcept;
// A strict arrow at pos, or the tail of a styled one ("-[#red]->").
bool has_arrow_at(std::string_view text, std::size_t pos) noexcept;

// 1 for class-diagram arrows ("<|--", "o..>", "}o--||"), 2 for "x--",
// "--x", "o-->" and "<--o", 0 otherwise.
int classify_relation_arrow(std::string_view arrow);

}  // namespace diagram::parser::plantuml
