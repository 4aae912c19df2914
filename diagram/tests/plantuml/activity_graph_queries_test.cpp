/*
 * Checks the read-only lookups over an activity graph: edges by branch, loop back and exit edges,
 * the next node to write, merge targets, edge styles and group membership. Each test builds a
 * small graph by hand. Lookups that follow edges or group members go through a structure index
 * built from the finished graph, so nodes and edges must exist before it is made. Throughout, an
 * id of 0 or a null pointer means nothing was found, and unknown ids are answered that way or with
 * an empty list instead of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "../graph/graph_builders.hpp"
#include "diagram/plantuml/activity_graph_queries.hpp"

namespace diagram::plantuml {
namespace {

using diagram::testing::add_group;
using diagram::testing::add_link;
using diagram::testing::add_named;
using diagram::testing::add_role;

// Makes a node flagged as a backward step. An edge leaving such a node is not a forward entry,
// which the merge and group tests below depend on.
std::uint32_t add_backward(DiagramGraph& g, std::string name) {
    DiagramNode n;
    n.name = std::move(name);
    n.ensure_activity_info().backward = true;
    return g.add_node(std::move(n));
}

TEST(ActivityGraphQueriesTest, BranchAndSuccessorQueries) {
    DiagramGraph g;
    const auto cond = add_role(g, "if_1", ActivityRole::IfCond);
    const auto a = add_named(g, "a");
    const auto b = add_named(g, "b");
    const auto yes = add_link(g, cond, a, EdgeBranch::Yes);
    add_link(g, cond, b, EdgeBranch::No);
    // A second Yes edge from the same node shows which one wins: the lookup returns the edge added
    // first.
    const auto second_yes = add_link(g, cond, b, EdgeBranch::Yes);
    add_link(g, a, b);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    ASSERT_NE(find_out_edge_by_branch(index, cond, EdgeBranch::Yes), nullptr);
    EXPECT_EQ(find_out_edge_by_branch(index, cond, EdgeBranch::Yes)->id, yes);
    EXPECT_NE(second_yes, yes);
    EXPECT_EQ(find_out_edge_by_branch(index, cond, EdgeBranch::Case), nullptr);
    EXPECT_EQ(find_out_edge_by_branch(index, 999, EdgeBranch::None), nullptr);
    // Only an edge without a branch makes a plain successor. Node a has one, to b; the condition
    // has three edges, all with branches, so it has none.
    EXPECT_EQ(plain_successor_id(index, a), b);
    EXPECT_EQ(plain_successor_id(index, cond), 0u);
    EXPECT_TRUE(out_edges_of(index, 999).empty());
}

TEST(ActivityGraphQueriesTest, LoopEdges) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_1", ActivityRole::WhileCond);
    const auto repeat = add_role(g, "repeat_2", ActivityRole::RepeatCond);
    const auto body = add_named(g, "body");
    const auto after = add_named(g, "after");
    const auto into_while = add_link(g, body, loop, EdgeBranch::BackEdge);
    // The body node gets two back edges, one into a while condition and one into itself, so the
    // flag of the lookup has something to choose between.
    const auto to_body = add_link(g, body, body, EdgeBranch::BackEdge);
    const auto to_nowhere = add_link(g, repeat, 500, EdgeBranch::BackEdge);
    const auto no = add_link(g, body, after, EdgeBranch::No);
    const ActivityStructureIndex index = build_activity_structure_index(g);

    // With true the lookup wants a back edge into a while condition, with false one that goes
    // elsewhere. The repeat has only its edge to 500, so asking it for the first kind gives null.
    EXPECT_EQ(find_loop_back_edge(g, index, body, true)->id, into_while);
    EXPECT_EQ(find_loop_back_edge(g, index, body, false)->id, to_body);
    // A missing target is no while-cond node.
    EXPECT_EQ(find_repeat_back_edge(g, index, repeat)->id, to_nowhere);
    EXPECT_EQ(find_loop_back_edge(g, index, repeat, true), nullptr);
    // The edge of branch no beats a back edge into a while.
    EXPECT_EQ(find_loop_exit_edge(g, index, body)->id, no);
    // The repeat has neither a No edge nor a back edge into a while, so it has no exit.
    EXPECT_EQ(find_loop_exit_edge(g, index, repeat), nullptr);

    // This check reads the graph and not the index, so edges can be added on the spot. It wants a
    // No edge whose source is a while or repeat condition: an ordinary source, a Yes branch and an
    // unknown source, 600, all fail. The index is older than these edges and is not used after
    // this point.
    EXPECT_TRUE(is_loop_exit_edge(g, *g.find_edge(add_link(g, loop, after, EdgeBranch::No))));
    EXPECT_TRUE(is_loop_exit_edge(g, *g.find_edge(add_link(g, repeat, after, EdgeBranch::No))));
    EXPECT_FALSE(is_loop_exit_edge(g, *g.find_edge(no)));
    EXPECT_FALSE(is_loop_exit_edge(g, *g.find_edge(add_link(g, loop, after, EdgeBranch::Yes))));
    EXPECT_FALSE(is_loop_exit_edge(g, *g.find_edge(add_link(g, 600, after, EdgeBranch::No))));
}

TEST(ActivityGraphQueriesTest, NextUnwrittenSuccessor) {
    DiagramGraph g;
    const auto n = add_named(g, "n");
    const auto lone = add_named(g, "lone");
    const auto done = add_named(g, "done");
    const auto stop = add_named(g, "stop");
    const auto fresh = add_named(g, "fresh");
    // Both ways to fresh start at n, first a back edge and later a Yes edge. The answer below must
    // come from the second.
    add_link(g, n, fresh, EdgeBranch::BackEdge);
    add_link(g, n, done);
    add_link(g, n, fresh, EdgeBranch::Yes);
    const auto m = add_named(g, "m");
    add_link(g, m, done);
    add_link(g, m, stop, EdgeBranch::No);
    add_link(g, m, fresh, EdgeBranch::Case);
    const ActivityStructureIndex index = build_activity_structure_index(g);
    // The stop node is put among the written ones on purpose, to set the rule for stop nodes
    // against the rule for written nodes.
    const std::unordered_set<std::uint32_t> written{done, stop};

    // A walk already standing on its stop node gets that node back, even without any edges. With
    // no stop and no edges the answer is 0.
    EXPECT_EQ(next_unwritten_successor(index, lone, lone, written), lone);
    EXPECT_EQ(next_unwritten_successor(index, lone, 0, written), 0u);
    // The back edge to fresh is no forward step; the written node is skipped.
    EXPECT_EQ(next_unwritten_successor(index, n, 0, written), fresh);
    // The stop node is taken though it is written.
    EXPECT_EQ(next_unwritten_successor(index, m, stop, written), stop);
    // Without a stop node both done and stop are skipped as written, which leaves the Case edge to
    // fresh.
    EXPECT_EQ(next_unwritten_successor(index, m, 0, written), fresh);
}

TEST(ActivityGraphQueriesTest, MergeTargetAndForwardEntry) {
    DiagramGraph g;
    const auto merge = add_role(g, "merge_1", ActivityRole::Merge);
    const auto a = add_named(g, "a");
    const auto back = add_backward(g, "back");
    const auto into_merge = add_link(g, a, merge);
    const auto into_action = add_link(g, merge, a);
    const auto from_back = add_link(g, back, a);
    const auto from_nowhere = add_link(g, 700, a);
    const auto brk = add_link(g, a, merge, EdgeBranch::Break);
    // A null edge is accepted and gives 0, so a caller can pass on the result of a failed lookup
    // unchecked.
    EXPECT_EQ(merge_target_id(g, nullptr), 0u);
    EXPECT_EQ(merge_target_id(g, g.find_edge(into_merge)), merge);
    // The role of the edge's target decides, not that of its source: leaving a merge for an action
    // gives 0.
    EXPECT_EQ(merge_target_id(g, g.find_edge(into_action)), 0u);
    EXPECT_TRUE(is_forward_entry_edge(g, *g.find_edge(into_merge)));
    EXPECT_FALSE(is_forward_entry_edge(g, *g.find_edge(from_back)));
    // The unknown source 700 cannot be a backward step, so its edge counts as forward. A break
    // does not, whatever node it comes from.
    EXPECT_TRUE(is_forward_entry_edge(g, *g.find_edge(from_nowhere)));
    EXPECT_FALSE(is_forward_entry_edge(g, *g.find_edge(brk)));
}

TEST(ActivityGraphQueriesTest, EdgeStyleTests) {
    struct Case {
        const char* what;
        void (*change)(DiagramEdge&);
        bool plain_unlabelled;
        bool visible_style;
    };
    // The two answers are independent. A label or branch spoils only the first and a colour only
    // the second, while arrow copies leave an edge plain and unlabelled yet visibly styled. NaN is
    // unequal to every number, itself included; an edge with such an alpha counts as styled.
    // Merely creating the activity info changes neither answer.
    const std::vector<Case> cases{
        {"a new edge", [](DiagramEdge&) {}, true, false},
        {"a label", [](DiagramEdge& e) { e.label = "go"; }, false, false},
        {"a branch", [](DiagramEdge& e) { e.ensure_activity_info().branch = EdgeBranch::Yes; }, false, false},
        {"a colour", [](DiagramEdge& e) { e.color = {1, 0, 0, 1}; }, false, true},
        {"a NaN alpha", [](DiagramEdge& e) { e.color.a = std::numeric_limits<float>::quiet_NaN(); }, false, true},
        {"a dashed line", [](DiagramEdge& e) { e.line_style = model::LineStyle::Dashed; }, false, true},
        {"a tail mark", [](DiagramEdge& e) { e.arrow_start = model::Arrowhead::Filled; }, false, true},
        {"no head", [](DiagramEdge& e) { e.arrow_end = model::Arrowhead::None; }, false, true},
        {"arrow copies only", [](DiagramEdge& e) { e.ensure_activity_info().strokes.emplace_back(); }, true, true},
        {"empty activity info", [](DiagramEdge& e) { e.ensure_activity_info(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramEdge e;
        c.change(e);
        EXPECT_EQ(is_plain_unlabelled_edge(e), c.plain_unlabelled);
        EXPECT_EQ(edge_has_visible_style(e), c.visible_style);
    }
}

TEST(ActivityGraphQueriesTest, GroupMembership) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    const auto outer = add_group(g, "outer");
    const auto inner = add_group(g, "inner", outer);
    // Only inner lists the node. Its place in outer follows from the parent link alone.
    g.find_subgraph_mut(inner)->members = {a};
    const ActivityStructureIndex index = build_activity_structure_index(g);
    // Enclosing groups are listed from the outside in, so the direct group comes last.
    EXPECT_EQ(enclosing_subgraph_ids(index, a), (std::vector<std::uint32_t>{outer, inner}));
    EXPECT_TRUE(enclosing_subgraph_ids(index, 123).empty());
    EXPECT_TRUE(subgraph_member_ids(index, 123).empty());
    EXPECT_TRUE(is_in_subgraph(index, a, outer));
    EXPECT_FALSE(is_in_subgraph(index, a, 123));
    EXPECT_FALSE(is_in_subgraph(index, 123, outer));
}

TEST(ActivityGraphQueriesTest, SubgraphEntryAndExit) {
    DiagramGraph g;
    // group: note, x -> y -> z, and z -> out leaving the group.
    const auto out = add_named(g, "out");
    DiagramNode note;
    note.name = "note";
    note.ensure_note_info();
    const auto note_id = g.add_node(std::move(note));
    const auto x = add_named(g, "x");
    const auto y = add_named(g, "y");
    const auto z = add_named(g, "z");
    add_link(g, x, y);
    add_link(g, y, z);
    add_link(g, z, x, EdgeBranch::BackEdge);
    add_link(g, x, out);
    add_link(g, z, out, EdgeBranch::Break);
    const auto group = add_group(g, "g");
    // The list is deliberately out of order and holds an id, 888, that names no node. The note
    // comes first but must not be taken as the entry.
    g.find_subgraph_mut(group)->members = {note_id, 888, y, x, z};
    // A cycle: every member is entered from another one.
    const auto c1 = add_named(g, "c1");
    const auto c2 = add_named(g, "c2");
    add_link(g, c1, c2);
    add_link(g, c2, c1);
    const auto ring = add_group(g, "ring");
    g.find_subgraph_mut(ring)->members = {c2, c1};
    // Entered only from a backward step inside: the target still counts as entry.
    const auto back = add_backward(g, "back");
    const auto head = add_named(g, "head");
    add_link(g, back, head);
    add_link(g, head, back);
    const auto stepped = add_group(g, "stepped");
    g.find_subgraph_mut(stepped)->members = {back, head};
    // Only a note.
    DiagramNode lone_note;
    lone_note.ensure_note_info();
    const auto lone_id = g.add_node(std::move(lone_note));
    const auto notes_only = add_group(g, "notes");
    g.find_subgraph_mut(notes_only)->members = {lone_id};
    const ActivityStructureIndex index = build_activity_structure_index(g);

    // Members go in node order: x comes before y and z.
    EXPECT_EQ(subgraph_entry_node_id(g, index, group), x);
    EXPECT_TRUE(has_forward_in_edge_from(g, index, y, subgraph_member_ids(index, group)));
    // The only edge into x from inside the group is the back edge from z, which is no forward
    // edge. That leaves x as the entry, while y and z are each entered from another member.
    EXPECT_FALSE(has_forward_in_edge_from(g, index, x, subgraph_member_ids(index, group)));
    // No member of the ring is free of inner edges, so the first one in node order is taken: c1,
    // although c2 heads the member list.
    EXPECT_EQ(subgraph_entry_node_id(g, index, ring), c1);
    // Node back comes first in order but is entered from head. The edge the other way leaves a
    // backward step and does not count, so head is the entry.
    EXPECT_EQ(subgraph_entry_node_id(g, index, stepped), head);
    EXPECT_EQ(subgraph_entry_node_id(g, index, notes_only), 0u);
    EXPECT_EQ(subgraph_entry_node_id(g, index, 4040), 0u);

    // The last member's forward edges first: z's break does not count, so x's edge.
    EXPECT_EQ(subgraph_exit_target_id(index, group), out);
    // Both edges of the ring stay inside it, so there is nothing to leave for.
    EXPECT_EQ(subgraph_exit_target_id(index, ring), 0u);
    const auto w = add_named(g, "w");
    add_link(g, z, w);
    // The first index was built before w and its edge existed, so a new one is needed. Now z, the
    // last member, has a forward edge out of the group, and it wins over the one from x.
    const ActivityStructureIndex later = build_activity_structure_index(g);
    EXPECT_EQ(subgraph_exit_target_id(later, group), w);
}

}  // namespace
}  // namespace diagram::plantuml
