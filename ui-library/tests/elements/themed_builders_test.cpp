// Themed builder shortcuts take the context's theme, else the default one.

#include "ui2/elements/themed_builders.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace {

// With no theme set on the context, the expected colours and sizes come from default_theme(). The
// four builders share one counter, and each on_change is run once, so the final count of 4 shows
// that every builder passed its callback on.
TEST(ThemedBuilders, ChoicesCarryKindGroupLabelAndColours) {
    ui2::UIContext ctx;
    int changes = 0;
    const auto count = [&](bool) { ++changes; };
    struct Case {
        ui2::ElementBuilder builder;
        ui2::ChoiceKind kind;
        const char* group;
    };
    using K = ui2::ChoiceKind;
    // Only the builder that takes a group name fills in the group. A radio made through the kind
    // argument has an empty group, which set_toggle_checked treats as standing alone.
    Case cases[] = {{ui2::themed_checkbox(ctx, "A", count), K::Checkbox, ""},
                    {ui2::themed_choice_in_group(ctx, "g", "A", count), K::Radio, "g"},
                    {ui2::themed_choice_kind2(ctx, "A", count), K::Switch, ""},
                    {ui2::themed_choice_of_kind(ctx, ui2::ChoiceKind::Radio, "A", count), K::Radio, ""}};
    const ui2::UITheme& t = ui2::default_theme();
    for (Case& c : cases) {
        // This has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(c.builder.toggle_.has_value());
        const ui2::ToggleTrait& toggle = *c.builder.toggle_;
        EXPECT_EQ(toggle.kind, c.kind);
        EXPECT_EQ(toggle.group, c.group);
        EXPECT_EQ(toggle.label, "A");
        EXPECT_EQ(toggle.on_color, t.color_accent);
        EXPECT_EQ(toggle.off_color, t.color_bg_raised);
        EXPECT_EQ(toggle.label_style.size, t.font_size_body);
        EXPECT_EQ(c.builder.element.height, ui2::Size::fixed(t.row_height));
        toggle.on_change(true);
    }
    EXPECT_EQ(changes, 4);
    const glm::vec4 red{1, 0, 0, 1};
    // A colour passed as the last argument wins over the theme's accent colour for the checked
    // state.
    EXPECT_EQ(ui2::themed_checkbox(ctx, "A", count, red).toggle_->on_color, red);
}

TEST(ThemedBuilders, PanelTakesTheThemeUnlessGivenValues) {
    ui2::UIContext ctx;
    ui2::UITheme theme;
    theme.panel_padding = 20.0f;
    theme.corner_radius_md = 9.0f;
    ui2::set_context_theme(ctx, theme);
    // Padding and radius are left out, so both come from the context's theme: 20 on all four sides
    // and 9 on all four corners.
    const ui2::ElementBuilder themed = ui2::themed_panel(ctx, true);
    EXPECT_EQ(themed.element.padding, glm::vec4(20.0f));
    EXPECT_EQ(themed.element.corner_radius, glm::vec4(9.0f));
    EXPECT_TRUE(themed.element.clip_children);
    // A radius of 0 counts as a given value. If zero were read as "not set", the theme's 9 would
    // appear here and square panels could not be requested.
    const ui2::ElementBuilder given = ui2::themed_panel(ctx, false, 4.0f, 0.0f);
    EXPECT_EQ(given.element.padding, glm::vec4(4.0f));
    EXPECT_EQ(given.element.corner_radius, glm::vec4(0.0f));
}

TEST(ThemedBuilders, StacksBarsCaptionsAndIconButtons) {
    ui2::UIContext ctx;
    const ui2::ElementBuilder row = ui2::row_stack(5.0f);
    EXPECT_EQ(row.element.width, ui2::Size::fill());
    EXPECT_EQ(row.element.height, ui2::Size::fit());
    EXPECT_EQ(row.element.gap, 5.0f);
    EXPECT_NE(row.element.direction, ui2::LayoutDirection::Vertical) << "a row is horizontal";
    EXPECT_EQ(ui2::column_stack(0).element.direction, ui2::LayoutDirection::Vertical);
    EXPECT_EQ(ui2::themed_panel(ctx, false).element.direction, ui2::LayoutDirection::Vertical)
        << "a panel stacks vertically";
    const ui2::ElementBuilder bar = ui2::color_bar({0, 1, 0, 1}, 3.0f);
    EXPECT_EQ(bar.element.height, ui2::Size::fixed(3.0f));
    const ui2::ElementBuilder caption = ui2::themed_caption(ctx, "note");
    ASSERT_TRUE(caption.label_.has_value());
    // The size is pinned as a literal while the colour is read from the default theme, so changing
    // the default caption size fails here, but changing the dim colour does not.
    EXPECT_EQ(caption.label_->style.size, 11);
    EXPECT_EQ(caption.label_->style.color, ui2::default_theme().color_text_dim);
    int clicked = 0;
    const ui2::ElementBuilder icon = ui2::themed_icon_button(ctx, ui2::IconImage{}, [&] { ++clicked; });
    EXPECT_EQ(icon.element.width, ui2::Size::fixed(28.0f));
    ASSERT_TRUE(icon.button_.has_value());
    // The callback goes through the button trait, and the captured counter shows that the click
    // reaches the caller's function.
    icon.button_->on_click();
    EXPECT_EQ(clicked, 1);
}

}  // namespace

