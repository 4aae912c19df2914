/*
 * Tests the search for the title tab under a diagram point and the tip element that shows the
 * description found there. The fixture builds a state diagram by hand, with model records tied to
 * drawn boxes by name. state_frame_hit_at answers for one state diagram, and frame_hit_at first
 * picks that diagram out of the app state. update_frame_tooltip then turns the tab into a screen
 * position and switches the tip on or off.
 */
#include "app/canvas/frame_tooltip.hpp"

#include <gtest/gtest.h>

#include "diagram/layout/text_metrics.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/context_template_impl.hpp"
#include "ui2/popup/theme.hpp"

namespace app {
namespace {

diagram::statediag::StateInfo state_named(std::string id, std::string description, bool framed = false) {
    diagram::statediag::StateInfo info;
    info.id = std::move(id);
    info.description = std::move(description);
    info.framed = framed;
    return info;
}

// A composite "Busy" drawn as a frame at (100, 50), 200 by 120, its title
// wider than 40; a composite
// "Idle" drawn as a node at (0, 0), 80 by 40; a simple "Off" with a
// description at (0, 100).
StateDiagramState fixture(float frame_width = 200.0f) {
    StateDiagramState state;
    diagram::DiagramSubgraph busy;
    busy.name = "Busy";
    busy.label = "Busy with the orders";
    const std::uint32_t busy_id = state.flowchart.graph.add_subgraph(std::move(busy));
    // The id from add_subgraph keys the box, so the record "Busy" reaches its frame through the
    // subgraph of the same name.
    state.flowchart.layout.subgraph_boxes[busy_id] = {100.0f, 50.0f, frame_width, 120.0f};
    state.flowchart.node_index = {{"Idle", 1}, {"Off", 2}};
    state.flowchart.layout.nodes[1] = {{0.0f, 0.0f, 80.0f, 40.0f}, 0};
    state.flowchart.layout.nodes[2] = {{0.0f, 100.0f, 80.0f, 40.0f}, 0};
    // Only Idle sets framed. Busy counts as a composite through its subgraph, and Off stays a
    // plain node so that its description must give no hit.
    state.model.states = {state_named("Busy", "Working on it"), state_named("Idle", "Waiting", true),
                          state_named("Off", "Not a frame")};
    return state;
}

// The expected tab is the title's width at size 11 plus 11 of padding, cut to the frame's width so
// that it cannot stick out of a narrow frame.
float busy_tab_width(float frame_width) {
    const float title = diagram::layout::text_width(
        diagram::layout::metrics_for_size(diagram::layout::MetricsFn{}, ui2::text::FontRole::ui, 11), "Busy with the orders");
    return std::min(frame_width, title + 4.0f + 7.0f);
}

TEST(FrameTooltip, OnlyTheTitleTabOfADescribedCompositeIsAHit) {
    const StateDiagramState state = fixture();
    struct Case {
        glm::vec2 point;
        const char* description;  // null: no hit
    };
    const float tab = busy_tab_width(200.0f);
    // Tab edges count as inside. Busy's tab runs from y 50 to 70, so (100 + tab, 70) hits and one
    // unit further right misses. Idle's tab is 16 by 12 at its corner, so (16, 12) hits while (17,
    // 5) and (5, 13) miss.
    for (const Case c : {Case{{101, 51}, "Working on it"}, Case{{100 + tab, 70}, "Working on it"},
                         Case{{100 + tab + 1, 60}, nullptr}, Case{{150, 90}, nullptr}, Case{{2, 2}, "Waiting"},
                         Case{{16, 12}, "Waiting"}, Case{{17, 5}, nullptr}, Case{{5, 13}, nullptr},
                         Case{{5, 105}, nullptr}}) {
        const FrameHit hit = state_frame_hit_at(state, c.point);
        EXPECT_EQ(hit.found, c.description != nullptr) << c.point.x << "," << c.point.y;
        if (c.description != nullptr && hit.found) {
            EXPECT_EQ(hit.description, c.description);
        }
    }
    const FrameHit frame = state_frame_hit_at(state, {101, 51});
    EXPECT_FLOAT_EQ(frame.tab.width, tab);
    EXPECT_FLOAT_EQ(frame.tab.height, 20.0f);
    const FrameHit node = state_frame_hit_at(state, {2, 2});
    EXPECT_FLOAT_EQ(node.tab.width, 16.0f);
    EXPECT_FLOAT_EQ(node.tab.height, 12.0f);

    // The title alone must need more than 40, or the narrow frame would not show that the tab is
    // cut.
    ASSERT_GT(tab, 40.0f);
    const StateDiagramState narrow = fixture(40.0f);
    EXPECT_FLOAT_EQ(state_frame_hit_at(narrow, {101, 51}).tab.width, 40.0f);

    StateDiagramState silent = fixture();
    silent.model.states[0].description.clear();
    EXPECT_FALSE(state_frame_hit_at(silent, {101, 51}).found);
}

TEST(FrameTooltip, OverlappingFramesGoToTheFirstRecordAndMixedViewsSearchStateParts) {
    StateDiagramState state = fixture();
    state.flowchart.layout.nodes[1] = {{100.0f, 50.0f, 80.0f, 40.0f}, 0};  // Idle over Busy's corner
    EXPECT_EQ(state_frame_hit_at(state, {102, 52}).description, "Working on it");
    // Only the order of the records changes, not the drawing, so the new answer shows that the
    // order in the model decides.
    std::swap(state.model.states[0], state.model.states[1]);
    EXPECT_EQ(state_frame_hit_at(state, {102, 52}).description, "Waiting");

    AppState app;
    MixedState mixed;
    mixed.parts.push_back({"flow", FlowchartFamilyState{}});
    StateDiagramState second = fixture();
    second.model.states[0].description = "Second part";
    mixed.parts.push_back({"first", fixture()});
    mixed.parts.push_back({"second", std::move(second)});
    app.diagram_state = std::move(mixed);
    // The flowchart part is passed over and the first state part wins, although the same point
    // would hit in the second part too.
    EXPECT_EQ(frame_hit_at(app, {101, 51}).description, "Working on it");
    app.diagram_state = GanttState{};
    EXPECT_FALSE(frame_hit_at(app, {101, 51}).found);
}

TEST(FrameTooltip, TheTipFollowsTheHoverAndIsWrittenOnlyOnChange) {
    ui2::UIContext ui;
    ui2::set_context_theme(ui, ui2::UITheme{});
    AppState app;
    app.diagram_state = fixture();
    app.canvas_overlay_element = ui.create(std::string("canvas_overlays"), 0);
    build_frame_tooltip(ui, app.canvas_overlay_element);
    const ui2::ElementId id = ui.find_id("frame_tip");
    ui2::Element* tip = ui.find_element(id);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->active);
    ASSERT_NE(ui.try_trait<ui2::TooltipTrait>(id), nullptr);

