// Ranking, nesting and long-edge chains over generated compound graphs.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/cycles/acyclic.hpp"
#include "lumaret/layout/edges/chain_parents.hpp"
#include "lumaret/layout/edges/edge_chains.hpp"
#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/rank/flat_edges.hpp"
#include "lumaret/layout/rank/nesting_graph.hpp"
#include "lumaret/layout/rank/rank.hpp"
#include "lumaret/layout/rank/rank_compaction.hpp"
#include "lumaret/layout/rank/rank_constraints.hpp"
#include "tests/layout/ranking_graphs.hpp"

namespace {

using namespace lumaret::layout;

// One test input: the graph, plus constraints that refer to its nodes by id.
struct Scene {
    Graph g{GraphOptions{true, true, true}};
    std::vector<LayoutConstraint> constraints;
};

// A random multigraph with cycles, nested clusters and some constraints.
Scene makeScene(unsigned seed) {
    test_graphs::GraphShape shape;
    shape.nodes = 24;
    shape.edges = 40;
    shape.acyclic = false;
    const Graph flat = test_graphs::randomGraph(shape, seed);
    Scene s;
    // A second generator drives clusters and constraints, so their draws do not depend on how many
    // the flat graph used up.
    std::mt19937 rng(seed * 7919u + 1u);
    for (const std::string& v : flat.nodes()) s.g.setNode(v);
    for (const EdgeObj& e : flat.edges()) {
        if (e.v == e.w) continue;  // self-loops leave the run before ranking
        EdgeLabel label = *flat.edgeConst(e);
        // The drawn 0 to 2 becomes 0, 2 or 4. Zero lets both ends share a rank, while the larger
        // values call for spans long enough to need chains.
        label.minlen *= 2;
        s.g.setEdge(e, &label);
    }
    // Taken before the clusters are added, so the list holds plain nodes only.
    const std::vector<std::string> leaves = s.g.nodes();
    for (int k = 0; k < 4; ++k) {
        const std::string cluster = "c" + std::to_string(k);
        s.g.setNode(cluster);
        // A cluster may only go inside one with a lower number, which rules out a cycle of
        // parents.
        if (k > 0 && rng() % 2) s.g.setParent(cluster, "c" + std::to_string(rng() % k));
    }
    for (const std::string& v : leaves)
        if (rng() % 3 == 0) s.g.setParent(v, "c" + std::to_string(rng() % 4));
    // The two ends may coincide, and constraints may contradict each other or the edges. Such
    // pairs are left in on purpose to be skipped by the passes that read them.
    for (int k = 0; k < 5; ++k) {
        const std::string& a = leaves[rng() % leaves.size()];
        const std::string& b = leaves[rng() % leaves.size()];
        s.constraints.push_back({a, b, static_cast<::layout::RankConstraintKind>(rng() % 2)});
    }
    s.constraints.push_back({"c0", leaves[0], ::layout::RankConstraintKind::before});
    return s;
}

using EdgeMap = std::map<std::string, EdgeObj>;  // by name

TEST(RankingAndChains, GeneratedGraphsKeepMinlenAndComeBackWhole) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Scene s = makeScene(seed);
        Graph& g = s.g;
        // The order matters: cycles are broken before ranking, the nesting run supplies the
        // borders and factor that order constraints use, and those constraints must be edges
        // before ranks are assigned. Both constraint passes receive the full list and each picks
        // out its own kind.
        acyclic::run(g);
        nesting_graph::run(g);
        addRankOrderConstraints(g, s.constraints);
        rankWithSameRankConstraints(g, s.constraints);

        // Lengths are checked on the leaf graph, whose nodes carry ranks. The minlen is read after
        // ranking, when edges inside a same-rank group have already dropped to 0.
        for (const EdgeObj& e : copyLeafGraph(g).edges()) {
            const std::int32_t span = *g.nodeConst(e.w)->rank - *g.nodeConst(e.v)->rank;
            EXPECT_GE(span, g.edgeConst(e)->minlen) << e.v << " -> " << e.w;
        }

        // Nesting and constraint edges have to go before the map below is filled: constraint edges
        // carry no name, and name.value() would throw on them.
        nesting_graph::cleanup(g);
        // Edges within one rank must also be out of the graph by now, because the check after the
        // chains are built expects a step of exactly 1.
        extractFlatEdges(g);
        shiftRanksToZero(g);
        EdgeMap before;
        for (const EdgeObj& e : g.edges()) before[e.name.value()] = e;
        // Spans are recorded while the long edges are still whole, since the chains replace them
        // until undo.
        std::map<std::string, std::int32_t> spans;
        for (const auto& [name, e] : before)
            spans[name] = *g.nodeConst(e.w)->rank - *g.nodeConst(e.v)->rank;
        const std::int32_t nodesBefore = g.nodeCount();

