/*
 * Exercises the graph that layout works on, from building it out of the input to cutting it into
 * sub-problems and ordering its nested groups. Most tests assemble a small graph by hand with the
 * local builders and compare lists of ids, edges or depths. The group tests share one concern:
 * parent links come from the input, so they may name unknown groups or form rings, and every walk
 * over them has to end. The last test uses generated graphs and compares two ways of restricting a
 * problem through a text dump.
 */
#include "lumaret/layout/entry/input_graph.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "generated_inputs.hpp"
#include "lumaret/layout/entry/component_split.hpp"

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;

GroupEntry group(std::string id, Ids members, std::optional<std::string> parent = std::nullopt) {
    GroupEntry entry;
    entry.id = std::move(id);
    entry.members = std::move(members);
    entry.parent = std::move(parent);
    return entry;
}

// Edges are numbered from 0 in list order, with a least length of 1 and no label size. Ends are
// not checked against the node list, so a case can name an id that is only a group, or nothing at
// all.
InputGraph graphOf(const Ids& nodes, const std::vector<std::pair<std::string, std::string>>& edges,
                   std::vector<GroupEntry> groups = {}) {
    InputGraph graph;
    for (const std::string& id : nodes) {
        graph.nodes[id] = NodeEntry{id, 10.0f, 10.0f, false, false};
        graph.nodeOrder.push_back(id);
    }
    std::int32_t index = 0;
    for (const auto& [source, target] : edges) graph.edges.push_back(EdgeEntry{index++, source, target, 1, 0, 0});
    graph.groups = std::move(groups);
    return graph;
}

Ids edgeList(const InputGraph& graph) {
    Ids out;
    for (const EdgeEntry& edge : graph.edges) out.push_back(edge.source + ">" + edge.target);
    return out;
}

TEST(InputGraph, BuildProblemCopiesTheInput) {
    LayeredInput input;
    input.direction = 2;
    // The repeated "a" gives two entries in the order list but one node record. The later record
    // replaces the first as a whole: the flag set only on the first occurrence is gone, not
    // merged.
    input.nodes = {{"a", 10, 20, false, true}, {"b", 5, 5, false, false}, {"a", 30, 40, true, false}};
    input.edges = {{"a", "b", 2, 7, 8}, {"b", "x", 1, 0, 0}, {"b", "a", 1, 0, 0}};
    InputGroup g;
    g.id = "g";
    g.members = {"a"};
    g.direction = 3;
    g.insetTop = 4;
    input.groups = {g};
    input.constraints = {{"a", "b", ::layout::RankConstraintKind::before}};

    // A size given here overrides the input's own, so "b" becomes 70 by 80 instead of 5 by 5. An
    // entry without a matching node creates none, which is why two nodes remain.
    const InputGraph graph = buildProblem(input, SizeMap{{"b", {70, 80}}, {"ghost", {1, 1}}});
    EXPECT_EQ(graph.direction, 2u);
    EXPECT_EQ(graph.nodeOrder, (Ids{"a", "b", "a"}));
    ASSERT_EQ(graph.nodes.size(), 2u);
    const NodeEntry& a = graph.nodes.at("a");  // the later occurrence wins
    EXPECT_EQ(a.width, 30);
    EXPECT_TRUE(a.isGroup);
    EXPECT_FALSE(a.secondFlag);
    EXPECT_EQ(graph.nodes.at("b").width, 70);
    EXPECT_EQ(graph.nodes.at("b").height, 80);
    ASSERT_EQ(graph.edges.size(), 3u);
    // An edge's index is its position in the input, and it is the key by which its route is found
    // again later. Dangling edges take a number too, so the ones after them don't shift.
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(graph.edges[i].index, i);
    EXPECT_EQ(graph.edges[0].minlen, 2);
    EXPECT_EQ(graph.edges[0].labelWidth, 7);
    EXPECT_EQ(graph.edges[1].target, "x");  // dangling ends are taken over
    ASSERT_EQ(graph.groups.size(), 1u);
    EXPECT_EQ(graph.groups[0].direction, 3u);
    EXPECT_EQ(graph.groups[0].insetTop, 4);
    ASSERT_EQ(graph.constraints.size(), 1u);
    EXPECT_EQ(graph.constraints[0].kind, ::layout::RankConstraintKind::before);
    EXPECT_TRUE(graph.chains.empty());
}

