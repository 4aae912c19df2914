/*
 * Tests the layer that carries a scene through column refitting and back into routes. A column,
 * named by domain id and component, becomes a one-dimensional problem of centres and sizes on the
 * cross axis. Its fitted bend coordinates become route points at the positions of their ranks and,
 * when a router reserve is set, also go to the lane alignment as a LaneAlignInput. The tests take
 * the builders one at a time and then refitColumns as a whole. Mind the namespaces:
 * ColumnRefitInput here is the scene, column_refit::ColumnRefitInput the problem of one column.
 */
#include "lumaret/layout/column_refit/column_refit_entry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
const float kNaNF = std::nanf("");

// x and y are the low corner of the box, not its centre: x 10 with width 40 gives the centre 30
// that the problem tests expect.
ColumnNode box(std::string id, std::string domain, std::int32_t component, std::int32_t rank, float x, float y,
               float w, float h, bool moved = false) {
    return ColumnNode{std::move(id), std::move(domain), component, rank, x, y, w, h, moved};
}

ColumnEdge edge(std::int32_t id, std::string v, std::string w, float lw = 0, float lh = 0) {
    return ColumnEdge{id, std::move(v), std::move(w), lw, lh};
}

// Ranks 0..n-1 of one column at lo = 100 r, hi = 100 r + 40.
void addBands(ColumnRefitInput& in, const std::string& domain, std::int32_t component, std::vector<std::int32_t> ranks) {
    // A band's middle is 100 r + 20, which is where the 120, 220 and 320 in the expected routes
    // come from.
    for (const std::int32_t r : ranks)
        in.bands.push_back({domain, component, r, 100.0f * static_cast<float>(r), 100.0f * static_cast<float>(r) + 40});
}

// The model points into the input, so the argument must outlive the returned model; a temporary
// would leave it dangling.
ColumnModel modelOf(const ColumnRefitInput& in) {
    ColumnModel m;
    buildSceneIndex(m, in);
    return m;
}

// a (rank 0) to b (rank 2) past the moved node m on rank 1.
ColumnRefitInput movedNodeScene() {
    ColumnRefitInput in;
    in.nodesep = 50;
    in.nodes = {box("a", "", 0, 0, 0, 0, 40, 40), box("b", "", 0, 2, 0, 200, 40, 40),
                box("m", "", 0, 1, 0, 100, 40, 40, true)};
    in.edges = {edge(1, "a", "b")};
    // The stored bend at x 20 runs right through the centre of m, whose box covers 0 to 40.
    in.routes[1] = {{20, 120}};
    in.domains = {};
    addBands(in, "", 0, {0, 1, 2});
    return in;
}

TEST(ColumnRefitEntry, NonFiniteInputIsRefused) {
    struct Case {
        const char* what;
        std::function<void(ColumnRefitInput&)> spoil;
        bool invalid;
    };
    // Each spoiling entry changes one part of a scene that is otherwise valid. Route 7 belongs to
    // no edge and is still checked, while of the reserve only the first two values count.
    const Case cases[] = {
        {"as it is", [](ColumnRefitInput&) {}, false},
        {"node width", [](ColumnRefitInput& in) { in.nodes[0].width = kInfF; }, true},
        {"node x", [](ColumnRefitInput& in) { in.nodes[1].x = kNaNF; }, true},
        {"label", [](ColumnRefitInput& in) { in.edges[0].labelHeight = -kInfF; }, true},
        {"band", [](ColumnRefitInput& in) { in.bands[0].hi = kNaNF; }, true},
        {"domain", [](ColumnRefitInput& in) { in.domains.push_back({"D", "", 0, 0, 0, 0, 0, 0, kInfF}); }, true},
        {"span", [](ColumnRefitInput& in) { in.spans.push_back({"", 0, 0, 1, 0, kNaNF, 0, 0}); }, true},
        {"route", [](ColumnRefitInput& in) { in.routes[7] = {{0, 0}, {kInfF, 0}}; }, true},
        {"nodesep", [](ColumnRefitInput& in) { in.nodesep = kNaNF; }, true},
        {"reserve clearance", [](ColumnRefitInput& in) { in.routerReserve = RouterTrackReserve{kInf, 1, 0, 0, 0}; }, true},
        {"reserve spacing", [](ColumnRefitInput& in) { in.routerReserve = RouterTrackReserve{1, std::nan(""), 0, 0, 0}; }, true},
        {"reserve, later values unread",
         [](ColumnRefitInput& in) { in.routerReserve = RouterTrackReserve{20, 12, std::nan(""), kInf, 0}; }, false},
    };
    for (const Case& c : cases) {
        ColumnRefitInput in = movedNodeScene();
        c.spoil(in);
        EXPECT_EQ(in.isFinite(), !c.invalid) << c.what;
        const ColumnRefitResult r = refitColumns(in);
        EXPECT_EQ(r.invalidInput, c.invalid) << c.what;
        // The unspoilt scene yields a route for edge 1, so empty routes tell refused input from
        // accepted input.
        EXPECT_EQ(r.routes.empty(), c.invalid) << c.what;
        if (c.invalid) {
            EXPECT_EQ(r.missingEndpointEdges + r.crossDomainEdges + r.crossComponentEdges + r.crossAxisEdges, 0u);
            EXPECT_THAT(r.reservedEdges, IsEmpty());
            EXPECT_EQ(r.lanePasses, 0);
        }
    }
}

