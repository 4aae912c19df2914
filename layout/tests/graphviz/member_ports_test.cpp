/*
 * Tests how an edge between a group and one of its own members is laid out.
 * prepare_group_member_ports puts a tiny port node into the group, leads the edge there and adds
 * rank constraints that keep the port at one end of the group. After layout,
 * splice_group_member_ports removes the port and extends the route to the group's side. The last
 * test covers match_graphviz_routes, which hands the paths Graphviz returned back to the edges
 * that were sent.
 */
#include "layout/graphviz/member_ports.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::node;
using Points = std::vector<glm::vec2>;

// Makes an edge whose ends can be marked as groups; without the flags, "g" would count as a node
// id and get no port.
LayoutEdge group_edge(std::string source, std::string target, bool source_group, bool target_group) {
    LayoutEdge e = edge(std::move(source), std::move(target));
    e.source_is_group = source_group;
    e.target_is_group = target_group;
    return e;
}

// Edge 7 joins group g and its member m; n and q are other members, f is fixed.
LayoutInput ported(LayoutEdge e, diagram::Direction direction = diagram::Direction::top_bottom) {
    LayoutInput in;
    in.direction = direction;
    in.nodes = {node("m"), node("n"), node("f"), node("x"), node("q")};
    // q belongs to g only through inner, which lets the tests check that nested members are
    // treated like direct ones.
    in.groups = {group("g", {"m", "n", "f"}), group("inner", {"q"}, "g")};
    // Seven loops on x fill indices 0 to 6, so the edge under test has index 7, the number that
    // shows up in the port's id.
    in.edges.assign(7, edge("x", "x"));
    in.edges.push_back(std::move(e));
    return in;
}

TEST(MemberPorts, GroupToMemberTopToBottom) {
    const auto result = prepare_group_member_ports(ported(group_edge("g", "m", true, false)), {"f"});
    ASSERT_EQ(result.ports.size(), 1u);
    const auto& port = result.ports[0];
    // The edge runs from g to m, but in a top-to-bottom layout the port has to come after the
    // members. It is therefore laid out as m -> port and marked as reversed, so that the route can
    // be turned round later.
    EXPECT_EQ(port, (GraphvizPort{7, "g", "__korx_port__7", true, true, diagram::Direction::top_bottom}));
    EXPECT_EQ(result.input.nodes.back().id, "__korx_port__7");
    EXPECT_EQ(result.input.nodes.back().size, glm::vec2(1, 1));
    EXPECT_EQ(result.input.node_index.at("__korx_port__7"), 5u);
    EXPECT_EQ(result.input.groups[0].members.back(), "__korx_port__7");
    const auto& e = result.input.edges[7];
    EXPECT_EQ(e.source, "m");
    EXPECT_EQ(e.target, "__korx_port__7");
    EXPECT_FALSE(e.source_is_group || e.target_is_group);
    // The constraints place the other members before the port. m needs none, since its own edge
    // already leads there.
    ASSERT_EQ(result.input.rank_constraints.size(), 2u);  // n and q, not the fixed f
    EXPECT_EQ(result.input.rank_constraints[0].from, "n");
    EXPECT_EQ(result.input.rank_constraints[1].from, "q");
    EXPECT_EQ(result.input.rank_constraints[1].to, "__korx_port__7");
    EXPECT_EQ(result.input.rank_constraints[1].kind, layout::RankConstraintKind::before);
}

TEST(MemberPorts, DirectionsDecideTheWayRound) {
    using enum diagram::Direction;
    // With top_bottom the edge is laid out from member to port, with bottom_top from port to
    // member, and reverse is set when that is opposite to the edge as given. The last case shows
    // that the group's own direction goes before that of the input.
    const struct {
        LayoutEdge e;
        diagram::Direction direction;
        std::optional<diagram::Direction> group_direction;
        bool reverse;
        const char* source;
    } cases[] = {
        {group_edge("g", "m", true, false), bottom_top, std::nullopt, false, "__korx_port__7"},
        {group_edge("m", "g", false, true), bottom_top, std::nullopt, true, "__korx_port__7"},
        {group_edge("m", "g", false, true), top_bottom, std::nullopt, false, "m"},
        {group_edge("q", "g", false, true), top_bottom, bottom_top, true, "__korx_port__7"},  // via the nested group
    };
    for (const auto& c : cases) {
        LayoutInput in = ported(c.e, c.direction);
        in.groups[0].direction = c.group_direction;
        const auto result = prepare_group_member_ports(in, {});
        ASSERT_EQ(result.ports.size(), 1u);
        EXPECT_EQ(result.ports[0].reverse, c.reverse);
        EXPECT_EQ(result.input.edges[7].source, c.source);
        // With bottom_top the constraints turn round as well, and the port comes before the
        // members.
        if (c.direction == bottom_top && !c.group_direction) {
            EXPECT_EQ(result.input.rank_constraints[0].from, "__korx_port__7");
        }
    }
}

