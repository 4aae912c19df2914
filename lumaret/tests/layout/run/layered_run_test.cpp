/*
 * Runs the layered layout as a whole and through the public entry, then the steps between its
 * stages on their own. Generated graphs are checked for properties that must hold in any valid
 * drawing, such as boxes apart and members inside their groups, while small fixed graphs cover
 * cycles, constraints and degenerate input. A run works on its graph in place, so tests that
 * compare before and after copy the graph first. The step tests at the end call functions that the
 * full run goes through as well.
 */
#include "lumaret/layout/run/layered_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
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
    // The run may change minlen in the graph, so the check further down asks this copy for the
    // value that was put in.
    const Graph before = g;
    runLayeredLayout(g, nullptr, nullptr, 0);

    std::vector<std::string> leaves;
    for (const std::string& v : g.nodes())
        if (g.children(v).empty()) leaves.push_back(v);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // Ranks are dereferenced further down, so a leaf without one stops the test here.
        ASSERT_TRUE(g.nodeConst(leaves[i])->rank.has_value()) << leaves[i];
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            EXPECT_FALSE(overlaps(boxOf(*g.nodeConst(leaves[i])), boxOf(*g.nodeConst(leaves[j]))))
                << leaves[i] << " and " << leaves[j];
        }
    }
    for (const std::string& v : g.nodes()) {
        // The drawing starts at (0, 0) and has the size stored in the graph label. Groups are
        // tested too, as g.nodes() lists them along with the leaves.
        const Box drawing{0, 0, g.graphConst().width, g.graphConst().height};
        EXPECT_TRUE(contains(drawing, boxOf(*g.nodeConst(v)))) << v << " outside the drawing";
        // Each level checks its direct children only; deeper nesting follows, because containment
        // carries over from level to level.
        for (const std::string& child : g.children(v)) {
            EXPECT_TRUE(contains(boxOf(*g.nodeConst(v)), boxOf(*g.nodeConst(child)))) << child << " outside " << v;
        }
    }
    for (const EdgeObj& e : g.edges()) {
        const std::vector<Point>& points = g.edgeConst(e)->points;
        // Two points are the least that can form a line, and front() and back() need a non-empty
        // list.
        ASSERT_GE(points.size(), 2u) << e.v << "->" << e.w;
        // Reversed edges too run from the input tail to the input head.
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.v)), points.front())) << e.v << "->" << e.w;
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.w)), points.back())) << e.v << "->" << e.w;
        // A self loop has both ends on one node, so the rank check cannot apply to it; its fixed
        // shape of seven points is checked instead.
        if (e.v == e.w) {
            EXPECT_EQ(points.size(), 7u);
        } else if (before.edgeConst(e)->minlen > 0) {
            // An edge with a positive minlen must cross at least one rank. With a minlen of 0 both
            // ends may share a rank, so such edges are not tested.
            EXPECT_NE(*g.nodeConst(e.v)->rank, *g.nodeConst(e.w)->rank) << e.v << "->" << e.w;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GeneratedRun, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             // The names must be unique and may hold only letters, digits and
                             // underscores, so a scene is told apart by direction and seed.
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
        // Handing back the default coordinates is what makes this hook neutral; an empty list
        // would leave the ranks without positions.
        return defaultY;
    }
};

TEST(LayeredRun, RouterHooksRunOnceInOrderAndHooksThatChangeNothingChangeNoLayout) {
    // One scene stacks its ranks along y and the other along x, so the hooks are tried on both
    // axes.
    for (const Scene& scene : {Scene{3, "tb", 14, 2}, Scene{5, "lr", 20, 3}}) {
        Graph plain = generatedGraph(scene);
        // Both runs need the same untouched input, so the copy comes before the first of them.
        Graph hooked = plain;
        RecordingStages stages;
        runLayeredLayout(plain, nullptr, nullptr, 0);
        runLayeredLayout(hooked, &stages, nullptr, 0);
        // One full list comparison covers the order, the count and any missing hook.
        EXPECT_EQ(stages.calls, (std::vector<std::string>{"prepare", "adjustX", "rankY"}));
        for (const std::string& v : plain.nodes()) {
            EXPECT_DOUBLE_EQ(plain.nodeConst(v)->x, hooked.nodeConst(v)->x) << v;
            EXPECT_DOUBLE_EQ(plain.nodeConst(v)->y, hooked.nodeConst(v)->y) << v;
        }
        // Points are compared exactly, while the node positions above allow the few last-place
        // units of EXPECT_DOUBLE_EQ.
        for (const EdgeObj& e : plain.edges()) EXPECT_EQ(plain.edgeConst(e)->points, hooked.edgeConst(e)->points);
    }
}