TEST(ColumnProblemBuilder, ItemsAndLimits) {
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one, the d of "domain" would become part of the escape.
    EXPECT_EQ(domainItemId("D"), std::string("\x1e") + "domain:D");
    struct Case {
        const char* what;
        std::int32_t direction;
        std::string column;  // domain id of the column
        double centre, size;         // of the first item
        double lo, hi;
    };
    // The node's box starts at (10, 5) and measures 40 by 20. Upright drawings use x, so the
    // centre is 10 + 20 = 30 and the size 40; sideways ones use y, so 5 + 10 = 15 and 20. The
    // limits are the domain's box on that same axis, x 100 to 300 or y 5 to 25, and the root has
    // none.
    const Case cases[] = {
        {"root, top to bottom", 0, "", 30, 40, -kInf, kInf},
        {"root, left to right", 2, "", 15, 20, -kInf, kInf},
        {"nested, bottom to top", 1, "D", 30, 40, 100, 300},
        {"nested, right to left", 3, "D", 15, 20, 5, 25},
    };
    for (const Case& c : cases) {
        ColumnRefitInput in;
        in.direction = c.direction;
        in.nodesep = 25;
        in.domains = {{"D", "", 0, 1, c.direction, 100, 5, 300, 25}, {"E", "D", 0, 2, c.direction, 120, 10, 180, 20}};
        in.nodes = {box("n", c.column, 0, 0, 10, 5, 40, 20, false), box("x", "E", 0, 0, 0, 0, 1, 1, true)};
        addBands(in, c.column, 0, {0});
        // Without this band x would not be selected, and an unselected moved node marks no domain
        // as moved.
        addBands(in, "E", 0, {0});
        const column_refit::ColumnRefitInput p = buildColumnProblem(modelOf(in), ColumnKey{c.column, 0});
        ASSERT_GE(p.nodes.size(), 1u) << c.what;
        EXPECT_EQ(p.nodes[0].id, "n");
        EXPECT_EQ(p.nodes[0].center, c.centre) << c.what;
        EXPECT_EQ(p.nodes[0].size, c.size) << c.what;
        EXPECT_FALSE(p.nodes[0].changed);
        EXPECT_EQ(p.lowerLimit, c.lo) << c.what;
        EXPECT_EQ(p.upperLimit, c.hi) << c.what;
        EXPECT_EQ(p.nodeSpacing, 25);
        // No edge spacing is set on the input, so this is what comes by default.
        EXPECT_EQ(p.edgeSpacing, 20);
        // The domain nested in the column comes after its nodes, moved when a
        // node inside it is.
        const std::string nested = c.column.empty() ? "D" : "E";
        ASSERT_EQ(p.nodes.size(), 2u) << c.what;
        EXPECT_EQ(p.nodes[1].id, domainItemId(nested));
        // x sits in E and E in D, so its move reaches the item of either domain.
        EXPECT_EQ(p.nodes[1].changed, true) << c.what;
        EXPECT_EQ(p.nodes[1].rank, c.column.empty() ? 1 : 2);
    }
    // The nested domain's box on the cross axis: x0 = 100, x1 = 300 upright.
    ColumnRefitInput in;
    in.direction = 1;
    in.domains = {{"D", "", 0, 3, 1, 100, 0, 300, 50}};
    const column_refit::ColumnRefitInput p = buildColumnProblem(modelOf(in), ColumnKey{"", 0});
    ASSERT_EQ(p.nodes.size(), 1u);
    EXPECT_EQ(p.nodes[0].center, 200);
    EXPECT_EQ(p.nodes[0].size, 200);
    EXPECT_FALSE(p.nodes[0].changed);
}

