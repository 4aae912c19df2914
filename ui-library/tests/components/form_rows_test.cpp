/*
 * Tests the builders for form rows, section headers and dialog footers by constructing them in a
 * live UI context and reading back the elements and traits they leave there. A test builds a row
 * under a parent, often runs layout so that computed sizes and positions are valid, then checks
 * the returned ids, the child order, the styles and the callbacks. Clicks go through the fixture's
 * click helper, while text edits are imitated by calling the field's stored callbacks directly.
 * Throughout, an id of 0 means that a part was not built. Theme values have to be in place before
 * a row is built in the tests that expect them in its sizes and colours.
 */
#include "ui2/components/form_rows.hpp"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <string>
#include <vector>

#include "ui2/components/dropdown.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/elements/themed_builders.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

// GoogleTest creates a new instance for each test, so the form starts empty and the recorded texts
// start cleared. The tests add their rows to this form or to a dialog of their own.
class FormRowsTest : public WidgetFixture {
protected:
    // The column has a gap of 0, so it puts no spacing of its own between the rows. The first
    // layout runs here, but rows added later have no computed geometry until a test calls
    // update_layout again.
    FormRowsTest() {
        ui2::ElementBuilder column = ui2::column_container(ctx, 0.0f);
        column.name("form");
        form = ctx.create(std::move(column), 0);
        ctx.update_layout();
    }
    ui2::TextInputTrait& input(ElementId id) { return ctx.trait<ui2::TextInputTrait>(id); }
    const ui2::ButtonTrait& button(ElementId id) { return ctx.trait<ui2::ButtonTrait>(id); }
    // A text field carries a label trait as well as its input trait, so this also reads the text
    // style of an input, not just that of a caption.
    const ui2::LabelTrait& label(ElementId id) { return ctx.trait<ui2::LabelTrait>(id); }
    // The editing layer calls a copy with the whole text.
    static void edit(const std::function<void(const std::string&)>& callback, const std::string& text) {
        // The copy keeps the callable alive for the whole call, even if the callback replaces or
        // destroys the one stored in the trait.
        const auto copy = callback;
        // Calling an empty std::function throws std::bad_function_call, so the check lets a test
        // submit to a row that was given no callback.
        if (copy) copy(text);
    }

    ElementId form = 0;
    // Texts are kept in the order they arrive, so comparing the whole vector catches duplicate and
    // missing reports as well as wrong ones.
    std::vector<std::string> changes, submits;
};

