/*
 * These tests cover how the edges of a LayoutInput are planned before they become dot text.
 * plan_dot_edges sorts each edge into direct, through_cluster or omitted, and for edges with a
 * group end it collects the group's free leaves, the member nodes that are not fixed.
 * cluster_boundary_nodes then takes such a leaf list and picks the nodes where a cluster is
 * entered and left. IdSet is tested apart from them, as a map from id to first inserted value.
 * Most tests walk a table of cases and print the case name when a check fails.
 */
#include "layout/graphviz/dot_edges.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::node;
using Ids = std::vector<std::string>;

LayoutEdge group_edge(std::string source, std::string target, bool source_group, bool target_group) {
    LayoutEdge e = edge(std::move(source), std::move(target));
    e.source_is_group = source_group;
    e.target_is_group = target_group;
    return e;
}

TEST(DotEdgePlan, ClassifiesEveryEdge) {
    LayoutInput in;
    in.nodes = {node("a"), node("b"), node("f"), node("m"), node("s")};
    in.groups = {group("g", {"m"}), group("sub", {"s"}, "g"), group("allfixed", {"f"})};
    // "f" is the only fixed node and the only member of allfixed, so that group has no free leaf,
    // while g still has "m" and, through its subgroup sub, "s".
    const std::unordered_set<std::string> fixed{"f"};
    const struct {
        const char* name;
        LayoutEdge e;
        DotEdgeKind kind;
        // The link is filled only when both ends can stand apart in the graph. It stays empty when
        // one end has no free leaf, is itself a fixed node, or when one end contains the other,
        // such as g and its subgroup sub or g and the member "s". The kind is still
        // through_cluster in those cases.
        std::optional<DotClusterLink> link;
    } cases[] = {
        {"two free nodes", edge("a", "b"), DotEdgeKind::direct, std::nullopt},
        {"self loop", edge("a", "a"), DotEdgeKind::direct, std::nullopt},
        {"to a fixed node", edge("a", "f"), DotEdgeKind::omitted, std::nullopt},
        {"to an unknown id", edge("a", "zz"), DotEdgeKind::omitted, std::nullopt},
        {"flag on a node id", group_edge("a", "b", false, true), DotEdgeKind::direct, std::nullopt},
        {"node to group", group_edge("a", "g", false, true), DotEdgeKind::through_cluster,
         DotClusterLink{"a", "g", false, true}},
        {"group to node", group_edge("g", "a", true, false), DotEdgeKind::through_cluster,
         DotClusterLink{"g", "a", true, false}},
        {"group to group", group_edge("sub", "allfixed", true, true), DotEdgeKind::through_cluster, std::nullopt},
        {"group to its subgroup's member", group_edge("g", "s", true, false), DotEdgeKind::through_cluster,
         std::nullopt},
        {"group to its own subgroup", group_edge("g", "sub", true, true), DotEdgeKind::through_cluster, std::nullopt},
        {"subgroup to its parent", group_edge("sub", "g", true, true), DotEdgeKind::through_cluster, std::nullopt},
        {"group to itself", group_edge("g", "g", true, true), DotEdgeKind::through_cluster, std::nullopt},
        {"from a group of fixed nodes", group_edge("allfixed", "a", true, false), DotEdgeKind::through_cluster,
         std::nullopt},
        {"fixed node to group", group_edge("f", "g", false, true), DotEdgeKind::through_cluster, std::nullopt},
    };
    for (const auto& c : cases) {
        // The edge list is replaced on each pass, so plan[0] belongs to the current case.
        in.edges = {c.e};
        const auto plan = plan_dot_edges(in, fixed);
        // This has to be an ASSERT, because the lines below index plan[0].
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].kind, c.kind) << c.name;
        EXPECT_EQ(plan[0].cluster_link, c.link) << c.name;
        if (c.kind == DotEdgeKind::direct) {
            EXPECT_EQ(plan[0].tail, c.e.source) << c.name;
            EXPECT_EQ(plan[0].head, c.e.target) << c.name;
        } else {
            // An edge that is not direct names no tail or head, so a reader of the plan must check
            // the kind before using them.
            EXPECT_TRUE(plan[0].tail.empty() && plan[0].head.empty()) << c.name;
        }
    }
}