TEST(ColumnProblemBuilder, EdgesOfTheColumn) {
    ColumnRefitInput in;
    in.nodes = {box("v", "", 0, 5, 0, 0, 10, 10), box("w", "", 0, 2, 0, 0, 10, 10), box("u", "", 0, 5, 0, 0, 10, 10),
                box("o", "", 1, 3, 0, 0, 10, 10)};
    addBands(in, "", 0, {2, 5});
    addBands(in, "", 1, {3});
    in.edges = {edge(4, "v", "w"), edge(2, "v", "u"), edge(3, "v", "o"), edge(1, "w", "u"), edge(5, "v", "ghost")};
    in.routes[4] = {{11, 400}, {12, 300}};
    const column_refit::ColumnRefitInput p = buildColumnProblem(modelOf(in), ColumnKey{"", 0});
    ASSERT_EQ(p.edges.size(), 2u);  // not the rank-level one, the other column's or the unknown end's
    EXPECT_EQ(p.edges[0].key, 1);
    EXPECT_THAT(p.edges[0].coordinates, IsEmpty());
    EXPECT_EQ(p.edges[1].key, 4);
    // The problem runs an edge from the lower rank to the higher one. Edge 4 is stored from v on
    // rank 5 to w on rank 2, so its ends swap and its x values 11, 12 turn into 12, 11.
    EXPECT_EQ(p.edges[1].from, "w");
    EXPECT_EQ(p.edges[1].to, "v");
    EXPECT_THAT(p.edges[1].coordinates, ElementsAre(12, 11));

    struct Label {
        std::int32_t direction;
        float width, height;
        double span;
    };
    // The span is the label's side on the cross axis plus 10: the width when upright, 30 + 10 =
    // 40, the height when sideways, 12 + 10 = 22. A side of 0 or NaN gives 0, without the 10.
    const Label labels[] = {{3, 30, 12, 22}, {3, 30, 0, 0}, {0, 30, 12, 40}, {2, 30, 12, 22},
                            {0, kNaNF, 12, 0}, {1, 0, 12, 0}};
    for (const Label& l : labels) {
        ColumnRefitInput one;
        one.direction = l.direction;
        one.nodes = {box("a", "", 0, 0, 0, 0, 1, 1), box("b", "", 0, 2, 0, 0, 1, 1)};
        addBands(one, "", 0, {0, 2});
        one.edges = {edge(1, "a", "b", l.width, l.height)};
        // The NaN width reaches the builder because this call does not refuse non-finite input the
        // way refitColumns does.
        const column_refit::ColumnRefitInput q = buildColumnProblemFor(one, "", 0);
        ASSERT_EQ(q.edges.size(), 1u);
        EXPECT_EQ(q.edges[0].labelSpan, l.span) << l.direction << " " << l.width << "x" << l.height;
    }
}