TEST_F(FormRowsTest, TextRowShowsItsValueWithoutReportingIt) {
    ui2::FormTextFieldConfig config;
    config.value = "Checkout";
    config.placeholder = "Name";
    config.name = "name_field";
    ui2::FormTextFieldCallbacks callbacks;
    callbacks.on_change = [this](const std::string& t) { changes.push_back(t); };
    callbacks.on_submit = [this](const std::string& t) { submits.push_back(t); };
    const ui2::FormRowIds ids = ui2::form_text_row(ctx, form, "Label", 96.0f, config, callbacks);
    ctx.update_layout();
    // Child order decides the order on screen, so the label has to be created before the field.
    EXPECT_EQ(children(ids.row), (std::vector<ElementId>{ids.label, ids.field}));
    EXPECT_EQ(el(ids.field).name, "name_field");
    EXPECT_EQ(ctx.find_id("name_field"), ids.field);
    // The field takes the width the label leaves over and the full height of the row, while the
    // label keeps its fixed width.
    EXPECT_EQ(el(ids.field).width, ui2::Size::flex());
    EXPECT_EQ(el(ids.field).height, ui2::Size::fill());
    EXPECT_TRUE(el(ids.field).interactable);
    EXPECT_TRUE(el(ids.field).trait_bits & ui2::ElementFlag::Focusable);
    EXPECT_FLOAT_EQ(el(ids.label).computed_size.x, 96.0f);
    // The field starts after the label's 96 and the row's gap of 4, at x = 100. This also requires
    // the form and the row to add no offset on the left.
    EXPECT_FLOAT_EQ(el(ids.field).computed_position.x, 96.0f + 4.0f);
    EXPECT_FLOAT_EQ(el(ids.row).computed_size.y, 26.0f);

    ui2::TextInputTrait& field = input(ids.field);
    EXPECT_EQ(field.buffer.text(), "Checkout");
    EXPECT_FALSE(field.multiline);
    EXPECT_EQ(field.padding, 4.0f);
    EXPECT_EQ(field.placeholder, "Name");
    // The placeholder colour is expected only because a placeholder was given; the defaults test
    // below expects no colour when the text is empty.
    EXPECT_EQ(field.placeholder_color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(label(ids.field).style.size, 11);
    EXPECT_TRUE(changes.empty()) << "the initial value is no edit";

    // These calls bypass the text buffer, which still holds "Checkout". They check only that each
    // callback is wired to its own recorder and passes the text on unchanged.
    edit(field.on_change, "Checkout2");
    edit(field.on_submit, "Checkout2");
    EXPECT_EQ(changes, (std::vector<std::string>{"Checkout2"}));
    EXPECT_EQ(submits, (std::vector<std::string>{"Checkout2"}));
}

TEST_F(FormRowsTest, TextRowDefaults) {
    struct Case {
        int32_t font_size;
        int32_t expected;
    };
    // A font size of zero or less means "use the theme's small size": 0 and -5 both give 11, while
    // 14 is taken as it is. Each pass adds another row to the same form.
    for (const Case c : {Case{0, 11}, Case{-5, 11}, Case{14, 14}}) {
        ui2::FormTextFieldConfig config;
        config.font_size = c.font_size;
        // This overload takes no label width, so the label gets the default of 84.
        const ui2::FormRowIds ids = ui2::form_text_row(ctx, form, "L", config, {});
        EXPECT_EQ(label(ids.field).style.size, c.expected) << c.font_size;
        EXPECT_EQ(el(ids.label).width, ui2::Size::fixed(84.0f));
        EXPECT_TRUE(input(ids.field).placeholder.empty());
        EXPECT_FALSE(input(ids.field).placeholder_color.has_value());
        EXPECT_TRUE(input(ids.field).buffer.text().empty());
        // The field must hold an empty function, not a wrapper around one, so that code testing
        // the callback can tell that nobody is listening.
        EXPECT_FALSE(input(ids.field).on_change) << "empty callbacks stay empty";
    }
}

TEST_F(FormRowsTest, RowsFollowTheThemeAboveTheirParent) {
    ui2::UITheme theme;
    theme.row_height = 32.0f;
    theme.spacing_xs = 2.0f;
    theme.font_size_small = 13;
    theme.ui_font.regular = ui2::FontHandle{6, 1};
    // The theme is attached to the form, not to the rows, and before they are built. Both builders
    // therefore have to look it up through their parent. The configs leave the font size unset, so
    // the theme's 13 must reach the label, the field and the dropdown.
    ui2::provide_theme(ctx, form, &theme);
    const ui2::FormRowIds text = ui2::form_text_row(ctx, form, "T", {}, {});
    const ui2::FormRowIds choice = ui2::form_dropdown_row(ctx, form, "D", {}, {});
    for (const ui2::FormRowIds& ids : {text, choice}) {
        EXPECT_EQ(el(ids.row).height, ui2::Size::fixed(32.0f));
        EXPECT_EQ(el(ids.row).gap, 2.0f);
        EXPECT_EQ(label(ids.label).style.size, 13);
    }
    EXPECT_EQ(label(text.field).style.family.regular, (ui2::FontHandle{6, 1}));
    EXPECT_EQ(label(text.field).style.size, 13);
    // A dropdown keeps its text style inside its popup style, unlike a text row, whose style is
    // read from the field's label trait above.
    const ui2::TextStyle& style = ctx.trait<ui2::DropdownTrait>(choice.field).popup_style.text_style;
    EXPECT_EQ(style.family.regular, (ui2::FontHandle{6, 1}));
    EXPECT_EQ(style.face, ui2::TextFace::Regular);
    EXPECT_EQ(style.size, 13);
}

TEST_F(FormRowsTest, DropdownRowChoosesThroughItsPopup) {
    std::vector<std::pair<int, std::string>> chosen;
    ui2::FormDropdownRowConfig config;
    config.options = {"dagre", "elk", "dot"};
    config.selected = 1;
    config.name = "engine";
    config.font_size = 12;
    const ui2::FormRowIds ids = ui2::form_dropdown_row(
        ctx, form, "Engine", 120.0f, config,
        {[&](int index, const std::string& text) { chosen.emplace_back(index, text); }});
    ctx.update_layout();
    EXPECT_EQ(children(ids.row), (std::vector<ElementId>{ids.label, ids.field}));
    EXPECT_EQ(el(ids.field).name, "engine");
    EXPECT_TRUE(el(ids.field).interactable);
    EXPECT_TRUE(el(ids.field).trait_bits & ui2::ElementFlag::Focusable);
    EXPECT_FLOAT_EQ(el(ids.label).computed_size.x, 120.0f);
    const ui2::DropdownTrait& dropdown = ctx.trait<ui2::DropdownTrait>(ids.field);
    EXPECT_EQ(dropdown.options, config.options);
    EXPECT_EQ(dropdown.selected, 1);
    EXPECT_EQ(dropdown.placeholder, "Select...");
    EXPECT_EQ(dropdown.popup_style.text_style.size, 12);

    // Opening returns the popup's id, or 0 if none was opened. The assertion ends the test there,
    // since the remaining steps need an open list.
    const ElementId popup = ui2::open_dropdown(ctx, ids.field);
    ASSERT_NE(popup, 0u);
    const auto rows = ui2::dropdown_item_elements(ctx, ids.field);
    // An assertion rather than an expectation, because rows[2] below would read past the end of a
    // shorter list.
    ASSERT_EQ(rows.size(), 3u);
    // Clicking the third item must do three things: report index 2 with its text "dot", move the
    // selection from 1 to 2, and close the popup.
    click(rows[2]);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{2, "dot"}}));
    // The trait is fetched again, so this check does not depend on the earlier reference surviving
    // the creation and removal of the popup's elements.
    EXPECT_EQ(ctx.trait<ui2::DropdownTrait>(ids.field).selected, 2);
    EXPECT_FALSE(ui2::is_popup(ctx, popup));

    ui2::FormDropdownRowConfig unchosen;
    // An index of -1 stands for no selection. The given placeholder must then replace the default
    // "Select...".
    unchosen.selected = -1;
    unchosen.placeholder = "Pick one";
    EXPECT_EQ(ctx.trait<ui2::DropdownTrait>(ui2::form_dropdown_row(ctx, form, "X", unchosen, {}).field).placeholder,
              "Pick one");
}

