/*
 * Lays out small flowcharts with dagre, then puts stored positions and sizes over them and checks
 * which take effect and which nodes count as moved. overlay_stored_geometry writes its result to
 * state.layout and leaves base_layout as the engine made it. Recorder replaces the routing steps
 * to catch the set of moved nodes the overlay hands on.
 */
#include "app/rebuild/stored_geometry.hpp"

#include <gtest/gtest.h>

#include "app/rebuild/view_rebuild.hpp"
#include "rebuild_fixtures.hpp"

namespace app::detail {
namespace {

using diagram::interaction::GenericOverrides;
using diagram::layout::NodeIdSet;

// Lookups and stored overrides go by the ids F and U, not by the titles in brackets.
constexpr const char* kFramed =
    "flowchart LR\n  subgraph F [Frame]\n    A\n  end\n  subgraph U [Plain]\n    C\n  end\n  A --> B\n  B --> C\n";
constexpr const char* kPlain = "flowchart LR\n  A --> B\n  B --> C\n";

// The app and its document end with this call, so the flowchart is moved out and returned by
// value. std::get throws if the rebuild gave another kind of state.
FlowchartState laid_out(const char* text) {
    auto app = make_app_state();
    testing::read_flowchart(*app, text);
    const pipeline::BuildContext context = testing::context_for(*app, layout::LayoutEngineKind::dagre);
    DiagramState state = rebuild_view_state(*app->canonical.document, active_view_id(*app),
                                            pipeline::layout_config_for(context), ViewRebuildMode::full, context,
                                            nullptr, nullptr, {});
    return std::get<FlowchartFamilyState>(std::move(state)).flowchart;
}

// The name must be in the graph, since the lookup result is dereferenced unchecked.
std::uint32_t id_of(const FlowchartState& state, const char* name) { return state.graph.find_node_by_name(name)->id; }

// A pipeline that only records which nodes it was told moved.
struct Recorder {
    NodeIdSet moved;
    bool ran = false;
    diagram::layout::RoutingPipeline pipeline;