TEST(ColumnReserveRequest, OrderBands) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, float>> rankLo;
        std::vector<std::int32_t> ranks;
    };
    // Bands are ordered by where they lie, not by rank: upwards, rank 3 at 0 comes first. Equal
    // lows fall back to the rank, so 2 precedes 7 at 50.
    const Case cases[] = {
        {"downwards", {{1, 0}, {2, 100}, {3, 200}}, {1, 2, 3}},
        {"upwards", {{1, 200}, {2, 100}, {3, 0}}, {3, 2, 1}},
        {"equal lows by rank", {{7, 50}, {2, 50}, {4, 10}}, {4, 2, 7}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        ColumnBands bands;
        for (const auto& [rank, lo] : c.rankLo) bands.bandByRank[rank] = ColumnBand{"", 0, rank, lo, lo + 40};
        const BandOrder order = orderBands(bands);
        EXPECT_EQ(order.ranks, c.ranks) << c.what;
        ASSERT_EQ(order.intervals.size(), c.ranks.size());
        for (std::size_t k = 0; k < c.ranks.size(); ++k) {
            // position is the inverse of ranks, from a rank to its index in the order; the lane
            // request names bands by that index.
            EXPECT_EQ(order.position.at(c.ranks[k]), static_cast<std::int32_t>(k)) << c.what;
            EXPECT_EQ(order.intervals[k].first, bands.bandByRank.at(c.ranks[k]).lo);
            EXPECT_EQ(order.intervals[k].second, order.intervals[k].first + 40);
        }
        EXPECT_EQ(order.position.size(), c.ranks.size());
    }
}

