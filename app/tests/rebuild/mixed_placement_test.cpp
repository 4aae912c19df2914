/*
 * Checks three steps of placing the parts of a mixed diagram: deciding whether a part is placed as
 * one block, shifting a part's whole state by an offset, and refusing a part that holds no
 * diagram. The parts are built by hand with fixed boxes, so no layout engine is needed to make
 * them. Shifting has to keep the drawn layout, the stored positions and the base layout in step,
 * because later refreshes start from the base.
 */
#include "app/rebuild/mixed_placement.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "mixed_fixture.hpp"

namespace app::detail {
namespace {

using Route = std::vector<glm::vec2>;

// Each case begins with two placed elements and changes one thing. A subgraph, a node that stands
// for no element, or an element without a box is enough to make the part a container.
TEST(MixedPlacement, APartIsPlacedWholeUnlessItsNodesAreExactlyItsElements) {
    struct Case {
        const char* what;
        bool subgraph;
        bool extra_node;      // a node that draws no element
        bool unplaced_element;  // an element whose node has no box
        bool container;
    };
    const Case cases[] = {
        {"elements only", false, false, false, false},
        {"a frame", true, false, false, true},
        {"a node besides the elements", false, true, false, true},
        {"an element without a box", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixedPart part = testing::flowchart_part("a", {{"A", "a", {0, 0, 10, 10}}, {"B", "b", {20, 0, 10, 10}}});
        FlowchartState& state = *graph_state_part(part.state);
        if (c.subgraph) {
            diagram::DiagramSubgraph frame;
            frame.name = "frame";
            state.graph.add_subgraph(std::move(frame));
        }
        if (c.extra_node) {
            diagram::DiagramNode node;
            node.name = "loose";
            // The node gets a box but no entry in node_elements, so the layout holds three boxes
            // for two elements.
            state.layout.nodes[state.graph.add_node(std::move(node))] = {};
        }
        ElementNodeMap elements = node_ids_by_element(state.node_elements, state.node_index);
        if (c.unplaced_element) {
            // Removing b's box and adding a loose one leaves two boxes for two elements. Comparing
            // the two counts would miss this case; the boxes have to be matched to the elements
            // one by one.
            state.layout.nodes.erase(elements.at("b"));
            diagram::DiagramNode node;
            node.name = "loose";
            state.layout.nodes[state.graph.add_node(std::move(node))] = {};
        }
        EXPECT_EQ(is_container_part(part, elements), c.container);
    }
    // A part without a diagram is not a container and must not be dereferenced.
    EXPECT_FALSE(is_container_part(MixedPart{"none", std::monostate{}, {}}, {}));
}

TEST(MixedPlacement, TranslatingMovesTheLayoutAndStoredPositionsAndRebasesIt) {
    FlowchartState state;
    const std::uint32_t a = testing::add_drawn_node(state, {"A", "a", {10, 20, 30, 40}});
    const std::uint32_t b = testing::add_drawn_node(state, {"B", "b", {100, 20, 30, 40}});
    const std::uint32_t routed = testing::add_drawn_edge(state, "A", "B", {{40, 40}, {100, 40}});
    const std::uint32_t flagged = testing::add_drawn_edge(state, "B", "A", {{100, 50}, {40, 50}});
    // The flagged edge keeps its drawn route, but the route must not reach the base layout. This
    // is what separates the last checks on flagged from those on routed.
    state.graph.find_edge_mut(flagged)->unrouted = 1;
    state.layout.subgraph_boxes[1] = {0, 0, 200, 100};
    state.layout.layered.emplace();
    state.layout.layered->chains[routed] = {{1, 1}};
    state.layout.layered->bands.push_back({0, 0, 0, 20, 60});
    state.overrides.set_position(a, {10, 20});
    state.overrides.set_group_position(1, {0, 0});
    // Setting the positions above counts as a change. Clearing the mark first lets the last check
    // on the overrides show that the shift itself does not set it.
    state.overrides.clear_changed();

    translate_region_state(state, {5, -10});
    // Everything moves by (5, -10) and sizes stay as they are: (10, 20) becomes (15, 10), still 30
    // by 40.
    EXPECT_EQ(state.layout.nodes.at(a), (diagram::layout::NodeBox{{15, 10, 30, 40}, 0}));
    EXPECT_EQ(state.layout.nodes.at(b).x, 105.0f);
    EXPECT_EQ(state.layout.subgraph_boxes.at(1), (ui2::Rect{5, -10, 200, 100}));
    EXPECT_EQ(state.layout.edge_routes.at(routed), (Route{{45, 30}, {105, 30}}));
    // The helper data of the layered layout has to move along with the boxes, or later routing
    // would work with places the nodes have left.
    EXPECT_EQ(state.layout.layered->chains.at(routed), (Route{{6, -9}}));
    // The ranks run along y here, so the band takes the vertical part of the offset: 20 - 10 = 10.
    EXPECT_EQ(state.layout.layered->bands[0].lo, 10.0f) << "along the rank axis, top to bottom";
    EXPECT_EQ(state.overrides.position(a), glm::vec2(15, 10));
    EXPECT_EQ(state.overrides.group_overrides().at(1).position, glm::vec2(5, -10));
    EXPECT_FALSE(state.overrides.changed()) << "unchanged stays unchanged";
    // The base started without the shifted boxes and now equals the drawn layout, so the shift
    // will not look like a move by the user.
    EXPECT_EQ(state.base_layout.nodes, state.layout.nodes);
    EXPECT_TRUE(state.base_layout.edge_routes.contains(routed));
    EXPECT_FALSE(state.base_layout.edge_routes.contains(flagged)) << "left to be routed again";
    EXPECT_TRUE(state.layout.edge_routes.contains(flagged));
}

TEST(MixedPlacement, APartWithoutADiagramIsAnError) {
    auto app = make_app_state();
    const pipeline::BuildContext build = pipeline::make_build_context(*app, diagram::DiagramType::Flowchart);
    const diagram::layout::LayoutConfig config;
    model::ResolvedView view;
    const ViewRebuild rebuild(view, config, build, ViewRebuildMode::full, nullptr, nullptr);
    std::vector<MixedPart> parts;
    parts.push_back(testing::flowchart_part("a", {{"A", "a", {0, 0, 10, 10}}}));
    // The part without a diagram comes second on purpose: the first part is a valid one that could
    // already have been moved when the error is found.
    parts.push_back({"b", std::monostate{}, {}});
    StoredLinkRoutes restored;
    // One map per part, in the same order. They are empty, as the error comes before any element
    // is looked up.
    const std::vector<ElementNodeMap> maps(2);
    try {
        place_mixed_regions(parts, maps, {}, rebuild, true, restored);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Mixed region has no rendered graph");
    }
    // Placement is all or nothing for this error, so a caller that catches it still has the parts
    // where they were.
    EXPECT_EQ(graph_state_part(parts[0].state)->layout.nodes.begin()->second.x, 0.0f) << "nothing moved";
}

}  // namespace
}  // namespace app::detail
