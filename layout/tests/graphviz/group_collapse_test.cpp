/*
 * Covers the three steps that let a group be laid out separately and then stand in the outer graph
 * as one node. plan_group_collapse picks the groups and records which one owns each inner node and
 * group, build_group_subinputs cuts out the contents of each, and build_collapsed_input replaces
 * them by nodes of given sizes. Edges are dropped or moved on the way, so both builders return
 * edge_indices that lead back to the edges of the original input. Several tests write the plan by
 * hand, to check a builder apart from the planner.
 */
#include "layout/graphviz/group_collapse.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::node;
using Ids = std::vector<std::string>;

// The flags say that an end names a group instead of a node. The id alone does not settle this, as
// the "member to unflagged group id" case below shows.
LayoutEdge group_edge(std::string source, std::string target, bool source_group, bool target_group) {
    LayoutEdge e = edge(std::move(source), std::move(target));
    e.source_is_group = source_group;
    e.target_is_group = target_group;
    return e;
}

// Outside node x; group g holds a and b.
LayoutInput simple() {
    LayoutInput in;
    in.nodes = {node("x"), node("a"), node("b")};
    in.groups = {group("g", {"a", "b"})};
    in.edges = {edge("a", "b")};
    return in;
}

TEST(GroupCollapsePlan, WhichGroupsCollapse) {
    // Each case changes a fresh copy of simple(), in which g alone can collapse. An edge between a
    // member and an outside node blocks it, while an edge to g itself does not, because that end
    // survives as the collapsed node. An unflagged "g" is read as a node id outside the group and
    // so blocks. A group that has no real member, or whose id a node already uses, can't be
    // replaced by a node either.
    const struct {
        const char* name;
        void (*change)(LayoutInput&);
        std::unordered_set<std::string> fixed;
        Ids expected;
    } cases[] = {
        {"inner edge only", [](LayoutInput&) {}, {}, {"g"}},
        {"edge in from outside", [](LayoutInput& i) { i.edges.push_back(edge("x", "a")); }, {}, {}},
        {"edge out to outside", [](LayoutInput& i) { i.edges.push_back(edge("b", "x")); }, {}, {}},
        {"outside to the group itself", [](LayoutInput& i) { i.edges.push_back(group_edge("x", "g", false, true)); }, {}, {"g"}},
        {"member to the group itself", [](LayoutInput& i) { i.edges.push_back(group_edge("a", "g", false, true)); }, {}, {"g"}},
        {"group itself to a member", [](LayoutInput& i) { i.edges.push_back(group_edge("g", "a", true, false)); }, {}, {"g"}},
        {"member to unflagged group id", [](LayoutInput& i) { i.edges.push_back(edge("a", "g")); }, {}, {}},
        {"flagged source naming no group", [](LayoutInput& i) { i.edges.push_back(group_edge("a", "b", true, false)); }, {}, {"g"}},
        {"fixed member", [](LayoutInput&) {}, {"a"}, {}},
        {"id shared with a node", [](LayoutInput& i) { i.nodes.push_back(node("g")); }, {}, {}},
        {"members name no node", [](LayoutInput& i) { i.groups[0].members = {"ghost"}; }, {}, {}},
        {"empty group", [](LayoutInput& i) { i.groups[0].members.clear(); }, {}, {}},
        {"parents in a circle",
         [](LayoutInput& i) {
             // g and h now name each other as parent, so neither has an outermost group above it,
             // and neither may be chosen.
             i.groups[0].parent = "h";
             i.groups.push_back(group("h", {"x"}, "g"));
         },
         {}, {}},
    };
    for (const auto& c : cases) {
        LayoutInput in = simple();
        c.change(in);
        EXPECT_EQ(plan_group_collapse(in, c.fixed).groups, c.expected) << c.name;
    }
}

// c is a member of inner only, but collapsing g would swallow it too, so a fixed node has to block
// each group above it.
TEST(GroupCollapsePlan, FixedMemberOfANestedGroupBlocksTheOuterOne) {
    LayoutInput in = simple();
    in.nodes.push_back(node("c"));
    in.groups.push_back(group("inner", {"c"}, "g"));
    EXPECT_EQ(plan_group_collapse(in, {"c"}).groups, Ids{});
}