TEST(MemberPorts, EdgesThatNeedNoPort) {
    const LayoutEdge cases[] = {
        group_edge("g", "x", true, false),       // outside the group
        group_edge("g", "inner", true, true),    // two group ends
        edge("g", "m"),                          // not flagged
        group_edge("g", "f", true, false),       // a fixed member
    };
    for (const auto& e : cases) {
        // Two group ends, a missing flag, a node outside the group and a fixed member each leave
        // the edge as it is, and no node is added.
        const LayoutInput in = ported(e);
        const auto result = prepare_group_member_ports(in, {"f"});
        EXPECT_TRUE(result.ports.empty()) << e.source << "->" << e.target;
        EXPECT_EQ(result.input.nodes.size(), in.nodes.size());
    }
}

TEST(MemberPorts, PrefixGrowsPastTakenIds) {
    LayoutInput in = ported(group_edge("g", "m", true, false));
    // This id begins with the usual port prefix, so the prefix is repeated once to rule out a
    // clash. Both ports, for edges 7 and 8, then use the longer form.
    in.nodes.push_back(node("__korx_port__taken"));
    in.edges.push_back(group_edge("m", "g", false, true));
    const auto result = prepare_group_member_ports(in, {});
    ASSERT_EQ(result.ports.size(), 2u);
    EXPECT_EQ(result.ports[0].port_id, "__korx_port____korx_port__7");
    EXPECT_EQ(result.ports[1].port_id, "__korx_port____korx_port__8");
}

TEST(MemberPorts, SpliceRunsTheRouteToTheGroupSide) {
    using enum diagram::Direction;
    GraphvizPortInput ports;
    ports.ports = {GraphvizPort{0, "g", "p", true, true, top_bottom}};
    LayoutOutput out;
    // The port's box at (40,60) with size 1 x 1 has its centre at (40.5,60.5), which replaces the
    // route's last point (41,62). For top_bottom the route goes on straight down to the group's
    // bottom at y = 80, and being reversed it is then listed from the group to the member.
    out.nodes["p"] = NodeBox{{40, 60}, {1, 1}};
    out.groups["g"] = GroupBox{{0, 0}, {100, 80}, 0};
    out.edge_routes = {{{50, 20}, {41, 62}}};
    splice_group_member_ports(out, ports);
    EXPECT_EQ(out.edge_routes[0], (Points{{40.5f, 80}, {40.5f, 60.5f}, {50, 20}}));
    EXPECT_FALSE(out.nodes.count("p"));

    ports.ports = {GraphvizPort{0, "g", "p", false, false, left_right}};
    // The splice before this one removed p, so it is put back. With left_right and no reversal,
    // the route ends on the group's right side, at x = 100.
    out.nodes["p"] = NodeBox{{40, 60}, {1, 1}};
    out.edge_routes = {{{50, 20}, {41, 62}}};
    splice_group_member_ports(out, ports);
    EXPECT_EQ(out.edge_routes[0], (Points{{50, 20}, {40.5f, 60.5f}, {100, 60.5f}}));

    // An empty route stays empty, although its port is still removed, and a port without a box
    // leaves its route untouched.
    ports.ports = {GraphvizPort{0, "g", "p", false, false, right_left},
                   GraphvizPort{1, "g", "missing", true, false, top_bottom}};
    out.nodes["p"] = NodeBox{{40, 60}, {1, 1}};
    out.edge_routes = {{}, {{1, 1}}};
    splice_group_member_ports(out, ports);
    EXPECT_FALSE(out.nodes.count("p"));
    EXPECT_TRUE(out.edge_routes[0].empty());
    EXPECT_EQ(out.edge_routes[1], (Points{{1, 1}}));
}

DotEdge direct(std::string tail, std::string head) {
    DotEdge e;
    e.tail = std::move(tail);
    e.head = std::move(head);
    return e;
}

TEST(RouteMatching, KthEdgeGetsKthPathOfItsEnds) {
    const Points p1{{1, 1}}, p2{{2, 2}}, p3{{3, 3}};
    // Two paths run from A to B with another between them. The edges take them in order, p1 and
    // then p3, and B -> A is a different pair from A -> B.
    const std::vector<GraphvizEdge> paths{{"A", "B", p1}, {"B", "A", p2}, {"A", "B", p3}};
    EXPECT_EQ(match_graphviz_routes({direct("A", "B"), direct("A", "B"), direct("B", "A")}, paths),
              (std::vector<Points>{p1, p3, p2}));

    DotEdge skipped = direct("A", "B");
    skipped.kind = DotEdgeKind::omitted;
    DotEdge cluster;
    cluster.kind = DotEdgeKind::through_cluster;
    // Omitted edges and those through a cluster get an empty route and use up no path, so the
    // first direct edge still gets p1. The third finds none left and stays empty.
    EXPECT_EQ(match_graphviz_routes({skipped, cluster, direct("A", "B"), direct("A", "B"), direct("A", "B")}, paths),
              (std::vector<Points>{{}, {}, p1, p3, {}}));
    EXPECT_TRUE(match_graphviz_routes({}, paths).empty());
    EXPECT_EQ(match_graphviz_routes({direct("A", "B")}, {}), (std::vector<Points>{{}}));
    // Names that differ only in where the separator would fall do not meet.
    EXPECT_EQ(match_graphviz_routes({direct("A", "BC")}, {{"AB", "C", p1}}), (std::vector<Points>{{}}));
}

}  // namespace
