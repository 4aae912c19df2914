/*
 * Tests scene validation by breaking a valid fixture in one way at a time and comparing the full
 * list of issues. The fixture builder makes a fresh scene, a change function damages it, and the
 * dump turns the resulting issues into text lines, so codes, references and order are all compared
 * at once. Separate tests cover the counters, the ports on node borders and very long chains of
 * parent domains. A change to the fixture affects the expected lines of many cases, since they
 * name its ids and positions.
 */
#include "lumaret/router/validation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

using namespace lumaret::router;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// "Code node=1 edge=2 ref=kind/domain/component/index", one line per issue.
std::vector<std::string> dump(const SceneValidation& v) {
    // Lines keep the order in which the validator reports, and the tests compare whole vectors, so
    // reordering its checks changes the expected results.
    std::vector<std::string> lines;
    for (const SceneIssue& i : v.issues) {
        std::string line(scene_issue_code_name(i.code));
        // Absent references are left out of the line, so an issue that gains or loses a node or
        // edge id also fails the comparison.
        if (i.node_id) line += " node=" + std::to_string(*i.node_id);
        if (i.edge_id) line += " edge=" + std::to_string(*i.edge_id);
        if (i.structure_ref) {
            const StructureRef& r = *i.structure_ref;
            // The kind is printed as its number: in the cases below 0 goes with a domain, 1 with a
            // component extent and 2 with a band.
            line += " ref=" + std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(r.domain_id) + "/" +
                    std::to_string(r.component_id) + "/" + std::to_string(r.index);
        }
        lines.push_back(line);
    }
    return lines;
}

// Two domains, four nodes in two ranks each, bands and the channels between them.
Scene structured_scene() {
    Scene s;
    // Nodes 1 and 2 belong to domain 0, nodes 3 and 4 to domain 1. Their y ranges are exactly the
    // bands below, for example 60 to 80 for node 2.
    s.nodes = {{1, {0, 0, 40, 20}}, {2, {0, 60, 40, 80}}, {3, {100, 100, 140, 120}}, {4, {100, 160, 140, 180}}};
    // Edge 11 runs from domain 0 into domain 1 and is still valid; only edges between components
    // of the same domain are reported.
    s.edges = {{10, 1, 2, 6, 0, {}, {}}, {11, 2, 3, 6, 0, {}, {}}, {12, 3, 4, 6, 0, {}, {}}};
    SceneStructure st;
    st.vertical = true;
    // Only domain 1 is declared, with domain 0 as its parent. Domain 0 is implicit, and declaring
    // it is one of the defects tested below.
    st.domains = {{1, 0, 0, 0, true, {90, 90, 150, 190}}};
    st.component_extents = {{0, 0, {0, 0, 150, 190}}, {1, 0, {90, 90, 150, 190}}};
    st.ranks = {{1, 0, 0, 0}, {2, 0, 0, 1}, {3, 1, 0, 0}, {4, 1, 0, 1}};
    st.chains = {{10, {{20, 20}, {20, 60}}}};
    // Bands are listed by domain, component and position, which the order check needs. Each
    // channel fills the space between two neighbouring bands of one domain: 20 to 60 between bands
    // 0 to 20 and 60 to 80.
    st.bands = {{0, 0, 0, 0, 20}, {0, 0, 1, 60, 80}, {1, 0, 0, 100, 120}, {1, 0, 1, 160, 180}};
    st.channels = {{0, 0, 0, 20, 60}, {1, 0, 0, 120, 160}};
    s.structure = st;
    return s;
}

// Needs a scene whose structure is set, since it dereferences the optional without a check.
SceneStructure& st(Scene& s) { return *s.structure; }

TEST(RouterSceneValidation, TheFixtureIsValid) {
    EXPECT_TRUE(validate_scene(structured_scene()).ok());
    EXPECT_TRUE(validate_scene(Scene{}).ok());
}

