/*
 * Checks what the Dagre engine does around its layered layout: it builds the request, passes on
 * the parameters, leaves out locked nodes and turns the answer into boxes, groups, paths and a
 * total size. The layered layout is a function given to the constructor, so RowEntry can answer
 * with simple coordinates and record each request in the fixture. engine() copies group_boxes, so
 * a test has to set them before it calls engine().
 */
#include "layout/engines/dagre_engine.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::moved_to;
using layout::testing::node;

// Stands in for the layered layout: a row of the request's nodes, one path per
// edge, and the group boxes the test asks for.
struct RowEntry {
    // A pointer, so that the const call operator can still append and the record lands in the
    // fixture, even if the functor is copied.
    std::vector<lumaret::layout::LayeredInput>* requests;
    std::unordered_map<std::string, lumaret::layout::Rect> group_boxes;

    lumaret::layout::LayeredOutput operator()(const lumaret::layout::LayeredInput& request) const {
        requests->push_back(request);
        lumaret::layout::LayeredOutput answer;
        for (std::size_t i = 0; i < request.nodes.size(); ++i) {
            const auto& n = request.nodes[i];
            // Node i stands at x = 50 * i and y = 10, so the second one starts at 50.
            answer.nodeBoxes[n.id] = {50.0f * static_cast<float>(i), 10, n.width, n.height};
            answer.ranks[n.id] = static_cast<std::int32_t>(i);
        }
        for (std::size_t i = 0; i < request.edges.size(); ++i) {
            // The key is the edge's index in the request, and the same number is the x of both
            // points, which shows where a path came from.
            answer.edgePoints[static_cast<std::int32_t>(i)] = {{static_cast<float>(i), 0}, {static_cast<float>(i), 9}};
        }
        answer.groupBoxes = group_boxes;
        return answer;
    }
};

class Dagre : public ::testing::Test {
protected:
    DagreEngine engine(DagreParameters parameters = {}) {
        return DagreEngine(parameters, RowEntry{&requests, group_boxes});
    }
    std::vector<lumaret::layout::LayeredInput> requests;
    std::unordered_map<std::string, lumaret::layout::Rect> group_boxes;
};

TEST_F(Dagre, DescribesItself) {
    const auto e = engine({1, 2, true, 3});
    EXPECT_EQ(e.name(), "dagre");
    EXPECT_EQ(e.engine_class(), EngineClass::local);
    EXPECT_EQ(e.layout_flags(), (EngineFlags{0, 0}));
}

TEST_F(Dagre, TwoNodesAndAnEdge) {
    LayoutInput in;
    in.nodes = {node("a", 20, 10), node("b", 30, 10)};
    in.edges = {edge("a", "b")};
    const auto out = engine().layout(in, {});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.nodes.at("a"), (NodeBox{{0, 10}, {20, 10}}));
    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{50, 10}, {30, 10}}));
    EXPECT_TRUE(out.groups.empty());
    EXPECT_TRUE(out.edge_routes.empty());  // routes travel in the layered data
    ASSERT_TRUE(out.layered_data.has_value());
    EXPECT_EQ(out.layered_data->edge_paths, (std::vector<Polyline>{{{0, 0}, {0, 9}}}));
    EXPECT_EQ(out.layered_data->node_boxes, out.nodes);
    // The size is the extent of the boxes and not their far corner: across from 0 to 50 + 30 = 80,
    // down from 10 to 20, which is 10.
    EXPECT_EQ(out.size, glm::vec2(80, 10));
}

TEST_F(Dagre, FramesAreAtDepthZeroAndDoNotEnlargeTheSize) {
    group_boxes = {{"outer", {-100, -100, 500, 500}}, {"inner", {0, 0, 100, 40}}};
    LayoutInput in;
    in.nodes = {node("a")};
    in.groups = {group("outer", {}), group("inner", {"a"}, "outer")};
    const auto out = engine().layout(in, {});
    EXPECT_EQ(out.groups.at("outer"), (GroupBox{{-100, -100}, {500, 500}, 0}));
    // inner lies in outer and still has depth 0, so the engine does not count nesting. The size
    // below is that of the single node, however large the frames are.
    EXPECT_EQ(out.groups.at("inner").depth, 0);
    EXPECT_EQ(out.size, glm::vec2(10, 10));
}

TEST_F(Dagre, ParametersReachEveryRequestUnchanged) {
    LayoutInput in;
    in.nodes = {node("a")};
    // The three numbers differ, so two swapped parameters would show.
    engine({51, 31, true, 21}).layout(in, {});
    ASSERT_EQ(requests.size(), 1u);
    const auto& options = requests[0].options;
    EXPECT_EQ(options.boxNodesep, 51.0f);
    EXPECT_EQ(options.boxRanksep, 31.0f);
    EXPECT_TRUE(options.boxEveryGroup);
    EXPECT_EQ(options.boxRanksepStep, 21.0f);
}

TEST_F(Dagre, LockedNodeRunsThroughTheDriver) {
    LayoutInput in;
    in.nodes = {node("a"), node("b"), node("c")};
    in.edges = {edge("a", "b"), edge("b", "c"), edge("c", "a")};
    // Locking b keeps it and its two edges out of the request, where c -> a then becomes edge 0.
    // Its path has to return to index 2 of the input's edges, and the two edges at b get empty
    // paths.
    const auto out = engine().layout(in, {{"b", moved_to({300, 300}, true)}});
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].nodes.size(), 2u);
    ASSERT_EQ(requests[0].edges.size(), 1u);  // c -> a
    EXPECT_EQ(out.nodes.at("b").position, glm::vec2(300, 300));
    ASSERT_TRUE(out.layered_data.has_value());
    const auto& paths = out.layered_data->edge_paths;
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_TRUE(paths[0].empty());
    EXPECT_TRUE(paths[1].empty());
    EXPECT_EQ(paths[2], (Polyline{{0, 0}, {0, 9}}));
    // The layered layout's own boxes stay as it placed them.
    EXPECT_EQ(out.layered_data->node_boxes.count("b"), 0u);
}

TEST_F(Dagre, EmptyAnswerGivesNoBoxesButLayeredData) {
    // An answer without boxes is no error. The path list is still as long as the input's edge
    // list, so it can be indexed by edge.
    const DagreEngine e({}, [](const lumaret::layout::LayeredInput&) { return lumaret::layout::LayeredOutput{}; });
    LayoutInput in;
    in.nodes = {node("a")};
    in.edges = {edge("a", "a")};
    const auto out = e.layout(in, {});
    EXPECT_TRUE(out.nodes.empty() && out.groups.empty());
    EXPECT_EQ(out.size, glm::vec2(0, 0));
    ASSERT_TRUE(out.layered_data.has_value());
    EXPECT_EQ(out.layered_data->edge_paths.size(), 1u);
}

// An exception from the layered layout reaches the caller with its type kept and is not turned
// into a status.
TEST_F(Dagre, ErrorsOfTheLayeredLayoutPass) {
    const DagreEngine e({}, [](const lumaret::layout::LayeredInput&) -> lumaret::layout::LayeredOutput {
        throw std::out_of_range("map::at");
    });
    LayoutInput in;
    in.nodes = {node("a")};
    EXPECT_THROW(e.layout(in, {}), std::out_of_range);
}

}  // namespace
