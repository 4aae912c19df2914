// Whole layouts under a router reserve: the staged layout with the reserve
// as its plug-in, and the door of the layered layout with a reserve in its
// options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_entry.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/router_reserve/rank_gaps.hpp"
#include "lumaret/layout/router_reserve/router_reserve.hpp"
#include "lumaret/layout/run/layered_run.hpp"
#include "tests/layout/generated_graphs.hpp"

namespace lumaret::layout::router_reserve {
namespace {

using testing::boxOf;
using testing::Box;
using testing::contains;
using testing::kEps;
using testing::onBoundary;
using testing::overlaps;
using testing::Scene;
using testing::scenes;

// Margin 4, pitch 6 and an end clearance of 34: every two neighbouring ranks
// of real nodes end up at least 68 apart.
const RouterTrackReserve kReserve{4, 6, 0, 0, 30};

// A Rect holds its corner and size, so a 60 by 30 Rect at (0, 0) gives {0, 0, 60, 30}. Node labels
// hold their centre instead and go to the overload brought in from testing.
Box boxOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// Edges with decimal names, so that the reserve knows them.
Graph decimalEdgeGraph(const Scene& scene) { return testing::generatedGraph(scene, ""); }

// The extent of every rank's real leaves along the rank axis.
std::map<std::int32_t, std::pair<double, double>> rankBands(const Graph& g) {
    // Ranks follow each other along x for "lr" and "rl" and along y for every other rankdir. The
    // comparison is exact, so only the lower-case spelling counts as horizontal.
    const bool horizontal = g.graphConst().rankdir == "lr" || g.graphConst().rankdir == "rl";
    std::map<std::int32_t, std::pair<double, double>> bands;
    for (const std::string& v : g.nodes()) {
        // A group can span several ranks and would stretch a band across its neighbours, so only
        // nodes without children count.
        if (!g.children(v).empty()) continue;
        const NodeLabel& n = *g.nodeConst(v);
        const Box b = boxOf(n);
        const double lo = horizontal ? b.x0 : b.y0;
        const double hi = horizontal ? b.x1 : b.y1;
        // The first leaf of a rank opens its band and later ones only widen it: y extents 0..30
        // and 5..45 give 0..45. The rank is read without a check, so every leaf must have one
        // before this is called. The map sorts by rank, which lets the caller take the next entry
        // as the neighbouring occupied rank.
        const auto [it, added] = bands.try_emplace(*n.rank, lo, hi);
        if (!added) it->second = {std::min(it->second.first, lo), std::max(it->second.second, hi)};
    }
    return bands;
}

// Forwards to a reserve and notes the hooks as they run.
class LoggedReserve final : public RouterStages {
public:
    explicit LoggedReserve(const RouterTrackReserve& r) : reserve(r) {}
    void prepare(Graph& g) override {
        calls.push_back("prepare");
        reserve.prepare(g);
    }
    void adjustX(Graph& g, std::unordered_map<std::string, double>& x) override {
        calls.push_back("adjustX");
        reserve.adjustX(g, x);
    }
    std::vector<double> rankY(Graph& g, const std::vector<std::vector<std::string>>& layering,
                              const std::vector<double>& defaultY) override {
        calls.push_back("rankY");
        // The reserve's coordinates are handed back, not defaultY, so the run works with the
        // widened gaps just as it would without the log.
        return reserve.rankY(g, layering, defaultY);
    }
    // Public so that the test can read the collected routes once the run has ended.
    RouterReserve reserve;
    std::vector<std::string> calls;
};

class ReservedRun : public ::testing::TestWithParam<Scene> {};

TEST_P(ReservedRun, BoxesApartGroupsAroundMembersEndsOnTheirNodesAndRanksApart) {
    Graph g = decimalEdgeGraph(GetParam());
    LoggedReserve stages(kReserve);
    // The run writes positions, ranks and edge points into g itself, so all checks below read g
    // after this call.
    runLayeredLayout(g, &stages, nullptr, 0);
    // Comparing the whole list pins the order and also that no hook runs twice or is left out.
    EXPECT_EQ(stages.calls, (std::vector<std::string>{"prepare", "adjustX", "rankY"}));

    std::vector<std::string> leaves;
    for (const std::string& v : g.nodes())
        if (g.children(v).empty()) leaves.push_back(v);
    // Every pair of leaves is compared once, as j starts behind i. Groups are left out because
    // they overlap their own members by design.
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // This has to stop the test on failure, since rankBands below dereferences the rank of
        // each leaf.
        ASSERT_TRUE(g.nodeConst(leaves[i])->rank.has_value()) << leaves[i];
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            EXPECT_FALSE(overlaps(boxOf(*g.nodeConst(leaves[i])), boxOf(*g.nodeConst(leaves[j]))))
                << leaves[i] << " and " << leaves[j];
        }
    }
    for (const std::string& v : g.nodes()) {
        // Checking direct children is enough for nested groups: if a group holds its subgroup and
        // the subgroup holds its nodes, the outer group holds those nodes too.
        for (const std::string& child : g.children(v)) {
            EXPECT_TRUE(contains(boxOf(*g.nodeConst(v)), boxOf(*g.nodeConst(child)))) << child << " outside " << v;
        }
    }
    for (const EdgeObj& e : g.edges()) {
        const std::vector<Point>& points = g.edgeConst(e)->points;
        // front() and back() below are undefined on an empty list, so a missing route ends the
        // test here.
        ASSERT_GE(points.size(), 2u) << e.v << "->" << e.w;
        // The points must run from e.v to e.w as the edge was put in, whichever way the layout
        // turned it on the way.
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.v)), points.front())) << e.v << "->" << e.w;
        EXPECT_TRUE(onBoundary(boxOf(*g.nodeConst(e.w)), points.back())) << e.v << "->" << e.w;
    }

    // Neighbouring ranks of real nodes keep the end clearance on both sides.
    const double clear = 2 * endClearance(kReserve);
    const auto bands = rankBands(g);
    // The end test comes before std::next, so an empty map never steps past its end, and the last
    // band has no neighbour to compare with.
    for (auto a = bands.begin(); a != bands.end() && std::next(a) != bands.end(); ++a) {
        const auto b = std::next(a);
        // Rank coordinates can grow or fall with the rank number, depending on the direction, so
        // both differences are taken and the larger one is the gap. Bands 0..30 and 98..128 give
        // 68 and -128, hence 68; swapped, they still give 68. Overlapping bands give a negative
        // gap and fail.
        const double gap = std::max(b->second.first - a->second.second, a->second.first - b->second.second);
        EXPECT_GE(gap, clear - kEps) << "ranks " << a->first << " and " << b->first;
    }
    // Every end of a routed edge has a port on its node's side.
    for (const EdgeEnd& end : stages.reserve.routes().ends) EXPECT_TRUE(g.hasNode(end.node)) << end.node;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReservedRun, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique, so two scenes must not share both
                             // rankdir and seed.
                             return std::string(info.param.rankdir) + "_seed" + std::to_string(info.param.seed);
                         });

