#pragma once

// Message arrow kinds, end markers and styled arrows. Even kinds have a
// solid line, odd kinds the dashed line of the same head.

#include "diagram/plantuml/link_style.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace diagram::sequence {

using ArrowKind = std::uint32_t;
// The mark drawn at one end of a message.
enum class ArrowMarker : std::uint8_t { none = 0, cross = 1, circle = 2 };

namespace arrow {
inline constexpr ArrowKind kSolid = 0;
inline constexpr ArrowKind kDashed = 1;
inline constexpr ArrowKind kSync = 2;
inline constexpr ArrowKind kReturn = 3;
inline constexpr ArrowKind kAsync = 4;
inline constexpr ArrowKind kAsyncDashed = 5;
inline constexpr ArrowKind kBidir = 6;
inline constexpr ArrowKind kBidirDashed = 7;
inline constexpr ArrowKind kHalfUpper = 8;
inline constexpr ArrowKind kHalfUpperDashed = 9;
inline constexpr ArrowKind kHalfUpperThin = 10;
inline constexpr ArrowKind kHalfUpperThinDashed = 11;
inline constexpr ArrowKind kHalfLower = 12;
inline constexpr ArrowKind kHalfLowerDashed = 13;
inline constexpr ArrowKind kHalfLowerThin = 14;
inline constexpr ArrowKind kHalfLowerThinDashed = 15;
inline constexpr ArrowKind kCount = 16;
}  // namespace arrow

struct StyledArrow {
    ArrowKind kind = arrow::kSync;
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
