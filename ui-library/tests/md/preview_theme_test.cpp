/*
 * Checks the size and colour choices of a preview theme: heading pixel sizes derived from the base
 * size, and the light preset compared with a default-constructed theme, which is the dark one.
 * Each test builds its own theme, so none depends on another.
 */
#include "ui2/md/preview_theme.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PreviewThemeTest, HeadingSizesRoundAndClampTheLevel) {
    ui2::md::PreviewTheme theme;
    theme.base_px = 15;
    const struct {
        int level;
        int px;
    } cases[] = {
        {1, 29},   // 28.5 rounds up
        {2, 23},   // 23.25
        {3, 20},   // 20.25
        {4, 18},
        {5, 17},   // 16.5
        {6, 15},
        {0, 29},   // below 1 takes the first factor
        {-4, 29},
        {7, 15},   // above 6 takes the last
        {100, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(theme.heading_px(c.level), c.px) << "level " << c.level;
}

TEST(PreviewThemeTest, HeadingSizesAtFourteenPixels) {
    ui2::md::PreviewTheme theme;
    theme.base_px = 14;
    // The same factors as at 15 px, worked from 14: level 1 is 28.5 / 15 = 1.9, so 26.6 becomes
    // 27, and level 5 is 16.5 / 15 = 1.1, so 15.4 becomes 15.
    const int expected[] = {27, 22, 19, 17, 15, 14};
    for (int level = 1; level <= 6; ++level) EXPECT_EQ(theme.heading_px(level), expected[level - 1]) << level;
}

TEST(PreviewThemeTest, LightPresetIsALightThemeOnTheSameScale) {
    const ui2::md::PreviewTheme dark;
    const ui2::md::PreviewTheme light = ui2::md::PreviewTheme::light();
    EXPECT_EQ(light.base_px, 14);
    EXPECT_EQ(light.heading_scale, dark.heading_scale);
    EXPECT_FLOAT_EQ(light.line_height, 1.2f);
    // Dark text on a light page, light text on a dark one.
    EXPECT_LT(light.text_color.r, 0.5f);
    EXPECT_GT(dark.text_color.r, 0.5f);
    EXPECT_EQ(light.mark_background, dark.mark_background);
    EXPECT_EQ(light.table_row_background, dark.table_row_background);
    EXPECT_FALSE(light.use_icons);
    EXPECT_EQ(light.icons, nullptr);
}

}  // namespace
