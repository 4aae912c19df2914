/*
 * Checks what ActivityStructure derives from a DiagramGraph: incoming edges grouped by target,
 * successors, merge states, label chains, and from these which edges are drawn or end with an
 * arrow. A test builds a small graph, constructs the structure from it and compares the answers.
 * Node ids start at 1 while the derived vectors go by node position, so id 4 is entry 3. After
 * later edits to the graph the tests call rebuild() before asking again.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagram/activity_structure.hpp"
#include "graph_builders.hpp"

namespace diagram {
namespace {

using testing::add_link;
using testing::add_named;
using testing::add_role;

// A condition points to its merge by name, through merge_id, not by an edge. info refers into n,
// so it is filled before n is moved.
std::uint32_t add_condition(DiagramGraph& g, std::string name, ActivityRole role, std::string merge) {
    DiagramNode n;
    n.name = std::move(name);
    ActivityNodeInfo& info = n.ensure_activity_info();
    info.role = role;
    info.merge_id = std::move(merge);
    return g.add_node(std::move(n));
}

// The lookup gives null for an unknown id and is dereferenced unchecked, so callers pass ids the
// graph holds.
const DiagramNode& node(const DiagramGraph& g, std::uint32_t id) { return *g.find_node(id); }
const DiagramEdge& edge(const DiagramGraph& g, std::uint32_t id) { return *g.find_edge(id); }

// The offsets have one entry more than there are nodes, hence the single 0. An unknown id has the
// index -1.
TEST(ActivityStructureTest, EmptyGraph) {
    DiagramGraph g;
    ActivityStructure s(g);
    EXPECT_EQ(s.incoming_offsets(), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(s.incoming_edges().empty());
    EXPECT_EQ(s.node_index(1), -1);
}

// Entries i and i + 1 of the offsets bound the edges into node position i. With 0, 1, 1, 3 node a
// owns slot 0 (edge 2), b owns none and c owns slots 1 and 2 (edges 0 and 3). The dangling edge 1
// lands in no group.
TEST(ActivityStructureTest, IncomingEdgesGroupedByTarget) {
    DiagramGraph g;
    std::uint32_t a = add_named(g, "a"), b = add_named(g, "b"), c = add_named(g, "c");
    add_link(g, a, c);   // edge index 0
    add_link(g, b, 99);  // dangling target
    add_link(g, c, a);   // 2
    add_link(g, b, c);   // 3
    ActivityStructure s(g);
    EXPECT_EQ(s.incoming_offsets(), (std::vector<std::uint32_t>{0, 1, 1, 3}));
    EXPECT_EQ(s.incoming_edges(), (std::vector<std::uint32_t>{2, 0, 3}));
}

// An if whose merge is reached by both branches, or by one when the other is killed.
class IfMerge : public ::testing::TestWithParam<bool> {};

TEST_P(IfMerge, MergeIsDrawnOnlyWhenTwoFlowsMeet) {
    const bool second_branch_killed = GetParam();
    DiagramGraph g;
    std::uint32_t cond = add_condition(g, "c", ActivityRole::IfCond, "m");
    std::uint32_t a = add_named(g, "a"), b = add_named(g, "b");
    std::uint32_t merge = add_role(g, "m", ActivityRole::Merge);
    std::uint32_t kill = add_role(g, "k", ActivityRole::Kill);
    add_link(g, cond, a, EdgeBranch::Yes);
    add_link(g, cond, b, EdgeBranch::No);
    std::uint32_t a_in = add_link(g, a, merge);
    std::uint32_t b_out = add_link(g, b, second_branch_killed ? kill : merge);
    ActivityStructure s(g);
    // The merge is the fourth node added, so it is entry 3. An if asks for two live inputs at its
    // merge.
    EXPECT_EQ(s.required_inputs()[3], 2);
    if (second_branch_killed) {
        // One live input of the required two is left, so the merge turns structural and the edge
        // from a loses its arrow.
        EXPECT_EQ(s.merge_state(node(g, merge)), MergeState::one_live_input);
        EXPECT_TRUE(s.is_structural(node(g, merge)));
        EXPECT_FALSE(s.edge_ends_with_arrow(edge(g, a_in)));
        EXPECT_FALSE(s.edge_is_drawn(edge(g, b_out)));  // into a kill
    } else {
        EXPECT_EQ(s.merge_state(node(g, merge)), MergeState::ordinary);
        EXPECT_FALSE(s.is_structural(node(g, merge)));
        EXPECT_TRUE(s.edge_ends_with_arrow(edge(g, a_in)));
        EXPECT_TRUE(s.edge_is_drawn(edge(g, b_out)));
    }
    EXPECT_TRUE(s.is_structural(node(g, kill)));
}

INSTANTIATE_TEST_SUITE_P(Cases, IfMerge, ::testing::Bool());

// No condition has m as its merge_id, so nothing is required of it and it stays ordinary even
// without an input.
TEST(ActivityStructureTest, UnnamedMergeIsNeverExamined) {
    DiagramGraph g;
    std::uint32_t merge = add_role(g, "m", ActivityRole::Merge);
    add_role(g, "x", ActivityRole::Kill);
    ActivityStructure s(g);
    EXPECT_EQ(s.required_inputs()[0], 0);
    EXPECT_EQ(s.merge_state(node(g, merge)), MergeState::ordinary);
}

// An if asks for 2 inputs, a switch for 1. m is named by both and gets 1, mm by an if alone and
// gets 2. A split join gets 2 without being named.
TEST(ActivityStructureTest, SwitchRequirementWinsOverIf) {
    DiagramGraph g;
    add_condition(g, "i", ActivityRole::IfCond, "m");
    add_condition(g, "s", ActivityRole::SwitchCond, "m");
    add_condition(g, "p", ActivityRole::IfCond, "mm");  // a longer name sorts after
    add_role(g, "m", ActivityRole::Merge);
    add_role(g, "mm", ActivityRole::Merge);
    add_role(g, "sj", ActivityRole::SplitJoin);
    ActivityStructure s(g);
    EXPECT_EQ(s.required_inputs(), (std::vector<std::uint8_t>{0, 0, 0, 1, 2, 2}));
}

// A dead merge passes nothing on. m2 needs one input for its switch, but its sole incoming edge
// comes from the dead m1, so m2 is dead too and neither edge is drawn.
TEST(ActivityStructureTest, DeadMergeFeedsNoLiveFlow) {
    DiagramGraph g;
    add_condition(g, "c1", ActivityRole::IfCond, "m1");
    add_condition(g, "c2", ActivityRole::SwitchCond, "m2");
    std::uint32_t m1 = add_role(g, "m1", ActivityRole::Merge);  // nothing reaches it
    std::uint32_t m2 = add_role(g, "m2", ActivityRole::Merge);
    std::uint32_t after = add_named(g, "after");
    std::uint32_t into = add_link(g, m1, m2);
    std::uint32_t out = add_link(g, m2, after);
    ActivityStructure s(g);
    EXPECT_EQ(s.merge_state(node(g, m1)), MergeState::no_live_input);
    EXPECT_EQ(s.merge_state(node(g, m2)), MergeState::no_live_input);
    EXPECT_FALSE(s.edge_is_drawn(edge(g, into)));
    EXPECT_FALSE(s.edge_is_drawn(edge(g, out)));
}

// Each merge needs one input and has just the other as its source. Both stay ordinary; a
// calculation that began with both dead would never revive them.
TEST(ActivityStructureTest, MergesInACycleFeedEachOther) {
    DiagramGraph g;
    add_condition(g, "s1", ActivityRole::SwitchCond, "m1");
    add_condition(g, "s2", ActivityRole::SwitchCond, "m2");
    std::uint32_t m1 = add_role(g, "m1", ActivityRole::Merge);
    std::uint32_t m2 = add_role(g, "m2", ActivityRole::Merge);
    add_link(g, m1, m2);
    add_link(g, m2, m1);
    ActivityStructure s(g);
    EXPECT_EQ(s.merge_state(node(g, m1)), MergeState::ordinary);
    EXPECT_EQ(s.merge_state(node(g, m2)), MergeState::ordinary);
}

TEST(ActivityStructureTest, SelfLoopsAndUnlinkedEdgesAreNotInputs) {
    DiagramGraph g;
    add_condition(g, "s", ActivityRole::SwitchCond, "m");
    std::uint32_t a = add_named(g, "a");
    std::uint32_t m = add_role(g, "m", ActivityRole::Merge);
    add_link(g, m, m);
    add_link(g, a, m, EdgeBranch::Unlinked);
    ActivityStructure s(g);
    EXPECT_EQ(s.merge_state(node(g, m)), MergeState::no_live_input);
    add_link(g, 77, m);  // a source that does not exist counts as live
    // The merge states are worked out again here, and the edge from 77 supplies the one input the
    // switch asks for.
    s.rebuild(g);
    EXPECT_EQ(s.merge_state(node(g, m)), MergeState::ordinary);
}

// Successors are node positions, with -1 for none. a passes over its Break edge and gets c at
// position 2. b is decided by its first edge, so the later one to c does not count.
TEST(ActivityStructureTest, SuccessorSkipsJumpEdges) {
    DiagramGraph g;
    std::uint32_t a = add_named(g, "a"), b = add_named(g, "b"), c = add_named(g, "c");
    add_link(g, a, b, EdgeBranch::Break);
    add_link(g, a, c);
    add_link(g, b, 55);  // missing target still decides
    add_link(g, b, c);
    ActivityStructure s(g);
    EXPECT_EQ(s.successors(), (std::vector<std::int32_t>{2, -1, -1}));
}

// A chain of label anchors, optionally ending in a goto.
DiagramGraph anchor_chain(int anchors, ActivityRole last) {
    // Anchors get the ids 1 to anchors, the end node the next one. Id 0 belongs to no node and
    // marks the start, so anchors must be at least 1 for the last link to have a source.
    DiagramGraph g;
    std::uint32_t previous = 0;
    for (int i = 0; i < anchors; ++i) {
        std::uint32_t id = add_role(g, "l" + std::to_string(i), ActivityRole::LabelAnchor);
        if (previous != 0) add_link(g, previous, id);
        previous = id;
    }
    std::uint32_t end = add_role(g, "end", last);
    add_link(g, previous, end);
    return g;
}

struct ChainCase {
    int anchors;
    ActivityRole last;
    bool resolves;  // resolve_label_anchor of the first anchor gives the end node
    bool arrow;     // an ordinary edge into the first anchor ends with an arrow
};

class LabelChains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LabelChains, FollowedAtMostSixtyFourSteps) {
    const ChainCase& c = GetParam();
    DiagramGraph g = anchor_chain(c.anchors, c.last);
    std::uint32_t from = add_named(g, "from");
    std::uint32_t in = add_link(g, from, 1);
    ActivityStructure s(g);
    const DiagramNode* resolved = s.resolve_label_anchor(node(g, 1));
    EXPECT_EQ(resolved != nullptr, c.resolves);
    if (resolved != nullptr) {
        EXPECT_EQ(resolved->name, "end");
    }
    EXPECT_EQ(s.edge_ends_with_arrow(edge(g, in)), c.arrow);
    EXPECT_TRUE(s.is_structural(node(g, 1)));
}

// With 64 anchors the end is 64 links from the first and is found; with 65 it is one link too far.
// A chain ending in a goto resolves to no node, yet the edge into it gets an arrow while the goto
// is within those 64 links.
INSTANTIATE_TEST_SUITE_P(Cases, LabelChains,
                         ::testing::Values(ChainCase{64, ActivityRole::None, true, false},
                                           ChainCase{65, ActivityRole::None, false, false},
                                           ChainCase{3, ActivityRole::Goto, false, true},
                                           ChainCase{64, ActivityRole::Goto, false, true},
                                           ChainCase{65, ActivityRole::Goto, false, false}));

// Between jump anchors the Goto branch decides whether an edge is drawn. Neither edge gets an
// arrow, though an ordinary edge into a label that leads to a goto does, as LabelChains shows.
TEST(ActivityStructureTest, EdgesBetweenJumpAnchors) {
    DiagramGraph g;
    std::uint32_t label = add_role(g, "l", ActivityRole::LabelAnchor);
    std::uint32_t jump = add_role(g, "g", ActivityRole::Goto);
    std::uint32_t go = add_link(g, jump, label, EdgeBranch::Goto);
    std::uint32_t plain = add_link(g, label, jump);
    ActivityStructure s(g);
    EXPECT_TRUE(s.edge_is_drawn(edge(g, go)));
    EXPECT_FALSE(s.edge_is_drawn(edge(g, plain)));
    EXPECT_FALSE(s.edge_ends_with_arrow(edge(g, go)));
    EXPECT_FALSE(s.edge_ends_with_arrow(edge(g, plain)));
}

// A missing end does not suppress an edge or its arrow. An invisible line style does suppress the
// edge, even with both ends present.
TEST(ActivityStructureTest, EdgesWithMissingEnds) {
    DiagramGraph g;
    std::uint32_t a = add_named(g, "a");
    std::uint32_t out = add_link(g, a, 40);
    std::uint32_t in = add_link(g, 41, a);
    DiagramEdge hidden;
    hidden.from = a;
    hidden.to = a;
    hidden.line_style = model::LineStyle::Invisible;
    std::uint32_t invisible = g.add_edge(std::move(hidden));
    ActivityStructure s(g);
    EXPECT_TRUE(s.edge_ends_with_arrow(edge(g, out)));
    EXPECT_TRUE(s.edge_is_drawn(edge(g, in)));
    EXPECT_FALSE(s.edge_is_drawn(edge(g, invisible)));
}

// An empty else runs from the if straight to the merge it names. The edge from a reaches the same
// merge but does not start at a condition.
TEST(ActivityStructureTest, EmptyElseEdge) {
    DiagramGraph g;
    std::uint32_t cond = add_condition(g, "c", ActivityRole::IfCond, "m");
    std::uint32_t a = add_named(g, "a");
    std::uint32_t merge = add_role(g, "m", ActivityRole::Merge);
    add_link(g, cond, a, EdgeBranch::Yes);
    std::uint32_t empty_else = add_link(g, cond, merge, EdgeBranch::No);
    std::uint32_t through = add_link(g, a, merge);
    ActivityStructure s(g);
    EXPECT_TRUE(s.is_empty_else_edge(edge(g, empty_else)));
    EXPECT_FALSE(s.is_empty_else_edge(edge(g, through)));

    // Once the if continues with an elseif, the edge to the merge is no empty else.
    DiagramNode elseif;
    elseif.name = "e";
    ActivityNodeInfo& info = elseif.ensure_activity_info();
    info.role = ActivityRole::IfCond;
    info.elseif = true;
    std::uint32_t e = g.add_node(std::move(elseif));
    add_link(g, cond, e);
    s.rebuild(g);
    EXPECT_FALSE(s.is_empty_else_edge(edge(g, empty_else)));
}

}  // namespace
}  // namespace diagram
