/*
 * Checks the keyword side of several small enums: legend positions read from and written as words,
 * alignment names, activity roles and edge branches, plus the emptiness test for diagram
 * decorations. Position words are tried in both directions, first with awkward input and then as a
 * round trip over the two vertical and three horizontal values. Input that isn't recognised is
 * expected to give a default value or an empty name, not an error.
 */
#include "diagram/text/keyword_tables.hpp"

#include <gtest/gtest.h>

namespace diagram {
namespace {

using H = HorizontalAlignment;
using V = VerticalAlignment;

// Two words for the same axis, as in "left center" or "top bottom", end at bottom centre, the
// result for empty text too. Matching is case-sensitive, so "Left" gives that default as well.
TEST(PositionWords, ParseTable) {
    struct Case {
        std::string_view text;
        V vertical;
        H horizontal;
    };
    const Case cases[] = {
        {"", V::Bottom, H::Center},         {"top right", V::Top, H::Right},
        {"right top", V::Top, H::Right},    {"left center", V::Bottom, H::Center},
        {"top\t\r\n left", V::Top, H::Left}, {"middle top", V::Top, H::Center},
        {"top bottom", V::Bottom, H::Center}, {"Left", V::Bottom, H::Center},
    };
    for (const Case& c : cases) {
        LegendPosition p = parse_position_words(c.text);
        EXPECT_EQ(p.vertical, c.vertical) << c.text;
        EXPECT_EQ(p.horizontal, c.horizontal) << c.text;
    }
}

TEST(PositionWords, TextRoundTripsEveryPosition) {
    struct Case {
        LegendPosition position;
        std::string_view text;
    };
    const Case cases[] = {
        {{V::Bottom, H::Center}, ""},   {{V::Bottom, H::Left}, "left"}, {{V::Bottom, H::Right}, "right"},
        {{V::Top, H::Center}, "top"},   {{V::Top, H::Left}, "top left"}, {{V::Top, H::Right}, "top right"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(position_words_text(c.position), c.text);
        EXPECT_EQ(parse_position_words(c.text), c.position) << c.text;
    }
}

// "middle" is no position word here, though the parser reads "middle top" as top centre. A line
// break directly after a word fails, while a space followed by a line break passes.
TEST(PositionWords, RecognisesOnlyPositionWords) {
    struct Case {
        std::string_view text;
        bool expected;
    };
    const Case cases[] = {
        {"", true}, {"top  left", true}, {"top middle", false}, {" top", false}, {"\ttop", false},
        {"bottom center right", true}, {"top\n", false}, {"top \n", true}, {"TOP", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_position_words(c.text), c.expected) << c.text;
}

TEST(KeywordTables, AlignmentNamesAndDecorations) {
    EXPECT_EQ(horizontal_alignment_name(H::Left), "left");
    EXPECT_EQ(horizontal_alignment_name(static_cast<H>(3)), "");
    // A placement without text isn't content, so moving the legend leaves the decorations empty.
    plantuml::DiagramDecorations d;
    d.legend_placement = {V::Top, H::Right};
    EXPECT_TRUE(decorations_empty(d));
    // Each text field is set alone in a fresh object, so a field the emptiness test overlooks
    // can't hide behind another.
    for (std::string plantuml::DiagramDecorations::*field :
         {&plantuml::DiagramDecorations::header, &plantuml::DiagramDecorations::footer,
          &plantuml::DiagramDecorations::caption, &plantuml::DiagramDecorations::legend}) {
        plantuml::DiagramDecorations one;
        one.*field = "x";
        EXPECT_FALSE(decorations_empty(one));
    }
}

TEST(KeywordTables, RoleShapesKeepTheirOwnNames) {
    auto end = activity_shape_of_role(parse_activity_role("end-flow"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->shape, model::NodeShape::DoubleCircle);
    EXPECT_EQ(end->caption, "end");
    EXPECT_EQ(activity_role_name(ActivityRole::EndFlow), "end-flow");
    EXPECT_FALSE(activity_shape_of_role(ActivityRole::Swimlane));
    EXPECT_EQ(parse_activity_role("Repeat-Entry"), ActivityRole::None);
    EXPECT_EQ(parse_edge_branch("back-edge"), EdgeBranch::None);
}

}  // namespace
}  // namespace diagram
