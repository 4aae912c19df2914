/*
 * Checks how an engine's answer, keyed by its own names and list positions, becomes a LayoutResult
 * keyed by graph ids. The first test passes a fixed answer through run_engine_layout; the others
 * hand an answer straight to assemble_layout_result. In both cases the id maps decide what is kept
 * and under which id.
 */
#include "layout/pipeline/engine_adoption.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace diagram::layout {
namespace {

using Route = std::vector<glm::vec2>;

// The position in edge_slots links an engine polyline to its graph edge: the first goes to edge
// 10, the second to edge 11, whose points are expected in reverse order.
EngineIdMaps maps_for_two_edges() {
    EngineIdMaps maps;
    maps.node_ids = {{"a", 1}, {"b", 2}};
    maps.edge_slots = {10, 11};
    maps.edges = {{"a", "b", 0}, {"b", "a", 1}};
    maps.group_ids = {{"g", 5}};
    return maps;
}

TEST(EngineAdoption, KeysTheAnswerByGraphIdsAndDropsWhatTheMapsLack) {
    ::layout::LayoutOutput answer;
    answer.nodes["a"] = {{1, 2}, {3, 4}};
    answer.nodes["stranger"] = {{0, 0}, {9, 9}};
    answer.groups["g"] = {{0, 0}, {50, 60}, 0};
    answer.groups["other"] = {{0, 0}, {1, 1}, 0};
    answer.edge_routes = {{{0, 0}, {0, 10}}, {{5, 0}, {5, 9}, {7, 9}}, {{1, 1}, {2, 2}}};  // one too many
    const ::layout::testing::ScriptedEngine engine("scripted", answer);
    ::layout::LayoutInput input;
    input.node_spacing = 44;
    const LayoutResult result = run_engine_layout(engine, input, {}, maps_for_two_edges(), nullptr);

    ASSERT_EQ(result.nodes.size(), 1u);
    EXPECT_EQ(result.nodes.at(1), (NodeBox{1, 2, 3, 4, 0}));
    ASSERT_EQ(result.subgraph_boxes.size(), 1u);
    EXPECT_EQ(result.subgraph_boxes.at(5), (ui2::Rect{0, 0, 50, 60}));
    ASSERT_EQ(result.edge_routes.size(), 2u);
    EXPECT_EQ(result.edge_routes.at(10), (Route{{0, 0}, {0, 10}}));
    EXPECT_EQ(result.edge_routes.at(11), (Route{{7, 9}, {5, 9}, {5, 0}}));  // reversed back
    ASSERT_TRUE(result.applied_spacing);
    EXPECT_EQ(result.applied_spacing->node_spacing, 44.0f);
    EXPECT_FALSE(result.layered);  // no graph: no layered structure
}

TEST(EngineAdoption, FewerPolylinesLeaveEdgesWithoutRoutesAndEmptyOnesStillCount) {
    ::layout::LayoutOutput answer;
    // One empty polyline for two slots: edge 10 gets an entry without points, while edge 11 gets
    // no entry.
    answer.edge_routes = {{}};
    const LayoutResult result = assemble_layout_result(answer, maps_for_two_edges(), nullptr, {});
    ASSERT_EQ(result.edge_routes.size(), 1u);
    EXPECT_TRUE(result.edge_routes.at(10).empty());
}

TEST(EngineAdoption, LayeredStructureOnlyWithAGraphAndRanks) {
    DiagramGraph graph;
    ::layout::LayoutOutput answer;
    answer.nodes["a"] = {{0, 0}, {10, 10}};
    // Layered data alone is not enough, even with a graph; a single rank is enough for the
    // structure to appear.
    answer.layered_data.emplace();
    EXPECT_FALSE(assemble_layout_result(answer, maps_for_two_edges(), &graph, {}).layered);  // no ranks
    answer.layered_data->node_ranks["a"] = 0;
    const LayoutResult result = assemble_layout_result(answer, maps_for_two_edges(), &graph, {});
    ASSERT_TRUE(result.layered);
}

}  // namespace
}  // namespace diagram::layout