TEST(GroupCollapsePlan, OnlyTheOuterOfTwoNestedCandidatesAndItOwnsAll) {
    LayoutInput in = simple();
    in.nodes.push_back(node("c"));
    in.groups.push_back(group("inner", {"c"}, "g"));
    in.edges.push_back(edge("c", "a"));  // crosses inner's border, not g's
    in.edges.push_back(edge("c", "c"));
    // With c -> a present, inner is blocked on its own account, but both ends lie within g, so g
    // still collapses.
    auto plan = plan_group_collapse(in, {});
    EXPECT_EQ(plan.groups, Ids{"g"});
    // Removes c -> a, leaving a -> b and the loop c -> c. Now inner qualifies as well, yet only g
    // may be listed, since inner disappears along with it.
    in.edges.erase(in.edges.begin() + 1);
    plan = plan_group_collapse(in, {});
    EXPECT_EQ(plan.groups, Ids{"g"});
    // owner_of maps the collapsed group to itself and also covers nested groups and their nodes.
    // Whatever stays outside has no entry.
    EXPECT_EQ(plan.owner_of.at("g"), "g");
    EXPECT_EQ(plan.owner_of.at("inner"), "g");
    EXPECT_EQ(plan.owner_of.at("c"), "g");
    EXPECT_EQ(plan.owner_of.count("x"), 0u);
}

TEST(GroupCollapsePlan, NodeInTwoGroupsBelongsToTheFirst) {
    LayoutInput in;
    in.nodes = {node("a"), node("b"), node("s")};
    // s is listed in both groups. Both still collapse, but s needs a single owner, and the earlier
    // group in the input wins.
    in.groups = {group("g1", {"a", "s"}), group("g2", {"b", "s"})};
    const auto plan = plan_group_collapse(in, {});
    EXPECT_EQ(plan.groups, (Ids{"g1", "g2"}));
    EXPECT_EQ(plan.owner_of.at("s"), "g1");
}

TEST(GroupCollapsePlan, CollapseBlockedByANestedGroupsEdgeToOutside) {
    LayoutInput in = simple();
    in.groups.push_back(group("inner", {"b"}, "g"));
    // This edge leaves g because inner lies within it, so g is blocked. inner is out as well,
    // since a -> b from simple() crosses its border.
    in.edges.push_back(group_edge("inner", "x", true, false));
    EXPECT_TRUE(plan_group_collapse(in, {}).groups.empty());
    const auto index = build_group_index(in.groups);
    EXPECT_FALSE(group_can_collapse(in.groups[0], in, index));
    // A group is not its own ancestor: with g collapsed, inner has a collapsed ancestor and g has
    // none.
    EXPECT_TRUE(has_collapsed_ancestor(in.groups[1], index, {"g"}));
    EXPECT_FALSE(has_collapsed_ancestor(in.groups[0], index, {"g"}));
}

TEST(GroupSubInputs, ContentsDirectionsAndEdgeOrigins) {
    LayoutInput in;
    in.direction = diagram::Direction::top_bottom;
    in.nodes = {node("x"), node("a"), node("b"), node("c")};
    in.groups = {group("g", {"a", "b"}), group("inner", {"c"}, "g"), group("deep", {}, "inner")};
    in.groups[0].direction = diagram::Direction::left_right;
    // Only edges 1 and 2 have both ends inside g. Edge 0 lies outside, edge 3 starts at g itself,
    // which does not exist within its own sub-input, and edge 4 goes to a group that is not in g.
    in.edges = {edge("x", "y"), edge("a", "b"), group_edge("a", "inner", false, true),
                group_edge("g", "inner", true, true), group_edge("c", "outer", false, true)};
    in.rank_constraints = {{"x", "a", layout::RankConstraintKind::before}};
    GroupCollapsePlan plan;
    plan.groups = {"g"};
    const auto subs = build_group_subinputs(in, plan);
    ASSERT_EQ(subs.size(), 1u);
    const auto& sub = subs[0];
    EXPECT_EQ(sub.group_id, "g");
    EXPECT_EQ(sub.input.direction, diagram::Direction::left_right);
    Ids nodes;
    for (const auto& n : sub.input.nodes) nodes.push_back(n.id);
    EXPECT_EQ(nodes, (Ids{"a", "b", "c"}));
    ASSERT_EQ(sub.input.groups.size(), 2u);
    // inner loses its parent because g is not part of the sub-input and the link would lead
    // nowhere; deep keeps its link to inner.
    EXPECT_FALSE(sub.input.groups[0].parent.has_value());
    EXPECT_EQ(sub.input.groups[1].parent, "inner");
    EXPECT_EQ(sub.edge_indices, (std::vector<std::size_t>{1, 2}));
    // Rank constraints are passed on unfiltered: this one names x, which is not among the nodes of
    // the sub-input.
    EXPECT_EQ(sub.input.rank_constraints.size(), 1u);

    // Without a direction of its own, the group takes the one of the whole input.
    in.groups[0].direction.reset();
    EXPECT_EQ(build_group_subinputs(in, plan)[0].input.direction, diagram::Direction::top_bottom);
    EXPECT_TRUE(build_group_subinputs(in, {}).empty());
}