TEST(LayeredRun, ReversedEdgeRunsFromItsInputTail) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel node;
    node.width = 40;
    node.height = 20;
    for (const char* id : {"a", "b", "c"}) g.setNode(id, node);
    // The three edges form a cycle, so no ranking can send all of them forward and at least one
    // has to be turned during the run.
    g.setEdge("a", "b").setEdge("b", "c").setEdge("c", "a");
    runLayeredLayout(g, nullptr, nullptr, 0);
    // Which edge gets turned is left open; checking all three covers it whatever the choice.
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
    // The edges alone put b one step below a and d two steps below, so sharing a rank is not
    // something b and d would need to do without the constraint.
    g.setEdge("a", "b").setEdge("a", "c").setEdge("c", "d");
    using ::layout::RankConstraintKind;
    const std::vector<LayoutConstraint> constraints{{"b", "d", RankConstraintKind::same_rank},
                                                    {"d", "a", RankConstraintKind::before}};
    // The second cannot hold against the edges and is passed over.
    runLayeredLayout(g, nullptr, constraints.data(), constraints.size());
    // Equal ranks are the rule itself; the equal y below shows that it also reaches the drawing.
    // Since d lies below a through c, "d before a" would close a loop.
    EXPECT_EQ(g.nodeConst("b")->rank, g.nodeConst("d")->rank);
    EXPECT_DOUBLE_EQ(g.nodeConst("b")->y, g.nodeConst("d")->y);
}

TEST(LayeredRun, EmptyGraphIsEmptyDrawing) {
    Graph g(GraphOptions{true, true, true});
    // No nodes means no extent to measure, so the size must come out as exactly zero and not as
    // some leftover of an empty minimum or maximum.
    runLayeredLayout(g, nullptr, nullptr, 0);
    EXPECT_EQ(g.graphConst().width, 0.0);
    EXPECT_EQ(g.graphConst().height, 0.0);
}

TEST(LayeredRun, ZeroSizeNodesOnOneCentreDoNotEndTheRun) {
    Graph g(GraphOptions{true, true, true});
    GraphLabel label;
    // Without spacing and without node sizes, both ranks collapse onto one spot, and the edge has
    // no direction in which to leave its node.
    label.nodesep = 0;
    label.ranksep = 0;
    g.setGraph(label);
    g.setNode("a").setNode("b").setEdge("a", "b");
    // Clipping towards a point equal to the centre must not throw here; the ends below then stay
    // on the centres.
    ASSERT_NO_THROW(runLayeredLayout(g, nullptr, nullptr, 0));
    const std::vector<Point>& points = g.edgeConst("a", "b")->points;
    // A later front() or back() on an empty list would be undefined, so this check has to end the
    // test.
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (Point{g.nodeConst("a")->x, g.nodeConst("a")->y}));
    EXPECT_EQ(points.back(), (Point{g.nodeConst("b")->x, g.nodeConst("b")->y}));
}

// The output boxes are given by corner and size, whereas node labels in the graph store a centre,
// hence a second overload.
Box boxOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

TEST(LayeredEntry, GeneratedInputsGetSeparateBoxesAndFramesAroundMembers) {
    for (std::int32_t direction = 0; direction < 4; ++direction) {
        // Seeds start at 1 and run to 4 for each of the four directions, and the trace names the
        // failing pair.
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("direction " + std::to_string(direction) + " seed " + std::to_string(seed));
            const LayeredInput input = generatedInput(seed, direction);
            const LayeredOutput output = computeLayout(input);
            // The count guards against lost nodes as well as against dummies of the layout showing
            // up in the result.
            ASSERT_EQ(output.nodeBoxes.size(), input.nodes.size());
            for (auto a = output.nodeBoxes.begin(); a != output.nodeBoxes.end(); ++a) {
                // Starting behind a compares each pair once and keeps a box from being tested
                // against itself.
                for (auto b = std::next(a); b != output.nodeBoxes.end(); ++b) {
                    EXPECT_FALSE(overlaps(boxOf(a->second), boxOf(b->second))) << a->first << " and " << b->first;
                }
            }
            for (const InputGroup& group : input.groups) {
                const auto frame = output.groupBoxes.find(group.id);
                // A group without a frame stops the test, because the iterator is dereferenced for
                // its members next.
                ASSERT_NE(frame, output.groupBoxes.end()) << group.id;
                for (const std::string& member : group.members) {
                    EXPECT_TRUE(contains(boxOf(frame->second), boxOf(output.nodeBoxes.at(member))))
                        << member << " outside " << group.id;
                }
                // Only nested groups have a parent. The whole inner frame must fit, not just its
                // members, so that the drawn borders nest too.
                if (group.parent) {
                    EXPECT_TRUE(contains(boxOf(output.groupBoxes.at(*group.parent)), boxOf(frame->second)))
                        << group.id << " outside " << *group.parent;
                }
            }
        }
    }
}

