/*
 * Tests how the zoom is fitted to the canvas, how far the canvas scrolls around the diagram, and
 * how centring and reveals choose the scroll offset. Both fixtures hold a flowchart of one node
 * and a canvas element whose size is written by hand, as no layout pass runs. ZoomToFit has a
 * canvas without scrolling; ScrollingCanvas adds the scroll trait. There sync_canvas_viewport
 * works out the extent and the largest offset, which the later steps of a test rely on.
 */
#include "app/views/viewport_fit.hpp"

#include <gtest/gtest.h>

#include "app/bootstrap/main_loop.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {
namespace {

// A flowchart of one laid-out node "A" with that box.
DiagramState one_node(diagram::layout::NodeBox box) {
    FlowchartState flowchart;
    diagram::DiagramNode node;
    node.name = "A";
    const std::uint32_t id = flowchart.graph.add_node(std::move(node));
    flowchart.layout.nodes[id] = box;
    flowchart.layout.laid_out = true;
    return FlowchartFamilyState{std::move(flowchart)};
}

struct ZoomToFit : ::testing::Test {
    ZoomToFit() {
        app.diagram_state = one_node({0.0f, 0.0f, 2000.0f, 1000.0f});
        app.canvas_element = ui.create(ui2::Element{}, 0);
        ui.find_element(app.canvas_element)->computed_size = {1080.0f, 1080.0f};
    }

    AppState app;
    ui2::UIContext ui;
};

// The node is 2000 wide on a canvas of 1080, and (1080 - 80) / 2000 gives 0.5; the height alone
// would allow 1. A minimum of 0.05 leaves that fit alone, while 0.6 replaces it.
TEST_F(ZoomToFit, TheMinimumZoomWinsOverASmallerFit) {
    ASSERT_TRUE(zoom_to_fit(app, ui, 0.05f));
    EXPECT_FLOAT_EQ(app.view.zoom, 0.5f);
    ASSERT_TRUE(zoom_to_fit(app, ui, 0.6f));
    EXPECT_FLOAT_EQ(app.view.zoom, 0.6f);
}

TEST_F(ZoomToFit, NothingToFitLeavesTheZoom) {
    app.view.zoom = 2.0f;
    ui.find_element(app.canvas_element)->computed_size = {0.0f, 500.0f};
    EXPECT_FALSE(zoom_to_fit(app, ui, 0.05f));
    // The size is made valid again before the nodes are cleared, so this refusal comes from the
    // empty layout alone.
    ui.find_element(app.canvas_element)->computed_size = {500.0f, 500.0f};
    graph_state_part(app.diagram_state)->layout.nodes.clear();
    EXPECT_FALSE(zoom_to_fit(app, ui, 0.05f));
    app.canvas_element = 0;
    EXPECT_FALSE(zoom_to_fit(app, ui, 0.05f));
    EXPECT_EQ(app.view.zoom, 2.0f);
}

// A 400x200 node at (100, 50) on a scrolling 600x400 canvas.
struct ScrollingCanvas : ::testing::Test {
    ScrollingCanvas() {
        app.diagram_state = one_node({100.0f, 50.0f, 400.0f, 200.0f});
        app.canvas_element = ui.create(ui2::Element{}, 0);
        ui2::ScrollTrait scroll;
        // With 3 both axes scroll; the clamping test lowers it to 1, which leaves just the
        // vertical one.
        scroll.flags = 3;
        ui.add_trait<ui2::ScrollTrait>(app.canvas_element, std::move(scroll));
        resize({600.0f, 400.0f});
    }

    void resize(glm::vec2 size) { ui.find_element(app.canvas_element)->computed_size = size; }
    const ui2::ScrollTrait& scroll() { return *ui.try_trait<ui2::ScrollTrait>(app.canvas_element); }
    // Where the diagram point lands on the canvas.
    glm::vec2 on_screen(glm::vec2 point) {
        // The rectangle is fixed at 600x400, so this holds for the fixture's own size; the test
        // that widens the canvas has to ask for the placement itself. A result of (-1, -1) means
        // there was no placement.
        const std::optional<CanvasPlacement> placed = place_diagram_in_canvas(app, {0, 0, 600, 400}, &ui);
        return placed ? point * placed->zoom + placed->offset : glm::vec2{-1.0f};
    }