TEST_F(FormRowsTest, AFormDestroyedWithAnOpenDropdownLeavesNoPopup) {
    const ui2::FormRowIds ids = ui2::form_dropdown_row(ctx, form, "Engine", {{"a", "b"}, 0, {}, 0, {}}, {});
    ctx.update_layout();
    const ElementId popup = ui2::open_dropdown(ctx, ids.field);
    ASSERT_TRUE(ui2::is_popup(ctx, popup));
    // Only the form is destroyed and the popup is never closed explicitly. Its element, its popup
    // entry, the open-dropdown record and the list box must all go with the field, or later code
    // would find state pointing at a dead element.
    ctx.destroy(form);
    EXPECT_FALSE(ui2::is_popup(ctx, popup));
    EXPECT_FALSE(ctx.contains(popup));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 0u);
    EXPECT_EQ(ui2::list_box_count(ctx), 0u);
}

TEST_F(FormRowsTest, ColourRowShowsItsColourInHex) {
    int clicks = 0;
    ui2::FormColorRowCallbacks callbacks;
    callbacks.on_swatch_click = [&clicks] { ++clicks; };
    callbacks.on_hex_submit = [this](const std::string& t) { submits.push_back(t); };
    // Two channels are deliberately out of range. The swatch keeps the colour exactly as given,
    // while the hex text clamps each channel to 0..1 and rounds it to a byte: 1.2 gives FF, -0.1
    // gives 00, 0.5 gives 127.5 and so 80, and alpha 1 gives FF.
    const ui2::FormColorRowIds ids = ui2::form_color_row(ctx, form, "Fill", {{1.2f, -0.1f, 0.5f, 1.0f}}, callbacks);
    ctx.update_layout();
    EXPECT_EQ(children(ids.row), (std::vector<ElementId>{ids.label, ids.swatch, ids.hex}));
    EXPECT_FLOAT_EQ(el(ids.label).computed_size.x, 84.0f);
    const ui2::Element& swatch = el(ids.swatch);
    EXPECT_EQ(swatch.width, ui2::Size::fixed(18.0f));
    EXPECT_EQ(swatch.panel_color, glm::vec4(1.2f, -0.1f, 0.5f, 1.0f));
    EXPECT_EQ(swatch.border_width, 1.0f);
    EXPECT_EQ(swatch.border_color, glm::vec4(0.5f, 0.5f, 0.5f, 0.6f));
    EXPECT_EQ(swatch.corner_radius, glm::vec4(3.0f));
    EXPECT_TRUE(swatch.interactable);
    EXPECT_FALSE(swatch.trait_bits & ui2::ElementFlag::Focusable);
    ui2::TextInputTrait& hex = input(ids.hex);
    EXPECT_EQ(hex.buffer.text(), "#FF0080FF");
    EXPECT_EQ(label(ids.hex).style.size, 11);
    EXPECT_FALSE(hex.on_change) << "typing alone reports nothing";

    // Return passes text that reads as a hex colour, with "#" in front.
    for (const char* typed : {"ff80c0", "#ff80c0cc", "", "#fff", "#ff80c", "ff80c0c", "#ggaabb"}) {
        edit(hex.on_submit, typed);
    }
    EXPECT_EQ(submits, (std::vector<std::string>{"#ff80c0", "#ff80c0cc"}));

    // The braces give the colour, a swatch width of 24 and false for the hex field. The row then
    // has just two children, and the hex id is 0.
    const ui2::FormColorRowIds plain = ui2::form_color_row(ctx, form, "Stroke", 60.0f, {{0, 0, 0, 1}, 24.0f, false}, {});
    EXPECT_EQ(plain.hex, 0u);
    EXPECT_EQ(children(plain.row), (std::vector<ElementId>{plain.label, plain.swatch}));
    EXPECT_EQ(el(plain.swatch).width, ui2::Size::fixed(24.0f));
    ui2::TextInputTrait& unheard = input(ui2::form_color_row(ctx, form, "Quiet", {}, {}).hex);
    edit(unheard.on_submit, "#ffffff") ;  // no callback: nothing to call
}

