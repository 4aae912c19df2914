#pragma once

// Crow's-foot cardinality markers at the ends of a PlantUML arrow
// ("}|..o{"), as the crow's feet they stand for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

enum class ArrowSide : std::uint8_t { Left = 0, Right = 1 };

struct CardinalityMarker {
    CrowFoot code = CrowFoot::ExactlyOne;
    std::size_t length = 0;

    bool operator==(const CardinalityMarker&) const = default;
};

// The first marker the text starts with: "|o", "||", "}o", "}|", "}" on the
// left side, "o|", "||", "o{", "|{", "{" on the right.
std::optional<CardinalityMarker> match_cardinality_marker(std::string_view text, ArrowSide side) noexcept;

}  // namespace diagram::parser::plantuml
