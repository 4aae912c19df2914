#pragma once

// Crow's-foot cardinality markers at the ends of a PlantUML arrow
// ("}|..o{"), as the crow's feet they stand for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::parser::plantuml {

// Left is the end written before the arrow's line, Right the one after it.
enum class ArrowSide : std::uint8_t { Left = 0, Right = 1 };

struct CrowsFootMarker {
    CrowFoot code = CrowFoot::ExactlyOne;
    std::size_t length = 0;

    bool operator==(const CrowsFootMarker&) const = default;
};

// The marker of each end of a link, when it has one.
struct EndMarkers {
    std::optional<CrowFoot> first_end;
    std::optional<CrowFoot> second_end;
};

// The first marker the text starts with: "|o", "||", "}o", "}|", "}" on the
// left side, "o|", "||", "o{", "|{", "{" on the right. The two-byte rows are
// tried first, so "}o" is one marker, not "}" and an "o".
std::optional<CrowsFootMarker> crows_foot_marker(std::string_view text, ArrowSide side) noexcept;
// The longest marker text of either side.
constexpr std::size_t crows_foot_marker_max_length(int /*side*/ = 0) noexcept { return 2; }
// The marker's spelling on that side; empty for a code out of range.
std::string_view crows_foot_marker_text(CrowFoot code, ArrowSide side) noexcept;
// The first end's marker, the arrow, the second end's marker.
std::string arrow_with_end_markers(std::string_view arrow, const EndMarkers& markers);

}  // namespace diagram::parser::plantuml