TEST(CollapsedInput, GroupsBecomeNodesAndEdgesMove) {
    LayoutInput in;
    in.nodes = {node("x"), node("a"), node("b"), node("c"), node("d")};
    in.groups = {group("top", {"x"}), group("g", {"a", "b"}, "top"), group("h", {"c"}), group("gi", {"b"}, "g")};
    in.edges = {
        group_edge("x", "g", false, true),   // to a collapsed group
        edge("a", "b"),                      // inside g
        group_edge("g", "a", true, false),   // g to its own member
        edge("a", "c"),                      // between two collapsed groups
        edge("x", "d"),                      // untouched
        group_edge("g", "gi", true, true),   // g to its nested group
    };
    GroupCollapsePlan plan;
    plan.groups = {"g", "h"};
    // Written out as the planner would fill it: b is in both g and gi, and gi goes with g, so all
    // three have g as owner.
    plan.owner_of = {{"g", "g"}, {"gi", "g"}, {"a", "g"}, {"b", "g"}, {"h", "h"}, {"c", "h"}};
    const auto out = build_collapsed_input(in, plan, {{"g", {100, 50}}, {"h", {30, 20}}});

    Ids nodes;
    for (const auto& n : out.input.nodes) nodes.push_back(n.id);
    // The surviving nodes keep their order, and the collapsed groups follow in plan order. That
    // puts g at index 2, which node_index must reflect.
    EXPECT_EQ(nodes, (Ids{"x", "d", "g", "h"}));
    EXPECT_EQ(out.input.nodes[2].size, glm::vec2(100, 50));
    EXPECT_EQ(out.input.node_index.at("g"), 2u);
    EXPECT_EQ(out.collapsed_ids, (std::unordered_set<std::string>{"g", "h"}));
    ASSERT_EQ(out.input.groups.size(), 1u);
    // g replaces itself as a member of its parent top. h has no parent, so it is added to no
    // group, and gi vanishes with g.
    EXPECT_EQ(out.input.groups[0].members, (Ids{"x", "g"}));
    // An edge is dropped when both ends have the same owner, which removes 1, 2 and 5. Of the
    // rest, a -> c becomes g -> h, and the end that pointed to group g is now a plain node end, so
    // its flag is cleared.
    EXPECT_EQ(out.edge_indices, (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_EQ(out.input.edges[0].target, "g");
    EXPECT_FALSE(out.input.edges[0].target_is_group);
    EXPECT_EQ(out.input.edges[1].source, "g");
    EXPECT_EQ(out.input.edges[1].target, "h");
}

TEST(CollapsedInput, EmptyPlanKeepsTheInput) {
    LayoutInput in = simple();
    in.edges.push_back(edge("x", "a"));
    const auto out = build_collapsed_input(in, {}, {});
    EXPECT_EQ(out.input.nodes.size(), 3u);
    EXPECT_EQ(out.input.groups.size(), 1u);
    EXPECT_EQ(out.edge_indices, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(out.collapsed_ids.empty());
}

}  // namespace