TEST_F(FormRowsTest, SwatchColourChangesOnlyTheFill) {
    ui2::ElementBuilder b;
    b.width(ui2::Size::fixed(18))
        .height(ui2::Size::fixed(18))
        .panel_color({0, 0, 0, 1})
        .border(1.0f, {0.5f, 0.5f, 0.5f, 0.6f})
        .corner_radius(3.0f)
        .shadow({1, 1}, 2.0f, 0.0f, {0, 0, 0, 1});
    const ElementId swatch = ctx.create(std::move(b), form);
    ctx.update_layout();
    // Creation and layout may have left dirty bits behind. Clearing them lets the exact comparison
    // below show just what the colour change sets, so an added layout bit would fail the test.
    ctx.find_element(swatch)->dirty = 0;
    // The fill is replaced by a new panel record that carries over the border and the corner
    // radius but not the shadow, so the blur goes from 2 to 0.
    ui2::set_swatch_color(ctx, swatch, {1, 0.5f, 0, 1});
    const ui2::Element& e = el(swatch);
    EXPECT_EQ(e.panel_color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(e.fill_kind, ui2::VisualKind::Fill);
    EXPECT_EQ(e.border_width, 1.0f);
    EXPECT_EQ(e.border_color, glm::vec4(0.5f, 0.5f, 0.5f, 0.6f));
    EXPECT_EQ(e.corner_radius, glm::vec4(3.0f));
    EXPECT_EQ(e.shadow_blur, 0.0f) << "a fresh panel record";
    EXPECT_EQ(e.dirty, ui2::Dirty::Paint) << "repaint, no relayout";
    // No element has this id, so the call must simply return; reaching the end of the test is the
    // check.
    ui2::set_swatch_color(ctx, 9999, {1, 1, 1, 1});
}

TEST_F(FormRowsTest, SectionHeaderAndItsAddButton) {
    int added = 0;
    ui2::UITheme theme;
    theme.color_button_bg = {0.9f, 0.5f, 0.2f, 1.0f};
    ui2::set_context_theme(ctx, theme);
    const ui2::FormSectionHeaderIds ids = ui2::form_section_header(ctx, form, "Links", [&] { ++added; });
    ctx.update_layout();
    const std::vector<ElementId> parts = children(ids.header);
    // The assertion protects the indexing of parts[0] and parts[1] below.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], ids.add_button);
    EXPECT_FLOAT_EQ(el(ids.header).computed_size.y, 22.0f);
    EXPECT_FALSE(el(ids.header).trait_bits & ui2::ElementFlag::Panel);
    EXPECT_EQ(label(parts[0]).text, "Links");
    EXPECT_EQ(label(parts[0]).style.face, ui2::TextFace::Bold);
    EXPECT_EQ(label(parts[0]).style.color, theme.color_text_caption);
    EXPECT_FLOAT_EQ(el(ids.add_button).computed_size.x, 18.0f);

    const ui2::ButtonTrait& add = button(ids.add_button);
    EXPECT_EQ(add.label, "+");
    EXPECT_EQ(add.label_style.face, ui2::TextFace::Bold);
    EXPECT_EQ(add.label_style.color, theme.color_text_primary);
    // The entries refer to the visuals inside the button trait instead of copying them, so the
    // table is valid only while that trait stays in place.
    const struct {
        const ui2::Visual& visual;
        glm::vec4 expected;
    } fills[] = {{add.normal, {0.9f, 0.5f, 0.2f, 1}},
                 {add.hovered, {1.0f, 0.6f, 0.24f, 1}},
                 {add.pressed, {0.72f, 0.4f, 0.16f, 1}},
                 {add.disabled, {0.9f, 0.5f, 0.2f, 0.5f}}};
    // Hover multiplies the base colour by 1.2 and caps it at 1, so red 0.9 becomes 1.08 and then
    // 1.0, and green 0.5 becomes 0.6. Pressed multiplies by 0.8, giving 0.72 and 0.4, but leaves
    // alpha at 1. Disabled only halves alpha. The tolerance absorbs float rounding in these
    // products.
    for (const auto& f : fills) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.visual.color[k], f.expected[k], 1e-6f);
    }
    click(ids.add_button);
    EXPECT_EQ(added, 1);

    // Without a callback there is nothing to add, so the button is left out altogether rather than
    // built disabled.
    const ui2::FormSectionHeaderIds bare = ui2::form_section_header(ctx, form, "Plain", {});
    EXPECT_EQ(bare.add_button, 0u);
    EXPECT_EQ(children(bare.header).size(), 1u);
}

