/*
 * Pins down what counts as a click on the canvas and how a mouse position becomes a canvas
 * pointer. The click rule is checked on bare points. The pointer tests build an app state, a UI
 * context and an input, move the mouse and read the pointer derived from them. That pointer then
 * feeds the viewport transform, so margin, scroll and zoom are checked as one chain.
 */
#include "app/views/canvas_click.hpp"

#include <gtest/gtest.h>

#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {
namespace {

TEST(CanvasClick, AReleaseUnderThreePixelsFromItsPressWithoutSpaceClicks) {
    struct Case {
        const char* what;
        glm::vec2 release;
        bool space;
        bool click;
    };
    // The limit is on straight-line distance and excludes 3 itself: 2.1214 along both axes gives
    // about 3.0001 and is no click, though neither axis alone reaches 3.
    const Case cases[] = {
        {"in place", {10.0f, 10.0f}, false, true},
        {"2.9 px away", {12.9f, 10.0f}, false, true},
        {"3.0 px away", {13.0f, 10.0f}, false, false},
        {"diagonal 3 px", {10.0f + 2.1214f, 10.0f + 2.1214f}, false, false},
        {"Space held", {10.0f, 10.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_canvas_click({10.0f, 10.0f}, c.release, c.space), c.click);
    }
}

TEST(CanvasPointer, ReadsTheCanvasAndMapsTheLocalPointThroughTheScroll) {
    std::unique_ptr<AppState> app = make_app_state();
    ui2::UIContext ui;
    app->canvas_element = ui.create("canvas", 0);
    ui2::Element* canvas = ui.find_element(app->canvas_element);
    canvas->computed_position = {100.0f, 50.0f};
    canvas->computed_size = {400.0f, 300.0f};
    ui.add_trait<ui2::ScrollTrait>(app->canvas_element, ui2::ScrollTrait{}).offset = {420.0f, 330.0f};
    ui2::input::Input input;
    struct Case {
        glm::vec2 mouse;
        bool inside;
    };
    // The canvas covers x 100 to 500 and y 50 to 350, and points exactly on its edges count as
    // inside.
    const Case cases[] = {{{100.0f, 50.0f}, true}, {{500.0f, 350.0f}, true}, {{99.0f, 60.0f}, false},
                          {{300.0f, 351.0f}, false}};
    for (const Case& c : cases) {
        input.mouse_move(c.mouse.x, c.mouse.y);
        EXPECT_EQ(make_canvas_pointer(*app, ui, input).inside, c.inside) << c.mouse.x << "," << c.mouse.y;
    }
    input.mouse_move(300.0f, 200.0f);
    const CanvasPointer pointer = make_canvas_pointer(*app, ui, input);
    EXPECT_EQ(pointer.margin, glm::vec2(440.0f, 340.0f));
    EXPECT_EQ(pointer.local(), glm::vec2(200.0f, 150.0f));
    // The offset is margin minus scroll, 440 - 420 = 20 and 340 - 330 = 10; the zoom of 2 does not
    // scale it.
    const diagram::render::RenderViewport viewport = canvas_viewport_transform(*app, pointer, 2.0f);
    // Scrolled by less than the margin: the diagram's origin is 20 px in.
    EXPECT_EQ(viewport.offset, glm::vec2(20.0f, 10.0f));
    EXPECT_EQ(viewport.zoom, 2.0f);
}

TEST(CanvasPointer, WithoutACanvasEverythingIsZero) {
    std::unique_ptr<AppState> app = make_app_state();
    ui2::UIContext ui;
    ui2::input::Input input;
    input.mouse_move(30.0f, 40.0f);
    const CanvasPointer pointer = make_canvas_pointer(*app, ui, input);
    EXPECT_FALSE(pointer.inside);
    // The mouse is at (30, 40), but with no canvas to relate it to, the pointer stays at zero.
    EXPECT_EQ(pointer.pointer, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(pointer.canvas_element, 0u);
}

}  // namespace
}  // namespace app