// Column D/0 of a top-to-bottom drawing with bands on ranks 0..3 and 5.
TEST(ColumnReserveRequest, OneColumn) {
    ColumnRefitInput in;
    in.nodesep = 50;
    in.routerReserve = RouterTrackReserve{7, 9, 0, 0, 0};
    in.domains = {{"D", "", 0, 0, 0, -10, -20, 990, 980}, {"N", "D", 0, 2, 0, 300, 200, 400, 240}};
    in.nodes = {box("a", "D", 0, 0, 0, 0, 40, 40),   box("b", "D", 0, 3, 0, 300, 40, 40),
                box("c", "D", 0, 3, 100, 300, 40, 40), box("d", "D", 0, 0, 100, 0, 40, 40),
                box("f", "D", 0, 5, 0, 500, 40, 40),  box("z", "D", 0, 4, 200, 410, 30, 20)};
    addBands(in, "D", 0, {0, 1, 2, 3, 5});
    in.edges = {edge(1, "a", "b"), edge(2, "c", "d"), edge(3, "b", "f", 30, 12)};
    // Link 100 refers to lane edge 1 of this column; link 101 names 99, which the column lacks,
    // and is dropped.
    in.links = {{100, "a", "b", 1, true}, {101, "x", "y", 99, false}};
    // The second span belongs to the root column and the third covers ranks 8 and 9, which have no
    // bands, so one span survives.
    in.spans = {{"D", 0, 1, 4, 5, 6, 7, 8}, {"", 0, 0, 5, 1, 1, 1, 1}, {"D", 0, 8, 9, 0, 0, 0, 0}};

    const ColumnModel model = modelOf(in);
    const ColumnKey key{"D", 0};
    const column_refit::ColumnRefitInput problem = buildColumnProblem(model, key);
    // The fit is written by hand, which keeps the expected lanes independent of the solver. Its
    // coordinates run from the lower rank to the higher, like the problem's edges.
    column_refit::ColumnRefitResult fit;
    fit.bendCoordinates = {{1, {10, 20}}, {2, {30, 40}}, {3, {50}}};
    fit.reroutedEdges = {2};
    ColumnBands bands;
    collectComponentBands(bands, in, key);
    const LaneAlignInput r = buildColumnReserveRequest(model, key, problem, fit, bands);

    ASSERT_EQ(r.bands.size(), 5u);
    EXPECT_EQ(r.bands[4].lo, 500);
    EXPECT_EQ(r.bands[4].hi, 540);

    ASSERT_EQ(r.nodes.size(), 7u);
    EXPECT_EQ(r.nodes[0].id, "a");
    EXPECT_EQ(r.nodes[0].band, 0);
    EXPECT_EQ(r.nodes[2].orderLo, 100);
    EXPECT_EQ(r.nodes[2].orderHi, 140);
    EXPECT_EQ(r.nodes[2].rankLo, 300);
    EXPECT_EQ(r.nodes[2].rankHi, 340);
    EXPECT_EQ(r.nodes[4].band, 4);
    EXPECT_EQ(r.nodes[5].id, "z");
    EXPECT_EQ(r.nodes[5].band, -1);  // rank 4 has no band
    // Items keep the problem's order: the six nodes, then the nested domain with its own box.
    EXPECT_EQ(r.nodes[6].id, domainItemId("N"));
    EXPECT_EQ(r.nodes[6].band, 2);
    EXPECT_EQ(r.nodes[6].orderLo, 300);
    EXPECT_EQ(r.nodes[6].rankHi, 240);

    ASSERT_EQ(r.edges.size(), 4u);
    EXPECT_EQ(r.edges[0].id, 1);
    EXPECT_THAT(r.edges[0].laneCoords, ElementsAre(10, 20));
    // An edge may move when the fit lists it as rerouted, which holds for edge 2 but not for edge
    // 1.
    EXPECT_FALSE(r.edges[0].movable);
    EXPECT_EQ(r.edges[1].v, "c");
    // The fit holds 30, 40 from d to c, but the scene's edge runs from c to d, so the order is
    // turned.
    EXPECT_THAT(r.edges[1].laneCoords, ElementsAre(40, 30));  // from v's side
    EXPECT_TRUE(r.edges[1].movable);
    // With no band on rank 4, ranks 3 and 5 are neighbours in the band order. The fitted 50 is not
    // lost: it becomes the centre of the label's obstacle.
    EXPECT_THAT(r.edges[2].laneCoords, IsEmpty());  // neighbouring bands
    // The link shows up as a further edge under its own id, with no lanes and not movable; the
    // same tie value stands in its entry in links.
    EXPECT_EQ(r.edges[3].id, 100);
    EXPECT_EQ(r.edges[3].tie, 100);
    EXPECT_THAT(r.edges[3].laneCoords, IsEmpty());
    EXPECT_FALSE(r.edges[3].movable);
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].edgeId, 100);
    EXPECT_EQ(r.links[0].tie, 100);
    EXPECT_EQ(r.links[0].laneEdgeId, 1);
    EXPECT_TRUE(r.links[0].reversed);

    // Edge 3's label sits on rank 4, between bands 3 and 5: position 420,
    // past the middles of four bands.
    ASSERT_EQ(r.obstacles.size(), 1u);
    EXPECT_EQ(r.obstacles[0].ownerEdgeId, 3);
    EXPECT_EQ(r.obstacles[0].band, -1);
    // The gap between the two bands runs from 340 to 500, so its middle is 420. The band middles
    // 20, 120, 220 and 320 come before it, which puts the label after index 3.
    EXPECT_EQ(r.obstacles[0].gapAfter, 3);
    EXPECT_EQ(r.obstacles[0].center, 50);
    // Half the label span, (30 + 10) / 2.
    EXPECT_EQ(r.obstacles[0].halfWidth, 20);

    ASSERT_EQ(r.frames.size(), 2u);  // the span over ranks 1..4, then D's box
    EXPECT_EQ(r.frames[0].lo, 5);
    EXPECT_EQ(r.frames[0].hi, 7);
    // Of ranks 1 to 4 only 1, 2 and 3 have bands, hence the indices 1 to 3.
    EXPECT_EQ(r.frames[0].firstBand, 1);
    EXPECT_EQ(r.frames[0].lastBand, 3);
    EXPECT_EQ(r.frames[1].lo, -10);
    EXPECT_EQ(r.frames[1].hi, 990);
    EXPECT_EQ(r.frames[1].firstBand, 0);
    EXPECT_EQ(r.frames[1].lastBand, 4);

    EXPECT_EQ(r.params.nodeSep, 50);
    EXPECT_EQ(r.params.edgeSep, 20);
    EXPECT_EQ(r.params.nodeMargin, 7);
    EXPECT_EQ(r.params.maxPortStep, 9);
    EXPECT_EQ(r.params.maxPasses, 8);
}