TEST(InputGraph, NodeAndEdgeOperations) {
    InputGraph graph = graphOf({"a", "b", "c"}, {{"a", "b"}, {"b", "c"}, {"c", "a"}});
    graph.nodes["b"].secondFlag = true;

    // On an existing id this overwrites the record in place: size and group flag are set, the
    // other flag is cleared, and the position in the order stays. An unknown id is appended
    // instead, as "g" shows below.
    graph.setGroupNode("b", 5, 6);
    EXPECT_EQ(graph.nodeOrder, (Ids{"a", "b", "c"}));
    EXPECT_TRUE(graph.findNode("b")->isGroup);
    EXPECT_FALSE(graph.findNode("b")->secondFlag);
    EXPECT_EQ(graph.findNode("b")->width, 5);
    graph.setGroupNode("g", 0, 0);
    EXPECT_EQ(graph.nodeOrder, (Ids{"a", "b", "c", "g"}));

    graph.removeNode("ghost");
    EXPECT_EQ(graph.nodeOrder.size(), 4u);
    graph.removeNode("b");
    EXPECT_EQ(graph.nodeOrder, (Ids{"a", "c", "g"}));
    EXPECT_EQ(graph.findNode("b"), nullptr);

    graph.removeEdgesTouching({});
    // Removing a node leaves its edges behind: all three are still here after "b" is gone. A
    // caller that drops a node must therefore also drop its edges, as the call with "b" does
    // further down.
    EXPECT_EQ(edgeList(graph).size(), 3u);
    graph.addSyntheticEdge("g", "a");
    // Index -1 keeps an added edge apart from the input's edges, whose numbers start at 0.
    EXPECT_EQ(graph.edges.back().index, -1);
    EXPECT_EQ(graph.edges.back().minlen, 1);
    graph.removeEdgesTouching({"b"});
    EXPECT_EQ(edgeList(graph), (Ids{"c>a", "g>a"}));
}

TEST(InputGraph, RestrictProblemKeepsWhatTheSetNames) {
    // The three groups cover the ways a group can qualify: "wide" has one member in the set,
    // "named" has only its own id there, and "away" has neither and is dropped.
    InputGraph source = graphOf({"a", "b", "c", "d"}, {{"a", "b"}, {"b", "c"}, {"a", "a"}, {"c", "d"}},
                                {group("wide", {"x1", "b", "x2", "x3", "x4"}), group("named", {"z"}),
                                 group("away", {"d"})});
    source.nodeOrder.push_back("a");  // listed twice
    source.constraints = {{"a", "b", ::layout::RankConstraintKind::same_rank},
                          {"a", "d", ::layout::RankConstraintKind::before}};
    source.chains = {"a"};

    // Ids that match no node, here "named" and "ghost", add nothing to the node list. The
    // direction is the one passed in, not the source's.
    const InputGraph sub = restrictProblem(source, {"a", "b", "c", "named", "ghost"}, 3);
    EXPECT_EQ(sub.direction, 3u);
    EXPECT_EQ(sub.nodeOrder, (Ids{"a", "b", "c", "a"}));
    // An edge survives only if both ends are in the set, so c>d goes. The self-loop on "a" stays.
    EXPECT_EQ(edgeList(sub), (Ids{"a>b", "b>c", "a>a"}));
    EXPECT_EQ(sub.edges[1].index, 1);
    EXPECT_EQ(sub.edges[2].index, 2);
    ASSERT_EQ(sub.groups.size(), 2u);
    EXPECT_EQ(sub.groups[0].members.size(), 5u);  // copied whole
    EXPECT_EQ(sub.groups[1].id, "named");
    // Constraints follow the same rule as edges: the one from "a" to "d" is dropped because "d" is
    // outside.
    ASSERT_EQ(sub.constraints.size(), 1u);
    EXPECT_EQ(sub.constraints[0].second, "b");
    // Chains are not carried into a sub-problem, even though the source's chain names a node that
    // is kept.
    EXPECT_TRUE(sub.chains.empty());

    // An empty set is valid input and gives an empty problem that still carries the requested
    // direction.
    const InputGraph none = restrictProblem(source, {}, 1);
    EXPECT_EQ(none.direction, 1u);
    EXPECT_TRUE(none.nodes.empty() && none.edges.empty() && none.groups.empty() && none.constraints.empty());
}