// The steps between the stages.

using Points = std::vector<Point>;

TEST(AddLabelSpace, HalvesRanksepDoublesMinlenAndAddsTheOffsetAcrossTheRanks) {
    struct Case {
        const char* rankdir;
        const char* labelpos;
        double width, height;  // of a 30 x 20 label with offset 10
    };
    // The size grows across the ranks' reading side: width for tb and bt, height for the rest. A
    // 30 x 20 label becomes 40 x 20 in the first group and 30 x 30 in the second; centred labels
    // sit on the edge and need no offset.
    const std::vector<Case> cases = {
        {"tb", "r", 40, 20}, {"TB", "l", 40, 20}, {"bt", "", 40, 20}, {"BT", "L", 40, 20},
        {"tb", "c", 30, 20}, {"tb", "C", 30, 20}, {"tb", "center", 30, 20},
        {"lr", "r", 30, 30}, {"RL", "l", 30, 30}, {"Tb", "r", 30, 30}, {"", "r", 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rankdir) + " / " + c.labelpos);
        Graph g(GraphOptions{true, true, true});
        g.graph().rankdir = c.rankdir;
        g.graph().ranksep = 50;
        EdgeLabel label;
        label.width = 30;
        label.height = 20;
        label.labelpos = c.labelpos;
        label.minlen = 3;
        g.setEdge("a", "b", &label);
        EdgeLabel flat;
        // A zero minlen stays zero when doubled, so this edge may still lie within one rank.
        flat.minlen = 0;
        g.setEdge("b", "c", &flat);
        addLabelSpace(g);
        // With minlen 3 turned into 6, the edge still spans 150, and the finer ranks leave a
        // middle one for the label.
        EXPECT_EQ(g.graphConst().ranksep, 25);
        const EdgeLabel& spaced = *g.edgeConst("a", "b");
        EXPECT_EQ(spaced.minlen, 6);
        EXPECT_EQ(spaced.width, c.width);
        EXPECT_EQ(spaced.height, c.height);
        EXPECT_EQ(g.edgeConst("b", "c")->minlen, 0);
    }
}

TEST(SetSubgraphRankSpans, TakesTheRanksOfTheBorderNodes) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel top;
    top.rank = 1;
    NodeLabel bottom;
    bottom.rank = 4;
    g.setNode("t", top);
    g.setNode("b", bottom);
    // This node exists but has no rank, which the last check of the test needs.
    g.setNode("b2", NodeLabel{});
    NodeLabel sub;
    sub.borderTop = "t";
    sub.borderBottom = "b";
    g.setNode("s", sub);
    NodeLabel half;  // its bottom border node is gone: passed over
    half.borderTop = "t";
    half.borderBottom = "missing";
    g.setNode("h", half);
    // If the old maximum were kept as a start, 99 would survive; the result must come from the
    // spans alone.
    g.graph().maxRank = 99;

    setSubgraphRankSpans(g);
    EXPECT_EQ(g.nodeConst("s")->minRank, 1);
    EXPECT_EQ(g.nodeConst("s")->maxRank, 4);
    // The half-finished subgraph gets no span at all, not even the top rank that could be found.
    EXPECT_EQ(g.nodeConst("h")->minRank, std::nullopt);
    EXPECT_EQ(g.graphConst().maxRank, 4);

    g.node("b")->rank = -3;
    setSubgraphRankSpans(g);
    // The span of s now ends at -3, yet the graph's maximum stops at its starting value of 0.
    EXPECT_EQ(g.graphConst().maxRank, 0);

    // Reading the empty rank throws std::bad_optional_access, so a border node must be ranked
    // before this step.
    g.node("s")->borderBottom = "b2";
    EXPECT_THROW(setSubgraphRankSpans(g), std::bad_optional_access);
}

