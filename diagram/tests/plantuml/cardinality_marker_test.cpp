/*
 * Tests the crow's foot markers at the ends of an arrow: reading one from the start of a text,
 * spelling one from its code, and adding them to a plain line. The side is part of each lookup,
 * since the same cardinality is mirrored: "}o" on the left is "o{" on the right.
 */
#include "diagram/plantuml/cardinality_marker.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

namespace pp = diagram::parser::plantuml;
using diagram::CrowFoot;
using pp::ArrowSide;

TEST(CrowsFootMarkers, ReadAtTextStart) {
    struct Case {
        std::string_view text;
        ArrowSide side;
        std::optional<pp::CrowsFootMarker> marker;
    };
    // The longer marker wins, so "}o--" has length 2, while "}--" falls back to the single brace
    // with length 1. A lone "|" is no marker on either side, and a marker written for the other
    // side is refused.
    const Case cases[] = {
        {"}o--", ArrowSide::Left, pp::CrowsFootMarker{CrowFoot::ZeroOrMore, 2}},
        {"}|--", ArrowSide::Left, pp::CrowsFootMarker{CrowFoot::OneOrMore, 2}},
        {"}--", ArrowSide::Left, pp::CrowsFootMarker{CrowFoot::Many, 1}},
        {"|o", ArrowSide::Left, pp::CrowsFootMarker{CrowFoot::ZeroOrOne, 2}},
        {"||", ArrowSide::Right, pp::CrowsFootMarker{CrowFoot::ExactlyOne, 2}},
        {"o{ B", ArrowSide::Right, pp::CrowsFootMarker{CrowFoot::ZeroOrMore, 2}},
        {"{", ArrowSide::Right, pp::CrowsFootMarker{CrowFoot::Many, 1}},
        {"|", ArrowSide::Left, std::nullopt},
        {"|", ArrowSide::Right, std::nullopt},
        {"", ArrowSide::Left, std::nullopt},
        {"}o", ArrowSide::Right, std::nullopt},
        {"{", ArrowSide::Left, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pp::crows_foot_marker(c.text, c.side), c.marker) << c.text << " side " << int(c.side);
    }
    EXPECT_EQ(pp::crows_foot_marker_max_length(0), 2u);
    EXPECT_EQ(pp::crows_foot_marker_max_length(1), 2u);
}

TEST(CrowsFootMarkers, SpellingReadsBack) {
    for (const ArrowSide side : {ArrowSide::Left, ArrowSide::Right}) {
        // Codes 0 to 4 must be spelled and read back on both sides. Comparing the length too shows
        // that the whole spelling was read, not just a brace at its start. A new code needs this
        // bound raised.
        for (int code = 0; code <= 4; ++code) {
            const std::string_view text = pp::crows_foot_marker_text(static_cast<CrowFoot>(code), side);
            const auto back = pp::crows_foot_marker(text, side);
            ASSERT_TRUE(back) << code;
            EXPECT_EQ(static_cast<int>(back->code), code);
            EXPECT_EQ(back->length, text.size());
        }
    }
    EXPECT_EQ(pp::crows_foot_marker_text(static_cast<CrowFoot>(7), ArrowSide::Left), "");
}

TEST(CrowsFootMarkers, ArrowWithEndMarkers) {
    EXPECT_EQ(pp::arrow_with_end_markers("--", {CrowFoot::ZeroOrMore, CrowFoot::ExactlyOne}), "}o--||");
    EXPECT_EQ(pp::arrow_with_end_markers("--", {}), "--");
    EXPECT_EQ(pp::arrow_with_end_markers("..", {std::nullopt, CrowFoot::OneOrMore}), "..|{");
    // An end with an unknown code is left bare, just like an end without a marker, and the other
    // end is still written.
    EXPECT_EQ(pp::arrow_with_end_markers("--", {static_cast<CrowFoot>(7), CrowFoot::ExactlyOne}), "--||");
}

}  // namespace
