/*
 * Checks how a popup's look is put together from a theme and from the overrides a widget passes
 * in. A style can be built straight from a theme, or resolved for an element by letting overrides
 * win and filling the gaps from the theme that applies to that element. Text is resolved by a step
 * of its own, which the tests also call directly for the font and row height. Numbered font
 * handles make it visible which source supplied the font.
 */
#include "ui2/popup/popup_style.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "popup_fixture.hpp"
#include "ui2/popup/theme.hpp"

namespace {

using ui2::ElementId;
using ui2::FontHandle;
using ui2::TextFace;
using ui2::internal::PopupItemStyle;

// Handles built here differ in their number alone, so an expected handle identifies the place it
// came from.
FontHandle handle(uint32_t n) { return FontHandle{n, 1}; }

// Compares kind and colour; a difference in anything else a visual holds would pass. `what` names
// the visual in the failure message.
void expect_visual(const ui2::Visual& a, const ui2::Visual& b, const char* what) {
    EXPECT_EQ(a.kind, b.kind) << what;
    EXPECT_EQ(a.color, b.color) << what;
}

// Leaves out max_height, where the two ways of building a style disagree on purpose. A field added
// to PopupItemStyle needs a line here, or a difference in it goes unnoticed.
void expect_same_except_max_height(const PopupItemStyle& a, const PopupItemStyle& b) {
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.icons, b.icons);
    EXPECT_EQ(a.font_size, b.font_size);
    EXPECT_EQ(a.text_color, b.text_color);
    EXPECT_EQ(a.disabled_text_color, b.disabled_text_color);
    EXPECT_EQ(a.header_text_color, b.header_text_color);
    expect_visual(a.panel_visual, b.panel_visual, "panel");
    expect_visual(a.item_visual, b.item_visual, "item");
    expect_visual(a.item_hover_visual, b.item_hover_visual, "hover");
    expect_visual(a.separator_visual, b.separator_visual, "separator");
    EXPECT_FLOAT_EQ(a.item_height, b.item_height);
    EXPECT_FLOAT_EQ(a.popup_width, b.popup_width);
    EXPECT_FLOAT_EQ(a.item_gap, b.item_gap);
    EXPECT_FLOAT_EQ(a.corner_radius, b.corner_radius);
    EXPECT_FLOAT_EQ(a.border_width, b.border_width);
    EXPECT_EQ(a.border_color, b.border_color);
    EXPECT_EQ(a.shadow_offset, b.shadow_offset);
    EXPECT_FLOAT_EQ(a.shadow_blur, b.shadow_blur);
    EXPECT_EQ(a.shadow_color, b.shadow_color);
    EXPECT_EQ(a.item_text_align, b.item_text_align);
    EXPECT_FLOAT_EQ(a.item_padding_x, b.item_padding_x);
    EXPECT_FLOAT_EQ(a.item_corner_radius, b.item_corner_radius);
    EXPECT_FLOAT_EQ(a.padding, b.padding);
    EXPECT_FLOAT_EQ(a.submenu_hover_delay, b.submenu_hover_delay);
    EXPECT_FLOAT_EQ(a.scrollbar_width, b.scrollbar_width);
}

// A theme with marked values to follow into the style. Its regular font, handle(3), doubles as the
// last resort in the face chain test.
ui2::UITheme styled_theme() {
    ui2::UITheme t;
    t.ui_font.regular = handle(3);
    t.popup.corner_radius = 5.0f;
    t.popup.border_width = 2.0f;
    t.popup.border_color = {0.1f, 0.2f, 0.3f, 1.0f};
    t.popup.item_text_align = ui2::TextAlign::Start;
    t.popup.padding = 3.0f;
    t.scrollbar.width = 9.0f;
    return t;
}

class PopupStyleTest : public PopupFixture {};

