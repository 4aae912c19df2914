/*
 * Checks the form building blocks: labelled rows, collapsible sections and titled columns. Each
 * function creates its container under a given parent, adds the caption or header, and can run a
 * callback with the container as default parent, so that elements created with parent 0 land
 * inside after the caption. Tests collect the ids made in the callback and compare the child
 * order, and call update_layout before reading computed sizes. A 400 x 500 form is the usual
 * parent.
 */
#include "ui2/components/sections.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui2/elements/themed_builders.hpp"
#include "ui2/popup/theme.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

class SectionsTest : public WidgetFixture {
protected:
    SectionsTest() { form = box("form", {0, 0}, {400, 500}); }

    // A child made by a children callback, through the default parent.
    ElementId add(const std::string& name) {
        ui2::ElementBuilder b;
        b.name(name).width(ui2::Size::fixed(30)).height(ui2::Size::fixed(10));
        return ctx.create(std::move(b), 0);
    }
    const ui2::LabelTrait& label(ElementId id) { return ctx.trait<ui2::LabelTrait>(id); }
    const ui2::ButtonTrait& button(ElementId id) { return ctx.trait<ui2::ButtonTrait>(id); }

    ElementId form = 0;
};

TEST_F(SectionsTest, LabeledRowPutsTheCaptionFirstAndTheChildrenAfterIt) {
    std::vector<ElementId> made;
    // The three numbers are the caption width, the row height and the gap, as the checks below
    // show.
    const ui2::LabeledRowIds ids = ui2::labeled_row(ctx, form, ui2::LabeledRowConfig{"Visible", 96, 30, 5}, [&] {
        made.push_back(add("toggle"));
        made.push_back(add("hint"));
    });
    ctx.update_layout();
    ASSERT_NE(ids.row, 0u);
    EXPECT_EQ(children(ids.row), (std::vector<ElementId>{ids.label, made[0], made[1]}));
    EXPECT_EQ(ctx.default_parent(), 0u) << "the default parent is restored";
    EXPECT_EQ(el(ids.row).width, ui2::Size::fill());
    EXPECT_FLOAT_EQ(el(ids.row).computed_size.x, 400.0f);
    EXPECT_FLOAT_EQ(el(ids.row).computed_size.y, 30.0f);
    EXPECT_FLOAT_EQ(el(ids.label).computed_size.x, 96.0f);
    EXPECT_FLOAT_EQ(el(ids.label).computed_size.y, 30.0f);
    EXPECT_FLOAT_EQ(el(made[0]).computed_position.x, 96.0f + 5.0f) << "gap after the caption";
    EXPECT_EQ(label(ids.label).text, "Visible");
    EXPECT_EQ(label(ids.label).h_align, ui2::TextAlign::Start);
        EXPECT_EQ(label(ids.label).v_align, ui2::TextAlign::Centre);

    // The overload with a bare caption takes its sizes from the theme; an empty callback is simply
    // not called.
    const ui2::LabeledRowIds bare = ui2::labeled_row(ctx, form, "Name", std::function<void()>{});
    EXPECT_EQ(children(bare.row), (std::vector<ElementId>{bare.label}));
}

TEST_F(SectionsTest, LabeledRowRestoresTheDefaultParentWhenTheChildrenThrow) {
    const ElementId outer = box("outer", {0, 0}, {10, 10});
    // A parent other than 0, so the test can tell restoring the previous one from resetting to
    // none.
    ctx.push_default_parent(outer);
    ElementId row = 0;
    EXPECT_THROW(ui2::labeled_row(ctx, form, "Broken",
                                  [&] {
                                      // Saves the row's id from inside, since the call throws and
                                      // returns no ids.
                                      row = ctx.default_parent();
                                      add("before");
                                      throw std::runtime_error("boom");
                                  }),
                 std::runtime_error);
    // Shows that the callback ran with a parent of its own pushed over outer.
    EXPECT_NE(row, outer);
    EXPECT_EQ(ctx.default_parent(), outer);
    ctx.pop_default_parent();
    EXPECT_EQ(ctx.default_parent(), 0u);
}

