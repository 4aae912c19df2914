#include "diagram/plantuml/arrow_direction.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>


namespace {

namespace pp = diagram::parser::plantuml;
namespace pu = diagram::plantuml;

TEST(PlantUmlDirectionWord, MatchesPrefixesAndFoldsCase) {
    struct Case {
        std::string text;
        std::size_t pos;
        std::optional<pp::DirectionMatch> expected;
    };
    const Case cases[] = {
        {"u", 0, pp::DirectionMatch{1, 1}},      {"up", 0, pp::DirectionMatch{1, 2}},
        {"UP", 0, pp::DirectionMatch{1, 2}},     {"do", 0, pp::DirectionMatch{2, 2}},
        {"dow", 0, pp::DirectionMatch{2, 2}},    {"lef", 0, pp::DirectionMatch{3, 2}},
        {"rightx", 0, pp::DirectionMatch{4, 5}}, {"-left->", 1, pp::DirectionMatch{3, 4}},
        {"x", 0, std::nullopt},                  {"up", 2, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pp::match_direction_word(c.text, c.pos), c.expected) << c.text;
}

TEST(PlantUmlDirectionWord, WordsAndOpposites) {
    EXPECT_EQ(diagram::direction_word(3), "left");
    EXPECT_EQ(diagram::direction_word(0), "");
    EXPECT_EQ(diagram::direction_word(5), "");
    EXPECT_EQ(diagram::direction_of_word("right"), 4);
    EXPECT_EQ(diagram::direction_of_word("Right"), 0);  // exact words only
    EXPECT_EQ(diagram::direction_of_word("u"), 0);
    for (std::uint8_t d = 1; d <= 4; ++d) EXPECT_EQ(diagram::opposite_direction(diagram::opposite_direction(d)), d);
    EXPECT_EQ(diagram::opposite_direction(1), 2);
    EXPECT_EQ(diagram::opposite_direction(3), 4);
    EXPECT_EQ(diagram::opposite_direction(7), 0);
    EXPECT_TRUE(diagram::direction_points_backward(1));
    EXPECT_TRUE(diagram::direction_points_backward(3));
    EXPECT_FALSE(diagram::direction_points_backward(4));
}

TEST(PlantUmlLinkLength, FromDashesAndBack) {
    struct Case {
        std::uint8_t direction;
        std::int32_t dashes;
        std::int32_t length;
    };
    const Case from_dashes[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {2, 1, 1}, {2, 3, 2}, {3, 5, 0}, {9, 4, 3}};
    for (const Case& c : from_dashes) {
        EXPECT_EQ(pp::link_length_of_arrow(c.direction, c.dashes), c.length) << int(c.direction) << " " << c.dashes;
    }
    const Case to_dashes[] = {{3, 2, 7}, {4, 2, 0}, {1, 2, 0}, {1, 3, 2}, {0, 1, -1}, {0, 2, 1}, {9, 3, 2}};
    for (const Case& c : to_dashes) {
        EXPECT_EQ(pu::dash_count_for_link_length(c.direction, c.length), c.dashes)
            << int(c.direction) << " " << c.length;
    }
    // A huge length must not overflow.
    EXPECT_EQ(pu::dash_count_for_link_length(0, INT32_MAX), INT32_MAX);
}

TEST(PlantUmlRebuildArrow, ReplacesTheFirstRun) {
    struct Case {
        std::string arrow;
        std::int32_t dashes;
        std::uint8_t direction;
        std::string style;
        std::string expected;
    };
    const Case cases[] = {
        {"->", 2, 4, "", "-right->"},
        {"->", 3, 0, "", "--->"},
        {"->", 1, 0, "#red", "-[#red]>"},
        {"<|--", 2, 3, "", "<|-left-"},
        {"..>", 2, 1, "#FF0000", ".[#FF0000]up.>"},
        {"*--o", 4, 0, "", "*----o"},
        {"<|", 2, 1, "", "<|"},  // no line character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pu::rebuild_arrow(c.arrow, c.dashes, c.direction, c.style), c.expected) << c.arrow;
    }
}

}  // namespace