        edge_chains::run(g);
        for (const EdgeObj& e : g.edges()) {
            const NodeLabel* v = g.nodeConst(e.v);
            const NodeLabel* w = g.nodeConst(e.w);
            // Without a rank at both ends there is no span to measure.
            if (!v->rank || !w->rank) continue;
            EXPECT_EQ(*w->rank - *v->rank, 1) << e.v << " -> " << e.w;
        }
        assignChainParents(g);
        for (const std::string& v : g.nodes()) {
            NodeLabel* node = g.node(v);
            // Stands in for the positioning step. It must run before undo, which turns the
            // coordinates of the chain nodes into edge points.
            if (node->rank) node->y = 10.0 * *node->rank;
        }

        edge_chains::undo(g);
        EXPECT_EQ(g.nodeCount(), nodesBefore);
        EdgeMap after;
        for (const EdgeObj& e : g.edges()) after[e.name.value()] = e;
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, e] : before) {
            SCOPED_TRACE(name);
            // Stops before after[name] could insert an empty edge for a missing name.
            ASSERT_EQ(after.count(name), 1u);
            EXPECT_EQ(after[name], e);
            const std::vector<Point>& points = g.edgeConst(e)->points;
            if (spans[name] < 2) {
                EXPECT_TRUE(points.empty());
                continue;
            }
            // An edge spanning n ranks passes n - 1 ranks in between. From rank 2 to rank 5 that
            // gives two points, at y 30 and 40.
            ASSERT_EQ(points.size(), static_cast<std::size_t>(spans[name] - 1));
            // From the tail's side to the head's side, one point per rank.
            const double tailY = 10.0 * *g.nodeConst(e.v)->rank;
            for (std::size_t i = 0; i < points.size(); ++i)
                EXPECT_EQ(points[i].y, tailY + 10.0 * static_cast<double>(i + 1));
        }
    }
}

// The ranking without same-rank constraints as it was made before it
// skipped the leaf copy: the merged graph of the copy with no groups.
void rankThroughLeafCopy(Graph& g) {
    const Graph leaf = copyLeafGraph(g);
    // With no groups each leaf represents itself, so merging only folds parallel edges and drops
    // self-loops.
    Graph merged = buildMergedGraph(leaf, {});
    rank::run(merged);
    for (const std::string& n : leaf.nodeIds()) {
        NodeLabel* node = g.node(n);
        if (!node) continue;
        const NodeLabel* rep = merged.nodeConst(n);
        // A node absent from the merged graph loses its rank rather than keeping an old one.
        node->rank = rep ? rep->rank : std::nullopt;
    }
    for (const EdgeObj& e : leaf.edges()) {
        // Both ends of a self-loop share a rank, so only minlen 0 can hold.
        if (e.v != e.w) continue;
        if (EdgeLabel* label = g.edge(e)) label->minlen = 0;
    }
}

// Runs the same scene through the direct path and through the leaf copy above, for three rankers
// and 16 seeds each, and demands identical ranks and minlens.
TEST(RankingAndChains, WithoutSameRankConstraintsRanksAsThroughTheLeafCopy) {
    for (const char* ranker : {"network-simplex", "tight-tree", "longest-path"})
        for (unsigned seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE(std::string(ranker) + " seed " + std::to_string(seed));
            Scene s = makeScene(seed);
            // A remaining same-rank constraint could form a group, which the reference ranking
            // does not model.
            std::erase_if(s.constraints, [](const LayoutConstraint& c) {
                return c.kind == ::layout::RankConstraintKind::same_rank;
            });
            Graph& g = s.g;
            g.graph().ranker = ranker;
            acyclic::run(g);
            nesting_graph::run(g);
            addRankOrderConstraints(g, s.constraints);
            // Ends the leaf graph holds under the default label, parallel
            // edges to fold and a self-loop to lose its minlen.
            if (seed % 2 == 0) {
                EdgeLabel label;
                label.minlen = 2;
                g.setEdge("c1", g.nodes().front(), &label, "to-cluster");
                g.setEdge("c0", "c1", &label, "between-clusters");
                g.setEdge(g.nodes().back(), g.nodes().back(), &label, "loop");
            }
            // Copied after the last edge is added and before either ranking, so both start from
            // the same input.
            Graph expected = g;
            rankThroughLeafCopy(expected);
            rankWithSameRankConstraints(g, s.constraints);
            // Fatal on a mismatch, because the loops below look up each node and edge of g in the
            // other graph and dereference the result.
            ASSERT_EQ(g.nodes(), expected.nodes());
            for (const std::string& v : g.nodes()) EXPECT_EQ(g.nodeConst(v)->rank, expected.nodeConst(v)->rank) << v;
            for (const EdgeObj& e : g.edges()) EXPECT_EQ(g.edgeConst(e)->minlen, expected.edgeConst(e)->minlen) << e.v;
        }
}

}  // namespace
