/*
 * Checks the ordering stage as a whole: the loop that decides how many sweeps to make, and run,
 * which writes an order into the node labels. Random layered graphs from generated go through run
 * and are then tested for properties such as complete orders, contiguous clusters and kept
 * constraints. A second group compares run with layerGraphRun, a plain rendering of the same stage
 * over layer graphs, and demands equal orders node by node. Graphs are copied before either side
 * touches them, because both write orders into the graph they are given.
 */
#include "lumaret/layout/order/order_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/order/border_segments.hpp"
#include "lumaret/layout/order/cross_count.hpp"
#include "lumaret/layout/order/initial_order.hpp"
#include "lumaret/layout/order/layer_graph.hpp"
#include "lumaret/layout/order/order_constraints.hpp"
#include "layout/order/order_sweep.hpp"
#include "tests/layout/layered_fixture.hpp"

namespace lumaret::layout::order {
namespace {

using testing::addEdge;
using testing::addNode;

// Comparisons with not-a-number are false, so such a count can never pass as lower than the best
// one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OrderSweepLoop, KeepsTheFirstLowestCountAndStopsAfterThreeWithoutGain) {
    struct Case {
        const char* name;
        std::vector<double> counts;
        int sweeps;
        std::vector<int> kept;
    };
    // In the worked sequence, sweeps 0, 1 and 4 each lower the best count, to 5, 3 and 2. Sweeps
    // 5, 6 and 7 bring no gain, so the loop ends after eight sweeps and never sees the 1 behind
    // them. A count of zero does not end it early, and with no usable count at all it still makes
    // four sweeps.
    const std::vector<Case> cases = {
        {"worked sequence", {5, 3, 3, 4, 2, 2, 2, 2, 1}, 8, {0, 1, 4}},
        {"zero at once", {0, 0, 0, 0, 0}, 4, {0}},
        {"equal counts: the earlier wins", {4, 2, 2, 3, 3, 1}, 5, {0, 1}},
        {"steady fall", {9, 8, 7, 6, 6, 6, 6, 0}, 7, {0, 1, 2, 3}},
        {"never a number", {kNaN, kNaN, kNaN, kNaN, 0}, 4, {}},
        {"a number after not-a-number", {kNaN, 3, 3, 3, 3}, 5, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int> kept;
        std::vector<double> bests;
        int asked = 0;
        const int sweeps = sweepUntilSettled(
            [&](int k) {
                // Sweeps must be asked for in sequence from 0, each once, since the number selects
                // the direction of the sweep in the real stage.
                EXPECT_EQ(k, asked++) << c.name;
                // at() throws when the loop asks past the end of the table, so a run that goes on
                // too long fails instead of reading beyond the vector.
                return c.counts.at(static_cast<std::size_t>(k));
            },
            [&](int k, double count) {
                kept.push_back(k);
                bests.push_back(count);
            });
        EXPECT_EQ(sweeps, c.sweeps) << c.name;
        EXPECT_EQ(asked, c.sweeps) << c.name;
        EXPECT_EQ(kept, c.kept) << c.name;
        // Read backwards, the kept counts must ascend, which means no kept sweep is worse than the
        // one kept before it.
        EXPECT_TRUE(std::is_sorted(bests.rbegin(), bests.rend())) << c.name;
    }
}

std::string id(int r, int k) { return "n" + std::to_string(r) + "_" + std::to_string(k); }

// A proper layered graph (edges only between adjacent ranks) with
// ~1.5 edges per node; with clusters, C0 holds the first two nodes of ranks
// 1..4 and C1, inside it, the first node of ranks 2..3, framed by their
// border nodes as the ordering stage receives them.
Graph generated(unsigned seed, int ranks, int perRank, bool clusters) {
    // The seed determines the draws, so a failure message that names its seed is enough to rebuild
    // the same graph.
    std::mt19937 rng(seed);
    Graph g(GraphOptions{true, true, true});
    for (int r = 0; r < ranks; ++r)
        for (int k = 0; k < perRank; ++k) addNode(g, {id(r, k), r});
    // Integer division sets the number of draws per pair of ranks: 6 nodes give 9, 7 give 10.
    // Weights are 1, 2 or 3.
    for (int r = 0; r + 1 < ranks; ++r)
        for (int e = 0; e < perRank * 3 / 2; ++e)
            addEdge(g, id(r, static_cast<int>(rng() % perRank)), id(r + 1, static_cast<int>(rng() % perRank)),
                    1.0 + static_cast<double>(rng() % 3));
    // Needs at least five ranks and two nodes per rank. On ranks 2 and 3, node 0 belongs to C1 and
    // node 1 to C0 directly, so the inner cluster has an outer neighbour there.
    if (clusters) {
        g.setNode("C0");
        g.node("C0")->minRank = 1;
        g.node("C0")->maxRank = 4;
        g.setNode("C1");
        g.node("C1")->minRank = 2;
        g.node("C1")->maxRank = 3;
        g.setParent("C1", "C0");
        for (int r = 1; r <= 4; ++r) g.setParent(id(r, 1), "C0");
        g.setParent(id(1, 0), "C0");
        g.setParent(id(4, 0), "C0");
        for (int r = 2; r <= 3; ++r) g.setParent(id(r, 0), "C1");
        // Comes last, once the spans and parents it frames are in place.
        addBorderSegments(g);
    }
    return g;
}

// Every rank's orders run 0..n-1 over exactly the nodes of that rank.
void expectOrdersArePermutations(const Graph& g, const std::string& name) {
    std::map<std::int32_t, std::vector<std::int32_t>> orders;
    for (const std::string& v : g.nodes()) {
        const NodeLabel& label = *g.nodeConst(v);
        // Cluster nodes carry no rank and take no part in a row.
        if (!label.rank) continue;
        // A fatal assertion leaves only this helper, not the calling test, but that is enough to
        // keep the dereference below from reaching an empty order.
        ASSERT_TRUE(label.order) << name << ": " << v;
        orders[*label.rank].push_back(*label.order);
    }
    for (auto& [rank, list] : orders) {
        std::sort(list.begin(), list.end());
        // After sorting, entry i has to equal i, so both faults show up: {0, 1, 1} fails at index
        // 2 and {0, 2} at index 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], static_cast<std::int32_t>(i)) << name << " rank " << rank;
    }
}

// The count after the first sweep alone, from the state the stage starts
// the sweeps in (no constraints).
double firstSweepCount(Graph g) {
    std::vector<std::int32_t> upRanks;
    for (std::int32_t r = highestRank(g) - 1; r >= 0; --r) upRanks.push_back(r);
    std::vector<Graph> up = buildLayerGraphs(g, upRanks, Relationship::OutEdges);
    const Layering initial = initialOrder(g);
    for (const auto& layer : initial)
        for (std::size_t i = 0; i < layer.size(); ++i) g.node(layer[i])->order = static_cast<std::int32_t>(i);
    // Going up with the flag false is what sweep 0 does in layerGraphRun, so this count belongs to
    // the first candidate the loop sees.
    sweepLayerGraphs(g, up, false, nullptr, 0);
    return countCrossings(g, rankRows(g));
}

TEST(OrderRun, GeneratedGraphsGetWholeOrdersAndKeepTheBestSweep) {
    for (unsigned seed = 1; seed <= 12; ++seed)
        for (bool clusters : {false, true}) {
            const std::string name = "seed " + std::to_string(seed) + (clusters ? " clusters" : "");
            Graph g = generated(seed, 7, 6 + static_cast<int>(seed % 4), clusters);
            const double firstSweep = firstSweepCount(g);
            // The node count is taken before the run to show that the stage leaves no helper nodes
            // behind.
            const std::size_t nodes = g.nodes().size();
            run(g, nullptr, 0);
            EXPECT_EQ(g.nodes().size(), nodes) << name;
            expectOrdersArePermutations(g, name);
            // The first sweep is itself a candidate for the best, so the kept result can equal its
            // count but not exceed it.
            EXPECT_LE(countCrossings(g, rankRows(g)), firstSweep) << name;
        }
}

// The stage over the string-keyed layer graphs themselves, which the run
// must match order for order.
void layerGraphRun(Graph& g, const std::vector<OrderConstraint>& constraints) {
    std::vector<std::int32_t> downRanks;
    std::vector<std::int32_t> upRanks;
    const std::int32_t top = highestRank(g);
    for (std::int32_t r = 1; r <= top; ++r) downRanks.push_back(r);
    for (std::int32_t r = top - 1; r >= 0; --r) upRanks.push_back(r);
    std::vector<Graph> down = buildLayerGraphs(g, downRanks, Relationship::InEdges);
    std::vector<Graph> up = buildLayerGraphs(g, upRanks, Relationship::OutEdges);
    const std::vector<SiblingPair> pairs = liftOrderConstraints(g, constraints.data(), constraints.size());
    const auto write = [&g](const Layering& layering) {
        for (const auto& row : layering)
            for (std::size_t i = 0; i < row.size(); ++i) g.node(row[i])->order = static_cast<std::int32_t>(i);
    };
    Layering layering = initialOrder(g);
    alignWithPairs(g, layering, pairs);
    write(layering);
    // The loop goes on for some sweeps after the best one, and each overwrites the orders in the
    // graph. The best rows are therefore kept apart and written back at the end.
    Layering best;
    sweepUntilSettled(
        [&](int sweep) {
            // The low bit of the sweep number picks the direction and the next bit the flag, a
            // cycle of four: 0 is up and false, 1 down and false, 2 up and true, 3 down and true.
            sweepLayerGraphs(g, sweep % 2 == 1 ? down : up, (sweep & 2) != 0, pairs.data(), pairs.size());
            layering = rankRows(g);
            return countCrossings(g, layering);
        },
        [&](int, double) { best = layering; });
    // Lone nodes have no edges, so moving them cannot change the crossing count that made this
    // layering the best.
    placeLoneNodes(g, best, pairs);
    write(best);
}

TEST(OrderRun, MatchesTheSweepsOverLayerGraphs) {
    struct Case {
        const char* name;
        bool clusters;
        bool constraints;
        bool strayMember;  // a cluster member on a rank its cluster does not span
    };
    const std::vector<Case> cases = {
        {"plain", false, false, false},
        {"clusters", true, false, false},
        {"constraints", false, true, false},
        {"clusters and constraints", true, true, false},
        {"stray member", true, true, true},
    };
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 10; ++seed) {
            const std::string name = std::string(c.name) + " seed " + std::to_string(seed);
            // Ranks hold 5 to 9 nodes, so the indices 0 to 4 drawn for the constraints below name
            // existing nodes.
            Graph g = generated(seed, 7, 5 + static_cast<int>(seed % 5), c.clusters);
            // C1 spans ranks 2 to 3, while this node lies on rank 6, where C1 has no border nodes.
            if (c.strayMember) g.setParent(id(6, 0), "C1");
            std::vector<OrderConstraint> constraints;
            if (c.constraints) {
                std::mt19937 rng(seed);
                // Both ends share a rank, but the draws may repeat, contradict each other or name
                // one node twice; lifting has to deal with that the same way on both sides.
                for (int k = 0; k < 6; ++k) {
                    const int r = static_cast<int>(rng() % 7);
                    constraints.push_back({id(r, static_cast<int>(rng() % 5)), id(r, static_cast<int>(rng() % 5))});
                }
                // The first node lies in C1 inside C0 and the second at the top level, so this
                // constraint is lifted to C0 against the second node.
                if (c.clusters) constraints.push_back({id(2, 0), id(2, 3)});
            }
            // Copied before run, so that both sides start from the same graph without orders.
            Graph expected = g;
            layerGraphRun(expected, constraints);
            run(g, constraints.data(), constraints.size());
            for (const std::string& v : expected.nodes())
                EXPECT_EQ(g.nodeConst(v)->order, expected.nodeConst(v)->order) << name << ": " << v;
            // Ids made after the stage do not change either.
            EXPECT_EQ(g.uniqueId("_"), expected.uniqueId("_")) << name;
        }
}

// Whether the sweep over node indices takes the graph's layer shapes.
bool indexable(Graph g) {
    std::vector<std::int32_t> downRanks;
    std::vector<std::int32_t> upRanks;
    const std::int32_t top = highestRank(g);
    for (std::int32_t r = 1; r <= top; ++r) downRanks.push_back(r);
    for (std::int32_t r = top - 1; r >= 0; --r) upRanks.push_back(r);
    return dense::Sweeper::build(g, downRanks, upRanks).has_value();
}

// The layered run frames every cluster by border nodes on each rank it
// spans, which the index holds. A cluster member on a rank its cluster does
// not span, or a border id that names no node, is left to the layer graphs
// themselves, with their orders.
TEST(OrderRun, LayerShapesTheIndexCannotHoldTakeTheLayerGraphs) {
    struct Case {
        const char* name;
        bool clusters;
        std::function<void(Graph&)> reshape;
        bool indexed;
    };
    // C1 spans ranks 2 to 3 and C0 ranks 1 to 4, so members on ranks 6 and 0 fall outside them.
    // The last case replaces C1's left border id on rank 2 with a name that no node has.
    const std::vector<Case> cases = {
        {"plain", false, [](Graph&) {}, true},
        {"clusters within their borders", true, [](Graph&) {}, true},
        {"a member below its cluster", true, [](Graph& g) { g.setParent(id(6, 0), "C1"); }, false},
        {"a member above its cluster", true, [](Graph& g) { g.setParent(id(0, 2), "C0"); }, false},
        {"a border id of no node", true, [](Graph& g) { g.node("C1")->borderLeft[2] = "ghost"; }, false},
    };
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 6; ++seed) {
            const std::string name = std::string(c.name) + " seed " + std::to_string(seed);
            Graph g = generated(seed, 7, 6, c.clusters);
            c.reshape(g);
            // Asserts which path the graph takes; the orders compared below must agree on either
            // path, so they alone would not reveal a wrong choice.
            EXPECT_EQ(indexable(g), c.indexed) << name;
            Graph expected = g;
            layerGraphRun(expected, {});
            run(g, nullptr, 0);
            for (const std::string& v : expected.nodes())
                EXPECT_EQ(g.nodeConst(v)->order, expected.nodeConst(v)->order) << name << ": " << v;
            EXPECT_EQ(g.uniqueId("_"), expected.uniqueId("_")) << name;
        }
}

