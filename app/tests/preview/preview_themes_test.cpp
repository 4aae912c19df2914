/*
 * Checks the two preview theme presets, document and chat, which are built from one font
 * configuration. A parameterized suite runs the same tests on both factories for what they share:
 * fonts, sizes and icon lookup. The separate tests then pin the colours that set each preset
 * apart.
 */
#include "app/preview/preview_themes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Answers 0 for a name it does not know, the same value a theme holds for a marker without an
// icon.
class NamedIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view name) override {
        const auto it = ids_.find(std::string(name));
        return it == ids_.end() ? 0 : it->second;
    }
    ui2::IconImage icon_image(uint32_t, int) override { return {}; }

private:
    // The ids all differ, so a mix-up shows: swapping the two task icons would give 13 where 12 is
    // expected.
    std::map<std::string, uint32_t> ids_{{"disc", 11}, {"square-check", 12}, {"square", 13}, {"image", 14}};
};

// Each font gets its own first number, so a preset that puts one font in another's place fails the
// comparison.
diagram::markdown::MarkdownFontConfig fonts_with(ui2::IIconProvider* icons) {
    diagram::markdown::MarkdownFontConfig fonts;
    fonts.fonts.regular = ui2::FontHandle{1, 1};
    fonts.fonts.bold = ui2::FontHandle{2, 1};
    fonts.code_font = ui2::FontHandle{6, 1};
    fonts.code_bold_font = ui2::FontHandle{7, 1};
    fonts.font_size = 17;
    fonts.icons = icons;
    return fonts;
}

using Preset = ui2::md::PreviewTheme (*)(const diagram::markdown::MarkdownFontConfig&);

class PreviewPresetTest : public ::testing::TestWithParam<Preset> {};

TEST_P(PreviewPresetTest, TakesTheCallersFontsAndSize) {
    // GetParam() yields the factory function itself; the second pair of parentheses calls it.
    const ui2::md::PreviewTheme theme = GetParam()(fonts_with(nullptr));
    EXPECT_EQ(theme.base_px, 17);
    EXPECT_EQ(theme.body_family.regular, (ui2::FontHandle{1, 1}));
    EXPECT_EQ(theme.body_family.bold, (ui2::FontHandle{2, 1}));
    EXPECT_EQ(theme.code_font, (ui2::FontHandle{6, 1}));
    EXPECT_EQ(theme.code_bold_font, (ui2::FontHandle{7, 1}));
    // The product is 32.3, so the heading size is cut to whole pixels.
    EXPECT_EQ(theme.heading_px(1), 32);  // 17 x 1.9
}

TEST_P(PreviewPresetTest, WithoutIconProviderMarkersStayText) {
    const ui2::md::PreviewTheme theme = GetParam()(fonts_with(nullptr));
    EXPECT_EQ(theme.icons, nullptr);
    EXPECT_EQ(theme.bullet_icon, 0u);
    EXPECT_EQ(theme.task_checked_icon, 0u);
    EXPECT_EQ(theme.task_unchecked_icon, 0u);
    EXPECT_EQ(theme.image_icon, 0u);
    EXPECT_EQ(theme.bullet_scale, 0.0f);
    EXPECT_FALSE(theme.use_icons);
    // Colours must not depend on the icons: an alpha above zero means text and borders still show
    // without a provider.
    EXPECT_GT(theme.text_color.a, 0.0f);
    EXPECT_GT(theme.border_color.a, 0.0f);
}

TEST_P(PreviewPresetTest, IconsAreLookedUpByName) {
    NamedIcons icons;
    const ui2::md::PreviewTheme theme = GetParam()(fonts_with(&icons));
    // The theme keeps the caller's pointer, so the provider has to live as long as the theme uses
    // its icons.
    EXPECT_EQ(theme.icons, &icons);
    EXPECT_EQ(theme.bullet_icon, 11u);
    EXPECT_EQ(theme.task_checked_icon, 12u);
    EXPECT_EQ(theme.task_unchecked_icon, 13u);
    EXPECT_EQ(theme.image_icon, 14u);
    EXPECT_FLOAT_EQ(theme.bullet_scale, 0.4f);
    EXPECT_TRUE(theme.use_icons);
}

// Every TEST_P above runs once for each factory listed here; another preset with the same
// signature only needs a place in this list.
INSTANTIATE_TEST_SUITE_P(Presets, PreviewPresetTest,
                         ::testing::Values(&app::make_document_preview_theme, &app::make_chat_preview_theme));

TEST(PreviewThemesTest, DocumentPresetKeepsTheLightLibraryHighlights) {
    const ui2::md::PreviewTheme doc = app::make_document_preview_theme(fonts_with(nullptr));
    const ui2::md::PreviewTheme light = ui2::md::PreviewTheme::light();
    EXPECT_EQ(doc.inline_code_background, light.inline_code_background);
    EXPECT_EQ(doc.mark_background, light.mark_background);
    EXPECT_EQ(doc.scrollbar_track_color, light.scrollbar_track_color);
    EXPECT_EQ(doc.scrollbar_thumb_color, light.scrollbar_thumb_color);
    EXPECT_EQ(doc.image_alt_color, light.image_alt_color);
    EXPECT_NE(doc.table_row_background, light.table_row_background);  // opaque rows on the page
    EXPECT_EQ(doc.table_row_background.a, 1.0f);
}

TEST(PreviewThemesTest, ChatPresetIsDarkWithClearEvenRows) {
    const ui2::md::PreviewTheme chat = app::make_chat_preview_theme(fonts_with(nullptr));
    // With alpha 0 the background behind the table shows through these rows.
    EXPECT_EQ(chat.table_row_background, (glm::vec4{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(chat.heading_color, (glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}));
    // The red channel alone stands for brightness: light text above one half, dark code background
    // below it.
    EXPECT_GT(chat.text_color.r, 0.5f);
    EXPECT_LT(chat.code_background.r, 0.5f);
}

}  // namespace