    AppState app;
    ui2::UIContext ui;
};

TEST_F(ScrollingCanvas, ContentIsTheZoomedDiagramWithACanvasAndFortyOfMarginOnEachSide) {
    app.view.zoom = 2.0f;
    sync_canvas_viewport(app, ui);
    // 400x200 at zoom 2, plus 2 x (600, 400) plus 80.
    EXPECT_EQ(app.view.last_content_extent, glm::vec2(2080.0f, 1280.0f));
    // The largest offset is the extent less the canvas: 2080 - 600 = 1480 and 1280 - 400 = 880.
    EXPECT_EQ(scroll().max_offset, glm::vec2(1480.0f, 880.0f));
}

TEST_F(ScrollingCanvas, FitCentresTheDiagramAndPaintPutsItThere) {
    ASSERT_TRUE(zoom_to_fit(app, ui, 0.05f));
    EXPECT_FLOAT_EQ(app.view.zoom, 1.0f) << "a small diagram is not magnified";
    // The node's centre (300, 150) lands on the canvas's centre.
    const glm::vec2 centre = on_screen({300.0f, 150.0f});
    EXPECT_NEAR(centre.x, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
}

TEST_F(ScrollingCanvas, AWiderCanvasMovesTheOffsetSoTheDiagramStaysOnScreen) {
    ASSERT_TRUE(zoom_to_fit(app, ui, 0.05f));
    const glm::vec2 before = on_screen({100.0f, 50.0f});
    const glm::vec2 offset = scroll().offset;
    resize({700.0f, 400.0f});
    sync_canvas_viewport(app, ui);
    // The margin on each side grows with the canvas, so 100 more width pushes the diagram 100 to
    // the right, and the offset has to grow by 100 to cancel it.
    EXPECT_EQ(scroll().offset, offset + glm::vec2(100.0f, 0.0f));
    const std::optional<CanvasPlacement> placed = place_diagram_in_canvas(app, {0, 0, 700, 400}, &ui);
    ASSERT_TRUE(placed);
    // Adding the offset without scaling is enough because the fit left the zoom at 1.
    EXPECT_EQ(glm::vec2(100.0f, 50.0f) + placed->offset, before);
}

TEST_F(ScrollingCanvas, CentringRepeatsUntilTheExtentSettles) {
    app.view.centre_pending = true;
    sync_canvas_viewport(app, ui);
    EXPECT_TRUE(app.view.centre_pending) << "the extent was new in this frame";
    // The second pass finds the extent it left behind, so the centring counts as done and the flag
    // is cleared.
    sync_canvas_viewport(app, ui);
    EXPECT_FALSE(app.view.centre_pending);
    EXPECT_NEAR(on_screen({300.0f, 150.0f}).x, 300.0f, 1e-3f);
}

TEST_F(ScrollingCanvas, OffsetsAreClampedPerScrollingAxis) {
    sync_canvas_viewport(app, ui);
    const glm::vec2 max = scroll().max_offset;
    EXPECT_TRUE(set_scroll_offset_clamped(ui, app.canvas_element, {-50.0f, 1e9f}));
    EXPECT_EQ(scroll().offset, glm::vec2(0.0f, max.y));
    // The return value tells whether the offset changed: this request clamps to the place already
    // reached, (0, max.y).
    EXPECT_FALSE(set_scroll_offset_clamped(ui, app.canvas_element, {-1.0f, max.y + 5.0f})) << "unchanged";
    ui.try_trait<ui2::ScrollTrait>(app.canvas_element)->flags = 1;
    EXPECT_TRUE(set_scroll_offset_clamped(ui, app.canvas_element, {30.0f, 10.0f}));
    EXPECT_EQ(scroll().offset, glm::vec2(0.0f, 10.0f)) << "no horizontal scrolling";
}

TEST_F(ScrollingCanvas, ARevealCentresTheSelectedNodeOrIsDropped) {
    sync_canvas_viewport(app, ui);
    sync_canvas_viewport(app, ui);
    // The request names an element, el_a; this entry ties it to node A, which the selection knows
    // by name.
    graph_state_part(app.diagram_state)->node_elements.emplace("A", "el_a");
    app.active_path = "/d/a.mmd";
    app.editor_document.path = "/d/a.mmd";
    const auto request = [&] {
        app.pending_reveal = PendingReveal{"/d/a.mmd", "/d/a.mmd", "el_a", false, true};
    };
    request();
    reveal_pending_target(app, ui);
    EXPECT_FALSE(app.pending_reveal.present) << "not the selected node: dropped";
    EXPECT_EQ(scroll().offset, glm::vec2(0.0f, 0.0f));

    app.canvas.selection.select_node("A");
    // A pending fit keeps the request alive instead of dropping it, since the fit would still
    // change zoom and offset.
    app.view.fit_pending = true;
    request();
    reveal_pending_target(app, ui);
    EXPECT_TRUE(app.pending_reveal.present) << "waits for the fit";
    app.view.fit_pending = false;
    reveal_pending_target(app, ui);
    EXPECT_FALSE(app.pending_reveal.present);
    EXPECT_NEAR(on_screen({300.0f, 150.0f}).x, 300.0f, 1e-3f);
    EXPECT_NEAR(on_screen({300.0f, 150.0f}).y, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace app
