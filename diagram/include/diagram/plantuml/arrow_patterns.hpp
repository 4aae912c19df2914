#pragma once

// The arrow scanner of PlantUML relation text: the longest arrow at a
// position, with stretchable runs of '-' or '.', crow's-foot markers and
// interface circles at the ends ("<|---", "*..>", "}|--o{", "0--"), and the
// search for the arrow of a class relation inside a statement line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

// Loose: either line character continues a run and single-character runs
// count. Strict: runs keep the pattern's character and stretch from two.
enum class ArrowScanMode : std::uint8_t { loose = 1, strict = 2 };

// Views point into the scanned text.
struct ArrowMatch {
    CrowFoot left_cardinality = CrowFoot::ExactlyOne;
    bool has_left_cardinality = false;
    CrowFoot right_cardinality = CrowFoot::ExactlyOne;
    bool has_right_cardinality = false;
    // A "0" directly before or after the line.
    bool circle_before = false;
    bool circle_after = false;
    // The arrow without markers and circles.
    std::string_view text;
    bool dotted = false;
    // From the first marker or circle to the last.
    std::size_t length = 0;
    bool found = false;
};

// "-" + direction word + "->" or "->>", or "--" + word + "-"; 0 when none.
std::size_t direction_arrow_length(std::string_view text, std::size_t pos) noexcept;

// After a "[...]" at pos that closes before another "[" or a line break;
// pos itself otherwise.
std::size_t skip_bracket_group(std::string_view text, std::size_t pos) noexcept;

// Longest match of the basic arrow forms, every run stretched.
std::size_t longest_basic_arrow(std::string_view text, std::size_t pos, unsigned minimum_run, bool loose) noexcept;
std::size_t longest_plain_arrow(std::string_view text, std::size_t pos) noexcept;
std::size_t longest_relation_arrow(std::string_view text, std::size_t pos) noexcept;
std::size_t longest_relation_arrow_loose(std::string_view text, std::size_t pos) noexcept;

ArrowMatch match_arrow(std::string_view text, std::size_t pos, ArrowScanMode mode) noexcept;
std::size_t arrow_length_strict(std::string_view text, std::size_t pos) noexcept;
std::size_t arrow_length_loose(std::string_view text, std::size_t pos) noexcept;

// An arrow starts at pos; a line character followed by "[...]" is matched
// after the group, as the tail of a styled arrow.
bool has_arrow_at(std::string_view text, std::size_t pos) noexcept;

// The first blank after a leading name, or the first byte after it that is
// no name byte and starts an arrow; none when the line starts with no name.
std::optional<std::size_t> leading_name_end(std::string_view line) noexcept;

// Where the arrow of a relation must begin: after the first name or quoted
// text, blanks, an optional quoted text and blanks.
std::optional<std::size_t> link_arrow_position(std::string_view line) noexcept;

struct LinkArrowSpan {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;
    bool found = false;
};

// The arrow of a class relation in the line, outside double quotes. Arrows
// with a direction word are passed over.
LinkArrowSpan find_link_arrow(std::string_view line) noexcept;

}  // namespace diagram::parser::plantuml