TEST(ColumnRefitEntry, EdgesThatAreOnlyCounted) {
    ColumnRefitInput in;
    in.domains = {{"H", "", 0, 1, 2, 0, 0, 100, 100}};
    in.nodes = {box("a", "", 0, 0, 0, 0, 10, 10), box("b", "", 0, 2, 0, 200, 10, 10), box("c", "", 1, 0, 50, 0, 10, 10),
                box("h1", "H", 0, 0, 0, 0, 10, 10), box("h2", "H", 0, 2, 50, 0, 10, 10),
                box("lost", "nowhere", 0, 1, 0, 0, 1, 1)};
    addBands(in, "", 0, {0, 1, 2});
    addBands(in, "", 1, {0});
    in.edges = {edge(1, "a", "ghost"), edge(2, "a", "h1"), edge(3, "a", "c"), edge(4, "h1", "h2"), edge(5, "h2", "h1"),
                edge(6, "a", "b"), edge(7, "lost", "b")};
    in.routes[4] = {{1, 2}, {3, 4}};
    in.routes[2] = {{9, 9}};
    in.routes[6] = {{5, 120}};
    const ColumnRefitResult r = refitColumns(in);
    EXPECT_FALSE(r.invalidInput);
    // Edge 7 counts here beside edge 1: the node "lost" exists, but its domain is unknown, so it
    // is not selected and the lookup by id fails.
    EXPECT_EQ(r.missingEndpointEdges, 2u);
    EXPECT_EQ(r.crossDomainEdges, 1u);
    EXPECT_EQ(r.crossComponentEdges, 1u);
    // H runs left to right in a top-to-bottom scene, so its inner edges 4 and 5 are not refitted.
    // The stored route of 4 passes through unchanged, and 5, which has none, gets none.
    EXPECT_EQ(r.crossAxisEdges, 2u);
    // Edge 2 had a stored route as well, but it crosses domains and gets no entry.
    ASSERT_EQ(r.routes.size(), 2u);
    EXPECT_EQ(r.routes.at(4), in.routes.at(4));
    EXPECT_EQ(r.routes.at(6), (std::vector<glm::vec2>{{5, 120}}));  // kept, at rank 1's middle
}

TEST(ColumnRefitEntry, RoutesRunFromVToW) {
    struct Case {
        std::int32_t direction;
        std::vector<glm::vec2> stored;  // v (rank 4) to w (rank 1)
        std::vector<glm::vec2> expected;
    };
    // Ranks 3 and 2 lie between the ends, so the bends land at 320 and 220, in order from v to w,
    // while the cross coordinates 70 and 60 stay. Directions 0 and 1 agree because both read the
    // position from the same bands.
    const Case cases[] = {
        {0, {{70, 0}, {60, 0}}, {{70, 320}, {60, 220}}},
        {2, {{0, 70}, {0, 60}}, {{320, 70}, {220, 60}}},
        {1, {{70, 0}, {60, 0}}, {{70, 320}, {60, 220}}},
    };
    for (const Case& c : cases) {
        ColumnRefitInput in;
        in.direction = c.direction;
        in.nodes = {box("v", "", 0, 4, 0, 0, 10, 10), box("w", "", 0, 1, 0, 0, 10, 10)};
        addBands(in, "", 0, {1, 2, 3, 4});
        in.edges = {edge(1, "v", "w")};
        in.routes[1] = c.stored;
        const ColumnRefitResult r = refitColumns(in);
        ASSERT_EQ(r.routes.count(1), 1u) << c.direction;
        EXPECT_EQ(r.routes.at(1), c.expected) << c.direction;
    }
}

TEST(ColumnRefitEntry, MovedNodePushesTheRouteAside) {
    const ColumnRefitResult r = refitColumns(movedNodeScene());
    // m's centre 20, half its width 20, half of nodesep and edgesep 35.
    EXPECT_EQ(r.routes.at(1), (std::vector<glm::vec2>{{75, 120}}));
    EXPECT_THAT(r.reservedEdges, IsEmpty());  // no router reserve asked
    EXPECT_EQ(r.lanePasses, 0);
}