TEST(RouterSceneValidation, FindsEachDefectWithItsReferences) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::vector<std::string> issues;
    };
    // An added record can trip several checks, and then every issue is expected, in order. A
    // repeated band key is found even with another band in between. Bands with equal lo are in
    // order when their rank rises and out of order when it falls, while a NaN lo breaks only the
    // geometry. The foreign axis case gives three issues: domain 1 holds two bands and one
    // channel.
    const std::vector<Case> cases = {
        {"schema version 3", [](Scene& s) { s.schema_version = 3; }, {"UnsupportedSchemaVersion"}},
        {"three nodes of one id",
         [](Scene& s) {
             // The first node with an id is accepted and each later one is reported, so three
             // nodes of id 1 give two issues.
             s.nodes.push_back({1, {0, 0, 1, 1}});
             s.nodes.push_back({1, {0, 0, 1, 1}});
         },
         {"DuplicateNodeId node=1", "DuplicateNodeId node=1"}},
        {"a duplicate with a bad box",
         [](Scene& s) { s.nodes.push_back({2, {5, 5, 1, 1}}); },
         {"DuplicateNodeId node=2", "InvalidNodeBox node=2"}},
        {"both ends missing",
         [](Scene& s) { s.edges.push_back({13, 8, 9, 0, 0, {}, {}}); },
         {"DanglingEdgeSource node=8 edge=13", "DanglingEdgeTarget node=9 edge=13"}},
        {"a repeated edge id", [](Scene& s) { s.edges.push_back({12, 1, 2, 0, 0, {}, {}}); },
         {"DuplicateEdgeId edge=12"}},
        {"arrow infinite, marker NaN",
         [](Scene& s) {
             s.edges[0].arrow_len = kInf;
             s.edges[1].source_marker_len = kNaN;
             // Negative zero counts as zero, not as a negative length, so edge 12 gives no issue.
             s.edges[2].arrow_len = -0.0f;
         },
         {"InvalidEdgeArrow edge=10", "InvalidEdgeMarker edge=11"}},
        {"domain parent undeclared", [](Scene& s) { st(s).domains[0].parent = 7; }, {"UndeclaredRankDomain"}},
        {"domain in an undeclared component",
         [](Scene& s) { st(s).domains[0].component_in_parent = 3; }, {"UndeclaredRankComponent"}},
        {"domains that are each other's parents",
         [](Scene& s) {
             // Domains 1 and 2 form the loop. Domain 3 is not part of it but is reported too,
             // because following its parents never reaches domain 0.
             st(s).domains = {{1, 2, 0, 0, true, {0, 0, 1, 1}},
                              {2, 1, 0, 0, true, {0, 0, 1, 1}},
                              {3, 1, 0, 0, true, {0, 0, 1, 1}}};
         },
         {"RankDomainParentCycle", "RankDomainParentCycle", "RankDomainParentCycle"}},
        {"domain 0 declared",
         [](Scene& s) { st(s).domains.insert(st(s).domains.begin(), {0, 0, 0, 0, true, {0, 0, 1, 1}}); },
         // Domain 0 is its own parent, and domain 1 runs into it.
         {"StructureOutOfOrder", "RankDomainParentCycle", "RankDomainParentCycle"}},
        {"components out of order",
         [](Scene& s) { st(s).component_extents.push_back({0, 5, {0, 0, 1, 1}}); },
         {"StructureOutOfOrder"}},
        {"component of an undeclared domain",
         [](Scene& s) { st(s).component_extents.push_back({6, 0, {0, 0, 1, 1}}); }, {"UndeclaredRankDomain"}},
        {"bad geometry of every kind",
         [](Scene& s) {
             // Three kinds of record are damaged together to show how each is identified: the
             // domain and the component extent by a structure reference, the column chain by its
             // edge id.
             st(s).domains[0].extent.x1 = kNaN;
             st(s).component_extents[1].extent = {5, 0, 1, 1};
             st(s).chains[0].points[1].y = kInf;
         },
         {"InvalidStructureGeometry ref=0/1/0/0", "InvalidStructureGeometry ref=1/1/0/0", "InvalidEdgeColumns edge=10"}},
        {"a band interval upside down",
         [](Scene& s) { st(s).bands[3] = {1, 0, 1, 180, 170}; },
         {"InvalidStructureGeometry ref=2/1/0/1"}},
        {"ranks of an unknown node, twice, out of order",
         [](Scene& s) {
             // The second entry for 99 is both unknown and a duplicate, but not out of order, as
             // equal ids do not count as falling. Node 5 after 99 does.
             st(s).ranks.push_back({99, 0, 0, 0});
             st(s).ranks.push_back({99, 0, 0, 0});
             st(s).ranks.push_back({5, 0, 0, 0});
         },
         {"RankOrColumnsOfUnknownElement node=99", "RankOrColumnsOfUnknownElement node=99",
          "DuplicateRankOrColumns node=99", "RankOrColumnsOfUnknownElement node=5", "StructureOutOfOrder node=5"}},
        {"columns of an unknown edge and a repeat",
         [](Scene& s) {
             // An empty list of points is no defect in itself; only the repeated id and the
             // unknown edge are reported.
             st(s).chains.push_back({10, {}});
             st(s).chains.push_back({77, {}});
         },
         {"DuplicateRankOrColumns edge=10", "RankOrColumnsOfUnknownElement edge=77"}},
        {"a rank in an undeclared domain and component",
         [](Scene& s) {
             // Nodes 1 and 2 end up in different domains as well as different components, so edge
             // 10 adds no EdgeAcrossComponents issue.
             st(s).ranks[0].domain = 4;
             st(s).ranks[1].component = 2;
         },
         {"UndeclaredRankDomain node=1", "UndeclaredRankComponent node=2"}},
        {"a domain of another axis",
         [](Scene& s) { st(s).domains[0].vertical = false; },
         {"BandsInForeignAxisDomain", "BandsInForeignAxisDomain", "BandsInForeignAxisDomain"}},
        {"a duplicate band",
         [](Scene& s) { st(s).bands.insert(st(s).bands.begin() + 2, {0, 0, 1, 60, 80}); },
         {"DuplicateBandOrChannel"}},
        {"bands of equal lo with a falling rank",
         [](Scene& s) { st(s).bands.insert(st(s).bands.begin() + 2, {0, 0, 0, 60, 80}); },
         {"DuplicateBandOrChannel", "StructureOutOfOrder"}},
        {"bands of equal lo with a rising rank",
         [](Scene& s) { st(s).bands.insert(st(s).bands.begin() + 2, {0, 0, 2, 60, 80}); },
         {}},
        {"a band of NaN lo is in order",
         [](Scene& s) { st(s).bands.insert(st(s).bands.begin() + 2, {0, 0, 5, kNaN, 0}); },
         {"InvalidStructureGeometry ref=2/0/0/5"}},
        {"a channel after the last band",
         [](Scene& s) { st(s).channels.push_back({1, 0, 1, 180, 200}); }, {"ChannelNotBetweenAdjacentBands"}},
        {"a channel of no length",
         [](Scene& s) { st(s).channels[1] = {1, 0, 0, 130, 130}; }, {"ChannelNotBetweenAdjacentBands"}},
        {"a channel whose next band is another domain's",
         [](Scene& s) {
             // Removes the second band of domain 0, so the next band in the list is the one at 100
             // in domain 1. The channel from 20 to 100 fits that space exactly and is still
             // rejected, because both neighbours must share a domain.
             st(s).bands.erase(st(s).bands.begin() + 1);
             st(s).channels[0] = {0, 0, 0, 20, 100};
         },
         {"ChannelNotBetweenAdjacentBands"}},
        {"channels out of order and repeated",
         [](Scene& s) { st(s).channels.push_back({1, 0, 0, 10, 20}); },
         {"DuplicateBandOrChannel", "ChannelNotBetweenAdjacentBands", "StructureOutOfOrder"}},
        {"an edge across two components of one domain",
         [](Scene& s) {
             // The new component has to be declared first, otherwise node 4 would be reported for
             // an undeclared component. Edge 12 then joins components 0 and 1 of domain 1.
             st(s).component_extents.push_back({1, 1, {0, 0, 1, 1}});
             st(s).ranks[3].component = 1;
         },
         {"EdgeAcrossComponents edge=12"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new scene, so no change carries over into the next.
        Scene scene = structured_scene();
        c.change(scene);
        EXPECT_EQ(dump(validate_scene(scene)), c.issues) << c.what;
    }
}

TEST(RouterSceneValidation, CountersFollowTheCategories) {
    Scene s = structured_scene();
    s.schema_version = 3;
    s.nodes.push_back({1, {0, 0, 1, 1}});
    s.edges.push_back({13, 8, 9, 0, 0, {}, {}});
    s.structure->bands.push_back(s.structure->bands.back());
    s.structure->ranks.push_back(s.structure->ranks.back());
    const SceneValidation v = validate_scene(s);
    // Only the repeated node counts here. Repeated bands and ranks go to invalid_count although
    // their codes also speak of duplicates.
    EXPECT_EQ(v.duplicate_count, 1);
    EXPECT_EQ(v.dangling_count, 2);
    // Schema, the repeated band and the repeated rank.
    EXPECT_EQ(v.invalid_count, 3) << ::testing::PrintToString(dump(v));
    EXPECT_FALSE(v.ok());
}

TEST(RouterSceneValidation, PortsMustFitTheirNode) {
    struct Case {
        std::uint8_t axis;
        float offset;
        bool valid;
    };
    // Nodes 1 and 2 are both 40 wide and 20 high. Axis 0 is therefore limited to 40 and axis 1 to
    // 20, both inclusive, and axis 2 fails even at offset 0.
    const Case cases[] = {
        {0, 40, true},      // the width exactly
        {0, 40.01f, false}, {0, -1, false}, {0, kNaN, false}, {1, 20, true}, {1, 21, false}, {2, 0, false},
        {0, -0.0f, true},
    };
    for (const Case& c : cases) {
        Scene s = structured_scene();
        // Both ends get the same port, and since the two nodes have equal sizes, they pass or fail
        // together.
        s.edges[0].from_port = EndpointPort{static_cast<PortAxis>(c.axis), c.offset};
        s.edges[0].to_port = EndpointPort{static_cast<PortAxis>(c.axis), c.offset};
        const std::vector<std::string> expected =
            c.valid ? std::vector<std::string>{}
                    : std::vector<std::string>{"InvalidEndpointPort node=1 edge=10", "InvalidEndpointPort node=2 edge=10"};
        EXPECT_EQ(dump(validate_scene(s)), expected) << int(c.axis) << " " << c.offset;
    }
    // A port on a missing node is not checked: the edge dangles instead.
    Scene s = structured_scene();
    s.edges.push_back({13, 1, 50, 0, 0, {}, EndpointPort{PortAxis::X, 1e9f}});
    EXPECT_EQ(dump(validate_scene(s)), (std::vector<std::string>{"DanglingEdgeTarget node=50 edge=13"}));
}

TEST(RouterSceneValidation, LongParentChainsStayLinear) {
    // A chain of 20,000 domains, each inside the previous one, closed into a
    // loop at the end: every domain runs into the loop.
    Scene s;
    SceneStructure st;
    const std::uint32_t n = 20000;
    // Domain 1 takes domain 20,000 as its parent, which closes the loop. Walking the parents
    // afresh for each domain would take about 20,000 * 20,000 = 400 million steps. No time is
    // asserted, so a slow walk would show only in how long the test runs.
    for (std::uint32_t id = 1; id <= n; ++id) st.domains.push_back({id, id == 1 ? n : id - 1, 0, 0, true, {0, 0, 1, 1}});
    // Declares component 0 for ids 0 to n - 1, which are exactly the parents in use once the loop
    // is opened.
    for (std::uint32_t id = 0; id < n; ++id) st.component_extents.push_back({id, 0, {0, 0, 1, 1}});
    s.structure = st;
    const SceneValidation v = validate_scene(s);
    EXPECT_EQ(v.invalid_count, static_cast<std::int32_t>(n));
    // Hanging domain 1 under the implicit domain 0 opens the loop, and the same long chain becomes
    // valid.
    s.structure->domains[0].parent = 0;
    EXPECT_TRUE(validate_scene(s).ok());
}

}  // namespace
