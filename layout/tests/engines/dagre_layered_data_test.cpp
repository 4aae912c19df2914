/*
 * Checks how layered_data_from_answer turns a lumaret LayeredOutput and a LayoutInput into the
 * layout's own layered data. Ranks, boxes and routes come from the answer, while label sizes and
 * the number of path slots come from the input's edges. A hand-filled answer covers the full
 * conversion; an empty one and one with stray edge indices cover the limits.
 */
#include "layout/engines/dagre_layered_data.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;

// Gives each edge its own label width, (1, 2), (2, 2) and (3, 2), so that sizes landing on the
// wrong edge show up in a comparison.
LayoutInput three_edges() {
    LayoutInput in;
    in.edges = {edge("a", "b"), edge("b", "c"), edge("a", "c")};
    for (std::size_t i = 0; i < in.edges.size(); ++i) {
        in.edges[i].label_size = {static_cast<float>(i) + 1, 2};
        in.edges[i].label_gaps = {5, 5};  // widen the request's box, not these sizes
    }
    return in;
}

TEST(DagreLayeredData, EveryAnswerPartIsCarried) {
    lumaret::layout::LayeredOutput answer;
    answer.nodeBoxes = {{"a", {1, 2, 3, 4}}, {"b", {5, 6, 7, 8}}};
    answer.groupBoxes = {{"g", {0, 0, 50, 50}}};
    answer.ranks = {{"a", 0}, {"b", 1}};
    // Paths are keyed by edge index, so only edge 1 has one; edges 0 and 2 must still get an empty
    // slot.
    answer.edgePoints = {{1, {{1, 1}, {2, 2}}}};
    // Entries keep their order, 2 before 0, and an entry without values stays in the list.
    answer.reserveEntries = {{2, {0.5, -1.25}}, {0, {}}};
    answer.lanePasses = 3;
    answer.lanesUnsettled = true;
    answer.domainOf = {{"b", "g"}, {"g-inner", "g"}};
    answer.componentOf = {{"a", 0}, {"b", 2}, {"g", 1}};
    // The last number is a direction code: 2 becomes left_right, and 7, which is no known code,
    // falls back to top_bottom.
    answer.domains = {{"g", "", 1, 4, 2}, {"h", "g", 0, 0, 7}};
    answer.groupReports = {{"g", std::nullopt, true, "g", 1, 36, 12, 80, {"a", "b"}},
                           {"k", std::string("g"), false, "g", 0, 20, 10, 0, {}}};

    const auto data = layered_data_from_answer(answer, three_edges());

    EXPECT_EQ(data.node_ranks, answer.ranks);
    ASSERT_EQ(data.edge_paths.size(), 3u);
    EXPECT_TRUE(data.edge_paths[0].empty());
    EXPECT_EQ(data.edge_paths[1], (std::vector<glm::vec2>{{1, 1}, {2, 2}}));
    EXPECT_TRUE(data.edge_paths[2].empty());
    EXPECT_EQ(data.edge_label_sizes, (std::vector<glm::vec2>{{1, 2}, {2, 2}, {3, 2}}));

    // Only ranked ids keep their domain and component.
    EXPECT_EQ(data.node_domains, (std::unordered_map<std::string, std::string>{{"b", "g"}}));
    EXPECT_EQ(data.node_components, (std::unordered_map<std::string, std::int32_t>{{"a", 0}, {"b", 2}}));

    EXPECT_EQ(data.domains, (std::vector<LayeredDomain>{{"g", "", 1, 4, diagram::Direction::left_right},
                                                        {"h", "g", 0, 0, diagram::Direction::top_bottom}}));
    EXPECT_EQ(data.frames, (std::vector<LayeredFrame>{
                               {"g", std::nullopt, true, "g", 1, {36, 12}, 80, {"a", "b"}},
                               {"k", std::string("g"), false, "g", 0, {20, 10}, 0, {}},
                           }));
    EXPECT_EQ(data.node_boxes, (std::unordered_map<std::string, NodeBox>{{"a", {{1, 2}, {3, 4}}},
                                                                         {"b", {{5, 6}, {7, 8}}}}));
    EXPECT_EQ(data.indexed_routes, (std::vector<IndexedRoute>{{2, {0.5, -1.25}}, {0, {}}}));
    EXPECT_EQ(data.lane_passes, 3);
    EXPECT_TRUE(data.lanes_unsettled);
}

TEST(DagreLayeredData, EmptyAnswerStillListsEveryEdge) {
    const auto data = layered_data_from_answer(lumaret::layout::LayeredOutput{}, three_edges());
    EXPECT_EQ(data.edge_paths, (std::vector<std::vector<glm::vec2>>(3)));
    EXPECT_EQ(data.edge_label_sizes.size(), 3u);
    EXPECT_TRUE(data.node_ranks.empty() && data.node_boxes.empty() && data.domains.empty());
    EXPECT_TRUE(data.frames.empty() && data.indexed_routes.empty());
    EXPECT_EQ(data.lane_passes, 0);
    EXPECT_FALSE(data.lanes_unsettled);
}

// Three edges allow indices 0 to 2, so -1 and 3 are dropped without growing the list, and the path
// for 2 still arrives.
TEST(DagreLayeredData, PathsOutsideTheEdgeListAreDropped) {
    lumaret::layout::LayeredOutput answer;
    answer.edgePoints = {{-1, {{1, 1}}}, {3, {{2, 2}}}, {2, {{3, 3}}}};
    const auto data = layered_data_from_answer(answer, three_edges());
    ASSERT_EQ(data.edge_paths.size(), 3u);
    EXPECT_EQ(data.edge_paths[2], (std::vector<glm::vec2>{{3, 3}}));
}

}  // namespace