    diagram::render::RenderViewport view;
    view.zoom = 2.0f;
    view.offset = {10.0f, 20.0f};
    // The hover point is in diagram units. The tab's corner (100, 50) is scaled by 2, then the
    // view offset and the last argument are added: 100 * 2 + 10 + 5 = 215 and 50 * 2 + 20 + 5 =
    // 125. The tab height of 20 becomes 40.
    update_frame_tooltip(app, ui, true, view, {101, 51}, {5, 5});
    EXPECT_TRUE(tip->active);
    EXPECT_EQ(tip->position, glm::vec2(215.0f, 125.0f));
    EXPECT_EQ(tip->height, ui2::Size::fixed(40.0f));
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(id)->text, "Working on it");

    // Clearing the flags first leaves only what the next update writes. The move from (101, 51) to
    // (105, 60) stays within one tab, so no new layout may be asked for.
    tip->dirty = 0;
    update_frame_tooltip(app, ui, true, view, {105, 60}, {5, 5});
    EXPECT_EQ(tip->dirty & ui2::Dirty::Layout, 0u) << "the same tab";

    update_frame_tooltip(app, ui, true, view, {150, 90}, {5, 5});
    EXPECT_FALSE(tip->active);
    update_frame_tooltip(app, ui, true, view, {2, 2}, {5, 5});
    EXPECT_TRUE(tip->active);
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(id)->text, "Waiting");
    // The point is the one that just showed "Waiting", so only the false flag can hide the tip.
    update_frame_tooltip(app, ui, false, view, {2, 2}, {5, 5});
    EXPECT_FALSE(tip->active) << "hidden while an interaction runs";
}

}  // namespace
}  // namespace app
