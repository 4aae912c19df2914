/*
 * Checks how a stereotype spot is written back as text, which colour it resolves to when its own
 * cannot be read, and how far a sprite shrinks to fit a height. The tests work on literal values
 * and share no state.
 */
#include "diagram/plantuml/stereotype_spot.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diagram/plantuml/sprites.hpp"

namespace {

using diagram::StereotypeSpot;

TEST(StereotypeSpot, SpotText) {
    const struct {
        std::optional<StereotypeSpot> spot;
        std::string_view label;
        std::string text;
    } cases[] = {
        {StereotypeSpot{"S", "#FF7700"}, "Singleton", "(S,#FF7700) Singleton"},
        {StereotypeSpot{"C", "#ADD1B2"}, "", "(C,#ADD1B2)"},
        {StereotypeSpot{"C", ""}, "Entity", "(C) Entity"},
        {StereotypeSpot{"E", ""}, "", "(E)"},
        {std::nullopt, "x", "x"},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        // Starting from "<" shows that the text is appended and that what was there stays.
        std::string out = "<";
        diagram::append_stereotype_with_spot(out, c.spot, c.label);
        EXPECT_EQ(out, "<" + c.text);
    }
}

// The spot's own colour is tried first, then the fallback, with the leading # optional in both.
// When neither can be read the result is all zeros, which is fully transparent.
TEST(StereotypeSpot, Colour) {
    const glm::vec4 green(0xAD / 255.0f, 0xD1 / 255.0f, 0xB2 / 255.0f, 1.0f);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ((StereotypeSpot{"C", "notacolour"}.color_or("#ADD1B2")), green);
    EXPECT_EQ((StereotypeSpot{"C", "notacolour"}.color_or("ADD1B2")), green);
    EXPECT_EQ((StereotypeSpot{"C", "red"}.color_or("#ADD1B2")), red);
    EXPECT_EQ((StereotypeSpot{"C", "FF0000"}.color_or("")), red);
    EXPECT_EQ((StereotypeSpot{"C", ""}.color_or("nope")), glm::vec4(0.0f));
}

TEST(SpriteScale, ShrinksNeverEnlarges) {
    // The scale is wanted / height, capped at 1: 16 / 32 gives 0.5, while 16 / 8 would give 2 and
    // stays 1. A height of zero or less gives 0.
    const struct {
        int height;
        float wanted;
        float scale;
    } cases[] = {{32, 16.0f, 0.5f}, {8, 16.0f, 1.0f}, {16, 16.0f, 1.0f}, {0, 16.0f, 0.0f}, {-4, 16.0f, 0.0f}};
    for (const auto& c : cases) {
        diagram::parser::plantuml::SpriteDefinition sprite;
        sprite.height = c.height;
        EXPECT_FLOAT_EQ(sprite.scale_for_height(c.wanted), c.scale) << c.height;
    }
}

}  // namespace
