/*
 * Runs the per-frame canvas update on a window-filling canvas with a single node and checks the
 * zoom label, the fit after a resize, a pending fit and the restoring of a saved view. A second
 * group calls the re-routing step directly with replacement routers that throw or return a chosen
 * status, and checks the failure shown, the log and whether the change remains to be done. The
 * last test joins both halves, sending a moved node through a frame with the real layout context.
 */
#include "app/bootstrap/canvas_frame.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bootstrap/frame_work.hpp"
#include "app/log_message.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace {

// A flowchart of one node of the size given, on a canvas that fills the
// window.
struct CanvasFixture {
    explicit CanvasFixture(glm::vec2 node_size = {100.0f, 50.0f}) {
        app::FlowchartState flowchart;
        diagram::DiagramNode node;
        node.name = "A";
        const std::uint32_t id = flowchart.graph.add_node(std::move(node));
        // The box starts at the origin and is marked as laid out, so frames have a diagram extent
        // to fit without running a layout engine.
        flowchart.layout.nodes[id] = {0.0f, 0.0f, node_size.x, node_size.y};
        flowchart.layout.laid_out = true;
        app.diagram_state = app::FlowchartFamilyState{std::move(flowchart)};
        ui2::Element canvas;
        canvas.name = "canvas";
        canvas.width = ui2::Size::fill();
        canvas.height = ui2::Size::fill();
        app.canvas_element = ui.create(std::move(canvas), 0);
    }
    void frame(glm::vec2 window) {
        ui.set_viewport_size(window);
        ui.update_layout();
        // The canvas fills the window, as the window's layout pass sizes it.
        ui.find_element(app.canvas_element)->computed_size = window;
        app::update_canvas_view_frame(app, ui, {});
    }
    app::FlowchartState& flowchart() { return *app::graph_state_part(app.diagram_state); }

    app::AppState app;
    ui2::UIContext ui;
};

TEST(CanvasFrame, TheZoomLabelFollowsTheZoom) {
    CanvasFixture f;
    f.app.zoom_toolbar.zoom_label = f.ui.create("zoom_label", 0);
    f.ui.add_trait(f.app.zoom_toolbar.zoom_label, ui2::ButtonTrait{});
    const auto label = [&] { return f.ui.trait<ui2::ButtonTrait>(f.app.zoom_toolbar.zoom_label).label; };
    struct Case {
        float zoom;
        const char* text;
    };
    // Percentages are rounded to whole numbers: 0.333 is 33.3 percent and reads "33%".
    for (const Case& c : {Case{1.25f, "125%"}, Case{0.333f, "33%"}, Case{1.0f, "100%"}, Case{0.05f, "5%"}}) {
        SCOPED_TRACE(c.text);
        f.app.view.zoom = c.zoom;
        f.frame({800, 600});
        EXPECT_EQ(label(), c.text);
        EXPECT_FLOAT_EQ(f.app.zoom_toolbar.shown_zoom, c.zoom);
    }
    // The label is altered behind the update's back. The zoom still equals shown_zoom, so a frame
    // that rewrote the label anyway would be caught.
    f.ui.trait<ui2::ButtonTrait>(f.app.zoom_toolbar.zoom_label).label = "edited";
    f.frame({800, 600});
    EXPECT_EQ(label(), "edited") << "a frame without a zoom change leaves the label alone";
}

TEST(CanvasFrame, AResizeFitsTheDiagramUnderACap) {
    struct Case {
        const char* name;
        glm::vec2 node;
        float zoom;
        glm::vec2 from, to;
        float expected;
    };
    // The fit may not exceed the zoom in use before the resize, nor 1: the small node caps 1.6 at
    // 1 and keeps 0.8. The wide node takes 1840 * 0.5 = 920 of the 1000 units, which leaves 80
    // free, so there the fit itself decides.
    const Case cases[] = {
        {"a larger window caps at 1", {100, 50}, 1.6f, {800, 600}, {1000, 700}, 1.0f},
        {"a smaller window keeps 0.8", {100, 50}, 0.8f, {800, 600}, {700, 500}, 0.8f},
        {"a large diagram fits below the cap", {1840, 100}, 1.0f, {800, 600}, {1000, 600}, 0.5f},
        {"no resize, no fit", {100, 50}, 1.6f, {800, 600}, {800, 600}, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f(c.node);
        f.frame(c.from);
        // Set after the first frame, which gives the canvas its starting size, so that the next
        // frame sees both this zoom and the resize.
        f.app.view.zoom = c.zoom;
        f.frame(c.to);
        EXPECT_FLOAT_EQ(f.app.view.zoom, c.expected);
        // The cap outlives the resize frame; frames at an unchanged size are needed before it
        // returns to 0.
        f.frame(c.to);
        f.frame(c.to);
        EXPECT_EQ(f.app.view.fit_zoom_cap, 0.0f) << "done once the canvas keeps its size";
    }
}

TEST(CanvasFrame, NoFitForADocumentThatIsNoDiagram) {
    CanvasFixture f;
    f.app.diagram_state = app::MarkdownState{};
    f.frame({800, 600});
    f.app.view.zoom = 1.6f;
    // The canvas does change size here, so only the kind of document can explain why the zoom
    // stays at 1.6.
    f.frame({1000, 700});
    EXPECT_FLOAT_EQ(f.app.view.zoom, 1.6f);
    EXPECT_EQ(f.app.view.fit_zoom_cap, 0.0f);
}

TEST(CanvasFrame, APendingFitNeverZoomsBelowItsFloor) {
    // Showing 40000 units in a width of 800 would need a zoom of 0.02 or less, far below the floor
    // of 0.35.
    CanvasFixture f({40000, 100});
    f.app.view.fit_pending = true;
    f.frame({800, 600});
    EXPECT_FLOAT_EQ(f.app.view.zoom, 0.35f);
    EXPECT_TRUE(f.app.view.fit_pending) << "the canvas size is new";
    // At an unchanged size the fit is final and the request is dropped.
    f.frame({800, 600});
    EXPECT_FALSE(f.app.view.fit_pending);
}

TEST(CanvasFrame, ASavedViewIsRestoredOnce) {
    CanvasFixture f;
    f.app.view_navigation.pending_viewport = app::ViewportState{2.0f, 0.0f, 0.0f};
    f.frame({800, 600});
    // This is also the first frame with a canvas size, and the saved zoom must not be overruled by
    // a fit.
    EXPECT_FLOAT_EQ(f.app.view.zoom, 2.0f);
    EXPECT_FALSE(f.app.view_navigation.pending_viewport);
}

class RerouteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        app::set_log_sink([this](int level, const std::string& text) {
            // Other levels are ignored, so the tests can count errors alone.
            if (level == app::kLogError) errors.push_back(text);
        });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { app::set_log_sink({}); }
    std::vector<std::string> errors;
};

