#include "diagram/plantuml/sprites.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Sprites, DefinitionsAndTable) {
    auto gear = diagram::parser::plantuml::parse_sprite_definition("sprite $gear [8x4/16] {\n0F0F0F0F\nF0F0F0F0\n}");
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->name, "gear");
    EXPECT_EQ(gear->width, 8);
    EXPECT_EQ(gear->height, 4);
    EXPECT_EQ(gear->pixels[1], 15);
    EXPECT_EQ(gear->pixels[31], 0);
    for (const char* bad : {"sprite $g [8x4/2] {\n}", "sprite $g [0x4/16] {\n}", "sprite $g [8 x 4/16] {\n}",
                            "sprite $g [8/4x16] {\n}", "sprite $g [8x4/16] {\n000000000\n}",
                            "sprite $g [8x1/16] {\n0\n0\n}", "sprite $g [8x4/16] {\nG\n}",
                            "sprite $g [8x4/8] {\n8\n}", "Sprite $g [8x4/16] {\n}", "sprite $ [8x4/16] {}",
                            "sprite $g [99999x99999/16] {}"})
        EXPECT_FALSE(diagram::parser::plantuml::parse_sprite_definition(bad)) << bad;
    EXPECT_TRUE(diagram::parser::plantuml::parse_sprite_definition("sprite$gear [8x4/16] {}"));
    auto table = diagram::parser::plantuml::build_sprite_table(
        {"sprite $gear [2x1/4] {\n1\n}", "sprite $cog [2x1/4] {}", "sprite $gear [2x1/4] {\n2\n}"});
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].name, "gear");
    EXPECT_EQ(table[1].pixels[0], 2);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "  $gear "), &table[1]);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "gear"), nullptr);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "$Gear"), nullptr);
}

}  // namespace