TEST_F(SectionsTest, ShortLabeledRowTakesTheThemeAboveTheParent) {
    // No theme anywhere: the defaults.
    const ui2::LabeledRowIds plain = ui2::labeled_row(ctx, form, "A");
    ctx.update_layout();
    EXPECT_EQ(el(plain.row).height, ui2::Size::fixed(26.0f));
    EXPECT_EQ(el(plain.row).gap, 4.0f);
    EXPECT_EQ(el(plain.label).width, ui2::Size::fixed(84.0f));
    EXPECT_EQ(label(plain.label).style.size, 11);
    EXPECT_EQ(label(plain.label).style.color, glm::vec4(0.6f, 0.6f, 0.7f, 1.0f));

    // Three levels are told apart by row height: 26 by default, 40 from the context, 32 from the
    // panel. The nearest one wins.
    ui2::UITheme context_theme;
    context_theme.row_height = 40.0f;
    ui2::set_context_theme(ctx, context_theme);
    ui2::UITheme provided;
    provided.row_height = 32.0f;
    provided.spacing_xs = 7.0f;
    provided.font_size_small = 14;
    provided.ui_font.regular = ui2::FontHandle{2, 1};
    provided.color_text_caption = {1, 0, 0, 1};
    const ElementId panel = box("panel", {0, 0}, {300, 300}, form);
    ui2::provide_theme(ctx, panel, &provided);
    // Has no theme itself, so the lookup has to climb to panel.
    const ElementId inner = box("inner", {0, 0}, {300, 300}, panel);

    const ui2::LabeledRowIds themed = ui2::labeled_row(ctx, inner, "B");
    EXPECT_EQ(el(themed.row).height, ui2::Size::fixed(32.0f));
    EXPECT_EQ(el(themed.row).gap, 7.0f);
    EXPECT_EQ(label(themed.label).style.size, 14);
    EXPECT_EQ(label(themed.label).style.family.regular, (ui2::FontHandle{2, 1}));
    EXPECT_EQ(label(themed.label).style.color, glm::vec4(1, 0, 0, 1));
    // form is above panel, so the provided theme doesn't reach it.
    EXPECT_EQ(el(ui2::labeled_row(ctx, form, "C").row).height, ui2::Size::fixed(40.0f)) << "the context's theme";
}

TEST_F(SectionsTest, CollapsedSectionHoldsOnlyItsHeader) {
    int built = 0;
    ui2::CollapsibleSectionConfig config;
    config.title = "Quick Access";
    config.expanded_glyph = "\u25BC ";
    config.collapsed_glyph = "\u25B6 ";
    config.gap = 3.0f;
    const ui2::CollapsibleSectionIds collapsed =
        ui2::collapsible_section(ctx, form, config, false, [&] { ++built; }, {});
    // Collapsed means not built rather than hidden: the callback is skipped, so its elements don't
    // exist and code must not count on their ids.
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(collapsed.expanded);
    EXPECT_EQ(children(collapsed.section), (std::vector<ElementId>{collapsed.header}));
    EXPECT_EQ(button(collapsed.header).label, "\u25B6 Quick Access");
    EXPECT_EQ(ctx.default_parent(), 0u);

    std::vector<ElementId> made;
    // A braced list is evaluated from left to right, so home is created before docs and the child
    // order is certain.
    const ui2::CollapsibleSectionIds open = ui2::collapsible_section(
        ctx, form, config, true, [&] { made = {add("home"), add("docs")}; }, {});
    ctx.update_layout();
    EXPECT_TRUE(open.expanded);
    EXPECT_EQ(children(open.section), (std::vector<ElementId>{open.header, made[0], made[1]}));
    EXPECT_EQ(button(open.header).label, "\u25BC Quick Access");
    EXPECT_EQ(el(open.section).gap, 3.0f);
    // Header 22, then a gap of 3 before each of the two children of 10: 48 in total.
    EXPECT_FLOAT_EQ(el(open.section).computed_size.y, 22.0f + 3.0f + 10.0f + 3.0f + 10.0f);
    EXPECT_EQ(ctx.default_parent(), 0u);
}

