/*
 * Checks the arithmetic that places popups and dialogs, and the UI elements that receive the
 * result. Placing a popup beside its anchor combines the simpler steps: choose the side with the
 * most room, centre along that side, keep the result inside the viewport, or centre the popup when
 * even that side is too small. The geometry tests are tables of plain numbers with y growing
 * downwards. The last two tests build a UI context and read the elements back.
 */
#include "app/bootstrap/floating_placement.hpp"

#include <gtest/gtest.h>

#include "app/bootstrap/font_resources.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace {

using app::PopupSide;

TEST(FloatingPlacement, ClampAndCentre) {
    struct Case {
        glm::vec2 position, size, viewport, clamped;
    };
    const glm::vec2 screen{800.0f, 600.0f};
    // The upper limit is viewport minus size, here 800-200=600 and 600-100=500, so (-5, 700)
    // becomes (0, 500). For the oversized popup that limit is negative, and the lower bound 0
    // wins.
    const Case cases[] = {
        {{-5.0f, 700.0f}, {200.0f, 100.0f}, screen, {0.0f, 500.0f}},
        {{100.0f, 50.0f}, {200.0f, 100.0f}, screen, {100.0f, 50.0f}},
        {{700.0f, -1.0f}, {200.0f, 100.0f}, screen, {600.0f, 0.0f}},
        {{50.0f, 50.0f}, {900.0f, 700.0f}, screen, {0.0f, 0.0f}},  // larger than the viewport: pinned to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::clamp_to_viewport(c.position, c.size, c.viewport), c.clamped)
            << c.position.x << "," << c.position.y;
    }
    // Centring a width of 900 in 800 gives -50, which is pinned to 0; the height gives
    // (600-100)/2=250.
    EXPECT_EQ(app::center_in_viewport({900.0f, 100.0f}, screen), glm::vec2(0.0f, 250.0f));
    EXPECT_EQ(app::center_in_viewport({200.0f, 100.0f}, screen), glm::vec2(300.0f, 250.0f));
}

TEST(FloatingPlacement, SideWithTheMostRoomTiesGoBelowRightAboveLeft) {
    struct Case {
        const char* what;
        ui2::Rect anchor;
        glm::vec2 viewport, popup;
        PopupSide side;
    };
    // With popup (10, 10) and gap 0, room is: above y-10, below H-y-h-10,
    // left x-10, right W-x-w-10.
    const glm::vec2 small{10.0f, 10.0f};
    // In the first case all four sides have 30 left, so Below wins by order alone. In the second,
    // right and above both have 70. In the third, below and left both have 50.
    const Case cases[] = {
        {"below and right equal", {40.0f, 40.0f, 20.0f, 20.0f}, {100.0f, 100.0f}, small, PopupSide::Below},
        {"right and above tie", {10.0f, 80.0f, 10.0f, 10.0f}, {100.0f, 100.0f}, small, PopupSide::Right},
        {"left only by a tie with below", {60.0f, 20.0f, 20.0f, 20.0f}, {100.0f, 100.0f}, small, PopupSide::Below},
        {"most room above", {40.0f, 80.0f, 20.0f, 10.0f}, {100.0f, 100.0f}, small, PopupSide::Above},
        {"most room on the left", {80.0f, 10.0f, 10.0f, 80.0f}, {100.0f, 100.0f}, small, PopupSide::Left},
        {"most room on the right", {5.0f, 10.0f, 10.0f, 80.0f}, {100.0f, 100.0f}, small, PopupSide::Right},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::choose_popup_side(c.anchor, c.viewport, c.popup, 0.0f), c.side) << c.what;
    }
}