TEST(InputGraph, GroupBoundaryCrossings) {
    struct Case {
        const char* name;
        InputGraph graph;
        std::vector<std::pair<std::string, std::int32_t>> expected;
    };
    // A group's closure is its members plus those of the groups nested in it, and an edge crosses
    // when exactly one end lies inside. In the first case G1 covers a, b and c, so neither edge
    // crosses it, while a>b enters G2. A nested group's own id is not part of the closure, so an
    // edge to "H" leaves G.
    const Case cases[] = {
        {"nested: the outer closure holds both ends",
         graphOf({"a", "b", "c"}, {{"a", "b"}, {"b", "c"}}, {group("G1", {"a"}), group("G2", {"b", "c"}, "G1")}),
         {{"G1", 0}, {"G2", 1}}},
        {"no edges", graphOf({"a", "b"}, {}, {group("G", {"a"}), group("E", {})}), {{"G", 0}, {"E", 0}}},
        {"an edge into the group, whatever its direction", graphOf({"a", "b"}, {{"b", "a"}}, {group("G", {"a"})}),
         {{"G", 1}}},
        {"an edge to a nested group's own id leaves the group",
         graphOf({"a", "H"}, {{"a", "H"}}, {group("G", {"a"}), group("H", {}, "G")}), {{"G", 1}, {"H", 0}}},
        {"the later of two equal ids is kept",
         graphOf({"a", "b"}, {{"a", "b"}}, {group("G", {"a", "b"}), group("G", {"a"})}), {{"G", 0}}},
        {"cyclic parents end", graphOf({"a", "b", "c"}, {{"a", "c"}}, {group("A", {"a"}, "B"), group("B", {"b"}, "A")}),
         {{"A", 1}, {"B", 1}}},
    };
    for (const Case& c : cases) {
        const GroupCrossingMap crossing = groupBoundaryCrossings(c.graph);
        // Comparing sizes as well catches surplus entries. A group without members or edges must
        // still have an entry, with value 0.
        EXPECT_EQ(crossing.size(), c.expected.size()) << c.name;
        for (const auto& [id, value] : c.expected) EXPECT_EQ(crossing.at(id), value) << c.name << " " << id;
    }
}

TEST(InputGraph, NestingDepthsAndDeepestFirstOrder) {
    struct Case {
        const char* name;
        std::vector<GroupEntry> groups;
        std::vector<std::int32_t> depths;  // by position
        std::vector<std::size_t> order;
    };
    // Depth is the number of parent links up to a top-level group; an unknown parent counts as
    // none. Ties keep list order, so depths 0, 1, 0, 1 give positions 1, 3, 0, 2. In a ring, links
    // are accepted in list order and the one that would close it is ignored: with A in C, B in A
    // and C in B, C's link falls away, leaving C at 0, A at 1 and B at 2.
    const Case cases[] = {
        {"children listed first", {group("C", {}, "B"), group("B", {}, "A"), group("A", {})}, {2, 1, 0}, {0, 1, 2}},
        {"siblings keep list order",
         {group("A", {}), group("B", {}, "A"), group("D", {}), group("C", {}, "A")},
         {0, 1, 0, 1},
         {1, 3, 0, 2}},
        {"a parent that is no group", {group("A", {}), group("B", {}, "nowhere"), group("C", {}, "A")}, {0, 0, 1}, {2, 0, 1}},
        {"equal ids share one depth", {group("P", {}), group("X", {}, "P"), group("X", {})}, {0, 1, 1}, {1, 2, 0}},
        {"a group as its own parent", {group("A", {}, "A")}, {0}, {0}},
        {"the link closing a cycle is ignored", {group("A", {}, "B"), group("B", {}, "A")}, {1, 0}, {0, 1}},
        {"a cycle below a top-level group",
         {group("T", {}), group("A", {}, "C"), group("B", {}, "A"), group("C", {}, "B")},
         {0, 1, 2, 0},
         {2, 1, 0, 3}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const DepthMap depths = nestingDepths(c.groups);
        // Depths are keyed by id, not by position, so two groups with equal ids read the same
        // value.
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            EXPECT_EQ(depths.at(c.groups[i].id), c.depths[i]) << c.name << " " << c.groups[i].id;
        }
        EXPECT_EQ(deepestFirstOrder(c.groups, depths), c.order) << c.name;
    }
}

