/*
 * Maps crow's foot cardinalities to their spellings at either end of an arrow, and back. Reading
 * and writing use the same two tables, chosen by side, so a marker that is written can be read
 * again.
 */
#include "diagram/plantuml/cardinality_marker.hpp"

#include <array>

namespace diagram::parser::plantuml {

namespace {

struct MarkerRow {
    std::string_view text;
    CrowFoot code;
};

// The first prefix match wins, so the bare "}" must stay behind "}o" and "}|", or it would hide
// them.
constexpr std::array<MarkerRow, 5> kLeftMarkers{{{"|o", CrowFoot::ZeroOrOne},
                                                 {"||", CrowFoot::ExactlyOne},
                                                 {"}o", CrowFoot::ZeroOrMore},
                                                 {"}|", CrowFoot::OneOrMore},
                                                 {"}", CrowFoot::Many}}};
// Mirror images of the left markers, with the bare "{" last for the same reason.
constexpr std::array<MarkerRow, 5> kRightMarkers{{{"o|", CrowFoot::ZeroOrOne},
                                                  {"||", CrowFoot::ExactlyOne},
                                                  {"o{", CrowFoot::ZeroOrMore},
                                                  {"|{", CrowFoot::OneOrMore},
                                                  {"{", CrowFoot::Many}}};

const std::array<MarkerRow, 5>& rows_of(ArrowSide side) noexcept {
    return side == ArrowSide::Left ? kLeftMarkers : kRightMarkers;
}

}  // namespace

std::optional<CrowsFootMarker> crows_foot_marker(std::string_view text, ArrowSide side) noexcept {
    for (const MarkerRow& row : rows_of(side)) {
        if (text.starts_with(row.text)) return CrowsFootMarker{row.code, row.text.size()};
    }
    return std::nullopt;
}

// Gives an empty view for a code that has no row.
std::string_view crows_foot_marker_text(CrowFoot code, ArrowSide side) noexcept {
    for (const MarkerRow& row : rows_of(side)) {
        if (row.code == code) return row.text;
    }
    return {};
}

// An end without a marker adds nothing, so with neither end set the arrow is returned as it came.
std::string arrow_with_end_markers(std::string_view arrow, const EndMarkers& markers) {
    std::string out;
    if (markers.first_end) out += crows_foot_marker_text(*markers.first_end, ArrowSide::Left);
    out += arrow;
    if (markers.second_end) out += crows_foot_marker_text(*markers.second_end, ArrowSide::Right);
    return out;
}

}  // namespace diagram::parser::plantuml
