#include "lumaret/layout/entry/layered_entry.hpp"

#include <gtest/gtest.h>

#include "fake_run.hpp"

namespace {

using namespace lumaret::layout;
using lumaret::layout::testing::fakeRun;
using Ids = std::vector<std::string>;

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
    input.edges = {{"a", "b", 1, 0, 0}};
    lumaret::layout::testing::FakeRunLog log;
    const LayeredOutput output = computeLayout(input, fakeRun(&log));
    EXPECT_EQ(log.runs, 0);
    EXPECT_TRUE(output.nodeBoxes.empty() && output.edgePoints.empty() && output.groupReports.empty());
}

TEST(ComputeLayout, GroupsWithoutNodesLayOutAsEmptyNodes) {
    LayeredInput input;
    input.groups = {group("G", {}), group("H", {}, "G")};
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
    input.groups[0].direction = 2;
    input.options.knownSizes = {{"a", {20, 10}}, {"b", {30, 10}}, {"c", {40, 70}}};
    return input;
}

TEST(ComputeLayout, PacksComponentsAndNumbersThemAcrossTheInput) {
    const LayeredInput input = twoComponents();
    const LayeredOutput output = computeLayout(input, fakeRun());

    // Component 0: a and b in a row 35 apart; its extent is 85 x 10.
    EXPECT_EQ(output.nodeBoxes.at("a"), (Rect{30, 30, 20, 10}));
    EXPECT_EQ(output.nodeBoxes.at("b"), (Rect{85, 30, 30, 10}));
    ASSERT_EQ(output.edgePoints.count(0), 1u);
    EXPECT_EQ(output.edgePoints.at(0), (std::vector<glm::vec2>{{40, 135}, {100, 135}}));
    // Component 1, K's box (40 + 20 wide, 70 + 30 high), 40 after it.
    const Rect box = output.groupBoxes.at("K");
    EXPECT_EQ(box, (Rect{155, 30, 60, 100}));
    EXPECT_EQ(output.nodeBoxes.at("c"), (Rect{165, 50, 40, 70}));
    EXPECT_EQ(output.nodeBoxes.count("K"), 0u);
    EXPECT_EQ(output.ranks.count("K"), 0u);
    EXPECT_EQ(output.ranks.at("a"), 0);
    EXPECT_EQ(output.ranks.at("b"), 1);

    EXPECT_EQ(output.componentOf.at("a"), 0);
    EXPECT_EQ(output.componentOf.at("K"), 1);
    EXPECT_EQ(output.componentOf.at("c"), 0);  // numbered inside its domain
    EXPECT_EQ(output.domainOf.at("c"), "K");
    EXPECT_EQ(output.domainOf.count("a"), 0u);

    ASSERT_EQ(output.domains.size(), 1u);
    const DomainEntry& domain = output.domains[0];
    EXPECT_EQ(domain.id, "K");
    EXPECT_EQ(domain.parent, "");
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
    const LayoutRun shifted = [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>& c) {
        fakeRun()(graph, stages, c);
        for (const std::string& id : graph.nodes()) graph.node(id)->x += 20;
    };
    const LayeredOutput output = computeLayout(input, shifted);
    // Component 0 now spans 20..105 from its own origin: the next starts 40 after 105.
    EXPECT_EQ(output.nodeBoxes.at("a").x, 50);
    EXPECT_EQ(output.groupBoxes.at("K").x, 30 + 105 + 40 + 20);
}

TEST(ComputeLayout, BoxEveryGroupTreatsCrossedGroupsAsClosed) {
    LayeredInput input;
    input.nodes = {{"a", 0, 0, false, false}, {"b", 0, 0, false, false}};
    input.edges = {{"a", "b", 1, 0, 0}};
    input.groups = {group("G", {"a"})};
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
    for (const bool boxEveryGroup : {false, true}) {
        input.options.boxEveryGroup = boxEveryGroup;
        LayeredOutput output;
        ASSERT_NO_THROW(output = computeLayout(input, fakeRun())) << boxEveryGroup;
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
    result.domainOf = {{"x", "B"}, {"B", "A"}, {"y", "A"}};
    result.ranks = {{"A", 4}, {"B", 2}};
    result.componentOf = {{"A", 1}, {"B", 5}};
    LayeredOutput output;
    appendDomainEntries(result, input, 3, output);
    ASSERT_EQ(output.domains.size(), 2u);
    EXPECT_EQ(output.domains[0].id, "A");
    EXPECT_EQ(output.domains[0].parent, "");
    EXPECT_EQ(output.domains[0].componentInParent, 4);
    EXPECT_EQ(output.domains[0].rankInParent, 4);
    EXPECT_EQ(output.domains[0].direction, 1);
    EXPECT_EQ(output.domains[1].id, "B");
    EXPECT_EQ(output.domains[1].parent, "A");
    EXPECT_EQ(output.domains[1].componentInParent, 5);
    EXPECT_EQ(output.domains[1].direction, 2);

    LayeredOutput none;
    appendDomainEntries(ComponentResult{}, input, 0, none);
    EXPECT_TRUE(none.domains.empty());
}

TEST(GroupReports, OnePerGroupInInputOrder) {
    LayeredInput input;
    input.groups = {group("g", {"item2", "item10", "ghost", "sub"}, "top"), group("empty", {}),
                    group("inner", {}), group("g", {"item2"})};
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
    EXPECT_EQ(g.members, (Ids{"item10", "item2"}));
    EXPECT_TRUE(output.groupReports[1].members.empty());
    EXPECT_EQ(output.groupReports[1].domain, "");
    EXPECT_EQ(output.groupReports[1].component, 0);
    EXPECT_TRUE(output.groupReports[2].boxed);
    EXPECT_EQ(output.groupReports[2].domain, "inner");
    EXPECT_EQ(output.groupReports[2].component, 2);
    EXPECT_EQ(output.groupReports[3].members, (Ids{"item2"}));
    EXPECT_EQ(output.groupReports[3].component, 3);
}

}  // namespace