TEST_F(FormRowsTest, ClearButtonIsInvisibleUntilHovered) {
    int cleared = 0;
    const ui2::FormRowIds row = ui2::form_text_row(ctx, form, "Fill", {}, {});
    const ElementId x = ui2::form_clear_button(ctx, row.row, [&] { ++cleared; }, 18.0f);
    EXPECT_EQ(children(row.row).back(), x) << "the row's last item";
    EXPECT_EQ(el(x).width, ui2::Size::fixed(18.0f));
    EXPECT_EQ(el(x).height, ui2::Size::fixed(18.0f));
    EXPECT_TRUE(el(x).trait_bits & ui2::ElementFlag::Focusable);
    const ui2::ButtonTrait& b = button(x);
    const ui2::UITheme& t = ui2::default_theme();
    EXPECT_EQ(b.label, "x");
    EXPECT_EQ(b.label_style.color, glm::vec4(1.0f));
    EXPECT_EQ(b.label_style.face, ui2::TextFace::Regular);
    // The idle fill keeps the button colour with alpha 0, so it is there but not visible; the
    // disabled fill uses the same colour at alpha 0.5.
    EXPECT_EQ(b.normal.color, glm::vec4(0.2f, 0.2f, 0.24f, 0.0f));
    EXPECT_EQ(b.hovered.color, t.color_accent_danger);
    EXPECT_EQ(b.pressed.color, t.color_danger_pressed);
    EXPECT_EQ(b.disabled.color, glm::vec4(0.2f, 0.2f, 0.24f, 0.5f));
    click(x);
    EXPECT_EQ(cleared, 1);
}

