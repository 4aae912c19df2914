/*
 * Pins down two pointer rules of the canvas: which ids a selection rectangle catches, and on which
 * node a connection being drawn would land. The first is fed made-up boxes through a stub
 * behavior, the second uses the layout of an opened flowchart. In both, the role or stacking of a
 * box counts as well as its geometry.
 */
#include "app/views/marquee.hpp"

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"
#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

class BoxesBehavior final : public testing::StubViewBehavior {
public:
    std::unordered_map<std::string, NodeBox> boxes;
    std::optional<std::string> hit;

    std::unordered_map<std::string, NodeBox> all_node_bounds() const override { return boxes; }
    std::optional<std::string> hit_test(glm::vec2) const override { return hit; }
};

constexpr std::string_view kGrouped = "flowchart TD\n    subgraph G\n        A --> B\n    end\n    C\n";

TEST(MarqueeHits, NodesTouchingAndContainersInside) {
    auto open = testing::open_document(kGrouped);
    AppState& app = *open.app;
    BoxesBehavior behavior;
    // Boxes are x, y, width, height: on both axes G spans 0 to 100, A 10 to 30 and C 200 to 220.
    // The first rectangle, 95 to 205, overlaps G without enclosing it and so catches C alone.
    behavior.boxes = {{"G", NodeBox{{0.0f, 0.0f, 100.0f, 100.0f}, 0}},
                      {"A", NodeBox{{10.0f, 10.0f, 20.0f, 20.0f}, 0}},
                      {"C", NodeBox{{200.0f, 200.0f, 20.0f, 20.0f}, 0}}};
    using Set = std::unordered_set<std::string>;
    const struct {
        const char* name;
        glm::vec2 min, max;
        Set hits;
    } cases[] = {
        {"touches the corners of a node and the group", {95.0f, 95.0f}, {205.0f, 205.0f}, {"C"}},
        {"encloses the group", {-1.0f, -1.0f}, {101.0f, 101.0f}, {"G", "A"}},
        {"inside the group only", {15.0f, 15.0f}, {50.0f, 50.0f}, {"A"}},
        {"degenerate", {0.0f, 0.0f}, {300.0f, 0.0f}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(compute_marquee_hits(app, behavior, c.min, c.max), c.hits) << c.name;

    app.diagram_state = SequenceState{};  // no containers: the group is a node like the others
    // The same rectangle as in the first case: its overlap with G from 95 to 100 is now enough.
    EXPECT_EQ(compute_marquee_hits(app, behavior, {95.0f, 95.0f}, {205.0f, 205.0f}), (Set{"G", "C"}));
    EXPECT_TRUE(compute_marquee_hits(app, BoxesBehavior{}, {0.0f, 0.0f}, {500.0f, 500.0f}).empty());
}

TEST(ConnectTarget, TheNodeUnderThePointerOtherThanTheSource) {
    auto open = testing::open_document("flowchart TD\n    A --> B\n    C\n");
    AppState& app = *open.app;
    FlowchartState& state = *graph_state_part(app.diagram_state);
    // Reads the layout on every call, so it also follows a box that the test has moved.
    const auto centre = [&](const char* name) {
        const diagram::layout::NodeBox& box = state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
        return glm::vec2{box.x + box.width / 2.0f, box.y + box.height / 2.0f};
    };
    diagram::render::RenderViewport viewport;
    viewport.offset = {5.0f, 7.0f};
    app.canvas.connect.source_id = "A";
    // The viewport is shifted, so its offset is added to turn a layout position into a pointer
    // position.
    EXPECT_EQ(connect_target_under_pointer(app, centre("B") + viewport.offset, viewport), "B");
    EXPECT_EQ(connect_target_under_pointer(app, centre("A") + viewport.offset, viewport), std::nullopt);
    EXPECT_EQ(connect_target_under_pointer(app, {-500.0f, -500.0f}, viewport), std::nullopt);

    // The source drawn above another node still hides it.
    diagram::layout::NodeBox& a = state.layout.nodes.at(state.graph.find_node_by_name("A")->id);
    const diagram::layout::NodeBox& c = state.layout.nodes.at(state.graph.find_node_by_name("C")->id);
    a.x = c.x;
    a.y = c.y;
    // One step above C, so A is the topmost box at that point; being the source, it yields no
    // target.
    a.z_order = c.z_order + 1;
    EXPECT_EQ(connect_target_under_pointer(app, centre("C") + viewport.offset, viewport), std::nullopt);
}

}  // namespace
}  // namespace app