TEST(FloatingPlacement, PopupBesideItsAnchor) {
    struct Case {
        const char* what;
        ui2::Rect anchor;
        glm::vec2 popup;
        glm::vec2 at;
    };
    const glm::vec2 screen{800.0f, 600.0f};
    // The gap is 8. Below gives y=50+20+8=78, above gives 560-40-8=512, right gives x=100+50+8=158
    // and left gives 700-80-8=612. Centring the 300 wide popup on its anchor gives x=10-150=-140,
    // which is clamped to 0.
    const Case cases[] = {
        {"below", {360.0f, 50.0f, 80.0f, 20.0f}, {80.0f, 40.0f}, {360.0f, 78.0f}},
        {"right", {100.0f, 100.0f, 50.0f, 20.0f}, {80.0f, 40.0f}, {158.0f, 90.0f}},
        {"above", {360.0f, 560.0f, 80.0f, 20.0f}, {80.0f, 40.0f}, {360.0f, 512.0f}},
        {"left", {700.0f, 100.0f, 100.0f, 400.0f}, {80.0f, 40.0f}, {612.0f, 280.0f}},
        {"below, kept inside on x", {0.0f, 10.0f, 20.0f, 20.0f}, {300.0f, 40.0f}, {0.0f, 38.0f}},
        // No room on any side: the chosen side does not fit, so centred.
        {"fits nowhere", {360.0f, 250.0f, 80.0f, 20.0f}, {780.0f, 590.0f}, {10.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::place_beside_anchor(c.anchor, c.popup, screen, 8.0f), c.at) << c.what;
    }
}

TEST(FloatingGeometry, FixesSizeAndPositionOfAKnownElement) {
    ui2::UIContext ui;
    ui2::Element e;
    e.name = "floating";
    // Starts as a filling width, so the check below shows that the fixed size replaces an earlier
    // setting.
    e.width = ui2::Size::fill();
    const std::uint32_t id = ui.create(std::move(e), 0);
    app::set_floating_geometry(ui, id, {300.0f, 200.0f}, {12.0f, 34.0f});
    const ui2::Element* placed = ui.find_element(id);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->width, ui2::Size::fixed(300.0f));
    EXPECT_EQ(placed->height, ui2::Size::fixed(200.0f));
    EXPECT_EQ(placed->position, glm::vec2(12.0f, 34.0f));
    // Without this mark a layout pass would have no sign that the element's geometry changed.
    EXPECT_TRUE(placed->dirty & ui2::Dirty::Layout);
    app::set_floating_geometry(ui, id + 1000, {1.0f, 1.0f}, {1.0f, 1.0f});  // unknown: nothing
}

TEST(DialogTitleBar, BarAndCentredTitle) {
    ui2::UIContext ui;
    const std::uint32_t dialog = ui.create("dialog", 0);
    app::FontResources fonts;
    fonts.font_scale = 1.5f;
    fonts.regular.regular = ui2::FontHandle{5, 1};
    // The name passed in is the prefix of both element ids, so each dialog needs its own for the
    // lookups below to find the right bar and title.
    const auto [bar, title] = app::build_dialog_title_bar(ui, dialog, "conflict", "Version conflict", 8.0f, fonts);
    EXPECT_EQ(ui.find_id("conflict_title_bar"), bar);
    EXPECT_EQ(ui.find_id("conflict_title"), title);
    const ui2::Element* b = ui.find_element(bar);
    const ui2::Element* t = ui.find_element(title);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(t, nullptr);
    // The nesting is dialog, then bar, then title.
    EXPECT_EQ(ui.parent_of(bar), ui.find_element(dialog));
    EXPECT_EQ(ui.parent_of(title), b);
    EXPECT_EQ(t->padding, glm::vec4(10.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(b->height, ui2::Size::fixed(30.0f));
    EXPECT_EQ(b->width, ui2::Size::fill(1.0f));
    // Only two of the four corners are rounded, with the radius passed in; the other two stay
    // square.
    EXPECT_EQ(b->corner_radius, glm::vec4(8.0f, 8.0f, 0.0f, 0.0f));
    EXPECT_EQ(b->panel_color, glm::vec4(0.161f, 0.18f, 0.22f, 1.0f));
    EXPECT_EQ(t->width, ui2::Size::flex(1.0f));
    const auto* label = ui.try_trait<ui2::LabelTrait>(title);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Version conflict");
    EXPECT_EQ(label->h_align, ui2::TextAlign::Centre);
    EXPECT_EQ(label->style.size, 19);  // 13 x 1.5, truncated
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(label->style.family.regular, (ui2::FontHandle{5, 1}));
    EXPECT_EQ(label->style.color, glm::vec4(0.757f, 0.78f, 0.816f, 1.0f));
}

}  // namespace
