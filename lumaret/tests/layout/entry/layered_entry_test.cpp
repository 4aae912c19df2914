/*
 * Follows a layered input through to its output: components are laid out one by one, packed along
 * the flow direction, and then described by domain entries and group reports. Most tests pass in a
 * fake layout run that puts nodes at predictable places, so the expected boxes are plain
 * arithmetic, and its log tells how often it was called. The first half goes through the public
 * entry point and the steps that fill the output; the second half calls the component runs and the
 * cluster framing directly. Closed groups are laid out as domains of their own, while groups
 * crossed by an edge get a frame around their members.
 */
#include "lumaret/layout/entry/layered_entry.hpp"

#include <gtest/gtest.h>

#include "fake_run.hpp"
#include "lumaret/layout/entry/group_frame.hpp"
#include "lumaret/layout/graph/graph.hpp"

namespace {

using namespace lumaret::layout;
using lumaret::layout::testing::fakeRun;
using Ids = std::vector<std::string>;

// With these insets a group box is 20 wider than its content and 30 higher: 20 on top and 10 at
// the bottom.
InputGroup group(std::string id, Ids members, std::optional<std::string> parent = std::nullopt) {
    InputGroup g;
    g.id = std::move(id);
    g.members = std::move(members);
    g.parent = std::move(parent);
    g.insetTop = 20;
    g.insetSide = 10;
    return g;
}

TEST(PackComponents, OffsetsByDirection) {
    const std::vector<glm::vec2> extents{{100, 50}, {80, 70}};
    struct Case {
        std::int32_t direction;
        std::vector<glm::vec2> expected;
    };
    // The margin is 30 and the gap 40. Along x the second component starts at 30+100+40=170, along
    // y at 30+50+40=120. Directions 1 and 3 align the far edges: the first box drops by 70-50=20
    // to y=50, or the second moves right by 100-80=20 to x=50. An unknown direction behaves like
    // 0.
    const Case cases[] = {
        {0, {{30, 30}, {170, 30}}},
        {1, {{30, 50}, {170, 30}}},  // bottom-aligned
        {2, {{30, 30}, {30, 120}}},
        {3, {{30, 30}, {50, 120}}},  // right-aligned
        {9, {{30, 30}, {170, 30}}},
    };
    for (const Case& c : cases) EXPECT_EQ(packComponents(extents, c.direction, 30, 40), c.expected) << c.direction;
}

TEST(ComputeLayout, EmptyInputGivesAnEmptyOutput) {
    LayeredInput input;
    // An edge whose ends don't exist must not bring a layout run about by itself.
    input.edges = {{"a", "b", 1, 0, 0}};
    lumaret::layout::testing::FakeRunLog log;
    const LayeredOutput output = computeLayout(input, fakeRun(&log));
    EXPECT_EQ(log.runs, 0);
    EXPECT_TRUE(output.nodeBoxes.empty() && output.edgePoints.empty() && output.groupReports.empty());
}

TEST(ComputeLayout, GroupsWithoutNodesLayOutAsEmptyNodes) {
    LayeredInput input;
    input.groups = {group("G", {}), group("H", {}, "G")};
    // Groups alone are enough to have something to lay out. Their ids are kept out of the node
    // boxes and ranks, yet both get a report and "G" gets a component number.
    const LayeredOutput output = computeLayout(input, fakeRun());
    EXPECT_TRUE(output.nodeBoxes.empty());
    EXPECT_TRUE(output.ranks.empty());
    ASSERT_EQ(output.groupReports.size(), 2u);
    EXPECT_EQ(output.componentOf.at("G"), 0);
}

// Two top-level components: a -> b, and the lone group node K (a closed group
// whose content c is boxed).
LayeredInput twoComponents() {
    LayeredInput input;
    input.nodes = {{"a", 0, 0, false, false}, {"b", 0, 0, false, false}, {"c", 0, 0, false, false}};
    input.edges = {{"a", "b", 1, 0, 0}};
    input.groups = {group("K", {"c"})};
    // The group has a direction of its own, which its domain must report in place of the input's.
    input.groups[0].direction = 2;
    // The nodes are given as 0 by 0; these sizes are the ones the layout uses.
    input.options.knownSizes = {{"a", {20, 10}}, {"b", {30, 10}}, {"c", {40, 70}}};
    return input;
}

TEST(ComputeLayout, PacksComponentsAndNumbersThemAcrossTheInput) {
    const LayeredInput input = twoComponents();
    const LayeredOutput output = computeLayout(input, fakeRun());

    // Component 0: a and b in a row 35 apart; its extent is 85 x 10.
    EXPECT_EQ(output.nodeBoxes.at("a"), (Rect{30, 30, 20, 10}));
    // The left edge is the margin plus a's width plus the spacing: 30+20+35=85.
    EXPECT_EQ(output.nodeBoxes.at("b"), (Rect{85, 30, 30, 10}));
    ASSERT_EQ(output.edgePoints.count(0), 1u);
    // The fake run puts edge points at the node centres in x and 100 below them in y. Packing
    // moves them by the margin together with the boxes, here to y=135.
    EXPECT_EQ(output.edgePoints.at(0), (std::vector<glm::vec2>{{40, 135}, {100, 135}}));
    // Component 1, K's box (40 + 20 wide, 70 + 30 high), 40 after it.
    const Rect box = output.groupBoxes.at("K");
    EXPECT_EQ(box, (Rect{155, 30, 60, 100}));
    // The content of a closed group is laid out separately and then moved inside the box: 155+10
    // across and 30+20 down.
    EXPECT_EQ(output.nodeBoxes.at("c"), (Rect{165, 50, 40, 70}));
    // A group's id appears among the group boxes only, although the group took part in the outer
    // layout as a node.
    EXPECT_EQ(output.nodeBoxes.count("K"), 0u);
    EXPECT_EQ(output.ranks.count("K"), 0u);
    EXPECT_EQ(output.ranks.at("a"), 0);
    EXPECT_EQ(output.ranks.at("b"), 1);

    EXPECT_EQ(output.componentOf.at("a"), 0);
    EXPECT_EQ(output.componentOf.at("K"), 1);
    EXPECT_EQ(output.componentOf.at("c"), 0);  // numbered inside its domain
    EXPECT_EQ(output.domainOf.at("c"), "K");
    // Nodes outside any closed group have no domain entry at all.
    EXPECT_EQ(output.domainOf.count("a"), 0u);

    ASSERT_EQ(output.domains.size(), 1u);
    const DomainEntry& domain = output.domains[0];
    EXPECT_EQ(domain.id, "K");
    EXPECT_EQ(domain.parent, "");
    // At the top level components are numbered across the whole input, so K's is 1, whereas its
    // content starts again from 0.
    EXPECT_EQ(domain.componentInParent, 1);
    EXPECT_EQ(domain.rankInParent, 0);
    EXPECT_EQ(domain.direction, 2);

    ASSERT_EQ(output.groupReports.size(), 1u);
    const GroupReport& report = output.groupReports[0];
    EXPECT_TRUE(report.boxed);
    EXPECT_EQ(report.domain, "K");
    EXPECT_EQ(report.component, 1);
    EXPECT_EQ(report.members, (Ids{"c"}));
}

TEST(ComputeLayout, ExtentsAreMeasuredFromTheOrigin) {
    LayeredInput input = twoComponents();
    // Wraps the fake run and moves each node 20 to the right afterwards, leaving empty space
    // between the origin and the content. The same run also serves the content of K.
    const LayoutRun shifted = [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>& c) {
        fakeRun()(graph, stages, c);
        for (const std::string& id : graph.nodes()) graph.node(id)->x += 20;
    };
    const LayeredOutput output = computeLayout(input, shifted);
    // Component 0 now spans 20..105 from its own origin: the next starts 40 after 105.
    EXPECT_EQ(output.nodeBoxes.at("a").x, 50);
    // Margin, extent of the first component, gap, and the 20 by which K is moved inside its own
    // component: 195.
    EXPECT_EQ(output.groupBoxes.at("K").x, 30 + 105 + 40 + 20);
}

TEST(ComputeLayout, BoxEveryGroupTreatsCrossedGroupsAsClosed) {
    LayeredInput input;
    input.nodes = {{"a", 0, 0, false, false}, {"b", 0, 0, false, false}};
    input.edges = {{"a", "b", 1, 0, 0}};
    input.groups = {group("G", {"a"})};
    // The edge from "a" to "b" crosses G, so by default G gets no domain. The option below makes
    // it one regardless, and "a" then belongs to it.
    EXPECT_TRUE(computeLayout(input, fakeRun()).domains.empty());
    input.options.boxEveryGroup = true;
    const LayeredOutput output = computeLayout(input, fakeRun());
    ASSERT_EQ(output.domains.size(), 1u);
    EXPECT_EQ(output.domainOf.at("a"), "G");
}

TEST(ComputeLayout, ANodeWithAGroupsIdStaysOutOfTheNodeBoxes) {
    LayeredInput input;
    input.nodes = {{"a", 0, 0, false, false}, {"G", 0, 0, false, false}};
    input.edges = {{"a", "G", 1, 0, 0}};
    // The node list also holds "G", not flagged as a group. Membership in the group list decides,
    // so the id is treated as a group and left out of boxes and ranks.
    input.groups = {group("G", {})};
    const LayeredOutput output = computeLayout(input, fakeRun());
    EXPECT_EQ(output.nodeBoxes.count("G"), 0u);
    EXPECT_EQ(output.ranks.count("G"), 0u);
    EXPECT_EQ(output.nodeBoxes.count("a"), 1u);
}

TEST(ComputeLayout, CyclicGroupParentsNeitherHangNorThrow) {
    LayeredInput input;
    input.nodes = {{"a", 0, 0, false, false}, {"b", 0, 0, false, false}, {"x", 0, 0, false, false}};
    input.edges = {{"a", "x", 1, 0, 0}, {"b", "x", 1, 0, 0}};
    input.groups = {group("A", {"a"}, "B"), group("B", {"b"}, "A")};
    // Both settings are tried because the groups take different paths: framed around their members
    // in one, laid out as domains in the other.
    for (const bool boxEveryGroup : {false, true}) {
        input.options.boxEveryGroup = boxEveryGroup;
        LayeredOutput output;
        ASSERT_NO_THROW(output = computeLayout(input, fakeRun())) << boxEveryGroup;
        // Breaking the ring must not cost any content: each node still gets a box and each group a
        // report.
        EXPECT_EQ(output.nodeBoxes.size(), 3u) << boxEveryGroup;
        EXPECT_EQ(output.groupReports.size(), 2u) << boxEveryGroup;
    }
}

TEST(DomainEntries, NestedDomainsKeepTheirOwnNumbers) {
    LayeredInput input;
    input.direction = 1;
    input.groups = {group("A", {}), group("B", {}, "A")};
    input.groups[1].direction = 2;
    ComponentResult result;
    // "A" has no entry of its own, which makes it top level, and "B" lies inside it.
    result.domainOf = {{"x", "B"}, {"B", "A"}, {"y", "A"}};
    result.ranks = {{"A", 4}, {"B", 2}};
    result.componentOf = {{"A", 1}, {"B", 5}};
    LayeredOutput output;
    // The 3 is the number of components already placed before this result. It applies to top-level
    // domains only: A's component 1 becomes 4, while B keeps 5 because that number counts inside
    // A.
    appendDomainEntries(result, input, 3, output);
    ASSERT_EQ(output.domains.size(), 2u);
    EXPECT_EQ(output.domains[0].id, "A");
    EXPECT_EQ(output.domains[0].parent, "");
    EXPECT_EQ(output.domains[0].componentInParent, 4);
    EXPECT_EQ(output.domains[0].rankInParent, 4);
    // Without a direction of its own a group takes the input's.
    EXPECT_EQ(output.domains[0].direction, 1);
    EXPECT_EQ(output.domains[1].id, "B");
    EXPECT_EQ(output.domains[1].parent, "A");
    EXPECT_EQ(output.domains[1].componentInParent, 5);
    EXPECT_EQ(output.domains[1].direction, 2);

    LayeredOutput none;
    // Groups in the input are not enough: without a domain in the result nothing is appended.
    appendDomainEntries(ComponentResult{}, input, 0, none);
    EXPECT_TRUE(none.domains.empty());
}

TEST(GroupReports, OnePerGroupInInputOrder) {
    LayeredInput input;
    input.groups = {group("g", {"item2", "item10", "ghost", "sub"}, "top"), group("empty", {}),
                    group("inner", {}), group("g", {"item2"})};
    // The reports are derived from what is already in the output, so boxes, domains and component
    // numbers have to be filled in before the call.
    LayeredOutput output;
    output.nodeBoxes = {{"item2", {}}, {"item10", {}}};
    output.domains = {{"inner", "outer", 2, 0, 0}};
    output.domainOf = {{"g", "outer"}};
    output.componentOf = {{"g", 3}};
    buildGroupReports(input, output);
    ASSERT_EQ(output.groupReports.size(), 4u);
    const GroupReport& g = output.groupReports[0];
    EXPECT_EQ(g.parent, "top");
    EXPECT_FALSE(g.boxed);
    EXPECT_EQ(g.domain, "outer");
    EXPECT_EQ(g.component, 3);
    EXPECT_EQ(g.insetTop, 20);
    // Only members with a node box are listed, so "ghost" and "sub" drop out. The order is that of
    // plain text, which puts "item10" before "item2".
    EXPECT_EQ(g.members, (Ids{"item10", "item2"}));
    EXPECT_TRUE(output.groupReports[1].members.empty());
    EXPECT_EQ(output.groupReports[1].domain, "");
    EXPECT_EQ(output.groupReports[1].component, 0);
    // A group counts as boxed when it has a domain entry. It then reports itself as its domain and
    // takes the component number from that entry.
    EXPECT_TRUE(output.groupReports[2].boxed);
    EXPECT_EQ(output.groupReports[2].domain, "inner");
    EXPECT_EQ(output.groupReports[2].component, 2);
    // Groups with equal ids get separate reports with their own members, but share what is looked
    // up by id, such as component 3.
    EXPECT_EQ(output.groupReports[3].members, (Ids{"item2"}));
    EXPECT_EQ(output.groupReports[3].component, 3);
}


// One component run, and the runs of all components of an input.

struct Fixture {
    InputGraph input;
    GroupCrossingMap crossing;
    LayeredOptions options;
    SizeMap boxSizes;