TEST_F(FormRowsTest, DialogBodyAndFooter) {
    ui2::ElementBuilder frame;
    frame.name("dialog")
        .width(ui2::Size::fixed(500))
        .height(ui2::Size::fixed(300))
        .layout(ui2::LayoutDirection::Vertical, 0.0f);
    const ElementId dialog = ctx.create(std::move(frame), 0);
    // The body is created before the footer because the vertical layout stacks children in
    // creation order.
    const ElementId body = ui2::dialog_scroll_body(ctx, dialog);
    ui2::DialogFooterConfig config;
    config.row_name = "footer";
    config.status_name = "footer_status";
    config.status_text = "3 styles";
    config.framed = true;
    config.height = 36.0f;
    const ui2::DialogFooterIds footer = ui2::dialog_footer_row(ctx, dialog, config);
    ctx.update_layout();
    // The builders must leave the default parent as they found it, here 0, or elements created
    // later would land inside the dialog.
    EXPECT_EQ(ctx.default_parent(), 0u);

    EXPECT_EQ(el(body).height, ui2::Size::flex());
    EXPECT_TRUE(el(body).clip_children);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(body).flags, 1);
    EXPECT_EQ(el(body).gap, 6.0f);
    // The footer takes 42 of the 300, and the flexible body gets the remaining 258.
    EXPECT_FLOAT_EQ(el(body).computed_size.y, 300.0f - 42.0f) << "the rest of the height";

    // Framed: 36 + spacing_sm, the content 6 below the rule along the top.
    EXPECT_EQ(el(footer.row).name, "footer");
    EXPECT_FLOAT_EQ(el(footer.row).computed_size.y, 42.0f);
    // The second component is the top padding, as the status offset of 6 checked below confirms.
    EXPECT_EQ(el(footer.row).padding, glm::vec4(0, 6, 0, 0));
    EXPECT_EQ(el(footer.row).border_sides, 1);
    EXPECT_EQ(el(footer.row).fill_kind, ui2::VisualKind::None) << "no fill";
    EXPECT_EQ(el(footer.row).border_width, ui2::default_theme().confirm_dialog.border_width);
    EXPECT_EQ(el(footer.status).name, "footer_status");
    EXPECT_FLOAT_EQ(el(footer.status).computed_position.y - el(footer.row).computed_position.y, 6.0f);
    EXPECT_EQ(label(footer.status).text, "3 styles");
    EXPECT_EQ(el(footer.status).width, ui2::Size::flex());

    // With no height set, the footer falls back to the theme's button height. No layout runs after
    // this, so the declared size is checked, not a computed one.
    ui2::DialogFooterConfig plain;
    const ui2::DialogFooterIds unframed = ui2::dialog_footer_row(ctx, dialog, plain);
    EXPECT_EQ(el(unframed.row).height, ui2::Size::fixed(28.0f)) << "the theme's button height";
    EXPECT_FALSE(el(unframed.row).trait_bits & ui2::ElementFlag::Panel);
    EXPECT_EQ(el(unframed.row).padding, glm::vec4(0.0f));
}