// Each cluster's members stand together in every rank, its border nodes at
// the two ends.
TEST(OrderRun, ClustersStayContiguousWithinTheirBorders) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Graph g = generated(seed, 7, 8, true);
        run(g, nullptr, 0);
        const Layering rows = rankRows(g);
        for (const char* cluster : {"C0", "C1"}) {
            const NodeLabel& label = *g.nodeConst(cluster);
            for (std::int32_t r = *label.minRank; r <= *label.maxRank; ++r) {
                const auto& row = rows[static_cast<std::size_t>(r)];
                // Positions are collected from left to right, so front and back are the extremes.
                // isWithin also accepts nested members, so C1's nodes and borders count towards
                // C0.
                std::vector<std::size_t> at;
                for (std::size_t i = 0; i < row.size(); ++i)
                    if (isWithin(g, row[i], cluster)) at.push_back(i);
                ASSERT_FALSE(at.empty());
                // Members at 2, 3 and 4 span 4 - 2 + 1 = 3 places for three nodes. With a stranger
                // between them, at 2, 3 and 5, the span of 4 exceeds the count.
                EXPECT_EQ(at.back() - at.front() + 1, at.size()) << "seed " << seed << " " << cluster << " rank " << r;
                EXPECT_EQ(row[at.front()], label.borderLeft.at(r)) << "seed " << seed;
                EXPECT_EQ(row[at.back()], label.borderRight.at(r)) << "seed " << seed;
            }
        }
    }
}

