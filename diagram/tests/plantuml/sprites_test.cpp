/*
 * Checks how sprite definitions are parsed, collected and looked up. A definition becomes a name,
 * a size and one byte per pixel, stored row by row; the table keeps the latest definition of a
 * name and refuses what would exceed its byte bound. find_sprite returns a pointer into the
 * caller's table, so it is good only as long as the table is. Sizes are tested closely because a
 * few characters of text can ask for a lot of memory.
 */
#include "diagram/plantuml/sprites.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Sprites, DefinitionsAndTable) {
    auto gear = diagram::parser::plantuml::parse_sprite_definition("sprite $gear [8x4/16] {\n0F0F0F0F\nF0F0F0F0\n}");
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->name, "gear");
    EXPECT_EQ(gear->width, 8);
    EXPECT_EQ(gear->height, 4);
    // Each hex digit is one pixel at row * width + column. Index 1 is the F after the first 0;
    // index 31 is the end of the fourth row, which the text leaves out.
    EXPECT_EQ(gear->pixels[1], 15);
    EXPECT_EQ(gear->pixels[31], 0);
    // Each text breaks one rule: the number of levels, a zero or badly written size, a row longer
    // than the width, more rows than the height, a digit that is not hex or not below the number
    // of levels (8 with 8 levels), the case of the keyword, an empty name or a huge size.
    for (const char* bad : {"sprite $g [8x4/2] {\n}", "sprite $g [0x4/16] {\n}", "sprite $g [8 x 4/16] {\n}",
                            "sprite $g [8/4x16] {\n}", "sprite $g [8x4/16] {\n000000000\n}",
                            "sprite $g [8x1/16] {\n0\n0\n}", "sprite $g [8x4/16] {\nG\n}",
                            "sprite $g [8x4/8] {\n8\n}", "Sprite $g [8x4/16] {\n}", "sprite $ [8x4/16] {}",
                            "sprite $g [99999x99999/16] {}"})
        EXPECT_FALSE(diagram::parser::plantuml::parse_sprite_definition(bad)) << bad;
    EXPECT_TRUE(diagram::parser::plantuml::parse_sprite_definition("sprite$gear [8x4/16] {}"));
    // The second gear replaces the first and moves to the end, so cog is at index 0 and gear at 1,
    // with the new pixel 2.
    auto table = diagram::parser::plantuml::build_sprite_table(
        {"sprite $gear [2x1/4] {\n1\n}", "sprite $cog [2x1/4] {}", "sprite $gear [2x1/4] {\n2\n}"});
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].name, "gear");
    EXPECT_EQ(table[1].pixels[0], 2);
    // A reference may have blanks around it but needs the dollar sign and the exact case.
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "  $gear "), &table[1]);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "gear"), nullptr);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "$Gear"), nullptr);
}

// A name written up to a line break is still found by its reference.
TEST(Sprites, NameEndsAtLineBreaks) {
    namespace pp = diagram::parser::plantuml;
    // If the CR or LF stayed in the name, the reference $gear would no longer equal it.
    for (const char* text : {"sprite $gear\n[2x1/4] {\n1\n}", "sprite $gear\r\n[2x1/4] {\n1\n}"}) {
        const auto table = pp::build_sprite_table({text});
        ASSERT_EQ(table.size(), 1u) << text;
        EXPECT_EQ(table[0].name, "gear") << text;
        EXPECT_EQ(pp::find_sprite(table.data(), table.size(), "$gear"), &table[0]) << text;
    }
}

TEST(Sprites, MissingRowsAreZero) {
    auto gear = diagram::parser::plantuml::parse_sprite_definition("sprite $gear [8x4/16] {\n0F0F0F0F\nF0F0F0F0\n}");
    ASSERT_TRUE(gear);
    ASSERT_EQ(gear->pixels.size(), 32u);
    // The first 16 pixels are the two rows of 8 that are written out; the other 16 belong to the
    // two missing rows.
    const std::vector<std::uint8_t> top(gear->pixels.begin(), gear->pixels.begin() + 16);
    const std::vector<std::uint8_t> bottom(gear->pixels.begin() + 16, gear->pixels.end());
    EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 15, 0, 15, 0, 15, 0, 15, 15, 0, 15, 0, 15, 0, 15, 0}));
    EXPECT_EQ(bottom, std::vector<std::uint8_t>(16, 0));
    // A short row leaves its end 0; a name may stand without "$".
    auto short_row = diagram::parser::plantuml::parse_sprite_definition("sprite g [3x1/4] {\n3\n}");
    ASSERT_TRUE(short_row);
    EXPECT_EQ(short_row->name, "g");
    EXPECT_EQ(short_row->pixels, (std::vector<std::uint8_t>{3, 0, 0}));
}

// 65536 x 65536 is 2 to the power of 32, which wraps to 0 in 32 bits and would pass a check made
// after multiplying. 2147483648 is one more than a 32-bit int can hold, and 4097 x 4096 is one
// step above the size accepted below.
TEST(Sprites, SizesThatCannotBeReal) {
    // Each would overflow an int product or ask for gigabytes.
    for (const char* bad : {"sprite $g [65536x65536/16] {}", "sprite $g [2147483647x2147483647/16] {}",
                            "sprite $g [4097x4096/16] {}", "sprite $g [2147483648x1/16] {}",
                            "sprite $g [1x-5/16] {}"})
        EXPECT_FALSE(diagram::parser::plantuml::parse_sprite_definition(bad)) << bad;
    EXPECT_TRUE(diagram::parser::plantuml::parse_sprite_definition("sprite $g [4096x4096/4] {\n3\n}"));
}

TEST(Sprites, TableStopsAtItsByteBound) {
    namespace pp = diagram::parser::plantuml;
    const std::string big_a = "sprite $a [4096x4096/4] {}";
    const std::string big_b = "sprite $b [4096x4096/4] {}";
    // The expectations below need two sprites of the largest size to fill the bound exactly; a
    // change to either constant stops the build here.
    static_assert(pp::kSpriteTableMaxBytes == 2 * pp::kSpriteMaxPixels);
    // Two full sprites fill the table; a third and even a tiny one are left out,
    // while redefining a name that is already there still fits.
    const auto table = pp::build_sprite_table({big_a, big_b, "sprite $c [4096x4096/4] {}", "sprite $d [1x1/4] {}",
                                               "sprite $a [4096x4096/4] {\n1\n}"});
    ASSERT_EQ(table.size(), 2u);
    // Defining a again moved it behind b, as with gear in the first test.
    EXPECT_EQ(table[0].name, "b");
    EXPECT_EQ(table[1].name, "a");
    EXPECT_EQ(table[1].pixels[0], 1);
    // Under the bound a smaller sprite after a refused one is still taken.
    const auto mixed = pp::build_sprite_table({big_a, big_b, "sprite $c [4096x4096/4] {}", "sprite $a [2x2/4] {}",
                                               "sprite $d [1x1/4] {}"});
    // c is refused while a and b fill the table. The new a of 4 pixels frees nearly all the room
    // of the old one, so d fits, giving b, a, d.
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[2].name, "d");
}

}  // namespace