    Recorder() {
        // The step captures this, so a Recorder must stay where it was built; a copy would still
        // write to the first one.
        pipeline.push_back(diagram::layout::make_function_step([this](diagram::layout::RoutingInput& input) {
            ran = true;
            moved = input.moved_nodes();
            return diagram::layout::StepStatus::Applied;
        }));
    }
    // The context points at this object's pipeline, so the Recorder must outlive it.
    diagram::layout::DragRoutingContext context() const {
        diagram::layout::DragRoutingContext routing;
        routing.pipeline = &pipeline;
        return routing;
    }
};

TEST(OverlayStoredGeometry, OnlyRealMovesAndSizesReroute) {
    const FlowchartState engine = laid_out(kPlain);
    const diagram::layout::NodeBox b = engine.base_layout.nodes.at(id_of(engine, "B"));
    struct Case {
        const char* name;
        glm::vec2 offset;
        bool store_size;
        bool moved;
    };
    // The limit for a move lies between 0.4 and 0.6 units. A stored size counts as a change even
    // when it equals the engine's own.
    const Case cases[] = {
        {"at the engine's place", {0.0f, 0.0f}, false, false},
        {"0.4 units off", {0.4f, 0.0f}, false, false},
        {"0.6 units off", {0.0f, 0.6f}, false, true},
        {"the engine's own size", {0.0f, 0.0f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowchartState state = engine;
        GenericOverrides stored;
        stored.set_position("B", glm::vec2(b.x, b.y) + c.offset);
        if (c.store_size) stored.set_size("B", {b.width, b.height});
        Recorder recorder;
        overlay_stored_geometry(state, stored, recorder.context());
        const diagram::layout::NodeBox placed = state.layout.nodes.at(id_of(state, "B"));
        // The stored position is taken exactly, even when the offset is too small to count as a
        // move.
        EXPECT_EQ(placed.x, b.x + c.offset.x);
        EXPECT_EQ(placed.y, b.y + c.offset.y);
        EXPECT_EQ(recorder.moved.contains(id_of(state, "B")), c.moved);
        EXPECT_EQ(state.base_layout.nodes, engine.base_layout.nodes);
    }
}

TEST(OverlayStoredGeometry, NamesTheGraphNoLongerHoldsDropOut) {
    const FlowchartState engine = laid_out(kPlain);
    FlowchartState state = engine;
    GenericOverrides stored;
    stored.set_position("Deleted", {500.0f, 500.0f});
    stored.set_position("C", {700.0f, 20.0f});
    Recorder recorder;
    overlay_stored_geometry(state, stored, recorder.context());
    // The unknown name must not add a box, and it must not stop C, stored beside it, from taking
    // effect.
    EXPECT_EQ(state.layout.nodes.size(), engine.base_layout.nodes.size());
    EXPECT_EQ(state.layout.nodes.at(id_of(state, "C")).x, 700.0f);
    EXPECT_EQ(recorder.moved, (NodeIdSet{id_of(state, "C")}));
}

TEST(OverlayStoredGeometry, OnlyFramedSubgraphsTakeAStoredFrame) {
    FlowchartState state = laid_out(kFramed);
    diagram::DiagramSubgraph* plain = state.graph.find_subgraph_by_name_mut("U");
    ASSERT_NE(plain, nullptr);
    plain->framed = 0;
    const std::uint32_t frame = state.graph.find_subgraph_by_name("F")->id;
    ASSERT_TRUE(state.graph.find_subgraph(frame)->is_framed());

    GenericOverrides stored;
    stored.set_position("U", {900.0f, 900.0f});
    stored.set_size("F", {400.0f, 300.0f});
    const diagram::layout::LayoutOverrides converted = to_layout_overrides(stored, state.node_index, state.graph);
    // The position of U is dropped, not handed on as a node position. The size of F goes to the
    // group overrides, keyed by subgraph id.
    EXPECT_TRUE(converted.positions().empty());
    EXPECT_TRUE(converted.sizes().empty());
    ASSERT_EQ(converted.group_overrides().size(), 1u);
    // Only a size was stored, so the position flag is false and the 0, 0 beside it carries no
    // meaning.
    EXPECT_EQ(converted.group_overrides().at(frame), (diagram::layout::GroupOverride{{0, 0}, false, {400, 300}, true}));

    FramedSubgraphOverrides frames;
    // An entry left from before; it must be gone after the call, which shows that the map is
    // refilled and not added to.
    frames[12345] = {};
    collect_framed_subgraph_overrides(stored, state.graph, frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames.at(frame).has_size);
    EXPECT_FALSE(frames.at(frame).has_position);

    Recorder recorder;
    overlay_stored_geometry(state, stored, recorder.context());
    const ui2::Rect box = state.layout.subgraph_boxes.at(frame);
    // A lower bound, so the frame may come out larger than the stored size.
    EXPECT_GE(box.width, 400.0f);
    EXPECT_GE(box.height, 300.0f);
}

TEST(OverlayStoredGeometry, TwoCallsGiveTheSameLayout) {
    FlowchartState state = laid_out(kFramed);
    GenericOverrides stored;
    stored.set_position("B", {300.0f, 200.0f});
    stored.set_size("A", {90.0f, 50.0f});
    const diagram::layout::DragRoutingContext routing;  // the in-house steps
    overlay_stored_geometry(state, stored, routing);
    // A copy of the first result. The second call must give the same boxes, so stored geometry
    // must not add up from call to call.
    const diagram::layout::LayoutResult first = state.layout;
    overlay_stored_geometry(state, stored, routing);
    EXPECT_EQ(state.layout.nodes, first.nodes);
    EXPECT_EQ(state.layout.subgraph_boxes, first.subgraph_boxes);
    EXPECT_EQ(state.layout.nodes.at(id_of(state, "B")).x, 300.0f);
    EXPECT_EQ(state.layout.nodes.at(id_of(state, "A")).width, 90.0f);
}

}  // namespace
}  // namespace app::detail
