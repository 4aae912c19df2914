// Panning the canvas in the running window: the wheel and a middle-button
// drag move the diagram on screen, and the painted picture follows.

#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "app/app_state.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/edits/node_identity.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "tests/gui/window_home_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace {

// Reuses the shared home setup as it is; a type of its own gives these tests their own suite name.
class CanvasPanWindowTest : public app::testing::WindowHomeTest {};

// Where the diagram's origin is drawn, in window pixels.
std::optional<glm::vec2> diagram_origin(app::AppState& app, ui2::UIContext& ui) {
    // The element is looked up afresh on each call, since the caller samples the origin at several
    // frames. Nothing comes back until the canvas element exists and a placement can be made.
    const ui2::Element* canvas = ui.find_element(app.canvas_element);
    if (canvas == nullptr) return std::nullopt;
    const ui2::Rect area{canvas->computed_position.x, canvas->computed_position.y, canvas->computed_size.x,
                         canvas->computed_size.y};
    const std::optional<app::CanvasPlacement> placement = app::place_diagram_in_canvas(app, area, &ui);
    if (!placement) return std::nullopt;
    return placement->offset;
}

// Runs as a script keyed to the frame count. Input is pushed in one frame and its effect read in a
// later one, because a pushed event is only queued and has not moved anything by the time the push
// returns.
TEST_F(CanvasPanWindowTest, TheWheelAndAMiddleDragMoveTheDiagram) {
    const std::string path = write("p.mmd", "flowchart TD\n    A[Start] --> B[Next]\n");
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    std::optional<glm::vec2> opened, wheeled, dragged;
    glm::vec2 press{400.0f, 400.0f};  // inside the canvas, beside the editor
    gl_test::Rgba at_node{}, at_old_place{};
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 4) {
            opened = diagram_origin(app, ui);
            if (const ui2::Element* canvas = ui.find_element(app.canvas_element)) {
                // Rounded down to whole pixels because the button events take integers. A
                // fractional press point would differ from the later move's start and blur the
                // expected 80 by 20 drag.
                press = glm::floor(canvas->computed_position + canvas->computed_size * 0.5f);
            }
            // The pointer goes over the canvas one frame before the wheel turns, since a wheel
            // event scrolls what lies under the pointer.
            gl_test::push_pointer_move(window.window(), press);
        } else if (frames == 5) {
            // The next step waits until frame 60, so that the eased scroll has come to rest before
            // its end position is read.
            gl_test::push_wheel(window.window(), 0, -2);  // two notches towards the user: down
        } else if (frames == 60) {
            wheeled = diagram_origin(app, ui);
            gl_test::push_button(window.window(), SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, static_cast<int>(press.x),
                                 static_cast<int>(press.y));
        } else if (frames == 61) {
            // The motion event has to carry the middle button as held; the move goes from the
            // press point by 80 right and 20 down.
            gl_test::push_pointer_move(window.window(), press + glm::vec2{80.0f, 20.0f}, SDL_BUTTON_MMASK);
        } else if (frames == 62) {
            gl_test::push_button(window.window(), SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, static_cast<int>(press.x) + 80,
                                 static_cast<int>(press.y) + 20);
        } else if (frames == 64) {
            dragged = diagram_origin(app, ui);
            // The painted picture follows: the node's fill where it now is,
            // the canvas where it was.
            const std::optional<diagram::layout::NodeBox> box = app::laid_out_node_box(app.diagram_state, "A");
            // The frame is read back in drawable pixels, while positions are in window units. On a
            // scaled display the two differ, hence the content scale in the lookup below.
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window.window(), &width, &height);
            const std::vector<gl_test::Rgba> frame = gl_test::read_block(0, 0, width, height, height);
            if (box && dragged && opened) {
                const float scale = window.content_scale();
                const glm::vec2 centre{box->x + box->width * 0.5f, box->y + box->height * 0.5f};
                const auto pixel = [&](glm::vec2 at) {
                    const int x = static_cast<int>(at.x * scale), y = static_cast<int>(at.y * scale);
                    // A point outside the frame gives a default pixel rather than an index beyond
                    // the buffer.
                    if (x < 0 || y < 0 || x >= width || y >= height) return gl_test::Rgba{};
                    return frame[static_cast<std::size_t>(y) * width + x];
                };
                at_node = pixel(centre * app.view.zoom + *dragged);
                // The same node centre with the first origin. The wheel and the drag together move
                // the picture by 80 and -120 + 20 = -100, so the two samples lie well apart.
                at_old_place = pixel(centre * app.view.zoom + *opened);
            }
            if (const char* shot = std::getenv("KORVANE_GUI_SCREENSHOT")) gl_test::write_png(shot, frame, width, height);
            app::testing::close_window(window);
        }
        // A bound on the run: if closing does not end the loop, the test still stops after 300
        // frames.
        if (frames > 300) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    // Has to be fatal, as the checks below dereference all three.
    ASSERT_TRUE(opened && wheeled && dragged);
    // 60 pixels a notch, played out with an ease.
    EXPECT_NEAR(wheeled->y - opened->y, -120.0f, 1.0f);
    EXPECT_NEAR(wheeled->x, opened->x, 0.01f);
    // The content follows the pointer.
    EXPECT_NEAR(dragged->x - wheeled->x, 80.0f, 0.5f);
    EXPECT_NEAR(dragged->y - wheeled->y, 20.0f, 0.5f);
    EXPECT_GT(at_node.b, at_node.r) << "the node's blue fill";
    EXPECT_LT(at_old_place.b - at_old_place.r, 20) << "the canvas or its grid, not the fill";
}

}  // namespace