TEST(InputGraph, ALongParentCycleSettles) {
    // Group i lies in group i + 1, and the last one in the first: a ring.
    std::vector<GroupEntry> groups;
    const int n = 300;
    for (int i = 0; i < n; ++i) groups.push_back(group("g" + std::to_string(i), {}, "g" + std::to_string((i + 1) % n)));
    const DepthMap depths = nestingDepths(groups);
    // The last group's link back to "g0" closes the ring and is dropped. That makes it the top,
    // and "g0" sits 299 links below it.
    EXPECT_EQ(depths.at("g" + std::to_string(n - 1)), 0);
    EXPECT_EQ(depths.at("g0"), n - 1);
    EXPECT_FALSE(acyclicParents(groups).back().has_value());
}

TEST(InputGraph, BreakParentCyclesDropsOnlyTheClosingLink) {
    // A and B form a ring and C is its own parent. E merely points into the ring without being
    // part of it, so its link has to survive.
    std::vector<GroupEntry> groups{group("A", {}, "B"), group("B", {}, "A"), group("C", {}, "C"),
                                   group("D", {}, "nowhere"), group("E", {}, "A")};
    breakParentCycles(groups);
    EXPECT_EQ(groups[0].parent, "B");
    EXPECT_FALSE(groups[1].parent.has_value());
    EXPECT_FALSE(groups[2].parent.has_value());
    // A parent that names no group cannot close a ring, so the link is left as it is; the depth
    // computation is what treats it as top level.
    EXPECT_EQ(groups[3].parent, "nowhere");
    EXPECT_EQ(groups[4].parent, "A");
}

TEST(InputGraph, DeepestFirstOrderCountsMissingGroupsAsTopLevel) {
    const std::vector<GroupEntry> groups{group("A", {}), group("B", {}), group("C", {})};
    // Only "B" has a depth. The other two count as 0 and follow in list order.
    EXPECT_EQ(deepestFirstOrder(groups, DepthMap{{"B", 1}}), (std::vector<std::size_t>{1, 0, 2}));
}

// A readable dump of what a sub-problem holds, for comparisons.
std::string dumpOf(const InputGraph& graph) {
    std::string out = "direction " + std::to_string(graph.direction) + "\nnodes";
    // The copy into an ordered map fixes the order of the nodes, so two equal graphs give equal
    // text. The other lists are written as they stand, because their order is part of what is
    // compared. A field takes part in the comparison only if it is written here.
    const std::map<std::string, NodeEntry> nodes(graph.nodes.begin(), graph.nodes.end());
    for (const auto& [id, node] : nodes)
        out += " " + id + "=" + node.name + (node.isGroup ? "/group" : "") + "/" + std::to_string(node.width);
    out += "\norder";
    for (const std::string& id : graph.nodeOrder) out += " " + id;
    out += "\nedges";
    for (const EdgeEntry& edge : graph.edges) out += " " + std::to_string(edge.index) + ":" + edge.source + ">" + edge.target;
    out += "\ngroups";
    for (const GroupEntry& group : graph.groups) out += " " + group.id + "(" + std::to_string(group.members.size()) + ")";
    out += "\nconstraints";
    for (const ConstraintEntry& constraint : graph.constraints) out += " " + constraint.first + ">" + constraint.second;
    out += "\nchains " + std::to_string(graph.chains.size()) + "\n";
    return out;
}

// Restricting to many lists at once must give, for each list, what restricting to that list alone
// gives. The single version serves as the reference.
TEST(InputGraph, RestrictToComponentsMatchesRestrictProblemPerList) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        InputGraph source = lumaret::layout::testing::randomInput(seed);
        source.direction = seed % 4;
        std::vector<Ids> lists = splitComponents(source);
        // Lists that overlap, repeat an id or name no node, as a caller may give.
        std::mt19937 rng(seed);
        // Picks about a third of the nodes, so this list cuts across the components and its edges
        // may have one end outside. The generator is seeded per graph, which makes a failing seed
        // repeatable.
        Ids extra;
        for (const std::string& id : source.nodeOrder)
            if (rng() % 3 == 0) extra.push_back(id);
        extra.push_back("ghost");
        if (!extra.empty()) extra.push_back(extra.front());
        lists.push_back(extra);
        lists.push_back({});
        const std::vector<InputGraph> subs = restrictToComponents(source, lists);
        // Fatal on purpose: the loop below indexes the results by list position.
        ASSERT_EQ(subs.size(), lists.size());
        for (std::size_t c = 0; c < lists.size(); ++c) {
            const IdSet keep(lists[c].begin(), lists[c].end());
            EXPECT_EQ(dumpOf(subs[c]), dumpOf(restrictProblem(source, keep, source.direction)))
                << "seed " << seed << ", list " << c;
        }
    }
}

}  // namespace