    void node(const std::string& id, bool isGroup = false) {
        input.nodes[id] = NodeEntry{id, 0, 0, isGroup, false};
        input.nodeOrder.push_back(id);
    }
    // The index is the caller's choice, which lets a test add a synthetic edge with -1.
    void edge(std::int32_t index, const std::string& source, const std::string& target) {
        input.edges.push_back(EdgeEntry{index, source, target, 1, 0, 0});
    }
    ComponentResult run(const LayoutRun& layoutRun, float gap = 0) const {
        return layoutComponents(layoutRun, input, options, crossing, NodeSizeSource{options, boxSizes}, 35, 30, gap);
    }
};

TEST(LayoutComponents, EmptyInputRunsNothing) {
    Fixture f;
    lumaret::layout::testing::FakeRunLog log;
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(&log));
    EXPECT_EQ(log.runs, 0);
    EXPECT_TRUE(result.nodeBoxes.empty() && result.componentOf.empty());
}

TEST(LayoutComponents, ComponentsSitSideBySideAlongX) {
    Fixture f;
    f.options.knownSizes = {{"a", {100, 50}}, {"G", {60, 40}}};
    f.node("a");
    f.node("G", true);  // a lone group node is a component of its own
    // Listed in the order but without a node record. It must not become a component, hence the two
    // runs expected below.
    f.input.nodeOrder.push_back("ghost");
    lumaret::layout::testing::FakeRunLog log;
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(&log), 7);
    EXPECT_EQ(log.runs, 2);
    EXPECT_EQ(result.nodeBoxes.at("a"), (Rect{0, 0, 100, 50}));
    // No margin is applied at this level: the first component starts at 0 and the next at 100+7.
    EXPECT_EQ(result.nodeBoxes.at("G"), (Rect{107, 0, 60, 40}));
    EXPECT_EQ(result.componentOf.at("a"), 0);
    EXPECT_EQ(result.componentOf.at("G"), 1);
    EXPECT_EQ(result.ranks.at("G"), 0);
    // The joined result carries no size of its own; callers have the boxes to measure.
    EXPECT_EQ(result.width, 0);
    EXPECT_EQ(result.height, 0);
    EXPECT_EQ(result.lanePasses, 0);
    EXPECT_FALSE(result.lanesUnsettled);
    EXPECT_TRUE(result.reserveEntries.empty());
}

