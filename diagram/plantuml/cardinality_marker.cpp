#include "diagram/plantuml/cardinality_marker.hpp"

#include <array>

namespace diagram::parser::plantuml {

namespace {

struct MarkerRow {
    std::string_view text;
    std::uint8_t code;
};

constexpr std::array<MarkerRow, 5> kLeftMarkers{{{"|o", 1}, {"||", 0}, {"}o", 2}, {"}|", 3}, {"}", 4}}};
constexpr std::array<MarkerRow, 5> kRightMarkers{{{"o|", 1}, {"||", 0}, {"o{", 2}, {"|{", 3}, {"{", 4}}};

}  // namespace

std::optional<CardinalityMarker> match_cardinality_marker(std::string_view text, ArrowSide side) noexcept {
    for (const MarkerRow& row : side == ArrowSide::Left ? kLeftMarkers : kRightMarkers) {
        if (text.starts_with(row.text)) return CardinalityMarker{row.code, row.text.size()};
    }
    return std::nullopt;
}

}  // namespace diagram::parser::plantuml
