/*
 * Builds small activity graphs by hand, derives the structure index from them and checks its
 * lookups against ids worked out beforehand. The index is made once the last node and edge are in
 * place, because it hands out node and edge pointers, and the graph then stays alive and unchanged
 * while they are read. Expected values come from the ids returned by the add calls, so edge order,
 * group order and the choice between rival listings can be compared exactly. The last two tests
 * pass graph and index together to the walking functions, which must also cope with unknown ids,
 * rings and visited nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "../graph/graph_builders.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"

namespace diagram::plantuml {
namespace {

using diagram::testing::add_group;
using diagram::testing::add_link;
using diagram::testing::add_named;
using diagram::testing::add_role;

// Sets the flag and leaves the role alone: the flag is what tells such a step from a plain action.
std::uint32_t add_backward(DiagramGraph& g, std::string name) {
    DiagramNode n;
    n.name = std::move(name);
    n.ensure_activity_info().backward = true;
    return g.add_node(std::move(n));
}

// Anchors are node names. An empty list makes a floating note, and the order matters because the
// index files a note by its first anchor.
std::uint32_t add_note(DiagramGraph& g, std::string name, std::vector<std::string> anchors) {
    DiagramNode n;
    n.name = std::move(name);
    n.ensure_note_info().anchors = std::move(anchors);
    return g.add_node(std::move(n));
}

// Plain numbers make a failed comparison readable; the order of the pointers is kept.
std::vector<std::uint32_t> edge_ids(const std::vector<const DiagramEdge*>& edges) {
    std::vector<std::uint32_t> ids;
    for (const DiagramEdge* e : edges) ids.push_back(e->id);
    return ids;
}

// The order asked for is none, yes, no, case, break. The first three edges are added as no, yes,
// plain, so insertion order alone would fail.
TEST(ActivityStructureIndexTest, OutEdgesGoByBranchThenEdgeOrder) {
    DiagramGraph g;
    const auto c = add_role(g, "c", ActivityRole::IfCond);
    const auto a = add_named(g, "a");
    const auto no = add_link(g, c, a, EdgeBranch::No);
    const auto yes = add_link(g, c, a, EdgeBranch::Yes);
    const auto plain = add_link(g, c, a);
    // More than 16 edges of mixed branches keep edge order inside a branch.
    std::vector<std::uint32_t> cases;
    std::vector<std::uint32_t> breaks;
    // Break and case edges alternate, so a sort that does not keep equal branches in order would
    // show as shuffled ids inside one group. Short lists can hide this, since common sort
    // implementations handle them by insertion.
    for (int i = 0; i < 20; ++i) {
        breaks.push_back(add_link(g, c, a, EdgeBranch::Break));
        cases.push_back(add_link(g, c, a, EdgeBranch::Case));
    }
    const ActivityStructureIndex index = build_activity_structure_index(g);
    std::vector<std::uint32_t> expected{plain, yes, no};
    expected.insert(expected.end(), cases.begin(), cases.end());
    expected.insert(expected.end(), breaks.begin(), breaks.end());
    EXPECT_EQ(edge_ids(index.out_edges.at(c)), expected);
    // A node without outgoing edges still has an entry, an empty list, so at() does not throw for
    // it.
    ASSERT_TRUE(index.out_edges.contains(a));
    EXPECT_TRUE(index.out_edges.at(a).empty());
    // Three single edges plus 20 rounds of two give 43; parallel edges from one source count
    // separately.
    EXPECT_EQ(index.in_degree.at(a), 43);
    EXPECT_EQ(index.in_degree.at(c), 0);
}

TEST(ActivityStructureIndexTest, UnknownIdsStillGetEntries) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    // Neither 77 nor 88 is a node of this graph, yet the edges that name them are counted under
    // those ids.
    add_link(g, 77, a);
    add_link(g, a, 88);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    EXPECT_EQ(index.out_edges.at(77).size(), 1u);
    EXPECT_EQ(index.in_degree.at(88), 1);
    EXPECT_EQ(index.in_degree.at(a), 1);
}

// A target has an entry when exactly one incoming edge is left after back edges are set aside and
// that edge carries no branch.
TEST(ActivityStructureIndexTest, SoleInEdge) {
    struct Case {
        const char* what;
        std::vector<EdgeBranch> incoming;
        int sole;  // index into incoming, -1 for none
    };
    const std::vector<Case> cases{
        {"one plain edge", {EdgeBranch::None}, 0},
        {"a back edge and a plain edge", {EdgeBranch::BackEdge, EdgeBranch::None}, 1},
        {"two plain edges", {EdgeBranch::None, EdgeBranch::None}, -1},
        {"one edge of branch yes", {EdgeBranch::Yes}, -1},
        {"only a back edge", {EdgeBranch::BackEdge}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const auto src = add_named(g, "s");
        const auto target = add_named(g, "t");
        std::vector<std::uint32_t> ids;
        // The ids run parallel to incoming. In the second case sole is 1, so the plain edge must
        // be found, not the back edge added before it.
        for (EdgeBranch b : c.incoming) ids.push_back(add_link(g, src, target, b));
        const ActivityStructureIndex index = build_activity_structure_index(g);
        auto it = index.sole_in_edge.find(target);
        // No sole edge shows as a missing entry rather than a null pointer, so readers compare
        // with end() first.
        if (c.sole < 0) {
            EXPECT_EQ(it, index.sole_in_edge.end());
        } else {
            ASSERT_NE(it, index.sole_in_edge.end());
            EXPECT_EQ(it->second->id, ids[static_cast<std::size_t>(c.sole)]);
        }
    }
}

TEST(ActivityStructureIndexTest, GroupsNestOutermostFirstAndFirstListingWins) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    const auto b = add_named(g, "b");
    const auto group = add_group(g, "group");
    const auto partition = add_group(g, "partition", group);
    const auto sibling = add_group(g, "sibling", group);
    g.find_subgraph_mut(partition)->members = {a};
    // Node a is already listed by the partition, so this second listing is ignored for it. The id
    // 99 has no node but is filed like the others.
    g.find_subgraph_mut(sibling)->members = {a, b, 99};
    const ActivityStructureIndex index = build_activity_structure_index(g);
    EXPECT_EQ(index.enclosing_groups.at(a), (std::vector<std::uint32_t>{group, partition}));
    EXPECT_EQ(index.enclosing_groups.at(b), (std::vector<std::uint32_t>{group, sibling}));
    EXPECT_EQ(index.enclosing_groups.at(99), (std::vector<std::uint32_t>{group, sibling}));
    // The outer group lists no members itself; it collects those of its nested groups, with a
    // counted once.
    EXPECT_EQ(index.group_members.at(group), (std::vector<std::uint32_t>{a, b, 99}));
    EXPECT_EQ(index.group_members.at(partition), (std::vector<std::uint32_t>{a}));
    EXPECT_EQ(index.group_members.at(sibling), (std::vector<std::uint32_t>{b, 99}));
}

TEST(ActivityStructureIndexTest, ParentCycleAndForeignParentsEndTheChain) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    const auto b = add_named(g, "b");
    const auto one = add_group(g, "one");
    const auto two = add_group(g, "two", one);
    // Group two already has one as its parent, so following parents from here would not end
    // without a limit.
    g.find_subgraph_mut(one)->parent_id = two;  // a cycle
    g.find_subgraph_mut(two)->members = {a};
    DiagramSubgraph lane;
    lane.name = "lane";
    lane.kind = SubgraphKind::ConcurrencyLane;
    const auto lane_id = g.add_subgraph(std::move(lane));
    // The parent is a lane, not a group, so the chain for b stops at inner and leaves the lane
    // out.
    const auto inner = add_group(g, "inner", lane_id);
    g.find_subgraph_mut(inner)->members = {b};
    const ActivityStructureIndex index = build_activity_structure_index(g);
    // The walk gives up after 32 groups. Chains run from the outermost group inwards, so the
    // node's direct group is still last.
    EXPECT_EQ(index.enclosing_groups.at(a).size(), 32u);
    EXPECT_EQ(index.enclosing_groups.at(a).back(), two);
    EXPECT_EQ(index.enclosing_groups.at(b), (std::vector<std::uint32_t>{inner}));
}

TEST(ActivityStructureIndexTest, LanesNeedTheSwimlaneRoleAndALaterLaneWins) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    const auto b = add_named(g, "b");
    auto make_lane = [&](std::string name, ActivityRole role, std::vector<std::uint32_t> members) {
        DiagramSubgraph s;
        s.name = std::move(name);
        s.kind = SubgraphKind::ConcurrencyLane;
        s.ensure_activity_info().role = role;
        s.members = std::move(members);
        return g.add_subgraph(std::move(s));
    };
    make_lane("first", ActivityRole::Swimlane, {a, b});
    const auto second = make_lane("second", ActivityRole::Swimlane, {b});
    // This one has the lane kind without the swimlane role, and the plain group below has the role
    // without the lane kind. Both list a after the first lane, so either would take a over if one
    // condition were enough.
    make_lane("other", ActivityRole::Group, {a});
    const auto plain = add_group(g, "plain");
    g.find_subgraph_mut(plain)->ensure_activity_info().role = ActivityRole::Swimlane;
    g.find_subgraph_mut(plain)->members = {a};
    const ActivityStructureIndex index = build_activity_structure_index(g);
    EXPECT_EQ(index.lane_of.at(a), 1u);
    // Unlike groups, where the first listing counts, the last lane that names a node keeps it.
    EXPECT_EQ(index.lane_of.at(b), second);
}

TEST(ActivityStructureIndexTest, NotesFiledByAnchorInNodeOrder) {
    DiagramGraph g;
    add_named(g, "A");
    const auto n1 = add_note(g, "n1", {"A"});
    const auto floating = add_note(g, "n2", {});
    const auto n3 = add_note(g, "n3", {"A", "B"});
    // The first anchor decides even when it is empty, so this note is filed with the floating one
    // and not under A.
    const auto blank = add_note(g, "n4", {"", "A"});
    const ActivityStructureIndex index = build_activity_structure_index(g);
    auto ids = [&](std::string_view anchor) {
        std::vector<std::uint32_t> out;
        // The result of find is used unchecked, so the lambda must be called with an anchor that
        // has an entry.
        for (const DiagramNode* n : index.notes_by_anchor.find(anchor)->second) out.push_back(n->id);
        return out;
    };
    EXPECT_EQ(ids("A"), (std::vector<std::uint32_t>{n1, n3}));
    EXPECT_EQ(ids(""), (std::vector<std::uint32_t>{floating, blank}));
    EXPECT_FALSE(index.notes_by_anchor.contains(std::string("B")));
}

TEST(ActivityStructureIndexTest, RepeatStartSkipsBackwardActions) {
    DiagramGraph g;
    const auto body = add_named(g, "body");
    const auto cond = add_role(g, "repeat_1", ActivityRole::RepeatCond);
    const auto back1 = add_backward(g, "back1");
    const auto back2 = add_backward(g, "back2");
    const auto loop = add_role(g, "while_2", ActivityRole::WhileCond);
    add_link(g, body, cond);
    add_link(g, cond, loop, EdgeBranch::BackEdge);  // into a while: not the repeat's
    add_link(g, cond, back1, EdgeBranch::BackEdge);
    add_link(g, back1, back2);
    add_link(g, back2, body);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    // The back edge into the while adds no entry. The other one is followed through back1 and
    // back2 to body, which becomes the start.
    ASSERT_EQ(index.repeat_of_start.size(), 1u);
    EXPECT_EQ(index.repeat_of_start.at(body), cond);
}

TEST(ActivityStructureIndexTest, SkipBackwardSteps) {
    DiagramGraph g;
    const auto plain = add_named(g, "plain");
    const auto ring_a = add_backward(g, "ring_a");
    const auto ring_b = add_backward(g, "ring_b");
    // The walk is cut off after 64 moves. That is an even number, so in a ring of two it stops on
    // the node it started from.
    add_link(g, ring_a, ring_b);
    add_link(g, ring_b, ring_a);
    const auto dead_end = add_backward(g, "dead_end");
    // Id 0 stands for no node, so the walk stays on dead_end instead of returning 0.
    add_link(g, dead_end, 0);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    EXPECT_EQ(skip_backward_steps(g, index, plain), plain);
    EXPECT_EQ(skip_backward_steps(g, index, 4242), 4242u);
    EXPECT_EQ(skip_backward_steps(g, index, dead_end), dead_end);
    // A ring of backward actions ends after 64 moves, back where it began.
    EXPECT_EQ(skip_backward_steps(g, index, ring_a), ring_a);
}

TEST(ActivityStructureIndexTest, EdgeContinuation) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_1", ActivityRole::WhileCond);
    const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
    const auto written = add_named(g, "written");
    const auto next = add_named(g, "next");
    const auto exit = add_link(g, loop, merge, EdgeBranch::No);
    // This edge leaves the merge before the plain one does, so the walk has to pass over back
    // edges to reach written.
    add_link(g, merge, loop, EdgeBranch::BackEdge);
    add_link(g, merge, written);
    const auto direct = add_link(g, loop, next, EdgeBranch::No);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    const DiagramEdge& exit_edge = *g.find_edge(exit);
    const DiagramEdge& direct_edge = *g.find_edge(direct);

    // The walk goes through the merge and marks it, then meets written, which is already visited,
    // and so returns 0.
    std::unordered_set<std::uint32_t> visited{written};
    EXPECT_EQ(edge_continuation_id(g, index, exit_edge, 0, visited), 0u);
    EXPECT_TRUE(visited.contains(merge));
    // The fourth argument names a node that is returned even when visited. The merge was marked by
    // the first call and still does not block the way.
    EXPECT_EQ(edge_continuation_id(g, index, exit_edge, written, visited), written);

    EXPECT_EQ(edge_continuation_id(g, index, direct_edge, 0, visited), next);
    visited.insert(next);
    EXPECT_EQ(edge_continuation_id(g, index, direct_edge, 0, visited), 0u);
    EXPECT_EQ(edge_continuation_id(g, index, direct_edge, next, visited), next);
}

}  // namespace
}  // namespace diagram::plantuml
