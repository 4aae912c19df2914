#pragma once

// Direction words of PlantUML arrows ("-up->"), the link length that the
// number of dashes gives, and rebuilding an arrow text for the writers.
//
// Direction codes: 0 none, 1 up, 2 down, 3 left, 4 right.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace diagram {

// "up", "down", "left", "right"; empty for any other code.
std::string_view direction_word(std::uint8_t direction) noexcept;

// Exact, case-sensitive word; anything else gives 0.
std::uint8_t direction_of_word(std::string_view word) noexcept;

// 1 <-> 2, 3 <-> 4; any other code gives 0.
std::uint8_t opposite_direction(std::uint8_t direction) noexcept;

// True for up and left.
constexpr bool direction_points_backward(std::uint8_t direction) noexcept { return direction == 1 || direction == 3; }

}  // namespace diagram

namespace diagram::parser::plantuml {

struct DirectionMatch {
    std::uint8_t direction = 0;
    std::size_t length = 0;

    bool operator==(const DirectionMatch&) const = default;
};

// The direction word at pos, ASCII case folded. A word cut short (a mismatch
// after its first character, or the end of the text) is still taken, with a
// length of at most 2: "u" is up with length 1, "dow" down with length 2.
std::optional<DirectionMatch> match_direction_word(std::string_view text, std::size_t pos) noexcept;

// Ranks an arrow spans: 0 sideways; up and down at least 1; otherwise the
// dash count minus one, at least 0.
std::int32_t link_length_of_arrow(std::uint8_t direction, std::int32_t dash_count) noexcept;

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Dashes that spell a link length: 2 sideways; up and down at least 2;
// otherwise the length plus one, at least 1.
std::int32_t dash_count_for_link_length(std::uint8_t direction, std::int32_t link_length) noexcept;

// The arrow with its first run of '-' or '.' replaced by `dash_count`
// copies of that character, split in the middle by "[style]" and the
// direction word: "->" with 2 and right gives "-right->". A text without a
// line character comes back unchanged.
std::string rebuild_arrow(std::string_view arrow, std::int32_t dash_count, std::uint8_t direction,
                          std::string_view style);

}  // namespace diagram::plantuml
