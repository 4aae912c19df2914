/*
 * Follows canvas gestures through to their end: what a release writes into the stored layout or
 * the graph, and how far it moves the undo history. One test fills in the resize state by hand and
 * calls the commit directly; the others send whole press, move and release sequences through the
 * fixture. The history position is read before and after to tell a commit from a click. Tests that
 * check exact positions set grid snapping themselves, as it changes the result.
 */
#include "app/views/canvas_release.hpp"

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

// Reads the layout kept in the document, not the box on screen, so it shows what was committed.
// The view pointer is used unchecked and at() throws for a node without a stored layout, so call
// it only after a commit has written that node.
const model::NodeLayout& stored(AppState& app, std::string_view name) {
    const model::View* view = app.canonical.document->find_view(app.canonical.active_view_id);
    return view->layout.nodes.at(testing::element_named(app, name));
}

// The grid snaps the committed box, which never shrinks below the minimum.
TEST(CommitResize, SnapsToTheGridAndKeepsTheMinimum) {
    // With a grid of 10, 47 by 33 becomes 50 by 30. 34 by 12 would round to 30 by 10, below the
    // minimum, so 40 by 20 is stored. The position (103, 58) goes to (100, 60) in both rows.
    const struct {
        glm::vec2 end_size;
        glm::vec2 committed;
    } cases[] = {{{47.0f, 33.0f}, {50.0f, 30.0f}}, {{34.0f, 12.0f}, {40.0f, 20.0f}}};
    for (const auto& c : cases) {
        testing::CanvasGestures g(kTwoNodes);
        g.app.settings.canvas.snap_enabled = true;
        g.app.settings.canvas.grid_cell_size = 10.0f;
        FlowchartState& state = g.flowchart();
        const std::uint32_t id = state.graph.find_node_by_name("A")->id;
        // Takes the place of the press and the moves: the drag state holds both the name and the
        // graph id of the node, and the overrides carry the live box under that same id.
        ResizeDragState& resize = g.app.canvas.resize;
        resize.active = true;
        resize.armed = true;
        resize.node_id = "A";
        resize.graph_node = id;
        resize.min_size = {40.0f, 20.0f};
        state.overrides.set_position(id, {103.0f, 58.0f});
        state.overrides.set_size(id, c.end_size);
        const std::int32_t step = g.app.history.current();

        commit_resize(g.app, g.ui);

        EXPECT_EQ(g.app.history.current(), step + 1) << "one undo step";
        const model::NodeLayout& layout = stored(g.app, "A");
        EXPECT_EQ((glm::vec2{layout.w, layout.h}), c.committed) << c.end_size.x;
        EXPECT_EQ((glm::vec2{layout.x, layout.y}), (glm::vec2{100.0f, 60.0f}));
        EXPECT_FALSE(resize.active || resize.armed);
    }
}

TEST(CanvasRelease, AResizeDragKeepsTheOppositeCornerAndCommits) {
    testing::CanvasGestures g(kTwoNodes);
    g.app.settings.canvas.snap_enabled = false;
    g.app.canvas.selection.select_node("A");
    const glm::vec4 before = g.box("A");
    const glm::vec2 corner{before.x + before.z + 8.0f, before.y + before.w + 8.0f};
    const std::int32_t step = g.app.history.current();
    g.drag(corner, corner + glm::vec2{30.0f, 20.0f});
    EXPECT_EQ(g.app.history.current(), step + 1);
    const model::NodeLayout& layout = stored(g.app, "A");
    EXPECT_EQ((glm::vec2{layout.x, layout.y}), (glm::vec2{before.x, before.y}));
    // The corner goes to the pointer itself, with no allowance for where the handle was gripped:
    // it was pressed 8 outside the box and moved by 30, so the width grows by 38 and, likewise,
    // the height by 28.
    EXPECT_NEAR(layout.w, before.z + 30.0f + 8.0f, 0.01f);
    EXPECT_NEAR(layout.h, before.w + 20.0f + 8.0f, 0.01f);
}