TEST_F(SectionsTest, SectionHeaderWithAndWithoutTheRemoveButton) {
    int toggled = 0, removed = 0;
    // Order matters here: the first callback is the toggle, the second the removal.
    ui2::CollapsibleSectionCallbacks callbacks{[&] { ++toggled; }, [&] { ++removed; }};
    ui2::CollapsibleSectionConfig config;
    config.title = "Style";

    const ui2::CollapsibleSectionIds plain = ui2::collapsible_section(ctx, form, config, true, callbacks);
    ctx.update_layout();
    EXPECT_TRUE(ctx.has_trait<ui2::ButtonTrait>(plain.header));
    EXPECT_FLOAT_EQ(el(plain.header).computed_size.x, 400.0f);
    EXPECT_FLOAT_EQ(el(plain.header).computed_size.y, 22.0f);
    EXPECT_EQ(button(plain.header).label, "Style") << "empty glyphs";
    click(plain.header);
    EXPECT_EQ(toggled, 1);

    config.show_remove_button = true;
    const ui2::CollapsibleSectionIds removable = ui2::collapsible_section(ctx, form, config, false, callbacks);
    ctx.update_layout();
    // With a remove button the header is a bar with two buttons, the title first and the x second,
    // so the header id no longer has a ButtonTrait to read or click.
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(removable.header)) << "the header is the bar";
    const std::vector<ElementId> parts = children(removable.header);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(el(removable.header).panel_color, ui2::default_theme().color_bg_base);
    EXPECT_FLOAT_EQ(el(removable.header).computed_size.y, 22.0f);
    // The title takes what the remove button leaves: 400 - 20 = 380, which is also where the
    // button starts.
    EXPECT_FLOAT_EQ(el(parts[0]).computed_size.x, 380.0f);
    EXPECT_FLOAT_EQ(el(parts[1]).computed_size.x, 20.0f);
    EXPECT_FLOAT_EQ(el(parts[1]).computed_size.y, 20.0f);
    EXPECT_FLOAT_EQ(el(parts[1]).computed_position.x, 380.0f) << "at the right end";
    const ui2::ButtonTrait& x = button(parts[1]);
    EXPECT_EQ(x.label, "x");
    EXPECT_EQ(x.label_style.color, glm::vec4(1.0f));
    // Transparent until hovered, so the bar's colour shows through.
    EXPECT_EQ(x.normal.color.a, 0.0f);
    EXPECT_EQ(x.hovered.color, ui2::default_theme().color_accent_danger);
    EXPECT_EQ(x.pressed.color, ui2::default_theme().color_danger_pressed);
    EXPECT_EQ(x.disabled.color, glm::vec4(0.2f, 0.2f, 0.24f, 0.5f));
    click(parts[0]);
    click(parts[1]);
    // One from the plain header and one from this bar; the click on x doesn't toggle as well.
    EXPECT_EQ(toggled, 2);
    EXPECT_EQ(removed, 1);

    // Both buttons exist without callbacks, and clicking them must do nothing: the sum stays 2 + 1
    // = 3.
    const ui2::CollapsibleSectionIds inert = ui2::collapsible_section(ctx, form, config, false, {});
    click(children(inert.header)[0]);
    click(children(inert.header)[1]);
    EXPECT_EQ(toggled + removed, 3);
}

