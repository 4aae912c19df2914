#include "app/bootstrap/theme_tokens.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/bootstrap/font_resources.hpp"

namespace {

app::FontResources fonts_at(float font_scale) {
    app::FontResources fonts;
    fonts.font_scale = font_scale;
    return fonts;
}

TEST(ThemeTokens, EveryTokenBindsItsOwnField) {
    EXPECT_EQ(app::theme_color_tokens().size(), 83u);
    EXPECT_EQ(app::theme_metric_tokens().size(), 58u);
    EXPECT_EQ(app::theme_font_tokens().size(), 10u);
    ui2::UITheme theme;
    std::set<std::string> names;
    std::set<const void*> fields;
    const auto note = [&](std::string_view name, const void* field) {
        EXPECT_TRUE(names.emplace(name).second) << name;
        EXPECT_TRUE(fields.insert(field).second) << name;
    };
    for (const auto& t : app::theme_color_tokens()) note(t.name, &t.field(theme));
    for (const auto& t : app::theme_metric_tokens()) note(t.name, &t.field(theme));
    for (const auto& t : app::theme_font_tokens()) note(t.name, &t.field(theme));
}

TEST(ThemeTokens, FontSizesFollowTheUiScaleAndNeverFallBelowOne) {
    struct Case {
        float scale;
        std::vector<int> sizes;  // in font-table order
    };
    const Case cases[] = {
        {1.0f, {13, 11, 13, 14, 18, 12, 13, 13, 13, 11}},
        {1.25f, {16, 13, 16, 17, 22, 15, 16, 16, 16, 13}},
        {0.05f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1.144f, {14, 12, 14, 16, 20, 13, 14, 14, 14, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ui2::UITheme theme = app::build_ui_theme(fonts_at(c.scale));
        std::vector<int> sizes;
        for (const auto& t : app::theme_font_tokens()) sizes.push_back(t.field(theme));
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(theme.font_size_body, c.sizes[0]);
        EXPECT_EQ(theme.chart.label_size_px, c.sizes[9]);
    }
}

TEST(ThemeTokens, ColoursAndMetricsAreNeverScaled) {
    for (const float scale : {1.0f, 1.25f, 0.05f, 2.0f}) {
        SCOPED_TRACE(scale);
        ui2::UITheme theme = app::build_ui_theme(fonts_at(scale));
        for (const auto& t : app::theme_metric_tokens()) EXPECT_EQ(t.field(theme), t.default_value) << t.name;
        for (const auto& t : app::theme_color_tokens()) EXPECT_EQ(t.field(theme), t.default_value) << t.name;
        EXPECT_EQ(theme.spacing_md, 8.0f);
        EXPECT_EQ(theme.button_height, 28.0f);
        EXPECT_EQ(theme.toast.duration_ms, 3000.0f);
        EXPECT_EQ(theme.tooltip.shadow.offset.y, 4.0f);
    }
}

TEST(ThemeTokens, DefaultsAndUnboundFields) {
    const ui2::UITheme theme = app::build_ui_theme(fonts_at(1.0f));
    const glm::vec4 secondary(0.612f, 0.643f, 0.698f, 1.0f);
    const glm::vec4 accent(0.29f, 0.561f, 0.906f, 1.0f);
    EXPECT_EQ(theme.color_text_caption, secondary);
    EXPECT_EQ(theme.color_text_secondary, secondary);
    EXPECT_EQ(theme.color_focus_ring, accent);
    EXPECT_EQ(theme.color_accent, accent);
    EXPECT_EQ(theme.text_input.border_focused, accent);
    EXPECT_EQ(theme.popup.shadow.color, glm::vec4(0.0f, 0.0f, 0.0f, 0.22f));
    EXPECT_EQ(theme.confirm_dialog.cancel_bg_hover, glm::vec4(0.255f, 0.278f, 0.329f, 1.0f));
    // Fields no token binds keep the library's defaults.
    EXPECT_EQ(theme.popup.item_text_align, ui2::default_theme().popup.item_text_align);
    EXPECT_EQ(theme.panel_padding, ui2::default_theme().panel_padding);
}

TEST(ThemeTokens, FacesComeFromTheFontResourcesAlone) {
    app::FontResources fonts;
    fonts.regular.regular = ui2::FontHandle{3, 1};
    fonts.regular.bold = ui2::FontHandle{4, 1};
    fonts.monospace.regular = ui2::FontHandle{7, 2};
    ui2::UITheme theme = app::build_ui_theme(fonts);
    EXPECT_EQ(theme.ui_font, fonts.regular);
    EXPECT_EQ(theme.mono_font, fonts.monospace);

    theme.spacing_md = 99.0f;
    theme.font_size_body = 40;
    fonts.regular.regular = ui2::FontHandle{9, 3};
    app::copy_font_metrics(theme, fonts);
    EXPECT_EQ(theme.ui_font.regular, (ui2::FontHandle{9, 3}));
    EXPECT_EQ(theme.spacing_md, 99.0f);
    EXPECT_EQ(theme.font_size_body, 40);
}

TEST(FontResources, ScaledPixelsTruncateAndStayAtLeastOne) {
    struct Case {
        float scale;
        int px;
        int scaled;
    };
    const Case cases[] = {{1.0f, 13, 13},  {1.25f, 13, 16}, {1.25f, 11, 13}, {0.5f, 12, 6},
                          {0.05f, 13, 1},  {1.144f, 12, 13}, {2.0f, 0, 1},   {-1.0f, 12, 1},
                          {1.144f, 11, 12}, {1.144f, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(fonts_at(c.scale).scaled_px(c.px), c.scaled) << c.scale << " x " << c.px;
    }
}

TEST(FontResources, ResolvesEachRoleToItsFaces) {
    app::FontResources fonts;
    fonts.regular.regular = ui2::FontHandle{1, 1};
    fonts.monospace.regular = ui2::FontHandle{2, 1};
    EXPECT_EQ(fonts.resolve(ui2::text::FontRole::ui), fonts.regular);
    EXPECT_EQ(fonts.resolve(ui2::text::FontRole::monospace), fonts.monospace);
}

}  // namespace

TEST(FontResources, FaceChoiceFallsBackToTheNearestFaceTheFamilyHas) {
    app::FontResources fonts;
    const ui2::FontHandle regular{1, 1}, bold{2, 1}, italic{3, 1}, bold_italic{4, 1}, semibold{5, 1};
    fonts.regular = {regular, bold, italic, bold_italic, semibold};
    fonts.monospace.regular = ui2::FontHandle{6, 1};
    fonts.monospace.bold = ui2::FontHandle{7, 1};
    constexpr std::uint16_t kItalic = 256;
    struct Case {
        ui2::text::FontRole role;
        std::uint16_t style;
        ui2::FontHandle face;
    };
    const Case cases[] = {
        {ui2::text::FontRole::ui, 0, regular},
        {ui2::text::FontRole::ui, 1, semibold},
        {ui2::text::FontRole::ui, 2, bold},
        {ui2::text::FontRole::ui, 7, regular},
        {ui2::text::FontRole::ui, kItalic, italic},
        {ui2::text::FontRole::ui, kItalic + 1, bold_italic},
        {ui2::text::FontRole::ui, kItalic + 9, italic},
        // The monospace family has no italic and no semibold faces.
        {ui2::text::FontRole::monospace, 1, ui2::FontHandle{7, 1}},
        {ui2::text::FontRole::monospace, kItalic + 1, ui2::FontHandle{7, 1}},
        {ui2::text::FontRole::monospace, kItalic, ui2::FontHandle{6, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fonts.face_for(c.role, c.style), c.face) << static_cast<int>(c.role) << " style " << c.style;
    }
    fonts.monospace.bold = {};
    EXPECT_EQ(fonts.face_for(ui2::text::FontRole::monospace, kItalic + 2), (ui2::FontHandle{6, 1}));
    EXPECT_EQ(fonts.base_face(ui2::text::FontRole::monospace), (ui2::FontHandle{6, 1}));
    const ui2::text::SizedFont font = fonts.font_for(ui2::text::FontRole::ui, 13, 2);
    EXPECT_EQ(font.font, bold);
    EXPECT_EQ(font.size_px, 13);
}
