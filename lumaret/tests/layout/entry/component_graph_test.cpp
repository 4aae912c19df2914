/*
 * Checks how one component of an input graph becomes the graph the layout runs on: ids are
 * renumbered, edge ends move from clusters onto leaves, nodes get sizes, clusters nest and
 * constraints are translated. Each test fills a Fixture, builds once and reads the result through
 * layout ids such as "0", which follow the order in which nodes were added. Adding a node earlier
 * in a test therefore shifts the ids its expectations name.
 */
#include "lumaret/layout/entry/component_graph.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;

struct Fixture {
    InputGraph input;
    GroupCrossingMap crossing;
    LayeredOptions options;
    SizeMap boxSizes;

    void node(const std::string& id, bool isGroup = false, bool secondFlag = false) {
        input.nodes[id] = NodeEntry{id, 0, 0, isGroup, secondFlag};
        input.nodeOrder.push_back(id);
    }
    void edge(std::int32_t index, const std::string& source, const std::string& target) {
        input.edges.push_back(EdgeEntry{index, source, target, 2, 3, 4});
    }
    // The cluster's own node joins the input order here, so members added before it get lower
    // layout ids. A crossed count of 0 closes the group; the default 1 leaves it open.
    void cluster(const std::string& id, Ids members, std::optional<std::string> parent = std::nullopt,
                 std::int32_t crossed = 1) {
        node(id, true);
        GroupEntry group;
        group.id = id;
        group.members = std::move(members);
        group.parent = std::move(parent);
        group.insetTop = 12;
        group.insetSide = 8;
        input.groups.push_back(group);
        crossing[id] = crossed;
    }
    // Passes every node as the component, so an id lies outside it only when it was never added,
    // as with ghost.
    ComponentGraph build() const {
        Ids ids = input.nodeOrder;
        return buildComponentGraph(input, ids, crossing, NodeSizeSource{options, boxSizes}, 35, 30);
    }
};

Ids edgeNames(const Graph& graph) {
    Ids names;
    for (const EdgeObj& e : graph.edges()) names.push_back(e.v + ">" + e.w + ":" + e.name.value_or("-"));
    return names;
}

TEST(ComponentGraph, LayoutIdsFollowTheComponentsInputOrder) {
    Fixture f;
    f.node("x");
    f.node("y");
    f.node("z");
    // The component is given as z, x and skips y, yet x gets 0 and z gets 1: numbers follow
    // nodeOrder and count only the component's ids.
    const ComponentGraph built =
        buildComponentGraph(f.input, {"z", "x"}, f.crossing, NodeSizeSource{f.options, f.boxSizes}, 35, 30);
    EXPECT_EQ(built.inputToLayout, (IdMap{{"x", "0"}, {"z", "1"}}));
    EXPECT_EQ(built.layoutToInput, (IdMap{{"0", "x"}, {"1", "z"}}));
    EXPECT_EQ(built.graph.nodes(), (Ids{"0", "1"}));

    const GraphLabel& label = built.graph.graphConst();
    EXPECT_EQ(label.nodesep, 35);
    EXPECT_EQ(label.ranksep, 30);
    EXPECT_EQ(label.edgesep, 20);
    EXPECT_EQ(label.marginx, 8);
    EXPECT_EQ(label.marginy, 8);
    EXPECT_EQ(label.rankdir, "tb");
    EXPECT_EQ(label.ranker, "network-simplex");
}

TEST(ComponentGraph, EdgesEndOnLeavesAndKeepTheirIndexOnlyWhenDirect) {
    Fixture f;
    f.node("p");
    f.node("m");
    f.cluster("inner", {"m"});
    f.node("n");
    f.cluster("outer", {"n", "inner"});
    f.edge(0, "p", "outer");   // redirected onto m, the first leaf
    f.edge(1, "inner", "m");   // both ends fall on m: dropped
    f.edge(2, "p", "p");       // a plain self-loop stays
    f.edge(-1, "p", "n");      // synthetic
    f.edge(4, "n", "p");
    f.edge(5, "p", "ghost");   // an end outside the component
    const ComponentGraph built = f.build();
    // p 0, m 1, inner 2, n 3, outer 4: the first child of outer is inner,
    // earlier in input order than n although listed after it.
    EXPECT_EQ(built.graph.parent("1"), "2");
    EXPECT_EQ(built.graph.parent("2"), "4");
    EXPECT_EQ(built.graph.parent("3"), "4");
    // Redirected and synthetic edges are named after their input ends, so p to outer arrives at m
    // as 0>1 with the name v_p_outer. Edges 2 and 4 keep their index as the name; 1 and 5 leave
    // nothing.
    EXPECT_EQ(edgeNames(built.graph), (Ids{"0>1:v_p_outer", "0>0:2", "0>3:v_p_n", "3>0:4"}));
    // Minimum length and label size are the 2, 3 and 4 the fixture gives each edge; it never
    // passes a weight, labelpos or labeloffset.
    const EdgeLabel& label = *built.graph.edgeConst("3", "0", std::string("4"));
    EXPECT_EQ(label.minlen, 2);
    EXPECT_EQ(label.width, 3);
    EXPECT_EQ(label.height, 4);
    EXPECT_EQ(label.weight, 1);
    EXPECT_EQ(label.labelpos, "r");
    EXPECT_EQ(label.labeloffset, 10);
}