TEST_F(SectionsTest, HeaderButtonLook) {
    // The first colour serves for normal, pressed and disabled, so hovering is the one state that
    // changes the background.
    const ui2::ElementId header =
        ctx.create(ui2::section_header_button({0, 0, 1, 1}, {0, 1, 0, 1}, "Title", ui2::FontHandle{4, 1},
                                              {1, 1, 1, 1}, 12, ui2::Size::fill(), ui2::Size::fixed(22), {}),
                   form);
    const ui2::ButtonTrait& b = button(header);
    EXPECT_EQ(b.normal.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.pressed.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.disabled.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b.hovered.color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b.h_align, ui2::TextAlign::Start);
        EXPECT_EQ(b.v_align, ui2::TextAlign::Centre);
    EXPECT_EQ(b.label_style.family.regular, (ui2::FontHandle{4, 1}));
    EXPECT_EQ(b.label_style.size, 12);
    // The 6 is on one side only and keeps the Start-aligned title off the edge.
    EXPECT_EQ(el(header).padding, glm::vec4(6, 0, 0, 0));
    EXPECT_TRUE(el(header).interactable);
    EXPECT_TRUE(el(header).trait_bits & ui2::ElementFlag::Focusable);

    // Bold only when the theme has both faces.
    ui2::UITheme theme;
    theme.ui_font.bold = ui2::FontHandle{9, 1};
    ui2::set_context_theme(ctx, theme);
    ui2::CollapsibleSectionConfig config;
    EXPECT_FALSE(
        button(ui2::collapsible_section(ctx, form, config, true, {}).header).label_style.family.regular.valid());
    theme.ui_font.regular = ui2::FontHandle{8, 1};
    ui2::set_context_theme(ctx, theme);
    // With both faces set, the bold handle goes into the style's regular slot, so the header is
    // bold without asking for a bold face.
    EXPECT_EQ(button(ui2::collapsible_section(ctx, form, config, true, {}).header).label_style.family.regular,
              (ui2::FontHandle{9, 1}));
}

TEST_F(SectionsTest, TitledColumnTakesAFlexShare) {
    // No gap, so the columns split the full 400: with shares 1 and 3 the left one gets 400 / 4 =
    // 100.
    ui2::ElementBuilder columns = ui2::row_stack(0);
    columns.name("columns");
    const ElementId row = ctx.create(std::move(columns), form);
    std::vector<ElementId> made;
    const ui2::TitledColumnIds left = ui2::titled_column(ctx, row, "Sources", [&] { made.push_back(add("a")); });
    const ui2::TitledColumnIds right = ui2::titled_column(ctx, row, "Targets", 3.0f);
    ctx.update_layout();
    EXPECT_EQ(el(left.column).width, ui2::Size::flex(1.0f));
    EXPECT_EQ(el(right.column).width, ui2::Size::flex(3.0f));
    EXPECT_FLOAT_EQ(el(left.column).computed_size.x, 100.0f);
    EXPECT_EQ(children(left.column), (std::vector<ElementId>{left.title, made[0]}));
    EXPECT_EQ(el(left.column).gap, 6.0f);
    EXPECT_FLOAT_EQ(el(left.title).computed_size.y, 18.0f);
    // Measured from the column's top, so the result holds wherever the row lies in the form.
    EXPECT_FLOAT_EQ(el(made[0]).computed_position.y - el(left.column).computed_position.y, 18.0f + 6.0f);
    EXPECT_EQ(label(left.title).text, "Sources");
    EXPECT_EQ(label(left.title).style.face, ui2::TextFace::Italic);
    EXPECT_EQ(children(right.column), (std::vector<ElementId>{right.title}));
    EXPECT_EQ(ctx.default_parent(), 0u);
}

TEST_F(SectionsTest, NothingIsBuiltUnderAParentThatIsGone) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // Counted after the destroy, so an element created by mistake shows up as a difference.
    const size_t before = ctx.element_count();
    int ran = 0;
    const auto child = [&] {
        ++ran;
        add("stray");
    };
    ui2::CollapsibleSectionConfig config;
    config.show_remove_button = true;
    // A dead parent must be refused before the callback runs. Passing it on as 0 would put the new
    // elements under the default parent.
    const ui2::LabeledRowIds row = ui2::labeled_row(ctx, gone, "A", child);
    const ui2::LabeledRowIds long_row = ui2::labeled_row(ctx, gone, ui2::LabeledRowConfig{"A"}, child);
    const ui2::CollapsibleSectionIds section = ui2::collapsible_section(ctx, gone, config, true, child, {});
    const ui2::TitledColumnIds column = ui2::titled_column(ctx, gone, "T", child);
    // Zero ids tell the caller that nothing was made.
    EXPECT_EQ(row.row + row.label + long_row.row + long_row.label, 0u);
    EXPECT_EQ(section.section + section.header, 0u);
    EXPECT_EQ(column.column + column.title, 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ctx.element_count(), before) << "no children of parent 0";
    EXPECT_EQ(ctx.default_parent(), 0u);
}

}  // namespace