TEST(LayoutComponents, LaterComponentsAddToTheEarlierOnes) {
    Fixture f;
    for (const char* id : {"a", "b", "c", "d"}) {
        f.options.knownSizes[id] = {10, 10};
        f.node(id);
    }
    f.edge(0, "a", "b");
    f.edge(1, "c", "d");
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(), 7);
    // The first component is 55 wide: the second starts at 62.
    EXPECT_EQ(result.nodeBoxes.at("b"), (Rect{45, 0, 10, 10}));
    EXPECT_EQ(result.nodeBoxes.at("c"), (Rect{62, 0, 10, 10}));
    EXPECT_EQ(result.nodeBoxes.at("d"), (Rect{107, 0, 10, 10}));
    EXPECT_EQ(result.edgePoints.at(0), (std::vector<glm::vec2>{{5, 105}, {50, 105}}));
    // The second component's points move by the same 62 as its boxes: 5 becomes 67 and 50 becomes
    // 112.
    EXPECT_EQ(result.edgePoints.at(1), (std::vector<glm::vec2>{{67, 105}, {112, 105}}));
    // Ranks start from 0 in each component and are not continued across them.
    EXPECT_EQ(result.ranks, (std::unordered_map<std::string, std::int32_t>{{"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}}));
    EXPECT_EQ(result.nodeBoxes.size(), 4u);
}

TEST(LayoutComponent, BendPointsComeBackForDecimalEdgesOnly) {
    Fixture f;
    f.node("a");
    f.node("b");
    f.node("c");
    f.edge(0, "a", "b");   // two points: no bends
    f.edge(1, "b", "c");   // four points: the inner two
    f.edge(2, "c", "c");   // self-loop
    f.edge(-1, "a", "c");  // synthetic: a "v_" name
    // Stands in for the layout and writes fixed values, so the test sees exactly what is read
    // back. Nodes are named by their position in the id list, making "1" node "b"; input edges are
    // named by their index in decimal.
    const LayoutRun run = [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>&) {
        EXPECT_EQ(stages, nullptr);
        for (const EdgeObj& e : graph.edges()) {
            std::vector<Point>& points = graph.edge(e)->points;
            points = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
            if (e.name == "0") points.resize(2);
        }
        graph.node("1")->rank = 5;
        graph.node("1")->x = 200;
        graph.node("1")->width = 10;
        graph.node("1")->y = 30;
        graph.node("1")->height = 6;
        graph.graph().width = 321;
    };
    const ComponentResult result =
        layoutComponent(run, f.input, {"a", "b", "c"}, f.options, f.crossing, NodeSizeSource{f.options, f.boxSizes}, 35, 30);
    // One edge remains. Edge 0 has nothing left once its two end points are taken off, and neither
    // the self-loop nor the synthetic edge is returned, although each was given four points.
    ASSERT_EQ(result.edgePoints.size(), 1u);
    EXPECT_EQ(result.edgePoints.at(1), (std::vector<glm::vec2>{{2, 2}, {3, 3}}));
    // The layout works with centres, the result with top-left corners: 200-5=195 and 30-3=27.
    EXPECT_EQ(result.nodeBoxes.at("b"), (Rect{195, 27, 10, 6}));
    // Only the node whose rank the run set has an entry; an unset rank is left out, not reported
    // as 0.
    EXPECT_EQ(result.ranks.size(), 1u);
    EXPECT_EQ(result.ranks.at("b"), 5);
    EXPECT_EQ(result.width, 321);
}

ComponentResult boxes(std::vector<std::pair<std::string, Rect>> entries) {
    ComponentResult r;
    for (auto& [id, box] : entries) r.nodeBoxes[id] = box;
    return r;
}

GroupEntry groupEntry(std::string id, Ids members, std::optional<std::string> parent = std::nullopt, float minWidth = 0) {
    GroupEntry g;
    g.id = std::move(id);
    g.members = std::move(members);
    g.parent = std::move(parent);
    g.insetTop = 12;
    g.insetSide = 8;
    g.minWidth = minWidth;
    return g;
}

TEST(FrameClusterGroups, FramesAroundMembersAndChildFrames) {
    const ComponentResult members = boxes({{"m1", {10, 20, 30, 40}}, {"m2", {50, 20, 30, 40}}, {"far", {500, 500, 1, 1}}});
    struct Case {
        const char* name;
        std::vector<GroupEntry> groups;
        GroupCrossingMap crossing;
        Ids ids;
        std::vector<std::pair<std::string, std::optional<Rect>>> expected;
    };
    // A frame needs a crossing count above 0, an id within the component and something laid out
    // inside. With insets 12 and 8, m1 alone gives 10-8=2, 20-12=8, 30+16=46 and 40+20=60. In the
    // last case B's link is the one dropped, so A is framed first around m1; B then covers m2 and
    // A's frame, 2..80 by 8..68, which padded gives -6, -4, 94, 80.
    const Case cases[] = {
        {"members", {groupEntry("g", {"m1", "m2", "ghost"})}, {{"g", 1}}, {"g"}, {{"g", Rect{2, 8, 86, 60}}}},
        {"least width", {groupEntry("g", {"m1", "m2"}, std::nullopt, 120)}, {{"g", 1}}, {"g"}, {{"g", Rect{-15, 8, 120, 60}}}},
        {"not a cluster", {groupEntry("g", {"m1"})}, {{"g", 0}}, {"g"}, {{"g", std::nullopt}}},
        {"no crossing entry", {groupEntry("g", {"m1"})}, {}, {"g"}, {{"g", std::nullopt}}},
        {"nothing laid out", {groupEntry("g", {"ghost"})}, {{"g", 1}}, {"g"}, {{"g", std::nullopt}}},
        {"outside the component", {groupEntry("g", {"m1"})}, {{"g", 1}}, {"other"}, {{"g", std::nullopt}}},
        {"the inner frame first, through the parent link only",
         {groupEntry("outer", {"far"}), groupEntry("inner", {"m1"}, "outer")},
         {{"outer", 1}, {"inner", 1}},
         {"outer", "inner"},
         {{"inner", Rect{2, 8, 46, 60}}, {"outer", groupBox(2, 8, 501, 501, 12, 8, 0)}}},
        {"a closed child counts with its node box",
         {groupEntry("outer", {}), groupEntry("m2", {}, "outer")},
         {{"outer", 1}, {"m2", 0}},
         {"outer", "m2"},
         {{"outer", groupBox(50, 20, 80, 60, 12, 8, 0)}}},
        {"a child without a crossing entry counts only with a frame",
         {groupEntry("outer", {}), groupEntry("m2", {}, "outer")},
         {{"outer", 1}},
         {"outer", "m2"},
         {{"outer", std::nullopt}}},
        {"cyclic parents end",
         {groupEntry("A", {"m1"}, "B"), groupEntry("B", {"m2"}, "A")},
         {{"A", 1}, {"B", 1}},
         {"A", "B"},
         {{"A", Rect{2, 8, 46, 60}}, {"B", Rect{-6, -4, 94, 80}}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, since framing adds group boxes to the result it is
        // given.
        ComponentResult result = members;
        InputGraph input;
        input.groups = c.groups;
        frameClusterGroups(result, input, c.ids, c.crossing);
        for (const auto& [id, frame] : c.expected) {
            const auto it = result.groupBoxes.find(id);
            if (frame) {
                // Fatal on purpose, because the next line reads through the iterator.
                ASSERT_NE(it, result.groupBoxes.end()) << c.name << " " << id;
                EXPECT_EQ(it->second, *frame) << c.name << " " << id;
            } else {
                EXPECT_EQ(it, result.groupBoxes.end()) << c.name << " " << id;
            }
        }
    }
}

}  // namespace
