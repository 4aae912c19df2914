// Canvas gestures in the running window: a node dragged with the mouse
// moves and Ctrl+Z puts it back; a double click on empty canvas makes a
// node; a gantt bar dragged writes its new date into the document's text.

#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/printing/gantt_print.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/gui/window_home_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace {

class CanvasGesturesWindowTest : public app::testing::WindowHomeTest {};

// Asks the app's own placement function for the zoom and offset, using the canvas element's
// current box, so that test positions follow the real layout. Empty when the canvas element does
// not exist.
std::optional<app::CanvasPlacement> placement_of(app::AppState& app, ui2::UIContext& ui) {
    const ui2::Element* canvas = ui.find_element(app.canvas_element);
    if (canvas == nullptr) return std::nullopt;
    return app::place_diagram_in_canvas(
        app, {canvas->computed_position.x, canvas->computed_position.y, canvas->computed_size.x, canvas->computed_size.y},
        &ui);
}

// The window point of a diagram point.
std::optional<glm::vec2> on_screen(app::AppState& app, ui2::UIContext& ui, glm::vec2 point) {
    const std::optional<app::CanvasPlacement> placement = placement_of(app, ui);
    if (!placement) return std::nullopt;
    // With a zoom of 1.5 and an offset of 100, a diagram x of 40 lies at 160 in the window.
    return point * placement->zoom + placement->offset;
}

// Down at the first point, two moves with the button held, up at the last.
struct WindowDrag {
    // Both ends are window points, not diagram points; callers convert them before filling this
    // in.
    glm::vec2 from{0.0f}, to{0.0f};
    int first_frame = 0;

    // Pushes the event of this frame; true once the drag is done.
    bool step(SDL_Window* window, int frame) const {
        // One event step per frame, so the app handles each stage before the next arrives. Frames
        // before first_frame push nothing, and those after the release push nothing but still
        // return true.
        const int i = frame - first_frame;
        const glm::vec2 mid = (from + to) * 0.5f;
        if (i == 0) {
            // The pointer is moved there first, so that the app knows what lies under it when the
            // button goes down.
            gl_test::push_pointer_move(window, from);
            gl_test::push_left_button(window, from, true);
        } else if (i == 1) {
            // The button mask marks the motion as a drag; without it the move would report no
            // button held.
            gl_test::push_pointer_move(window, mid, SDL_BUTTON_LMASK);
        } else if (i == 2) {
            gl_test::push_pointer_move(window, to, SDL_BUTTON_LMASK);
        } else if (i == 3) {
            gl_test::push_left_button(window, to, false);
        }
        return i >= 3;
    }
};

void save_screenshot(ui2::infra::sdl2_gles2::StandaloneApp& window) {
    const char* path = std::getenv("KORVANE_GUI_SCREENSHOT");
    if (path == nullptr) return;
    int width = 0, height = 0;
    // The drawable size is in pixels and can be larger than the window size on high-density
    // displays, and the pixels are read back at that size.
    SDL_GL_GetDrawableSize(window.window(), &width, &height);
    gl_test::write_png(path, gl_test::read_block(0, 0, width, height, height), width, height);
}

// Drags node B down by its centre, then undoes it. Frame 3 works out the positions, frames 4 to 7
// send the drag, frame 10 reads the result and sends Ctrl+Z, and frame 13 reads again and closes
// the window.
TEST_F(CanvasGesturesWindowTest, ANodeDraggedWithTheMouseMovesAndCtrlZPutsItBack) {
    const std::string path = write("d.mmd", "flowchart LR\n    A[Start] --> B[Check]\n");
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    WindowDrag drag;
    glm::vec2 before{0.0f}, dragged{0.0f}, undone{0.0f};
    std::size_t stored_before = 0, stored_after = 0;
    bool started = false;
    // Looks B up by name each time instead of keeping a reference, as an edit may replace the
    // graph or its layout. It expects B to exist; a missing layout entry would throw.
    const auto corner = [](app::AppState& app) {
        const app::FlowchartState* state = app::graph_state_part(app.diagram_state);
        const diagram::layout::NodeBox& box = state->layout.nodes.at(state->graph.find_node_by_name("B")->id);
        return glm::vec2{box.x, box.y};
    };
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        // The counter is raised before this test, so the first call is frame 1 and the diagram has
        // had two frames to be loaded and laid out.
        if (frames == 3) {
            const app::FlowchartState* state = app::graph_state_part(app.diagram_state);
            if (state != nullptr && state->graph.find_node_by_name("B") != nullptr) {
                const diagram::layout::NodeBox& box = state->layout.nodes.at(state->graph.find_node_by_name("B")->id);
                before = {box.x, box.y};
                const std::optional<glm::vec2> from =
                    on_screen(app, ui, {box.x + box.width * 0.5f, box.y + box.height * 0.5f});
                if (from) {
                    // The 90 are window points, so the node moves 90 / zoom diagram units: 90 at
                    // zoom 1, 45 at zoom 2. The final 4 makes the press fall on the next frame.
                    drag = WindowDrag{*from, *from + glm::vec2{0.0f, 90.0f}, 4};
                    started = true;
                }
            }
            // The history position before any input, to tell later how many steps the drag stored.
            stored_before = app.history.current();
        }
        if (started && frames >= 4 && frames <= 7) drag.step(window.window(), frames);
        // Three frames after the release, so the move has been applied before it is read and
        // undone.
        if (frames == 10) {
            dragged = corner(app);
            stored_after = app.history.current();
            save_screenshot(window);
            gl_test::push_key(window.window(), SDL_SCANCODE_Z, KMOD_LCTRL);
        }
        if (frames == 13) {
            undone = corner(app);
            app::testing::close_window(window);
        }
        // Ends the run if closing the window has not, so that a failure can't leave the loop
        // running forever.
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(started) << "the diagram was laid out and placed";
    // The bound is well below the 90 points dragged because the zoom is chosen by the app and the
    // distance is measured in diagram units.
    EXPECT_GT(dragged.y, before.y + 20.0f) << "the drag moved the node down";
    // The drag sends two moves, yet the whole gesture must be stored as a single step, or one
    // Ctrl+Z would not take it back.
    EXPECT_EQ(stored_after, stored_before + 1) << "one undo step";
    EXPECT_EQ(undone, before) << "Ctrl+Z put it back";
}