// A press and release that never moves 3 pixels is a click, whatever the press armed.
TEST(CanvasRelease, AnUnmovedGestureIsOneClick) {
    // The selection expected is that of a plain click at the spot: empty canvas clears it, while a
    // click on a handle of A leaves A selected.
    const struct {
        const char* name;
        bool select_alpha;
        glm::vec2 (*where)(testing::CanvasGestures&);
        std::unordered_set<std::string> selected;
    } cases[] = {
        {"node drag", false, [](testing::CanvasGestures& g) { return g.centre("B"); }, {"B"}},
        {"marquee", true, [](testing::CanvasGestures&) { return glm::vec2{700.0f, 550.0f}; }, {}},
        {"resize", true,
         [](testing::CanvasGestures& g) { const glm::vec4 b = g.box("A"); return glm::vec2{b.x - 8.0f, b.y - 8.0f}; },
         {"A"}},
        {"connect", true,
         [](testing::CanvasGestures& g) { const glm::vec4 b = g.box("A"); return glm::vec2{b.x + b.z * 0.5f, b.y - 8.0f}; },
         {"A"}},
    };
    for (const auto& c : cases) {
        testing::CanvasGestures g(kTwoNodes);
        if (c.select_alpha) g.app.canvas.selection.select_node("A");
        const std::int32_t step = g.app.history.current();
        const glm::vec2 at = c.where(g);
        g.press(at);
        g.move(at + glm::vec2{2.0f, 2.0f});  // 2.8 pixels
        g.release(at + glm::vec2{2.0f, 2.0f});
        EXPECT_EQ(g.app.canvas.selection.nodes, c.selected) << c.name;
        EXPECT_FALSE(g.app.view.click_candidate) << c.name;
        EXPECT_EQ(g.app.history.current(), step) << c.name << ": nothing committed";
        EXPECT_FALSE(g.app.canvas.resize.armed || g.app.canvas.connect.armed || g.app.canvas.marquee_pressed ||
                     g.app.canvas.node_drag.is_pending())
            << c.name;
    }
}

TEST(CanvasRelease, AMarqueeSelectsWhatItCoversAndShiftAddsToTheSelection) {
    testing::CanvasGestures g("flowchart LR\n    A --> B\n    C\n");
    const glm::vec4 a = g.box("A");
    const glm::vec4 b = g.box("B");
    g.app.canvas.selection.select_edge("some edge");
    // Starts 5 outside the corner of A, within 10 of where its resize handle would be. That is a
    // marquee press only because A is not selected; the next drag likewise starts beside B while
    // only A is selected.
    g.drag({a.x - 5.0f, a.y - 5.0f}, {a.x + a.z + 2.0f, a.y + a.w + 2.0f});
    EXPECT_EQ(g.app.canvas.selection.nodes, (std::unordered_set<std::string>{"A"}));
    g.drag({b.x - 5.0f, b.y - 5.0f}, {b.x + b.z + 2.0f, b.y + b.w + 2.0f}, {ui2::input::Key::LeftShift});
    EXPECT_EQ(g.app.canvas.selection.nodes, (std::unordered_set<std::string>{"A", "B"}));
    // A Shift marquee over nothing keeps the nodes and drops the edge.
    g.app.canvas.selection.select_edge("some edge");
    g.app.canvas.selection.set_nodes({"A"});
    g.drag({700.0f, 500.0f}, {760.0f, 560.0f}, {ui2::input::Key::LeftShift});
    EXPECT_EQ(g.app.canvas.selection.nodes, (std::unordered_set<std::string>{"A"}));
    EXPECT_FALSE(g.app.canvas.selection.edge);
}

TEST(CanvasRelease, ANodeDragCommitsOnceAndUndoPutsItBack) {
    testing::CanvasGestures g(kTwoNodes);
    g.app.settings.canvas.snap_enabled = false;
    const glm::vec4 before = g.box("B");
    const std::int32_t step = g.app.history.current();
    g.drag(g.centre("B"), g.centre("B") + glm::vec2{120.0f, 40.0f});
    EXPECT_EQ(g.app.history.current(), step + 1);
    // Compared before the undo, because it refers into the document rather than holding a copy.
    const model::NodeLayout& moved = stored(g.app, "B");
    EXPECT_NEAR(moved.x, before.x + 120.0f, 0.01f);
    EXPECT_NEAR(moved.y, before.y + 40.0f, 0.01f);
    ASSERT_EQ(undo(g.app, &g.ui), EditResult::Applied);
    const glm::vec4 after = g.box("B");
    EXPECT_EQ((glm::vec2{after.x, after.y}), (glm::vec2{before.x, before.y}));
}

TEST(CanvasRelease, AConnectDragLinksTwoNodesInOneStep) {
    testing::CanvasGestures g("flowchart LR\n    A\n    B\n");
    g.app.canvas.selection.select_node("A");
    const glm::vec4 a = g.box("A");
    const std::size_t edges = g.flowchart().graph.edges.size();
    // Runs from the right-hand handle of A to the middle of B; the graph is then fetched again and
    // compared with the count taken before the drag.
    g.drag({a.x + a.z + 8.0f, a.y + a.w * 0.5f}, g.centre("B"));
    EXPECT_EQ(g.flowchart().graph.edges.size(), edges + 1);
    EXPECT_FALSE(g.app.canvas.connect.active || g.app.canvas.connect.armed);
}

}  // namespace
}  // namespace app
