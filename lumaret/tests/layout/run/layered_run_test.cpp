#include "lumaret/layout/run/layered_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_entry.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "tests/layout/generated_graphs.hpp"

namespace lumaret::layout {
namespace {

using testing::Box;
using testing::boxOf;
using testing::contains;
using testing::generatedGraph;
using testing::generatedInput;
using testing::kEps;
using testing::onBoundary;
using testing::overlaps;
using testing::Scene;
using testing::scenes;

class GeneratedRun : public ::testing::TestWithParam<Scene> {};

TEST_P(GeneratedRun, BoxesApartGroupsAroundMembersEdgesEndOnTheirNodes) {
    Graph g = generatedGraph(GetParam());
    const Graph before = g;
    runLayeredLayout(g, nullptr, nullptr, 0);

    std::vector<std::string> leaves;
    for (const std::string& v : g.nodes())
        if (g.children(v).empty()) leaves.push_back(v);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        ASSERT_TRUE(g.nodeConst(leaves[i])->rank.has_value()) << leaves[i];
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            EXPECT_FALSE(overlaps(boxOf(*g.nodeConst(leaves[i])), boxOf(*g.nodeConst(leaves[j]))))
                << leaves[i] << " and " << leaves[j];
        }
    }
    for (const std::string& v : g.nodes()) {
        const Box drawing{0, 0, g.graphConst().width, g.graphConst().height};
        EXPECT_TRUE(contains(drawing, boxOf(*g.nodeConst(v)))) << v << " outside the drawing";
        for (const std::string& child : g.children(v)) {
            EXPECT_TRUE(contains(boxOf(*g.nodeConst(v)), boxOf(*g.nodeConst(child)))) << child << " outside " << v;
        }
    }
    for (const EdgeObj& e : g.edges()) {
        const std::vector<Point>& points = g.edgeConst(e)->points;
        ASSERT_GE(points.size(), 2u) << e.v << "->" << e.w;
        // Reversed edges too run from the input tail to the input head.
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.v)), points.front())) << e.v << "->" << e.w;
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.w)), points.back())) << e.v << "->" << e.w;
        if (e.v == e.w) {
            EXPECT_EQ(points.size(), 7u);
        } else if (before.edgeConst(e)->minlen > 0) {
            EXPECT_NE(*g.nodeConst(e.v)->rank, *g.nodeConst(e.w)->rank) << e.v << "->" << e.w;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GeneratedRun, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.rankdir) + "_seed" + std::to_string(info.param.seed);
                         });

// Records the hooks as they are called and changes nothing.
class RecordingStages final : public RouterStages {
public:
    std::vector<std::string> calls;
    void prepare(Graph&) override { calls.push_back("prepare"); }
    void adjustX(Graph&, std::unordered_map<std::string, double>&) override { calls.push_back("adjustX"); }
    std::vector<double> rankY(Graph&, const std::vector<std::vector<std::string>>&,
                              const std::vector<double>& defaultY) override {
        calls.push_back("rankY");
        return defaultY;
    }
};

TEST(LayeredRun, RouterHooksRunOnceInOrderAndHooksThatChangeNothingChangeNoLayout) {
    for (const Scene& scene : {Scene{3, "tb", 14, 2}, Scene{5, "lr", 20, 3}}) {
        Graph plain = generatedGraph(scene);
        Graph hooked = plain;
        RecordingStages stages;
        runLayeredLayout(plain, nullptr, nullptr, 0);
        runLayeredLayout(hooked, &stages, nullptr, 0);
        EXPECT_EQ(stages.calls, (std::vector<std::string>{"prepare", "adjustX", "rankY"}));
        for (const std::string& v : plain.nodes()) {
            EXPECT_DOUBLE_EQ(plain.nodeConst(v)->x, hooked.nodeConst(v)->x) << v;
            EXPECT_DOUBLE_EQ(plain.nodeConst(v)->y, hooked.nodeConst(v)->y) << v;
        }
        for (const EdgeObj& e : plain.edges()) EXPECT_EQ(plain.edgeConst(e)->points, hooked.edgeConst(e)->points);
    }
}

