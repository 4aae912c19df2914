// The inline editor in the running window: typed keys reach the editor over
// a node and Enter writes the new name into the document's text.

#include <SDL.h>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/inline_edit.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/node_identity.hpp"
#include "sdl_events.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/gui/window_home_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace {

class InlineEditWindowTest : public app::testing::WindowHomeTest {};

// Null when the active view is missing or holds no entry for the element. The pointer leads into
// the document's own map, so use it before the document changes again.
const model::NodeLayout* stored_layout(const app::AppState& app, const std::string& element_id) {
    const model::View* view = app.canonical.document->find_view(app.canonical.active_view_id);
    if (view == nullptr) return nullptr;
    const auto found = view->layout.nodes.find(element_id);
    return found != view->layout.nodes.end() ? &found->second : nullptr;
}

// The callback works as a script keyed by frame number: open, type, confirm, read. Pushed events
// are handled by the running loop, so each step waits for a later frame than the one whose effect
// it needs.
TEST_F(InlineEditWindowTest, RenamesANodeInPlaceAndKeepsIdsAndPositions) {
    const std::string path = write("d.mmd", "flowchart LR\n    A[Start] --> B[Check]\n");
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    std::uint32_t editor = 0;
    std::string start_id, check_id, text;
    std::string renamed_id, check_after;
    bool check_kept = false;
    bool editor_gone = false;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 3) {
            // Both ids are taken before the rename, to be compared with those found under the same
            // names afterwards.
            start_id = app::testing::element_named(app, "A");
            check_id = app::testing::element_named(app, "B");
            // A stored position, which the rename must leave where it is.
            app::apply_canonical_change(app, &ui, app::testing::move_node(app, "B"));
            // The box is in diagram units and the placement maps it onto the canvas. If either is
            // missing, no editor opens and its id stays 0, which the check after the run reports.
            const std::optional<diagram::layout::NodeBox> box = app::laid_out_node_box(app.diagram_state, "A");
            const std::optional<app::CanvasPlacement> placement = app::canvas_placement(app, ui);
            if (box && placement) {
                editor = app::open_node_inline_editor(app, ui, window.ui_system().ui_input(), "A", "Start",
                                                      {box->x, box->y, box->width, box->height}, *placement,
                                                      app::InlineEditMode::flowchart_node, false);
            }
            // Ctrl+A selects the old label so that the typed text replaces it: "Start" becomes
            // "Payment". Without it the text goes in front of the old label, as the Escape test
            // below shows with "NewStart".
            gl_test::push_key(window.window(), SDL_SCANCODE_A, KMOD_LCTRL);
        } else if (frames == 4) {
            gl_test::push_text(window.window(), "Payment");
        } else if (frames == 6) {
            gl_test::push_key(window.window(), SDL_SCANCODE_RETURN);
        } else if (frames == 9) {
            text = app.document_text.text;
            // Both sides must have let go: the application no longer records an editor, and the UI
            // no longer holds the element that was opened.
            editor_gone = app.inline_editor_element == 0 && !ui.contains(editor);
            renamed_id = app::testing::element_named(app, "A");
            check_after = app::testing::element_named(app, "B");
            const model::NodeLayout* kept = stored_layout(app, check_id);
            // has_position is tested as well, so that coordinates alone do not pass for a stored
            // position. Exact comparison works because 300 and 10 are exact as floats and a rename
            // must not recompute them.
            check_kept = kept != nullptr && kept->has_position && kept->x == 300.0f && kept->y == 10.0f;
            // All results are copied into the test's locals before the window is asked to close.
            app::testing::close_window(window);
        }
        // Ends the run if the close at frame 9 had no effect, so that a failure does not become a
        // hang.
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    // Checked first because the "editor is gone" result could also hold when no editor had ever
    // opened.
    ASSERT_NE(editor, 0u) << "the editor opened over the node";
    EXPECT_TRUE(editor_gone) << "Enter closed it";
    EXPECT_NE(text.find("A[Payment]"), std::string::npos) << text;
    // Catches a name that was added to the old label and did not replace it.
    EXPECT_EQ(text.find("Start"), std::string::npos) << text;
    EXPECT_FALSE(start_id.empty());
    EXPECT_EQ(renamed_id, start_id) << "the element keeps its id";
    EXPECT_EQ(check_after, check_id);
    EXPECT_TRUE(check_kept) << "the stored position of the other node stays";
}

}  // namespace

namespace {

// The document's text follows the typing while the editor is open, so Escape has to restore it and
// not merely close the editor.
TEST_F(InlineEditWindowTest, EscapeInTheWindowTakesTheTypedNameBack) {
    const std::string original = "flowchart LR\n    A[Start] --> B[Check]\n";
    const std::string path = write("e.mmd", original);
    const char* argv[] = {"korvane-ide", path.c_str()};
    int frames = 0;
    std::string typed, after;
    bool closed = false;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 3) {
            const std::optional<diagram::layout::NodeBox> box = app::laid_out_node_box(app.diagram_state, "A");
            const std::optional<app::CanvasPlacement> placement = app::canvas_placement(app, ui);
            if (box && placement) {
                // No select-all follows here, so the typed "New" lands before "Start". The
                // returned id is not kept; closing is judged by the application's state.
                app::open_node_inline_editor(app, ui, window.ui_system().ui_input(), "A", "Start",
                                             {box->x, box->y, box->width, box->height}, *placement,
                                             app::InlineEditMode::flowchart_node, false);
            }
        } else if (frames == 4) {
            gl_test::push_text(window.window(), "New");
        } else if (frames == 6) {
            // Read before Escape is pushed, so this is the text with the edit still open.
            typed = app.document_text.text;
            gl_test::push_key(window.window(), SDL_SCANCODE_ESCAPE);
        } else if (frames == 9) {
            after = app.document_text.text;
            closed = app.inline_editor_element == 0 && !app.canvas.inline_edit.active;
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    // Without this check the next one would also pass if the typed text had never reached the
    // document.
    EXPECT_NE(typed.find("A[NewStart]"), std::string::npos) << typed;
    // Compares the whole text, so spacing and line ends must come back too.
    EXPECT_EQ(after, original);
    EXPECT_TRUE(closed);
}

}  // namespace