TEST_F(FormRowsTest, FooterButtonVariants) {
    ui2::UITheme theme;
    ui2::UITheme::ConfirmDialog& d = theme.confirm_dialog;
    // The two radii and the two text colours differ from each other, so a variant that reads the
    // wrong theme entry fails. All edits come before the theme is handed to the context.
    d.button_corner_radius = 5.0f;
    d.cancel_text = {0, 1, 0, 1};
    d.action_text = {0, 0, 1, 1};
    theme.corner_radius_md = 9.0f;
    ui2::set_context_theme(ctx, theme);
    const ElementId footer = ui2::dialog_footer_row(ctx, form, {}).row;
    const glm::vec4 themed_bg = theme.color_button_bg;
    struct Case {
        int32_t variant;
        glm::vec4 normal, hovered, pressed, text;
        float radius;
    };
    // Variants 0, 1 and 2 use the dialog's own colours and its radius of 5. The value 7 stands for
    // any other variant, which takes the general button colour with derived hover and pressed
    // shades and the medium radius of 9, but still the action text colour.
    const Case cases[] = {
        {0, d.cancel_bg, d.cancel_bg_hover, d.cancel_bg_pressed, d.cancel_text, 5.0f},
        {1, d.confirm_bg, d.confirm_bg_hover, d.confirm_bg_pressed, d.action_text, 5.0f},
        {2, d.destructive_bg, d.destructive_bg_hover, d.destructive_bg_pressed, d.action_text, 5.0f},
        {7, themed_bg, glm::min(themed_bg * 1.2f, 1.0f), themed_bg * 0.8f, d.action_text, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        ui2::DialogButtonConfig config;
        config.label = "Apply";
        config.variant = static_cast<ui2::DialogButtonVariant>(c.variant);
        const ElementId id = ui2::dialog_footer_button(ctx, footer, config, {});
        const ui2::ButtonTrait& b = button(id);
        EXPECT_EQ(b.normal.color, c.normal);
        // Alpha is left out because the expected themed_bg * 0.8f scales alpha as well, whereas
        // the builder darkens only the colour channels.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.hovered.color[k], c.hovered[k], 1e-6f);
            EXPECT_NEAR(b.pressed.color[k], c.pressed[k], 1e-6f);
        }
        EXPECT_EQ(b.disabled.color, glm::vec4(c.normal.r, c.normal.g, c.normal.b, c.normal.a * 0.5f));
        EXPECT_EQ(b.label_style.color, c.text);
        EXPECT_EQ(el(id).corner_radius, glm::vec4(c.radius));
        EXPECT_EQ(b.label, "Apply");
    }
}