TEST(LayeredRun, ReversedEdgeRunsFromItsInputTail) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel node;
    node.width = 40;
    node.height = 20;
    for (const char* id : {"a", "b", "c"}) g.setNode(id, node);
    g.setEdge("a", "b").setEdge("b", "c").setEdge("c", "a");
    runLayeredLayout(g, nullptr, nullptr, 0);
    for (const EdgeObj& e : g.edges()) {
        const std::vector<Point>& points = g.edgeConst(e)->points;
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.v)), points.front())) << e.v << "->" << e.w;
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.w)), points.back())) << e.v << "->" << e.w;
    }
}

TEST(LayeredRun, RankConstraintsHold) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel node;
    node.width = 30;
    node.height = 30;
    for (const char* id : {"a", "b", "c", "d"}) g.setNode(id, node);
    g.setEdge("a", "b").setEdge("a", "c").setEdge("c", "d");
    const std::vector<LayoutConstraint> constraints{{"b", "d", 0}, {"d", "a", 1}};
    // The second cannot hold against the edges and is passed over.
    runLayeredLayout(g, nullptr, constraints.data(), constraints.size());
    EXPECT_EQ(g.nodeConst("b")->rank, g.nodeConst("d")->rank);
    EXPECT_DOUBLE_EQ(g.nodeConst("b")->y, g.nodeConst("d")->y);
}

TEST(LayeredRun, EmptyGraphIsEmptyDrawing) {
    Graph g(GraphOptions{true, true, true});
    runLayeredLayout(g, nullptr, nullptr, 0);
    EXPECT_EQ(g.graphConst().width, 0.0);
    EXPECT_EQ(g.graphConst().height, 0.0);
}

TEST(LayeredRun, ZeroSizeNodesOnOneCentreDoNotEndTheRun) {
    Graph g(GraphOptions{true, true, true});
    GraphLabel label;
    label.nodesep = 0;
    label.ranksep = 0;
    g.setGraph(label);
    g.setNode("a").setNode("b").setEdge("a", "b");
    ASSERT_NO_THROW(runLayeredLayout(g, nullptr, nullptr, 0));
    const std::vector<Point>& points = g.edgeConst("a", "b")->points;
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (Point{g.nodeConst("a")->x, g.nodeConst("a")->y}));
    EXPECT_EQ(points.back(), (Point{g.nodeConst("b")->x, g.nodeConst("b")->y}));
}

Box boxOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

TEST(LayeredEntry, GeneratedInputsGetSeparateBoxesAndFramesAroundMembers) {
    for (std::int32_t direction = 0; direction < 4; ++direction) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("direction " + std::to_string(direction) + " seed " + std::to_string(seed));
            const LayeredInput input = generatedInput(seed, direction);
            const LayeredOutput output = computeLayout(input);
            ASSERT_EQ(output.nodeBoxes.size(), input.nodes.size());
            for (auto a = output.nodeBoxes.begin(); a != output.nodeBoxes.end(); ++a) {
                for (auto b = std::next(a); b != output.nodeBoxes.end(); ++b) {
                    EXPECT_FALSE(overlaps(boxOf(a->second), boxOf(b->second))) << a->first << " and " << b->first;
                }
            }
            for (const InputGroup& group : input.groups) {
                const auto frame = output.groupBoxes.find(group.id);
                ASSERT_NE(frame, output.groupBoxes.end()) << group.id;
                for (const std::string& member : group.members) {
                    EXPECT_TRUE(contains(boxOf(frame->second), boxOf(output.nodeBoxes.at(member))))
                        << member << " outside " << group.id;
                }
                if (group.parent) {
                    EXPECT_TRUE(contains(boxOf(output.groupBoxes.at(*group.parent)), boxOf(frame->second)))
                        << group.id << " outside " << *group.parent;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumaret::layout