TEST(DotEdgePlan, LeavesAreCachedForTheGroupsThatEndEdges) {
    LayoutInput in;
    in.nodes = {node("a"), node("m"), node("f"), node("s")};
    in.groups = {group("g", {"m", "f"}), group("sub", {"s"}, "g"), group("allfixed", {"f"})};
    // g ends two edges but gets one cache entry, so four edges leave three entries: g, allfixed
    // and sub.
    in.edges = {group_edge("a", "g", false, true), group_edge("g", "a", true, false),
                group_edge("allfixed", "a", true, false), group_edge("f", "sub", false, true)};
    FreeLeafMap leaves;
    const auto plan = plan_dot_edges(in, {"f"}, &leaves);
    // "f" drops out because it is fixed, and "s" comes in from the nested sub after g's own
    // member.
    EXPECT_EQ(leaves.at("g"), (Ids{"m", "s"}));
    // A group without free leaves is stored with an empty list, so at() finds it instead of
    // throwing.
    EXPECT_TRUE(leaves.at("allfixed").empty());
    EXPECT_EQ(leaves.at("sub"), Ids{"s"});  // asked although the source is fixed
    EXPECT_EQ(leaves.size(), 3u);
    // The cache is optional and must not change the result: planning without it gives an equal
    // plan.
    EXPECT_EQ(plan_dot_edges(in, {"f"}), plan);  // the engine rebuilds it after the run
}

TEST(ClusterBoundary, SourcesAndSinks) {
    const struct {
        const char* name;
        Ids leaves;
        std::vector<LayoutEdge> edges;
        // Both lists keep the order and the repeats of the leaf list. Nodes on a cycle count as
        // one unit: with a->b, b->a and c->a, nothing leads into c, so it is the source, and
        // nothing leads out of the pair a, b, so both are sinks.
        Ids sources;
        Ids sinks;
    } cases[] = {
        {"chain", {"a", "b", "c"}, {edge("a", "b"), edge("b", "c")}, {"a"}, {"c"}},
        {"no edges", {"a", "b"}, {}, {"a", "b"}, {"a", "b"}},
        {"cycle fed from c", {"a", "b", "c"}, {edge("a", "b"), edge("b", "a"), edge("c", "a")}, {"c"}, {"a", "b"}},
        {"cycle alone", {"a", "b"}, {edge("a", "b"), edge("b", "a")}, {"a", "b"}, {"a", "b"}},
        {"outside and group ends ignored", {"a", "b"}, {edge("a", "out"), edge("g", "b"), edge("a", "g")},
         {"a", "b"}, {"a", "b"}},
        {"self loop and parallel edges", {"a", "b"}, {edge("a", "a"), edge("a", "b"), edge("a", "b")}, {"a"}, {"b"}},
        {"leaf listed twice", {"a", "b", "a"}, {edge("a", "b")}, {"a", "a"}, {"b"}},
        {"empty", {}, {edge("a", "b")}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto boundary = cluster_boundary_nodes(c.leaves, c.edges);
        EXPECT_EQ(boundary.sources, c.sources) << c.name;
        EXPECT_EQ(boundary.sinks, c.sinks) << c.name;
    }
}

TEST(IdSet, FindsWhatWentInAndNothingElse) {
    // Ids that share their first eight bytes, differ only in length, hold a
    // NUL byte, or are empty; enough of them that the table grows.
    const std::string nul("a\0b", 3);
    std::vector<std::string> ids = {"", "a", "ab", "abcdefgh", "abcdefghi", "abcdefgj", nul, "\xFF\xFE"};
    for (int i = 0; i < 300; ++i) ids.push_back("n" + std::to_string(i));
    IdSet set;
    for (std::size_t i = 0; i < ids.size(); ++i) set.insert(ids[i], i);
    // "a" sits at index 1, so the loop below must still find 1 and not 99. The size also stays at
    // 308, the 8 special ids plus the 300 numbered ones.
    set.insert("a", 99);  // an id already in keeps its first value
    EXPECT_EQ(set.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(set.find(ids[i]), i) << i;
    // These are near misses: shorter or longer forms of stored ids, the number after the last one,
    // and ids that match a stored one up to and including its NUL.
    const std::string absent[] = {"b", "abc", "abcdefg", "abcdefghij", "n300", std::string("a\0", 2),
                                  std::string("a\0c", 3)};
    for (const auto& id : absent) EXPECT_FALSE(set.contains(id)) << id;
    EXPECT_TRUE(set.contains(std::string_view()));  // a view of nothing is the empty id

    IdSet empty;
    // The empty id is a valid key, so an empty set must not mistake an unused slot for it.
    EXPECT_FALSE(empty.contains(""));
    EXPECT_EQ(empty.find("a"), IdSet::npos);
}

TEST(ClusterBoundary, LongChainNeedsNoDeepStack) {
    Ids leaves;
    std::vector<LayoutEdge> edges;
    for (int i = 0; i < 50000; ++i) {
        leaves.push_back("n" + std::to_string(i));
        if (i > 0) edges.push_back(edge(leaves[i - 1], leaves[i]));
    }
    // The closing edge puts all 50000 nodes on one cycle, so each is both source and sink. A walk
    // that recursed once per node would go 50000 calls deep here.
    edges.push_back(edge(leaves.back(), leaves.front()));  // one big cycle
    const auto boundary = cluster_boundary_nodes(leaves, edges);
    EXPECT_EQ(boundary.sources.size(), leaves.size());
    EXPECT_EQ(boundary.sinks.size(), leaves.size());
}

}  // namespace
