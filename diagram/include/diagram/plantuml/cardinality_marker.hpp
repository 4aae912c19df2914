#pragma once

// Crow's-foot cardinality markers at the ends of a PlantUML arrow
// ("}|..o{").
//
// Codes: 0 exactly one, 1 zero or one, 2 zero or many, 3 one or many, 4 many.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::parser::plantuml {

enum class ArrowSide : std::uint8_t { Left = 0, Right = 1 };

struct CardinalityMarker {
    std::uint8_t code = 0;
    std::size_t length = 0;

    bool operator==(const CardinalityMarker&) const = default;
};

// The first marker the text starts with: "|o", "||", "}o", "}|", "}" on the
// left side, "o|", "||", "o{", "|{", "{" on the right.
std::optional<CardinalityMarker> match_cardinality_marker(std::string_view text, ArrowSide side) noexcept;

}  // namespace diagram::parser::plantuml