TEST_F(RerouteFailure, IsLoggedShownAndNotTriedAgain) {
    CanvasFixture f;
    // Moving the node marks the overrides as changed, which is what makes the re-routing step call
    // the router.
    f.flowchart().overrides.set_position(1, {30.0f, 40.0f});
    int calls = 0;
    // The body only throws, so a deduced result type would be void and would not fit GraphReroute.
    const app::GraphReroute throwing = [&](app::AppState&, app::FlowchartState&) -> diagram::layout::StepStatus {
        ++calls;
        throw std::runtime_error("M");
    };
    app::reroute_changed_view(f.app, throwing);
    ASSERT_EQ(errors.size(), 1u);
    // St13runtime_error is the mangled name of std::runtime_error in the Itanium C++ ABI, so this
    // text holds only with toolchains that use it.
    EXPECT_EQ(errors[0], "layout failed (router, edge-routing): St13runtime_error: M");
    ASSERT_TRUE(f.app.document_status.layout_failure);
    EXPECT_EQ(*f.app.document_status.layout_failure, (app::LayoutFailure{"router", "M", app::LayoutStage::edge_routing}));
    EXPECT_TRUE(app::has_router_failure(f.app));
    app::reroute_changed_view(f.app, throwing);
    EXPECT_EQ(calls, 1) << "the same change is not re-routed again";
}

TEST_F(RerouteFailure, ASuccessClearsOnlyARouterFailure) {
    struct Case {
        const char* name;
        app::LayoutFailure shown;
        diagram::layout::StepStatus status;
        bool failure_after;
        bool changed_after;
    };
    // Applied and Throttled both clear a router failure, but a throttled step leaves the change
    // standing so that a later frame takes it up. A failure from the engine layout is not the
    // router's to clear.
    const Case cases[] = {
        {"router failure cleared", {"router", "M", app::LayoutStage::edge_routing}, diagram::layout::StepStatus::Applied, false, false},
        {"another stage stays", {"layout", "x", app::LayoutStage::engine_layout}, diagram::layout::StepStatus::Applied, true, false},
        {"throttled: tried again next frame", {"router", "M", app::LayoutStage::edge_routing}, diagram::layout::StepStatus::Throttled, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f;
        app::set_layout_failure(f.app, app::LayoutFailure(c.shown));
        f.flowchart().overrides.set_position(1, {30.0f, 40.0f});
        const std::uint64_t generation = f.app.view.view_generation;
        app::reroute_changed_view(f.app, [&](app::AppState&, app::FlowchartState&) { return c.status; });
        EXPECT_EQ(f.app.document_status.layout_failure.has_value(), c.failure_after);
        EXPECT_EQ(f.flowchart().overrides.changed(), c.changed_after);
        // The view counts as altered in all three cases, the throttled one included.
        EXPECT_GT(f.app.view.view_generation, generation);
    }
    EXPECT_TRUE(errors.empty());
}

TEST(CanvasFrame, ADraggedNodeIsReroutedThroughTheCommitPipeline) {
    CanvasFixture f;
    // A default state has no layout context, and this test needs the real routing path instead of
    // a replacement.
    f.app.layout_context = std::make_unique<app::pipeline::LayoutContext>(
        f.app.layout_services.edge_router_provider.get());
    f.flowchart().overrides.set_position(1, {30.0f, 40.0f});
    f.frame({800, 600});
    EXPECT_FALSE(f.flowchart().overrides.changed());
    // The override has been carried into the layout: the box moved from the origin to 30, 40.
    const ui2::Rect box = f.flowchart().layout.nodes.at(1);
    EXPECT_FLOAT_EQ(box.x, 30.0f);
    EXPECT_FLOAT_EQ(box.y, 40.0f);
    EXPECT_FALSE(f.app.document_status.layout_failure);
}

}  // namespace