namespace {

// Zero is a valid gap and must survive, so the value that asks for the theme's gap has to be
// negative or NaN.
TEST(ThemedBuilders, ContainersTakeTheThemeGapOnlyForNegativeOrNaN) {
    ui2::UIContext ctx;
    ui2::UITheme theme;
    theme.spacing_sm = 9.0f;
    // NaN compares false with everything, so a plain "less than zero" check would let it through
    // as a gap. The last case guards against that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The pass without a theme must come first: both passes share one context, and nothing takes
    // the theme off again once it is set.
    for (bool own_theme : {false, true}) {
        if (own_theme) ui2::set_context_theme(ctx, theme);
        // 6 is the gap expected from the default theme, 9 the one set above. Given -1, a container
        // has gap 6 in the first pass and 9 in the second.
        const float spacing = own_theme ? 9.0f : 6.0f;
        const struct {
            float given, expected;
        } cases[] = {{0.0f, 0.0f}, {3.5f, 3.5f}, {-1.0f, spacing}, {nan, spacing}};
        for (const auto& c : cases) {
            const ui2::ElementBuilder row = ui2::row_container(ctx, c.given);
            const ui2::ElementBuilder column = ui2::column_container(ctx, c.given);
            EXPECT_EQ(row.element.gap, c.expected) << c.given << " own theme " << own_theme;
            EXPECT_EQ(column.element.gap, c.expected) << c.given << " own theme " << own_theme;
            EXPECT_NE(row.element.direction, ui2::LayoutDirection::Vertical);
            EXPECT_EQ(column.element.direction, ui2::LayoutDirection::Vertical);
            EXPECT_TRUE(row.element.trait_bits & ui2::ElementFlag::LayoutContainer);
            EXPECT_EQ(column.element.width, ui2::Size::fill());
            EXPECT_EQ(column.element.height, ui2::Size::fit());
        }
    }
}

TEST(ThemedBuilders, LabelIsSmallItalicSecondaryText) {
    ui2::UIContext ctx;
    const ui2::ElementBuilder plain = ui2::themed_label(ctx, "Status");
    ASSERT_TRUE(plain.label_.has_value());
    EXPECT_EQ(plain.label_->text, "Status");
    EXPECT_EQ(plain.label_->style.face, ui2::TextFace::Italic);
    EXPECT_EQ(plain.label_->style.size, 11);
    EXPECT_EQ(plain.label_->style.color, glm::vec4(0.7f, 0.7f, 0.75f, 1.0f));
    EXPECT_EQ(plain.element.width, ui2::Size::fill());
    EXPECT_EQ(plain.element.height, ui2::Size::fit());

    // The checks on the plain label ran against the default theme. From here on the same context
    // has its own theme, and a label built now must follow its size, italic font and secondary
    // colour.
    ui2::UITheme theme;
    theme.font_size_small = 15;
    theme.ui_font.italic = ui2::FontHandle{3, 1};
    theme.color_text_secondary = {0.1f, 0.2f, 0.3f, 1.0f};
    ui2::set_context_theme(ctx, theme);
    ui2::ElementBuilder themed = ui2::themed_label(ctx, "x");
    EXPECT_EQ(themed.label_->style.size, 15);
    EXPECT_EQ(themed.label_->style.family.italic, (ui2::FontHandle{3, 1}));
    EXPECT_EQ(themed.label_->style.color, theme.color_text_secondary);
    // The name is set on the builder after the themed call, then the builder is moved into create.
    // Finding the name on the stored element shows that a themed builder can still be adjusted
    // before use.
    themed.name("caption");
    EXPECT_EQ(ctx.find_element(ctx.create(std::move(themed), 0))->name, "caption");
}

}  // namespace
