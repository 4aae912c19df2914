/*
 * Checks how direction words in PlantUML arrows are read, how dash counts turn into link lengths
 * and back, and how an arrow is rebuilt from those parts. The table rows are independent, and each
 * loop streams the row's input into the failure text so that a broken row can be identified.
 */
#include "diagram/plantuml/arrow_direction.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>


namespace {

namespace pp = diagram::parser::plantuml;
namespace pu = diagram::plantuml;
using D = diagram::EdgeDirectionHint;

// The accepted spellings are one letter, two letters or the full word, and the longest that fits
// wins. So "lef" gives Left with length 2, and "rightx" gives length 5 because no word boundary is
// needed. A position at the end of the text gives no match.
TEST(PlantUmlDirectionWord, MatchesPrefixesAndFoldsCase) {
    struct Case {
        std::string text;
        std::size_t pos;
        std::optional<pp::DirectionMatch> expected;
    };
    const Case cases[] = {
        {"u", 0, pp::DirectionMatch{D::Up, 1}},      {"up", 0, pp::DirectionMatch{D::Up, 2}},
        {"UP", 0, pp::DirectionMatch{D::Up, 2}},     {"do", 0, pp::DirectionMatch{D::Down, 2}},
        {"dow", 0, pp::DirectionMatch{D::Down, 2}},    {"lef", 0, pp::DirectionMatch{D::Left, 2}},
        {"rightx", 0, pp::DirectionMatch{D::Right, 5}}, {"-left->", 1, pp::DirectionMatch{D::Left, 4}},
        {"x", 0, std::nullopt},                  {"up", 2, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pp::match_direction_word(c.text, c.pos), c.expected) << c.text;
}

TEST(PlantUmlDirectionWord, WordsAndOpposites) {
    EXPECT_EQ(diagram::direction_word(D::Left), "left");
    EXPECT_EQ(diagram::direction_word(D::None), "");
    EXPECT_EQ(diagram::direction_word(static_cast<D>(5)), "");
    EXPECT_EQ(diagram::direction_of_word("right"), D::Right);
    EXPECT_EQ(diagram::direction_of_word("Right"), D::None);  // exact words only
    EXPECT_EQ(diagram::direction_of_word("u"), D::None);
    for (const D d : {D::Up, D::Down, D::Left, D::Right})
        EXPECT_EQ(diagram::opposite_direction(diagram::opposite_direction(d)), d);
    EXPECT_EQ(diagram::opposite_direction(D::Up), D::Down);
    EXPECT_EQ(diagram::opposite_direction(D::Left), D::Right);
    EXPECT_EQ(diagram::opposite_direction(static_cast<D>(7)), D::None);
    EXPECT_TRUE(diagram::direction_points_backward(D::Up));
    EXPECT_TRUE(diagram::direction_points_backward(D::Left));
    EXPECT_FALSE(diagram::direction_points_backward(D::Right));
}

TEST(PlantUmlLinkLength, FromDashesAndBack) {
    struct Case {
        D direction;
        std::int32_t dashes;
        std::int32_t length;
    };
    // Without a direction the length is the dashes minus one, not below 0: 2 dashes give 1. Down
    // has a floor of 1, so 1 dash gives 1 and 3 give 2. Left gives 0 even for 5 dashes, and an
    // unknown value counts like None.
    const Case from_dashes[] = {{D::None, 0, 0}, {D::None, 1, 0}, {D::None, 2, 1},          {D::Down, 1, 1},
                                {D::Down, 3, 2}, {D::Left, 5, 0}, {static_cast<D>(9), 4, 3}};
    for (const Case& c : from_dashes) {
        EXPECT_EQ(pp::link_length_of_arrow(c.direction, c.dashes), c.length)
            << static_cast<int>(c.direction) << " " << c.dashes;
    }
    // Up needs at least 2 dashes, one for each side of the word, so length 0 still gives 2.
    // Without a direction the count is length plus one, at least 1; the sum has to saturate at
    // INT32_MAX.
    const Case to_dashes[] = {{D::Left, 2, 7},  {D::Right, 2, 0}, {D::Up, 2, 0},           {D::Up, 3, 2},
                              {D::None, 1, -1}, {D::None, 2, 1},  {static_cast<D>(9), 3, 2}};
    for (const Case& c : to_dashes) {
        EXPECT_EQ(pu::dash_count_for_link_length(c.direction, c.length), c.dashes)
            << static_cast<int>(c.direction) << " " << c.length;
    }
    // A huge length must not overflow.
    EXPECT_EQ(pu::dash_count_for_link_length(D::None, INT32_MAX), INT32_MAX);
}

TEST(PlantUmlRebuildArrow, ReplacesTheFirstRun) {
    struct Case {
        std::string arrow;
        std::int32_t dashes;
        D direction;
        std::string style;
        std::string expected;
    };
    // A direction word splits the dashes: 2 with Right turn "->" into "-right->". A style goes in
    // brackets after the first line character and ahead of the word. End markers are kept.
    const Case cases[] = {
        {"->", 2, D::Right, "", "-right->"},
        {"->", 3, D::None, "", "--->"},
        {"->", 1, D::None, "#red", "-[#red]>"},
        {"<|--", 2, D::Left, "", "<|-left-"},
        {"..>", 2, D::Up, "#FF0000", ".[#FF0000]up.>"},
        {"*--o", 4, D::None, "", "*----o"},
        {"<|", 2, D::Up, "", "<|"},  // no line character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pu::rebuild_arrow(c.arrow, c.dashes, c.direction, c.style), c.expected) << c.arrow;
    }
}

}  // namespace