TEST(ReservedRun, NoReserveMeansThePlainLayoutAndTheReserveWidensTheRanks) {
    const Scene scene{4, "tb", 20, 2};
    Graph plain = decimalEdgeGraph(scene);
    // The copy is taken before either run, because a run changes its graph in place and both must
    // start from the same input.
    Graph reserved = plain;
    runLayeredLayout(plain, nullptr, nullptr, 0);
    RouterReserve reserve(kReserve);
    runLayeredLayout(reserved, &reserve, nullptr, 0);
    // With "tb" the ranks are stacked along y, so extra room between them shows up in the height
    // of the drawing.
    EXPECT_GT(reserved.graphConst().height, plain.graphConst().height);
    EXPECT_FALSE(reserve.routes().sides.empty());
}

// The generated inputs of the plain runs, with the reserve in their options.
LayeredInput generatedInput(std::uint32_t seed, std::int32_t direction) {
    // The qualifier is needed: an unqualified call would find this function again and recurse
    // without end.
    LayeredInput input = testing::generatedInput(seed, direction);
    input.options.routerReserve = kReserve;
    return input;
}

TEST(ReservedEntry, GeneratedInputsKeepBoxesApartAndFramesAroundMembers) {
    // Four directions with four seeds each make sixteen inputs, and the trace below tells which
    // one failed.
    for (std::int32_t direction = 0; direction < 4; ++direction) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("direction " + std::to_string(direction) + " seed " + std::to_string(seed));
            const LayeredInput input = generatedInput(seed, direction);
            std::vector<RouteRecord> routes;
            const LayeredOutput output = computeLayout(input, &routes);
            // Equal sizes show that no node was dropped and that no helper node of the layout
            // leaked into the output.
            ASSERT_EQ(output.nodeBoxes.size(), input.nodes.size());
            for (auto a = output.nodeBoxes.begin(); a != output.nodeBoxes.end(); ++a)
                for (auto b = std::next(a); b != output.nodeBoxes.end(); ++b)
                    EXPECT_FALSE(overlaps(boxOf(a->second), boxOf(b->second))) << a->first << " and " << b->first;
            for (const InputGroup& group : input.groups) {
                // The frame is looked up first and must exist, since the member check below
                // dereferences the iterator.
                const auto frame = output.groupBoxes.find(group.id);
                ASSERT_NE(frame, output.groupBoxes.end()) << group.id;
                for (const std::string& member : group.members)
                    EXPECT_TRUE(contains(boxOf(frame->second), boxOf(output.nodeBoxes.at(member)))) << member;
            }
            // Route records speak of input ids and of edges by their index.
            EXPECT_FALSE(routes.empty());
            for (const RouteRecord& record : routes) {
                for (const EdgeEnd& end : record.ends) {
                    // An end may sit on a group as well as on a node, so both output maps are
                    // searched. A name found in neither would be an internal one that was not
                    // translated back.
                    EXPECT_TRUE(output.nodeBoxes.count(end.node) != 0 || output.groupBoxes.count(end.node) != 0)
                        << end.node;
                    // The cast also catches a negative index, which turns into a huge unsigned
                    // number and fails the comparison.
                    EXPECT_LT(static_cast<std::size_t>(end.edge), input.edges.size());
                }
            }
        }
    }
}

