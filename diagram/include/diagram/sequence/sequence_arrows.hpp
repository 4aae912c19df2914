#pragma once

// Message arrow kinds, end markers and styled arrows. Even kinds have a
// solid line, odd kinds the dashed line of the same head.

#include "diagram/plantuml/link_style.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace diagram::sequence {

// How a message is drawn; the values are the stored codes.
enum class ArrowKind : std::uint32_t {
    solid = 0,
    dashed = 1,
    sync = 2,
    return_ = 3,
    async = 4,
    async_dashed = 5,
    bidir = 6,
    bidir_dashed = 7,
    half_upper = 8,
    half_upper_dashed = 9,
    half_upper_thin = 10,
    half_upper_thin_dashed = 11,
    half_lower = 12,
    half_lower_dashed = 13,
    half_lower_thin = 14,
    half_lower_thin_dashed = 15,
};
inline constexpr std::uint32_t kArrowKindCount = 16;

constexpr bool is_half_arrow(ArrowKind kind) noexcept {
    return kind >= ArrowKind::half_upper && kind <= ArrowKind::half_lower_thin_dashed;
}

// The mark drawn at one end of a message.
enum class ArrowMarker : std::uint8_t { none = 0, cross = 1, circle = 2 };

struct StyledArrow {
    ArrowKind kind = ArrowKind::sync;
    plantuml::LinkStyle style;
    bool operator==(const StyledArrow&) const = default;
};

// Unknown names (case-sensitive) give sync.
ArrowKind arrow_kind_from_name(std::string_view name) noexcept;
// Values outside the table give "sync".
std::string_view arrow_kind_name(ArrowKind kind) noexcept;

ArrowMarker arrow_marker_from_name(std::string_view name) noexcept;
std::string_view arrow_marker_name(ArrowMarker marker) noexcept;

// Every kind but async and async_dashed.
std::span<const ArrowKind> plantuml_arrow_kinds() noexcept;
ArrowKind plantuml_written_kind(ArrowKind kind) noexcept;

// The dashed form of a solid kind; other values unchanged.
ArrowKind dashed_twin(ArrowKind kind) noexcept;

// Parses the style list and folds a "dashed" item into the kind.
StyledArrow make_styled_arrow(ArrowKind kind, std::string_view style_text);

}  // namespace diagram::sequence
