#include "app/views/viewport_fit.hpp"

#include <gtest/gtest.h>

#include "ui2/core/context.hpp"

namespace app {
namespace {

TEST(ViewportFit, FitsInsideFortyUnitMarginsBetweenFivePercentAndFullSize) {
    const struct {
        glm::vec2 content;
        glm::vec2 canvas;
        float zoom;
    } cases[] = {
        {{100, 100}, {2000, 2000}, 1.0f},     // never magnified
        {{200, 100}, {180, 1000}, 0.5f},      // 100 wide after the margins
        {{100, 400}, {1000, 280}, 0.5f},      // the narrower side decides
        {{100000, 10}, {1000, 1000}, 0.05f},  // never below 5 %
        {{100, 100}, {80, 1000}, 0.05f},      // no room left at all
        {{100, 100}, {60, 60}, 0.05f},
    };
    for (const auto& entry : cases) {
        EXPECT_FLOAT_EQ(fit_zoom(entry.content, entry.canvas, 40.0f), entry.zoom)
            << entry.content.x << "x" << entry.content.y << " in " << entry.canvas.x << "x" << entry.canvas.y;
    }
}

struct ZoomToFit : ::testing::Test {
    ZoomToFit() {
        FlowchartState flowchart;
        diagram::DiagramNode node;
        node.name = "A";
        const std::uint32_t id = flowchart.graph.add_node(std::move(node));
        flowchart.layout.nodes[id] = {0.0f, 0.0f, 2000.0f, 1000.0f};
        flowchart.layout.laid_out = true;
        app.diagram_state = FlowchartFamilyState{std::move(flowchart)};
        app.canvas_element = ui.create(ui2::Element{}, 0);
        ui.find_element(app.canvas_element)->computed_size = {1080.0f, 1080.0f};
    }

    AppState app;
    ui2::UIContext ui;
};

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
    ui.find_element(app.canvas_element)->computed_size = {500.0f, 500.0f};
    graph_state_part(app.diagram_state)->layout.nodes.clear();
    EXPECT_FALSE(zoom_to_fit(app, ui, 0.05f));
    app.canvas_element = 0;
    EXPECT_FALSE(zoom_to_fit(app, ui, 0.05f));
    EXPECT_EQ(app.view.zoom, 2.0f);
}

}  // namespace
}  // namespace app