TEST(CorrectLabelSides, MovesPlacedSideLabelsOffTheEdge) {
    struct Case {
        const char* labelpos;
        bool positioned;
        double width, x;
    };
    // A label box of 40 (30 plus the offset 10) centred at x 100.
    const std::vector<Case> cases = {
        {"r", true, 30, 125}, {"l", true, 30, 75}, {"c", true, 40, 100},
        {"L", true, 40, 100}, {"rr", true, 40, 100}, {"r", false, 40, 100},
    };
    // The label box of 40 first gives back the offset of 10. Then its centre moves by half the
    // remaining width plus the offset, 15 + 10 = 25, to either side of 100. Centred or unplaced
    // labels and other spellings keep both values, and y is never touched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelpos);
        Graph g(GraphOptions{true, true, true});
        EdgeLabel label;
        label.labelpos = c.labelpos;
        label.positioned = c.positioned;
        label.width = 40;
        label.x = 100;
        label.y = 7;
        g.setEdge("a", "b", &label);
        correctLabelSides(g);
        EXPECT_EQ(g.edgeConst("a", "b")->width, c.width);
        EXPECT_EQ(g.edgeConst("a", "b")->x, c.x);
        EXPECT_EQ(g.edgeConst("a", "b")->y, 7);
    }
}

// Both boxes are 100 by 50 around the given centres, so their sides lie 50 away in x and 25 away
// in y.
Graph twoBoxes(Point a, Point b) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel n;
    n.width = 100;
    n.height = 50;
    n.x = a.x;
    n.y = a.y;
    g.setNode("a", n);
    n.x = b.x;
    n.y = b.y;
    g.setNode("b", n);
    return g;
}

TEST(ClipEdgeEnds, EndsEveryEdgeOnItsNodesBoundaries) {
    Graph g = twoBoxes({0, 0}, {0, 200});
    g.setEdge("a", "b");  // no points: aims at the other end's centre
    EdgeLabel bent;
    bent.points = {{200, 0}, {200, 200}};
    // The name keeps this edge apart from the unnamed one between the same two nodes.
    g.setEdge("a", "b", &bent, std::string("bent"));
    clipEdgeEnds(g);
    // With no bends, each end aims at the other node's centre: straight down from (0, 0) to y 25,
    // and straight up from (0, 200) to y 175.
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{0, 25}, {0, 175}}));
    // The bend at (200, 0) lies level with the centre of a, so the line leaves through the right
    // side at x 50; the same holds at b.
    EXPECT_EQ(g.edgeConst(EdgeObj{"a", "b", "bent"})->points, (Points{{50, 0}, {200, 0}, {200, 200}, {50, 200}}));
}

TEST(ClipEdgeEnds, AnEndAimedAtItsOwnCentreStopsThere) {
    // Two nodes on one spot (zero spacing), and a bend point on a node's centre.
    Graph g = twoBoxes({10, 20}, {10, 20});
    g.setEdge("a", "b");
    EdgeLabel bent;
    bent.points = {{10, 20}, {10, 100}};
    g.setEdge("b", "a", &bent);
    // A line from a centre to itself meets no side, and the step has to cope with that instead of
    // throwing.
    ASSERT_NO_THROW(clipEdgeEnds(g));
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{10, 20}, {10, 20}}));
    // The first point is the stopped start and the second the bend that was given. Only the last
    // one is a true clip, at 20 + 25 = 45 on the lower side.
    EXPECT_EQ(g.edgeConst("b", "a")->points, (Points{{10, 20}, {10, 20}, {10, 100}, {10, 45}}));
}

TEST(ReverseReversedPoints, TurnsOnlyReversedEdges) {
    Graph g(GraphOptions{true, true, true});
    EdgeLabel turned;
    // The flag alone decides; the direction of the points themselves is not examined.
    turned.reversed = true;
    turned.points = {{1, 1}, {2, 2}, {3, 3}};
    g.setEdge("b", "a", &turned, std::string("rev1"));
    EdgeLabel kept;
    kept.points = {{1, 1}, {2, 2}};
    g.setEdge("a", "b", &kept);
    reverseReversedPoints(g);
    EXPECT_EQ(g.edgeConst(EdgeObj{"b", "a", "rev1"})->points, (Points{{3, 3}, {2, 2}, {1, 1}}));
    // An edge without the flag keeps its order, so a second turn cannot undo a correct one.
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{1, 1}, {2, 2}}));
}

}  // namespace
}  // namespace lumaret::layout