TEST(ColumnRefitEntry, ReserveOverTwoColumns) {
    // Column "" holds the higher edge ids, so results come sorted by id, not
    // by column.
    ColumnRefitInput in;
    in.nodesep = 50;
    in.routerReserve = RouterTrackReserve{20, 12, 0, 0, 0};
    in.domains = {{"D", "", 0, 5, 0, 500, 0, 900, 400}};
    for (const std::string dom : {"", "D"}) {
        const float x = dom.empty() ? 0.0f : 600.0f;
        in.nodes.push_back(box(dom + "a", dom, 0, 0, x, 0, 40, 40));
        in.nodes.push_back(box(dom + "b", dom, 0, 3, x, 300, 40, 40));
        in.nodes.push_back(box(dom + "m", dom, 0, 1, x, 100, 40, 40, true));
        in.nodes.push_back(box(dom + "n", dom, 0, 2, x + 100, 200, 40, 40));
        addBands(in, dom, 0, {0, 1, 2, 3});
    }
    // Edge 8 joins neighbouring ranks and has no bend to place, so it is not among the reserved
    // ones. Edge 3 runs against the ranks, from 2 to 0.
    in.edges = {edge(9, "a", "b"), edge(8, "a", "m"), edge(2, "Da", "Db"), edge(3, "Dn", "Da")};
    in.routes[9] = {{20, 120}, {20, 220}};
    in.routes[2] = {{620, 120}, {620, 220}};
    const ColumnRefitResult r = refitColumns(in);
    // 9 and 2 run through a moved node; 3 has no stored route.
    EXPECT_THAT(r.reservedEdges, ElementsAre(2, 3, 9));

    // What the channel reserve said of each column.
    const ColumnModel model = modelOf(in);
    // The loop repeats the steps for each column by hand, so the expected values come from the
    // same functions and not from fixed numbers. The order matters: the fit needs the problem, and
    // the reserve request needs the problem, the fit and the bands.
    std::int32_t passes = 0;
    bool unsettled = false;
    std::vector<std::int32_t> shifted;
    for (const std::string dom : {"", "D"}) {
        const ColumnKey key{dom, 0};
        const column_refit::ColumnRefitInput problem = buildColumnProblem(model, key);
        column_refit::ColumnRefitResult fit;
        column_refit::refitColumns(problem, fit);
        ColumnBands bands;
        collectComponentBands(bands, in, key);
        const LaneAlignResult reserved = alignLongEdges(buildColumnReserveRequest(model, key, problem, fit, bands));
        // The whole result reports the largest pass count of its columns, and is unsettled as soon
        // as one column is.
        passes = std::max(passes, reserved.passes);
        unsettled = unsettled || reserved.unsettled;
        for (const LaneShift& s : reserved.shifts) {
            shifted.push_back(s.edgeId);
            // A shift moves the whole lane, so every bend of the edge gets the same x. The cast
            // matches the float points of the route; without it the exact comparison could fail on
            // rounding.
            for (const glm::vec2& p : r.routes.at(s.edgeId)) EXPECT_EQ(p.x, static_cast<float>(s.newCoord));
        }
    }
    // Makes sure the alignment ran; with zero passes the comparisons around it would show little.
    EXPECT_GE(passes, 1);
    EXPECT_EQ(r.lanePasses, passes);
    EXPECT_EQ(r.lanesUnsettled, unsettled);
    // The shifts were gathered column by column, the root with its higher ids first, while the
    // result is in id order.
    std::sort(shifted.begin(), shifted.end());
    std::vector<std::int32_t> entries;
    for (const ReserveEntry& e : r.reserveEntries) entries.push_back(e.edgeId);
    EXPECT_EQ(entries, shifted);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(r.routes.at(9).size(), 2u);
    EXPECT_EQ(r.routes.at(9)[0].y, 120);
    EXPECT_EQ(r.routes.at(9)[1].y, 220);
}

}  // namespace