TEST_F(CanvasGesturesWindowTest, ADoubleClickOnEmptyCanvasMakesANodeAndCtrlZTakesItAway) {
    const std::string path = write("d.mmd", "flowchart LR\n    A[Start] --> B[Check]\n");
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    glm::vec2 at{0.0f};
    bool started = false;
    std::size_t nodes_before = 0, nodes_made = 0, nodes_undone = 0;
    std::string text_made;
    // Gives 0 when no flowchart is loaded, so a failed load shows up as a wrong count and not as a
    // null access.
    const auto node_count = [](app::AppState& app) {
        const app::FlowchartState* state = app::graph_state_part(app.diagram_state);
        return state != nullptr ? state->graph.nodes.size() : std::size_t{0};
    };
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 3) {
            // Near the canvas's upper left corner, away from the two nodes.
            if (const ui2::Element* canvas = ui.find_element(app.canvas_element)) {
                at = {canvas->computed_position.x + 80.0f, canvas->computed_position.y + 80.0f};
                started = true;
            }
            nodes_before = node_count(app);
        }
        if (started && frames >= 4 && frames <= 7) {
            if (frames == 4) gl_test::push_pointer_move(window.window(), at);
            // Even frames press and odd frames release: down at 4, up at 5, down at 6, up at 7.
            // Both clicks hit the same point within a few frames, so they count as a double click.
            gl_test::push_left_button(window.window(), at, frames % 2 == 0);
        }
        if (frames == 10) {
            nodes_made = node_count(app);
            // The text is kept along with the count, because the new node must be written into the
            // document as well as into the graph.
            text_made = app.document_text.text;
            save_screenshot(window);
            gl_test::push_key(window.window(), SDL_SCANCODE_Z, KMOD_LCTRL);
        }
        if (frames == 13) {
            nodes_undone = node_count(app);
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(nodes_made, nodes_before + 1) << "the double click made a node";
    EXPECT_NE(text_made.find("(Node)"), std::string::npos) << text_made;
    EXPECT_EQ(nodes_undone, nodes_before) << "Ctrl+Z took it away";
}

// Drags the first bar three days to the right and expects its start to go from 2024-01-01 to
// 2024-01-04 in the text.
TEST_F(CanvasGesturesWindowTest, AGanttBarDraggedWritesItsDateIntoTheText) {
    const std::string path = write("plan.mmd",
                                   "gantt\n    dateFormat YYYY-MM-DD\n    section Build\n"
                                   "    Design :t1, 2024-01-01, 5d\n    Test :t2, 2024-01-08, 3d\n");
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    WindowDrag drag;
    bool started = false;
    std::string text;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 3) {
            if (const auto* gantt = std::get_if<app::GanttState>(&app.diagram_state)) {
                const diagram::layout::gantt::GanttLayoutResult& chart = gantt->layout;
                // A chart without a positive day width can't turn days into a distance, so the
                // drag isn't started and the assertion after the run reports it.
                if (const auto* bar = chart.find_bar("t1"); bar != nullptr && chart.px_per_day > 0.0f) {
                    const ui2::Rect box = chart.bar_box(*bar);
                    // The bar is held 3 units inside its left edge at mid-height, and the drag
                    // must still move the bar as a whole.
                    const std::optional<glm::vec2> from = on_screen(app, ui, {box.x + 3.0f, box.y + box.height * 0.5f});
                    const std::optional<app::CanvasPlacement> placement = placement_of(app, ui);
                    if (from && placement) {
                        // Days become diagram units through px_per_day and window points through
                        // the zoom. At 20 units a day and zoom 1.5, three days are 90 points.
                        drag = WindowDrag{*from, *from + glm::vec2{3.0f * chart.px_per_day * placement->zoom, 0.0f}, 4};
                        started = true;
                    }
                }
            }
        }
        if (started && frames >= 4 && frames <= 7) drag.step(window.window(), frames);
        if (frames == 10) {
            text = app.document_text.text;
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(started) << "the chart was laid out and placed";
    // The duration is part of the match: the start moves while 5d stays, so a drag that resized
    // the bar would fail here.
    EXPECT_NE(text.find("t1, 2024-01-04, 5d"), std::string::npos) << text;
}

}  // namespace