TEST(OrderRun, ConstraintsHoldInTheResult) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Graph g = generated(seed, 6, 8, false);
        // Disjoint pairs per rank, against the initial order. (Along a chain
        // of pairs a fused block can still land left of an earlier link.)
        std::vector<OrderConstraint> constraints;
        // Gives 7 before 6, 5 before 4 and 3 before 2 on each rank, leaving nodes 0 and 1 free; no
        // node occurs in two pairs.
        for (int r = 0; r < 6; ++r)
            for (int k = 7; k > 2; k -= 2) constraints.push_back({id(r, k), id(r, k - 1)});
        run(g, constraints.data(), constraints.size());
        expectOrdersArePermutations(g, "seed " + std::to_string(seed));
        for (const OrderConstraint& c : constraints)
            EXPECT_LT(*g.nodeConst(c.first)->order, *g.nodeConst(c.second)->order)
                << "seed " << seed << ": " << c.first << " < " << c.second;
    }
}

TEST(OrderRun, LoneConstrainedNodeEndsBesideItsPartner) {
    Graph g(GraphOptions{true, true, true});
    for (const char* v : {"a", "b", "c", "lone"}) addNode(g, {v, 0});
    for (const char* v : {"x", "y", "z"}) addNode(g, {v, 1});
    addEdge(g, "a", "x");
    addEdge(g, "b", "y");
    addEdge(g, "c", "z");
    const std::vector<OrderConstraint> constraints = {{"a", "lone"}};
    run(g, constraints.data(), constraints.size());
    expectOrdersArePermutations(g, "lone");
    // The node named second goes directly behind its partner, whatever place the sweeps gave a.
    EXPECT_EQ(*g.nodeConst("lone")->order, *g.nodeConst("a")->order + 1);
}

TEST(OrderRun, GraphsWithoutSweepsKeepTheirInitialOrder) {
    Graph empty(GraphOptions{true, true, true});
    run(empty, nullptr, 0);
    EXPECT_TRUE(empty.nodes().empty());

    Graph flat(GraphOptions{true, true, true});
    // With a single rank there is none above or below to sweep against, so the result is the
    // initial order after alignment: a moves behind c, giving b, c, a. The node without a rank
    // must come out without an order.
    for (const char* v : {"a", "b", "c"}) addNode(flat, {v, 0});
    flat.setNode("unranked");
    const std::vector<OrderConstraint> constraints = {{"c", "a"}};
    run(flat, constraints.data(), constraints.size());
    expectOrdersArePermutations(flat, "flat");
    EXPECT_EQ(rankRows(flat), (Layering{{"b", "c", "a"}}));
    EXPECT_FALSE(flat.nodeConst("unranked")->order);
}

}  // namespace
}  // namespace lumaret::layout::order