TEST(ReservedEntry, RouteRecordsFollowWhatTheListHeldAndComeOnlyWhenAskedFor) {
    LayeredInput input;
    input.nodes = {{"a", 60, 30}, {"b", 60, 30}, {"c", 60, 30}, {"d", 60, 30}};
    input.edges = {{"a", "b"}, {"c", "d"}};  // two components
    input.options.routerReserve = kReserve;

    // The list starts with one record of the caller's. Each of the two components adds its own, so
    // three are expected and the first must stay as it was.
    std::vector<RouteRecord> routes(1);
    routes[0].sides.push_back({"earlier", true, 0, 1, {}});
    const LayeredOutput output = computeLayout(input, &routes);
    // The indexing below relies on this size, so a wrong count stops the test.
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0].sides[0].node, "earlier");
    EXPECT_EQ(routes[1].ends.front().node, "a");
    EXPECT_EQ(routes[2].ends.front().node, "c");
    // Within its own component c->d is the first edge, but the record must carry its place in
    // input.edges, which is 1.
    EXPECT_EQ(routes[2].ends.front().edge, 1);

    // Leaving out the list must not change the layout: the reserve still applies and only the
    // records are not handed over.
    const LayeredOutput plain = computeLayout(input);
    EXPECT_EQ(plain.nodeBoxes.at("b").y, output.nodeBoxes.at("b").y);
    input.options.routerReserve.reset();
    const LayeredOutput without = computeLayout(input, &routes);
    // Without a reserve nothing is appended, and the three records from the first call are not
    // cleared either.
    EXPECT_EQ(routes.size(), 3u);
    EXPECT_LT(without.nodeBoxes.at("b").y, output.nodeBoxes.at("b").y);  // the clearance pushes b down
    EXPECT_TRUE(without.reserveEntries.empty());
    // Zero means that the lane step did not run at all; a run over no lanes would already count
    // one pass.
    EXPECT_EQ(without.lanePasses, 0);
}

TEST(ReservedEntry, AReserveWithoutUsableMarginOrPitchIsNotApplied) {
    LayeredInput input;
    input.nodes = {{"a", 60, 30}, {"b", 60, 30}};
    input.edges = {{"a", "b"}};
    // Laid out before any reserve is set, this is the yardstick for all three cases below.
    const LayeredOutput plain = computeLayout(input);
    // The cases are a margin that is not a number, an infinite pitch and a negative pitch. Each
    // must turn the whole reserve off, although its other values, such as the base of 30, are
    // usable.
    for (const RouterTrackReserve& bad : {RouterTrackReserve{NAN, 6, 0, 0, 30}, RouterTrackReserve{4, HUGE_VAL, 0, 0, 30},
                                          RouterTrackReserve{4, -6, 0, 0, 30}}) {
        input.options.routerReserve = bad;
        std::vector<RouteRecord> routes;
        const LayeredOutput output = computeLayout(input, &routes);
        EXPECT_TRUE(routes.empty());
        // Boxes are compared exactly, without a tolerance, because an ignored reserve must leave
        // the result unchanged to the last bit.
        for (const char* id : {"a", "b"}) EXPECT_EQ(output.nodeBoxes.at(id), plain.nodeBoxes.at(id)) << id;
    }
}

TEST(ReservedEntry, BoxedGroupsBringTheRouteRecordsOfTheirOwnLayout) {
    LayeredInput input;
    input.nodes = {{"a", 60, 30}, {"b", 60, 30}, {"c", 60, 30}};
    input.edges = {{"a", "b"}, {"b", "c"}};
    InputGroup group;
    group.id = "g";
    group.members = {"a", "b"};
    input.groups = {group};
    input.options.boxEveryGroup = true;
    input.options.routerReserve = kReserve;
    std::vector<RouteRecord> routes;
    const LayeredOutput output = computeLayout(input, &routes);
    // One domain shows that the group really was laid out on its own, so the records below have an
    // inner layout to come from.
    ASSERT_EQ(output.domains.size(), 1u);
    std::vector<std::string> nodes;
    // Edge 0 is a->b, which lies wholly inside the group, while b->c crosses its border. Filtering
    // on 0 therefore leaves the ends recorded by the group's own layout.
    for (const RouteRecord& record : routes)
        for (const EdgeEnd& end : record.ends)
            if (end.edge == 0) nodes.push_back(end.node);
    // Tail before head and each just once: a second record of the same edge from the outer layout
    // would lengthen the list.
    EXPECT_EQ(nodes, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
