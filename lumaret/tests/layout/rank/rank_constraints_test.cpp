/*
 * Exercises how layout constraints shape a ranking. Same-rank pairs are merged before ranking and
 * their shared rank is given back to each member, while order constraints become extra edges that
 * must be in place before ranking starts. Both kinds travel in one list, and a constraint that
 * cannot be met is skipped without disturbing the rest. The last test looks at the merged graph
 * itself and at the path query that tells a direct edge from a longer route.
 */
#include "lumaret/layout/rank/rank_constraints.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumaret/layout/rank/nesting_graph.hpp"

namespace {

using namespace lumaret::layout;

constexpr auto kSameRank = ::layout::RankConstraintKind::same_rank;
constexpr auto kBefore = ::layout::RankConstraintKind::before;

// Nodes come into being through their edges alone, so an isolated node has to be added by the
// caller.
Graph leaves(const std::vector<std::pair<const char*, const char*>>& edges) {
    Graph g(GraphOptions{true, true, true});
    for (const auto& [v, w] : edges) g.setEdge(v, w);
    return g;
}

// The id must exist, since the pointer is dereferenced unchecked; an unranked node makes value()
// throw and fails the test.
std::int32_t rankOf(const Graph& g, const char* id) { return g.nodeConst(id)->rank.value(); }

TEST(SameRankConstraints, MergeIntoTheFirstRepresentative) {
    Graph g = leaves({{"r", "a"}, {"a", "x"}, {"x", "b"}, {"b", "y"}, {"y", "c"}});
    const std::vector<LayoutConstraint> cs = {{"a", "b", kSameRank}, {"b", "c", kSameRank}};
    // a ~ b is refused: x lies between them. b ~ c is refused too (y).
    rankWithSameRankConstraints(g, cs);
    EXPECT_LT(rankOf(g, "a"), rankOf(g, "b"));
    EXPECT_LT(rankOf(g, "b"), rankOf(g, "c"));

    // Here a and b have no path between them, and b reaches c by a direct edge only, so all three
    // can share one rank. The unconnected node checks that a part without edges does not upset the
    // ranking.
    Graph h = leaves({{"r", "a"}, {"r", "b"}, {"b", "c"}, {"r", "c"}});
    h.setNode("lone");
    rankWithSameRankConstraints(h, std::vector<LayoutConstraint>{{"a", "b", kSameRank}, {"b", "c", kSameRank}});
    // b ~ c is a direct edge only: merged, and the edge gets minlen 0.
    EXPECT_EQ(rankOf(h, "a"), rankOf(h, "b"));
    EXPECT_EQ(rankOf(h, "b"), rankOf(h, "c"));
    // Only the edge inside the merged group loses its length. The edge from r still joins two
    // different ranks and keeps minlen 1.
    EXPECT_EQ(h.edgeConst("b", "c")->minlen, 0);
    EXPECT_EQ(h.edgeConst("r", "c")->minlen, 1);
    EXPECT_GE(rankOf(h, "a") - rankOf(h, "r"), 1);
}

TEST(SameRankConstraints, IgnoredConstraintsLeaveTheRanking) {
    struct Case { const char* name; LayoutConstraint c; };
    // Each row must be ignored for a different reason, so the chain a, b, c keeps its steps of one
    // rank and its minlens. Merging a with c, for instance, would leave no rank for b between
    // them.
    const std::vector<Case> cases = {
        {"same node twice", {"a", "a", kSameRank}},
        {"compound node", {"s", "a", kSameRank}},
        {"unknown id", {"a", "nope", kSameRank}},
        {"other kind", {"a", "b", static_cast<::layout::RankConstraintKind>(2)}},
        {"indirect path", {"a", "c", kSameRank}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Graph g = leaves({{"a", "b"}, {"b", "c"}});
        g.setNode("s");
        g.setNode("in");
        g.setParent("in", "s");
        rankWithSameRankConstraints(g, std::vector<LayoutConstraint>{k.c});
        EXPECT_EQ(rankOf(g, "b") - rankOf(g, "a"), 1);
        EXPECT_EQ(rankOf(g, "c") - rankOf(g, "b"), 1);
        // A node with children gets no rank of its own.
        EXPECT_FALSE(g.nodeConst("s")->rank);
        for (const EdgeObj& e : g.edges()) EXPECT_EQ(g.edgeConst(e)->minlen, 1);
    }
}

TEST(RankOrderConstraints, LinkBordersWithTheNestingFactor) {
    Graph g(GraphOptions{true, true, true});
    for (const char* id : {"s", "in", "leaf", "other"}) g.setNode(id);
    g.setParent("in", "s");
    nesting_graph::run(g);
    // The border id is generated by the nesting run, so it can be read only afterwards.
    const std::string bottom = g.nodeConst("s")->borderBottom;
    const std::vector<LayoutConstraint> cs = {
        {"s", "leaf", kBefore},  // compound above a leaf: from the bottom border
        {"s", "in", kBefore},    // its own member: the nesting edges refuse it
        {"in", "s", kBefore},
        {"leaf", "other", kSameRank},
        {"leaf", "leaf", kBefore},
    };
    const auto before = g.edgeCount();
    addRankOrderConstraints(g, cs);
    // Of the five constraints only the first adds an edge.
    EXPECT_EQ(g.edgeCount(), before + 1);
    const EdgeLabel* added = g.edgeConst(bottom, "leaf");
    ASSERT_NE(added, nullptr);
    // One level of nesting scales a step to 3 ranks. Weight 0 keeps the edge from pulling its ends
    // together, and the nesting flag marks it as one of the nesting edges.
    EXPECT_EQ(added->minlen, 3);
    EXPECT_EQ(added->weight, 0.0);
    EXPECT_TRUE(added->nestingEdge);

    Graph flat = leaves({{"b", "a"}});
    addRankOrderConstraints(flat, std::vector<LayoutConstraint>{{"a", "b", kBefore}, {"a", "c", kBefore}});
    EXPECT_EQ(flat.edgeCount(), 1);  // a cycle refused, an unknown id skipped
    Graph fresh = leaves({{"a", "b"}});
    fresh.setNode("c");
    addRankOrderConstraints(fresh, std::vector<LayoutConstraint>{{"a", "c", kBefore}});
    ASSERT_NE(fresh.edgeConst("a", "c"), nullptr);
    EXPECT_EQ(fresh.edgeConst("a", "c")->minlen, 1);  // factor 0 counts as 1
}

// Folding b into a makes x -> a and x -> b parallel: the larger minlen, 2, is kept and the weights
// add up, 1 + 5 = 6. The edge a -> b would become a self-loop and disappears. That also removes
// the detour x, a, b, so the indirect path found before the merge is gone after it.
TEST(MergedGraph, FoldsGroupsAndSumsParallelEdges) {
    Graph leaf(GraphOptions{true, true, false});
    EdgeLabel l1;
    l1.minlen = 2;
    l1.weight = 1.0;
    EdgeLabel l2;
    l2.minlen = 1;
    l2.weight = 5.0;
    leaf.setEdge("x", "a", &l1);
    leaf.setEdge("x", "b", &l2);
    leaf.setEdge("a", "b", &l2);
    const Graph merged = buildMergedGraph(leaf, {{"b", "a"}});
    EXPECT_FALSE(merged.hasNode("b"));
    EXPECT_EQ(merged.edgeCount(), 1);
    EXPECT_EQ(merged.edgeConst("x", "a")->minlen, 2);
    EXPECT_EQ(merged.edgeConst("x", "a")->weight, 6.0);
    EXPECT_TRUE(hasIndirectPath(leaf, "x", "b"));
    EXPECT_FALSE(hasIndirectPath(merged, "x", "a"));
}

}  // namespace