TEST_F(PopupStyleTest, ThemeValuesReachTheStyle) {
    const ui2::UITheme theme = styled_theme();
    const PopupItemStyle s = ui2::internal::popup_item_style_from_theme(theme);
    EXPECT_EQ(s.font, handle(3));
    // The size of 12 and the height of 28 are not set by styled_theme() and come from the
    // defaults. The size is the popup's own, not font_size_normal, which defaults to 13.
    EXPECT_EQ(s.font_size, 12);
    EXPECT_FLOAT_EQ(s.item_height, 28.0f);
    EXPECT_EQ(s.panel_visual.kind, ui2::VisualKind::Fill);
    EXPECT_EQ(s.panel_visual.color, theme.popup.bg);
    EXPECT_EQ(s.item_visual.kind, ui2::VisualKind::None);
    EXPECT_EQ(s.separator_visual.color, theme.color_separator);
    EXPECT_FLOAT_EQ(s.max_height, 260.0f);
    EXPECT_FLOAT_EQ(s.scrollbar_width, 9.0f);
    EXPECT_FLOAT_EQ(s.corner_radius, 5.0f);
}

TEST_F(PopupStyleTest, OverridesFromTheThemeChangeOnlyTheMaxHeight) {
    const ui2::UITheme theme = styled_theme();
    const ElementId e = box({0, 0}, {10, 10});
    // The overrides are resolved against the theme that applies to the element, so the same theme
    // has to be installed in the context for the two results to match.
    ui2::set_context_theme(ctx, theme);
    const PopupItemStyle direct = ui2::internal::popup_item_style_from_theme(theme);
    const PopupItemStyle via =
        ui2::internal::popup_item_style(ctx, e, ui2::internal::popup_style_overrides_from_theme(theme));
    expect_same_except_max_height(via, direct);
    // The resolved style ends at 200, while the one built straight from the theme has 260.
    EXPECT_FLOAT_EQ(via.max_height, 200.0f);
}

TEST_F(PopupStyleTest, RowHeightFallsBackToTwiceTheFontSize) {
    ui2::UITheme theme;
    theme.popup.item_height = 0.0f;
    theme.popup.font_size = 13;
    ui2::set_context_theme(ctx, theme);
    const ElementId e = box({0, 0}, {10, 10});
    ui2::internal::PopupStyleOverrides o = ui2::internal::popup_style_overrides_from_theme(theme);
    // A row height of 0 means unset. With theme and override both at 0, the height becomes 2 * 13
    // = 26, and both resolving functions must agree on it.
    o.item_height = 0.0f;
    EXPECT_FLOAT_EQ(ui2::internal::resolve_popup_text(ctx, e, o).item_height, 26.0f);
    EXPECT_FLOAT_EQ(ui2::internal::popup_item_style(ctx, e, o).item_height, 26.0f);
}

// One row of the face table: the override's fonts, the face asked for, and the handle that should
// be picked. The name is printed on failure.
struct FaceCase {
    const char* name;
    TextFace face;
    ui2::FontFamilyHandles family;
    FontHandle expected;
};

TEST_F(PopupStyleTest, OverrideFontFollowsTheFaceChain) {
    ui2::FontFamilyHandles italic_only;
    italic_only.italic = handle(4);
    ui2::FontFamilyHandles bold_and_italic = italic_only;
    bold_and_italic.bold = handle(2);
    ui2::FontFamilyHandles semibold;
    semibold.semibold = handle(5);
    semibold.regular = handle(1);
    // Bold italic prefers bold (2) over italic (4) when both exist and takes italic when it is
    // alone. A regular request does not accept an italic font: it leaves the family and gets the
    // theme's handle(3).
    const std::vector<FaceCase> cases = {
        {"bold italic, italic only", TextFace::BoldItalic, italic_only, handle(4)},
        {"bold italic, bold and italic", TextFace::BoldItalic, bold_and_italic, handle(2)},
        {"semibold present", TextFace::SemiBold, semibold, handle(5)},
        {"regular falls to the theme", TextFace::Regular, italic_only, handle(3)},
    };
    ui2::set_context_theme(ctx, styled_theme());  // regular font handle(3)
    const ElementId e = box({0, 0}, {10, 10});
    for (const FaceCase& c : cases) {
        ui2::internal::PopupStyleOverrides o;
        o.text_style.family = c.family;
        o.text_style.face = c.face;
        EXPECT_EQ(ui2::internal::resolve_popup_text(ctx, e, o).font, c.expected) << c.name;
    }
}

