#pragma once

// Direction words of PlantUML arrows ("-up->"), the link length that the
// number of dashes gives, and rebuilding an arrow text for the writers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram {

// "up", "down", "left", "right"; empty for none.
std::string_view direction_word(EdgeDirectionHint direction) noexcept;

// Exact, case-sensitive word; anything else gives none.
EdgeDirectionHint direction_of_word(std::string_view word) noexcept;

// Up <-> down, left <-> right; none stays none.
EdgeDirectionHint opposite_direction(EdgeDirectionHint direction) noexcept;

// True for up and left.
constexpr bool direction_points_backward(EdgeDirectionHint direction) noexcept {
    return direction == EdgeDirectionHint::Up || direction == EdgeDirectionHint::Left;
}

}  // namespace diagram

namespace diagram::parser::plantuml {

struct DirectionMatch {
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    std::size_t length = 0;

    bool operator==(const DirectionMatch&) const = default;
};

// The direction word at pos, ASCII case folded. A word cut short (a mismatch
// after its first character, or the end of the text) is still taken, with a
// length of at most 2: "u" is up with length 1, "dow" down with length 2.
std::optional<DirectionMatch> match_direction_word(std::string_view text, std::size_t pos) noexcept;

// Ranks an arrow spans: 0 sideways; up and down at least 1; otherwise the
// dash count minus one, at least 0.
std::int32_t link_length_of_arrow(EdgeDirectionHint direction, std::int32_t dash_count) noexcept;

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Dashes that spell a link length: 2 sideways; up and down at least 2;
// otherwise the length plus one, at least 1.
std::int32_t dash_count_for_link_length(EdgeDirectionHint direction, std::int32_t link_length) noexcept;

// The arrow with its first run of '-' or '.' replaced by `dash_count`
// copies of that character, split in the middle by "[style]" and the
// direction word: "->" with 2 and right gives "-right->". A text without a
// line character comes back unchanged.
std::string rebuild_arrow(std::string_view arrow, std::int32_t dash_count, EdgeDirectionHint direction,
                          std::string_view style);

}  // namespace diagram::plantuml
