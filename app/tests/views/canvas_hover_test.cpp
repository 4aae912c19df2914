/*
 * Checks what the pointer hovers over and which cursor is shown, without pressing a button. Each
 * step moves the mouse, builds a canvas pointer, then updates the hover state and after it the
 * cursor. Hover results are read from the app state, cursor changes from a platform stub that
 * records them.
 */
#include "app/views/canvas_hover.hpp"

#include <gtest/gtest.h>

#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

// Records the cursor kinds it is asked to show and answers the rest with nothing, so a test can
// count calls as well as check the kind.
struct RecordingPlatform final : ui2::input::IUIInputPlatform {
    void start_text_input() override {}
    void stop_text_input() override {}
    bool is_text_input_active() const override { return false; }
    void set_text_input_rect(int32_t, int32_t, int32_t, int32_t) override {}
    void set_clipboard_text(std::string_view) override {}
    std::string clipboard_text() const override { return {}; }
    bool handles_paste() const override { return false; }
    void set_cursor(uint32_t kind) override { cursors.push_back(kind); }

    std::vector<uint32_t> cursors;
};

struct Hover : testing::CanvasGestures {
    Hover() : CanvasGestures(kTwoNodes) {}

    void point_at(glm::vec2 at) {
        input.begin_frame();
        input.mouse_move(at.x, at.y);
        const CanvasPointer pointer = make_canvas_pointer(app, ui, input);
        update_canvas_hover(app, ui, pointer);
        update_canvas_cursor(app, ui, pointer, &platform);
    }
    RecordingPlatform platform;
};

TEST(CanvasHover, FollowsNodesAndEdgesButNotDuringADrag) {
    Hover h;
    h.point_at(h.centre("A"));
    EXPECT_EQ(h.app.hovered_node_id, "A");
    const glm::vec4 a = h.box("A");
    const glm::vec4 b = h.box("B");
    // The point is halfway down the gap between A's bottom and B's top, where the edge runs and no
    // node lies.
    h.point_at({a.x + a.z * 0.5f, (a.y + a.w + b.y) * 0.5f});
    EXPECT_TRUE(h.app.hovered_node_id.empty());
    // An edge index of 0 means that no edge is hovered, as the check during the drag below relies
    // on.
    EXPECT_NE(h.app.hovered_edge_index, 0);
    // Setting the flag is enough to stand for a drag: the next update clears the hovered edge and
    // does not pick up B.
    h.app.canvas.node_drag.active = true;
    h.point_at(h.centre("B"));
    EXPECT_TRUE(h.app.hovered_node_id.empty());
    EXPECT_EQ(h.app.hovered_edge_index, 0);
}

TEST(CanvasCursor, ShowsTheCornerCursorForOneSelectedNodeAndDropsItOnce) {
    Hover h;
    const glm::vec4 a = h.box("A");
    // The handle sits 8 units outside the node's corner on both axes, so this point is at (a.x -
    // 8, a.y + 1).
    const glm::vec2 corner{a.x - 8.0f, a.y - 8.0f + 9.0f};  // 9 from the top-left handle
    h.app.canvas.selection.set_nodes({"A", "B"});
    h.point_at(corner);
    EXPECT_TRUE(h.platform.cursors.empty()) << "two nodes selected";
    h.app.canvas.selection.select_node("A");
    h.point_at(corner);
    ASSERT_EQ(h.platform.cursors.size(), 1u);
    EXPECT_EQ(h.platform.cursors.front(), static_cast<uint32_t>(ui2::input::CursorKind::ResizeNWSE));
    EXPECT_TRUE(h.platform.cursor_overridden);
    // Away from the handle the override flag is dropped without a further set_cursor call, so the
    // recorded count stays at 1 through both moves.
    h.point_at({700.0f, 550.0f});
    EXPECT_FALSE(h.platform.cursor_overridden);
    h.point_at({710.0f, 550.0f});
    EXPECT_EQ(h.platform.cursors.size(), 1u) << "the platform is not called again";
}

}  // namespace
}  // namespace app