TEST_F(PopupStyleTest, BorderShadowAndHeaderOverrides) {
    const ui2::UITheme theme = styled_theme();
    ui2::set_context_theme(ctx, theme);
    const ElementId e = box({0, 0}, {10, 10});
    ui2::internal::PopupStyleOverrides o = ui2::internal::popup_style_overrides_from_theme(theme);

    PopupItemStyle s = ui2::internal::popup_item_style(ctx, e, o);
    EXPECT_FLOAT_EQ(s.border_width, 2.0f);  // -1 keeps the theme's
    EXPECT_EQ(s.header_text_color, theme.popup.header_text);  // alpha 0 keeps the theme's

    // From here the overrides carry real values. A border width of 0 is one of them, since -1 is
    // the mark for unset, and the theme's border colour is then not used either. Padding 0
    // likewise replaces the theme's 3.
    o.border_width = 0.0f;
    o.header_text_color = {1, 0, 0, 1};
    // Shadow and text alignment have no value that could mean unset, so a separate flag switches
    // each of them on.
    o.has_shadow = true;
    o.shadow_blur = 7.0f;
    o.shadow_color = {0, 0, 1, 1};
    o.has_item_text_align = true;
    o.item_text_align = ui2::TextAlign::End;
    o.padding = 0.0f;
    // Without a text colour of its own the style falls back to the theme's primary text colour.
    o.text_style.color.reset();
    s = ui2::internal::popup_item_style(ctx, e, o);
    EXPECT_FLOAT_EQ(s.border_width, 0.0f);
    EXPECT_EQ(s.border_color, glm::vec4(0.0f));
    EXPECT_EQ(s.header_text_color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(s.shadow_blur, 7.0f);
    EXPECT_EQ(s.shadow_color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(s.item_text_align, ui2::TextAlign::End);
    EXPECT_FLOAT_EQ(s.padding, 0.0f);
    EXPECT_EQ(s.text_color, theme.color_text_primary);
}

// Walks the font sources from the weakest to the strongest: none at all, the context theme, a
// provider above the element, the override's own family. Each step adds one source and expects it
// to win.
TEST_F(PopupStyleTest, FontFallsBackToProviderThenContextTheme) {
    const ElementId parent = box({0, 0}, {100, 100});
    const ElementId e = box({0, 0}, {10, 10}, parent);
    ui2::internal::PopupStyleOverrides o;  // no fonts of its own

    EXPECT_FALSE(ui2::internal::resolve_popup_text(ctx, e, o).font.valid());
    EXPECT_EQ(ui2::find_context_theme(ctx), nullptr);  // looking did not create it

    ui2::UITheme own;
    own.ui_font.regular = handle(8);
    ui2::set_context_theme(ctx, own);
    // A provider without a regular font does not end the search; the context theme's handle(8) is
    // still reached.
    ui2::UITheme provided;  // no regular font
    ui2::provide_theme(ctx, parent, &provided);
    EXPECT_EQ(ui2::internal::resolve_popup_text(ctx, e, o).font, handle(8));

    // The change is seen without providing the theme again, because the provider holds a pointer.
    // The theme object must therefore outlive its use.
    provided.ui_font.regular = handle(9);
    EXPECT_EQ(ui2::internal::resolve_popup_text(ctx, e, o).font, handle(9));
    o.text_style.family.bold = handle(11);
    o.text_style.face = TextFace::Bold;
    EXPECT_EQ(ui2::internal::resolve_popup_text(ctx, e, o).font, handle(11));
}

}  // namespace