TEST_F(FormRowsTest, FooterButtonWidthTooltipAndDisabledState) {
    const ElementId footer = ui2::dialog_footer_row(ctx, form, {}).row;
    int applied = 0, cancelled = 0;
    ui2::DialogButtonConfig cancel;
    cancel.label = "Cancel";
    cancel.name = "cancel";
    cancel.width = 100.0f;
    cancel.tooltip = "Close without applying changes (Esc)";
    const ElementId cancel_id = ui2::dialog_footer_button(ctx, footer, cancel, [&] { ++cancelled; });
    ui2::DialogButtonConfig fit;
    fit.label = "Apply";
    fit.variant = ui2::DialogButtonVariant::Confirm;
    fit.enabled = false;
    const ElementId apply = ui2::dialog_footer_button(ctx, footer, fit, [&] { ++applied; });
    EXPECT_EQ(el(cancel_id).name, "cancel");
    // A given width becomes a flexible size with a maximum of 100, not a fixed one, so the button
    // cannot grow past it. Without a width, the Apply button fits its content.
    EXPECT_EQ(el(cancel_id).width, ui2::Size::flex(100.0f));
    EXPECT_EQ(el(cancel_id).max_width, 100.0f);
    EXPECT_EQ(el(cancel_id).height, ui2::Size::fill());
    EXPECT_EQ(ctx.trait<ui2::TooltipTrait>(cancel_id).text, "Close without applying changes (Esc)");
    EXPECT_EQ(el(apply).width, ui2::Size::fit());
    // An empty tooltip text must add no trait at all.
    EXPECT_FALSE(ctx.has_trait<ui2::TooltipTrait>(apply));
    EXPECT_EQ(children(footer).back(), apply);

    // Disabled: it exists and does not react.
    EXPECT_FALSE(el(apply).interactable);
    EXPECT_FALSE(button(apply).enabled);
    click(cancel_id);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(applied, 0);
}

TEST_F(FormRowsTest, NothingIsBuiltUnderAParentThatIsGone) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // The test relies on this box not receiving the id just released; otherwise the stale id would
    // name a live parent and the rows would be built.
    const ElementId outer = box("outer", {0, 0}, {10, 10});
    // A live default parent is set as bait: a builder that fell back to it when its own parent is
    // missing would raise the element count.
    ctx.push_default_parent(outer);
    const size_t before = ctx.element_count();
    const ui2::FormRowIds text = ui2::form_text_row(ctx, gone, "T", {}, {});
    const ui2::FormRowIds choice = ui2::form_dropdown_row(ctx, gone, "D", {{"a"}, 0, {}, 0, {}}, {});
    // A real callback is passed so that the add button would be wanted too, which makes its id of
    // 0 meaningful.
    const ui2::FormSectionHeaderIds header = ui2::form_section_header(ctx, gone, "H", [] {});
    const ui2::FormColorRowIds colour = ui2::form_color_row(ctx, gone, "C", {}, {});
    // Adding the ids checks a whole struct at once: the sum is 0 when no part was built.
    EXPECT_EQ(colour.row + colour.label + colour.swatch + colour.hex, 0u);
    EXPECT_EQ(text.row + text.label + text.field, 0u);
    EXPECT_EQ(choice.row + choice.label + choice.field, 0u);
    EXPECT_EQ(header.header + header.add_button, 0u);
    EXPECT_EQ(ui2::form_clear_button(ctx, gone, [] {}, 18.0f), 0u);
    EXPECT_EQ(ui2::dialog_scroll_body(ctx, gone), 0u);
    const ui2::DialogFooterIds footer = ui2::dialog_footer_row(ctx, gone, {});
    EXPECT_EQ(footer.row + footer.status, 0u);
    EXPECT_EQ(ui2::dialog_footer_button(ctx, gone, {}, [] {}), 0u);
    EXPECT_EQ(ctx.element_count(), before) << "nothing under the default parent either";
    EXPECT_EQ(ctx.default_parent(), outer) << "the default-parent stack as it was";
    // Balances the push above, after the check that the builders left the stack alone.
    ctx.pop_default_parent();
}

}  // namespace
