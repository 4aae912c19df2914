#include "diagram/plantuml/cardinality_marker.hpp"

#include <array>

namespace diagram::parser::plantuml {

namespace {

struct MarkerRow {
    std::string_view text;
    CrowFoot code;
};

constexpr std::array<MarkerRow, 5> kLeftMarkers{{{"|o", CrowFoot::ZeroOrOne},
                                                 {"||", CrowFoot::ExactlyOne},
                                                 {"}o", CrowFoot::ZeroOrMore},
                                                 {"}|", CrowFoot::OneOrMore},
                                                 {"}", CrowFoot::Many}}};
constexpr std::array<MarkerRow, 5> kRightMarkers{{{"o|", CrowFoot::ZeroOrOne},
                                                  {"||", CrowFoot::ExactlyOne},
                                                  {"o{", CrowFoot::ZeroOrMore},
                                                  {"|{", CrowFoot::OneOrMore},
                                                  {"{", CrowFoot::Many}}};

}  // namespace

std::optional<CardinalityMarker> match_cardinality_marker(std::string_view text, ArrowSide side) noexcept {
    for (const MarkerRow& row : side == ArrowSide::Left ? kLeftMarkers : kRightMarkers) {
        if (text.starts_with(row.text)) return CardinalityMarker{row.code, row.text.size()};
    }
    return std::nullopt;
}

}  // namespace diagram::parser::plantuml
