/*
 * Maps arrow kinds and markers to their names and back, and adapts kinds to what PlantUML can
 * write. The enum values double as indices into the name tables, and the kinds come in pairs with
 * the dashed form directly after the undashed one. Lookups do not fail: an unknown name or an
 * out-of-range value falls back to a fixed result.
 */
#include "diagram/sequence/sequence_arrows.hpp"

#include "diagram/plantuml/link_style_parse.hpp"

#include <array>

namespace diagram::sequence {

namespace {

// Row order must match the values of ArrowKind, since lookups cast between the two. Even rows are
// undashed and the odd row after each is its dashed form, which dashed_twin relies on: "sync" is
// row 2 and "return" row 3.
constexpr std::array<std::string_view, kArrowKindCount> kArrowNames{
    "solid",      "dashed",            "sync",            "return",
    "async",      "async_dashed",      "bidir",           "bidir_dashed",
    "half_upper", "half_upper_dashed", "half_upper_thin", "half_upper_thin_dashed",
    "half_lower", "half_lower_dashed", "half_lower_thin", "half_lower_thin_dashed",
};

constexpr std::array<std::string_view, 3> kMarkerNames{"", "cross", "circle"};

// Every kind but async and async_dashed.
constexpr std::array<ArrowKind, 14> kPlantUmlKinds{
    ArrowKind::solid,           ArrowKind::dashed,
    ArrowKind::sync,            ArrowKind::return_,
    ArrowKind::bidir,           ArrowKind::bidir_dashed,
    ArrowKind::half_upper,      ArrowKind::half_upper_dashed,
    ArrowKind::half_upper_thin, ArrowKind::half_upper_thin_dashed,
    ArrowKind::half_lower,      ArrowKind::half_lower_dashed,
    ArrowKind::half_lower_thin, ArrowKind::half_lower_thin_dashed,
};

constexpr std::uint32_t code_of(ArrowKind kind) noexcept { return static_cast<std::uint32_t>(kind); }

}  // namespace

// An unknown or empty name gives sync.
ArrowKind arrow_kind_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kArrowNames.size(); ++i)
        if (kArrowNames[i] == name) return static_cast<ArrowKind>(i);
    return ArrowKind::sync;
}

// The range is checked before indexing, so a value cast from bad data yields "sync".
std::string_view arrow_kind_name(ArrowKind kind) noexcept {
    return kArrowNames[code_of(kind) < kArrowKindCount ? code_of(kind) : code_of(ArrowKind::sync)];
}

// The search starts at 1 because row 0 is the empty name, and whatever is not found gives none
// anyway.
ArrowMarker arrow_marker_from_name(std::string_view name) noexcept {
    for (std::size_t i = 1; i < kMarkerNames.size(); ++i)
        if (kMarkerNames[i] == name) return static_cast<ArrowMarker>(i);
    return ArrowMarker::none;
}

std::string_view arrow_marker_name(ArrowMarker marker) noexcept {
    const auto row = static_cast<std::size_t>(marker);
    return row < kMarkerNames.size() ? kMarkerNames[row] : std::string_view{};
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const ArrowKind> plantuml_arrow_kinds() noexcept { return kPlantUmlKinds; }

// The two async kinds become their sync counterparts with the same dashing. An out-of-range value
// becomes solid here, unlike in arrow_kind_name, which falls back to sync.
ArrowKind plantuml_written_kind(ArrowKind kind) noexcept {
    if (kind == ArrowKind::async) return ArrowKind::sync;
    if (kind == ArrowKind::async_dashed) return ArrowKind::return_;
    if (code_of(kind) >= kArrowKindCount) return ArrowKind::solid;
    return kind;
}

// Adding 1 to an even value gives the dashed partner, so sync (2) becomes return_ (3). Odd values
// are dashed already and come back unchanged, as do values out of range.
ArrowKind dashed_twin(ArrowKind kind) noexcept {
    if (code_of(kind) < kArrowKindCount && code_of(kind) % 2 == 0) return static_cast<ArrowKind>(code_of(kind) + 1);
    return kind;
}

// Dashing is kept in one place, the kind. A solid arrow whose style text asks for dashes comes out
// as kind dashed with the style flag cleared; a kind that is already dashed stays, and its flag is
// cleared too.
StyledArrow make_styled_arrow(ArrowKind kind, std::string_view style_text) {
    StyledArrow result{kind, parser::plantuml::parse_link_style(style_text)};
    if (result.style.dashed) {
        result.style.dashed = false;
        result.kind = dashed_twin(kind);
    }
    return result;
}

}  // namespace diagram::sequence