TEST(ComponentGraph, NodeLabelsAndSizes) {
    Fixture f;
    // boxed has both kinds of size, and its 21 x 22 shows that a box size wins over a known one. A
    // known size also applies to the group node kgroup, while emptygroup, with neither, stays 0 x
    // 0 and plain falls back to 120 x 60.
    f.options.knownSizes = {{"known", {11, 12}}, {"boxed", {1, 1}}, {"kgroup", {5, 6}}};
    f.boxSizes = {{"boxed", {21, 22}}};
    f.node("plain", false, true);
    f.node("known");
    f.node("boxed", true);
    f.node("emptygroup", true);
    f.node("kgroup", true);
    f.cluster("c", {"plain"});
    f.cluster("closed", {"known"}, std::nullopt, 0);
    const ComponentGraph built = f.build();
    const auto label = [&](const std::string& id) { return *built.graph.nodeConst(built.inputToLayout.at(id)); };
    const std::pair<std::string, std::pair<double, double>> sizes[] = {
        {"plain", {120, 60}}, {"known", {11, 12}}, {"boxed", {21, 22}}, {"emptygroup", {0, 0}}, {"kgroup", {5, 6}}};
    for (const auto& [id, size] : sizes) {
        EXPECT_EQ(label(id).width, size.first) << id;
        EXPECT_EQ(label(id).height, size.second) << id;
    }
    EXPECT_TRUE(label("plain").secondFlag);
    EXPECT_TRUE(label("boxed").isGroup);
    EXPECT_EQ(label("c").insetTop, 12);
    EXPECT_EQ(label("c").insetSide, 8);
    // A closed group is an ordinary node: no children, no insets.
    EXPECT_EQ(label("closed").insetTop, 0);
    EXPECT_TRUE(built.graph.children(built.inputToLayout.at("closed")).empty());
    EXPECT_FALSE(built.graph.parent(built.inputToLayout.at("known")).has_value());
}

TEST(ComponentGraph, ConstraintsBetweenLaidOutNodes) {
    Fixture f;
    f.node("a");
    f.node("b");
    using ::layout::RankConstraintKind;
    // Order and repeats survive: both a, b entries are kept and only the one naming ghost goes, so
    // four become three. The kind cast from 2 comes out as same_rank.
    f.input.constraints = {{"a", "b", RankConstraintKind::before},
                           {"b", "a", RankConstraintKind::same_rank},
                           {"a", "b", static_cast<RankConstraintKind>(2)},
                           {"a", "ghost", RankConstraintKind::before}};
    const ComponentGraph built = f.build();
    ASSERT_EQ(built.constraints.size(), 3u);
    EXPECT_EQ(built.constraints[0].a, "0");
    EXPECT_EQ(built.constraints[0].b, "1");
    EXPECT_EQ(built.constraints[0].kind, RankConstraintKind::before);
    EXPECT_EQ(built.constraints[1].kind, RankConstraintKind::same_rank);
    EXPECT_EQ(built.constraints[2].kind, RankConstraintKind::same_rank);
}

TEST(ComponentGraph, CyclicClusterLinksAreLeftOutNotThrown) {
    Fixture f;
    f.node("a");
    f.node("b");
    // A is its own member, and the two clusters name each other as parent, so following every link
    // as given would close a loop.
    f.cluster("A", {"a", "A"}, "B");
    f.cluster("B", {"b", "A"}, "A");
    ComponentGraph built;
    ASSERT_NO_THROW(built = f.build());
    // a 0, b 1, A 2, B 3: A under B (member link), B's link to A would close the loop.
    EXPECT_EQ(built.graph.parent("2"), "3");
    EXPECT_FALSE(built.graph.parent("3").has_value());
}

}  // namespace
