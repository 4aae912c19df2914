#include "ui2/text/font_file.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "ui2/assets/asset_path.hpp"

namespace {

TEST(ReadFontFile, CachesTheBytesForTheProcess) {
    const std::string path = ui2::assets::asset_path("fonts/dejavu/DejaVuSansMono.ttf");
    const auto first = ui2::text::read_font_file(path);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first.size(), std::filesystem::file_size(path));
    EXPECT_EQ(first[0], 0x00);
    EXPECT_EQ(first[1], 0x01);
    const auto second = ui2::text::read_font_file(path);
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first.size(), second.size());
}

TEST(ReadFontFile, MissingFileGivesNoBytes) {
    EXPECT_TRUE(ui2::text::read_font_file("/nonexistent/korvane/font.ttf").empty());
    EXPECT_TRUE(ui2::text::read_font_file("/nonexistent/korvane/font.ttf").empty());
}

}  // namespace
