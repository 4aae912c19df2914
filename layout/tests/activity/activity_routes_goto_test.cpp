/*
 * Tests how goto edges are routed to their labels, from the small geometry helpers up to whole
 * graphs. The fixed cases place boxes by hand, call route_gotos and compare the resulting points
 * as text. The last test instead compares the router with reference::choose, a slow but plain
 * search over random boxes. Routes already in the result count as drawn, so they have to be stored
 * before route_gotos runs.
 */
#include "layout/activity/activity_goto_routes.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "activity_route_graphs.hpp"
#include "diagram/activity_structure.hpp"

namespace {

using namespace activity_routes_test;
using diagram::layout::elbow_route;
using diagram::layout::normalise_orthogonal_route;
using diagram::layout::route_clear_of_obstacles;
using diagram::layout::sorted_distinct_coordinates;

// Used for both the row and the column gap. Lanes lie half of it, 20, off a box, and a quarter of
// it, 10, is the distance first kept from drawn routes.
constexpr float kGap = 40.0f;

// The structure is built from the graph as it stands, so add the nodes and edges first.
void route_gotos(RoutedGraph& g) {
    const diagram::ActivityStructure structure(g.graph);
    diagram::layout::route_goto_edges(g.graph, structure, kGap, kGap, g.result);
}

// Every run is horizontal or vertical.
bool orthogonal(const RoutePoints& r) {
    // Compares exactly, without tolerance; a route of fewer than two points passes.
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (r[i].x != r[i - 1].x && r[i].y != r[i - 1].y) return false;
    }
    return true;
}

// An empty optional means the route doubles back on itself. That is different from an empty route,
// which is a valid result for empty input.
TEST(ActivityGotoGeometry, NormaliseMergesRunsAndRefusesTurningBack) {
    struct Case {
        const char* what;
        RoutePoints in;
        std::optional<RoutePoints> want;
    };
    const Case cases[] = {
        {"empty", {}, RoutePoints{}},
        {"repeated and nearly repeated points dropped", {{0, 0}, {0, 0}, {0.2f, 0.1f}, {10, 0}}, RoutePoints{{0, 0}, {10, 0}}},
        {"collinear runs merged", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 20}}, RoutePoints{{0, 0}, {10, 0}, {10, 20}}},
        {"a corner kept", {{0, 0}, {10, 0}, {10, 10}}, RoutePoints{{0, 0}, {10, 0}, {10, 10}}},
        {"turning straight back fails", {{0, 0}, {10, 0}, {5, 0}}, std::nullopt},
        {"turning back upright fails", {{0, 0}, {0, 10}, {0, 4}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RoutePoints> got = normalise_orthogonal_route(c.in);
        // Must stop the test on a mismatch, because the next step reads both optionals whenever
        // the first one has a value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(text_of(*got), text_of(*c.want)) << c.what;
        }
    }
}

TEST(ActivityGotoGeometry, ElbowClearanceAndLaneValues) {
    // The elbow runs level first and then upright. Ends on one row need no corner, and equal ends
    // still give two points, so callers can rely on a first and a last one.
    EXPECT_EQ(text_of(elbow_route({0, 0}, {30, 40})), "(0,0)(30,0)(30,40)");
    EXPECT_EQ(text_of(elbow_route({0, 0}, {30, 0})), "(0,0)(30,0)");
    EXPECT_EQ(text_of(elbow_route({5, 5}, {5, 5})), "(5,5)(5,5)");

    const std::vector<ui2::Rect> box{{10, 10, 20, 20}};
    const RoutePoints grazing{{0, 8.5f}, {40, 8.5f}};  // 1.5 above the box: inside the clearance of 2
    // This one passes 2.5 above the box, just outside the clearance.
    const RoutePoints passing{{0, 7.5f}, {40, 7.5f}};
    EXPECT_FALSE(route_clear_of_obstacles(grazing, box));
    EXPECT_TRUE(route_clear_of_obstacles(passing, box));
    EXPECT_TRUE(route_clear_of_obstacles(grazing, {}));
    // A single point has no segment that could touch anything, so it counts as clear even in the
    // middle of the box.
    EXPECT_TRUE(route_clear_of_obstacles(RoutePoints{{20, 20}}, box));

    // 1.1 is a tenth from 1.0 and merges into it, 1.3 is far enough away to stay, and NaN is
    // dropped, which would otherwise break the ordering that sorting needs.
    EXPECT_EQ(sorted_distinct_coordinates({3.0f, 1.0f, 1.1f, 2.0f, 1.3f, NAN}), (std::vector<float>{1.0f, 1.3f, 2.0f, 3.0f}));
}

// A goto point left of a box, its label point right of it, on one line.
struct Detour : RoutedGraph {
    // The wall covers x 80 to 120 and y -20 to 20, across the straight line from goto to label.
    // Half a gap off its sides lie the lanes that the expected points use: x 60, y -40 and y 40.
    std::uint32_t go = node("go", {0, 0, 0, 0}, ActivityRole::Goto);
    std::uint32_t label = node("label", {200, 0, 0, 0}, ActivityRole::LabelAnchor);
    std::uint32_t wall = node("wall", {80, -20, 40, 40});
    // A drawn route along the given height, between two unsized points.
    void drawn_route_at(float y) {
        // The route reaches past goto and label on both sides, so it runs alongside the whole of a
        // lane at that height.
        const std::uint32_t from = node("from", {-100, y, 0, 0});
        const std::uint32_t to = node("to", {400, y, 0, 0});
        result.edge_routes[edge(from, to)] = {{-100, y}, {400, y}};
    }
};

// The box starts at y 200, well below the label at y 110, so the elbow is clear and no lane is
// searched.
TEST(ActivityGotoRoutes, ElbowKeptWhenItTouchesNoBox) {
    RoutedGraph g;
    const auto go = g.node("go", {20, 10, 0, 0}, ActivityRole::Goto);
    const auto label = g.node("label", {220, 110, 0, 0}, ActivityRole::LabelAnchor);
    g.node("aside", {0, 200, 100, 40});
    const auto e = g.edge(go, label, EdgeBranch::Goto);
    route_gotos(g);
    EXPECT_EQ(text_of(g.route(e)), "(20,10)(220,10)(220,110)");
}

// Upper and lower way round cost the same, 280 of length plus 3 bends at 40, or 400, and the upper
// one is built first. A route at -35 is 5 from the upper lane, under the limit of 10, which leaves
// the lower. With -45 and 35 both lanes are too near, so the second pass counts crossings: the
// upper way has none, the lower crosses 35 twice. Routes exactly on both lanes rule out both
// passes.
TEST(ActivityGotoRoutes, RoundsABoxAndAvoidsDrawnRoutes) {
    struct Case {
        const char* what;
        std::vector<float> drawn;  // heights of routes drawn before
        const char* want;
    };
    const Case cases[] = {
        {"the cheapest lane, the upper one first", {}, "(0,0)(60,0)(60,-40)(200,-40)(200,0)"},
        {"a drawn route on the upper lane", {-40}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"a drawn route a quarter gap off the upper lane", {-35}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"near routes on both sides: the second pass, fewest crossings", {-45, 35},
         "(0,0)(60,0)(60,-40)(200,-40)(200,0)"},
        {"the same, mirrored", {-35, 45}, "(0,0)(60,0)(60,40)(200,40)(200,0)"},
        {"routes on both lanes: the elbow", {-40, 40}, "(0,0)(200,0)"},
    };
    for (const Case& c : cases) {
        Detour g;
        for (const float y : c.drawn) g.drawn_route_at(y);
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), c.want) << c.what;
        EXPECT_TRUE(orthogonal(g.route(e))) << c.what;
    }
}

// Both edges have the same ends, so without the exception for a common label the first path would
// block the second.
TEST(ActivityGotoRoutes, GotosIntoOneLabelMayShareTheirRuns) {
    Detour g;
    const auto first = g.edge(g.go, g.label, EdgeBranch::Goto);
    const auto again = g.edge(g.go, g.label, EdgeBranch::Goto);
    route_gotos(g);
    EXPECT_EQ(text_of(g.route(first)), "(0,0)(60,0)(60,-40)(200,-40)(200,0)");
    // Not pushed to the lower lane by the first one's runs.
    EXPECT_EQ(text_of(g.route(again)), text_of(g.route(first)));
}

TEST(ActivityGotoRoutes, NeverRunsAlongTheFlowsThroughItsLabel) {
    // A label point on the flow between two boxes, the goto below and to the
    // right: from below it would come up the label's own flow, from above
    // down the flow into it, so it joins the label from the side.
    RoutedGraph g;
    const auto above = g.node("above", {0, 0, 100, 40});
    const auto label = g.node("label", {50, 60, 0, 0}, ActivityRole::LabelAnchor);
    const auto below = g.node("below", {0, 80, 100, 40});
    const auto go = g.node("go", {200, 160, 0, 0}, ActivityRole::Goto);
    // The two flows cover x 50 from y 40 to y 80, passing through the label. They must be in the
    // result before routing so that the goto can avoid them.
    g.result.edge_routes[g.edge(above, label)] = {{50, 40}, {50, 60}};
    g.result.edge_routes[g.edge(label, below)] = {{50, 60}, {50, 80}};
    const auto e = g.edge(go, label, EdgeBranch::Goto);
    const auto again = g.edge(go, label, EdgeBranch::Goto);
    route_gotos(g);
    // Column 120 is half a gap right of both boxes, and row 60 is the label's own, which makes the
    // last leg level.
    EXPECT_EQ(text_of(g.route(e)), "(200,160)(120,160)(120,60)(50,60)");
    // A second goto into the label still shares the way in.
    EXPECT_EQ(text_of(g.route(again)), text_of(g.route(e)));
}

TEST(ActivityGotoRoutes, ElbowWhenNothingElseWillDo) {
    {
        // Hidden: not planned, so the elbow even through the box.
        Detour g;
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        // Only the line style sets this edge apart from the one in the detour tests, so the
        // straight result comes from the edge being hidden.
        g.graph.find_edge_mut(e)->line_style = ::model::LineStyle::Invisible;
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(0,0)(200,0)");
    }
    {
        // The goto sits inside a box: every path touches it.
        Detour g;
        g.node("around", {-10, -10, 20, 20});
        const auto e = g.edge(g.go, g.label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(0,0)(200,0)");
    }
    {
        // Goto and label share one point, and the route still has two entries.
        RoutedGraph g;
        const auto go = g.node("go", {50, 50, 0, 0}, ActivityRole::Goto);
        const auto label = g.node("label", {50, 50, 0, 0}, ActivityRole::LabelAnchor);
        const auto e = g.edge(go, label, EdgeBranch::Goto);
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(50,50)(50,50)");
    }
    {
        // A missing box: the edge keeps what it had.
        RoutedGraph g;
        const auto go = g.node("go", {0, 0, 0, 0}, ActivityRole::Goto);
        const auto label = g.unplaced("label", ActivityRole::LabelAnchor);
        const auto e = g.edge(go, label, EdgeBranch::Goto);
        // The odd points serve as a marker: a router that wrote anything to this edge would
        // replace them.
        g.result.edge_routes[e] = {{1, 2}, {3, 4}};
        route_gotos(g);
        EXPECT_EQ(text_of(g.route(e)), "(1,2)(3,4)");
    }
}

TEST(ActivityGotoRoutes, NaturalApproachBeatsAShorterPath) {
    // The label sits on top of a box and is reached from below: the path
    // that comes up under it wins although it bends more.
    RoutedGraph g;
    const auto go = g.node("go", {0, 200, 0, 0}, ActivityRole::Goto);
    const auto label = g.node("label", {300, 0, 0, 0}, ActivityRole::LabelAnchor);
    g.node("block", {100, 150, 100, 100});
    const auto e = g.edge(go, label, EdgeBranch::Goto);
    route_gotos(g);
    // The cheapest clear path, over the top (cost 580), would enter sideways.
    EXPECT_EQ(text_of(g.route(e)), "(0,200)(80,200)(80,130)(300,130)(300,0)");
}

}  // namespace

// The lane search as plainly described: every candidate built, a stable
// sort of all, the first 4096 searched in two passes. The router's partial
// selection must choose the same paths.
namespace reference {

struct Segment {
    // The third point is the last one of the whole route the segment belongs to; it shows whether
    // two gotos lead into the same label.
    glm::vec2 a, b, end;
    bool from_goto;
};

// Coordinates under a quarter unit apart count as equal throughout the search.
bool near(float a, float b) { return std::fabs(a - b) < 0.25f; }

// The first three fields are the sort keys in order. The column x is stored separately because
// normalising can merge it away, for example when the lane lies on the goto's own row.
struct Candidate {
    bool natural;
    float cost;
    float x;
    RoutePoints route;
};

// Tries the elbow, then paths of up to five points that leave on the goto's row, change rows at
// column x and reach the label's column along row y. The candidates are ranked, cut to a fixed
// number and searched twice, first keeping well clear of recorded routes and then only refusing to
// lie on them. The elbow is also the answer when both passes find nothing.
RoutePoints choose(glm::vec2 a, glm::vec2 b, const std::vector<ui2::Rect>& obstacles,
                   const std::vector<Segment>& recorded, float rg, float cg) {
    const RoutePoints elbow = elbow_route(a, b);
    if (route_clear_of_obstacles(elbow, obstacles)) return elbow;
    std::vector<float> xs{b.x};
    std::vector<float> ys{a.y, b.y};
    const ui2::Rect* approach = nullptr;
    for (const ui2::Rect& o : obstacles) {
        // Looks for the box over the label's column that stands nearest to the label on the goto's
        // side, since it may leave too little room for a normal lane.
        if (!(o.x < b.x && b.x < o.x + o.width)) continue;
        if (a.y - b.y > 0.25f && o.y - b.y > 0.25f && (!approach || o.y < approach->y)) approach = &o;
        if (a.y - b.y < -0.25f && o.y + o.height - b.y < -0.25f &&
            (!approach || o.y + o.height > approach->y + approach->height)) {
            approach = &o;
        }
    }
    // The extra row halves the space between that box and the label: with the label at y 60 and
    // the box top at 80, it is 70.
    if (approach) ys.push_back(a.y > b.y ? (approach->y + b.y) / 2 : (approach->y + approach->height + b.y) / 2);
    for (const ui2::Rect& o : obstacles) {
        xs.push_back(o.x - cg / 2);
        xs.push_back(o.x + o.width + cg / 2);
        ys.push_back(o.y - rg / 2);
        ys.push_back(o.y + o.height + rg / 2);
    }
    xs = sorted_distinct_coordinates(xs);
    ys = sorted_distinct_coordinates(ys);
    std::vector<Candidate> all;
    // Rows on the outside and columns on the inside, both rising, fix the build order. The stable
    // sort falls back on it, so swapping the loops could change which of two equal paths wins.
    for (const float y : ys) {
        for (const float x : xs) {
            // A column at the goto itself would leave the first leg without length.
            if (near(x, a.x)) continue;
            const RoutePoints raw{a, {x, a.y}, {x, y}, {b.x, y}, b};
            std::optional<RoutePoints> r = normalise_orthogonal_route(raw);
            // Candidates that double back, or shrink to fewer than two points, are dropped before
            // they are ranked.
            if (!r || r->size() < 2) continue;
            const glm::vec2 p1 = (*r)[1];
            const glm::vec2 q = (*r)[r->size() - 2];
            // A path is natural when it leaves the goto level and towards the label, and its last
            // leg arrives from the side the goto is on. With both on one row, the last leg has to
            // be level too.
            bool natural = near(p1.y, a.y);
            if (b.x - a.x > 0.25f) natural = natural && p1.x - a.x > 0.25f;
            if (b.x - a.x < -0.25f) natural = natural && p1.x - a.x < -0.25f;
            if (a.y - b.y > 0.25f) {
                natural = natural && q.y - b.y > 0.25f;
            } else if (a.y - b.y < -0.25f) {
                natural = natural && q.y - b.y < -0.25f;
            } else {
                natural = natural && near(q.y, b.y);
                if (q.x - b.x > 0.25f) natural = natural && a.x - b.x > 0.25f;
                else if (q.x - b.x < -0.25f) natural = natural && a.x - b.x < -0.25f;
                else natural = natural && std::fabs(a.x - b.x) <= 0.25f;
            }
            // Each point between the ends is a bend and costs one row gap; the length is added on
            // top. Three bends and 280 of length at a gap of 40 come to 400.
            float cost = static_cast<float>(r->size() - 2) * rg;
            for (std::size_t i = 1; i < r->size(); ++i) {
                cost += std::fabs((*r)[i].x - (*r)[i - 1].x) + std::fabs((*r)[i].y - (*r)[i - 1].y);
            }
            all.push_back({natural, cost, x, std::move(*r)});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Candidate& l, const Candidate& r) {
        if (l.natural != r.natural) return l.natural;
        if (l.cost != r.cost) return l.cost < r.cost;
        // With equal rank and cost, the column further right goes first.
        return l.x > r.x;
    });
    // The cut falls after the sort and before any clearance test, so blocked candidates use up
    // places as well.
    all.resize(std::min<std::size_t>(all.size(), 4096));
    // The first pass refuses runs within a quarter column gap of a parallel one; the second
    // refuses only those practically on top of it.
    for (const float tolerance : {cg / 4, 0.25f}) {
        const Candidate* best = nullptr;
        std::size_t best_crossings = 0;
        for (const Candidate& c : all) {
            if (!route_clear_of_obstacles(c.route, obstacles)) continue;
            const glm::vec2 end = c.route.back();
            // Segments of an earlier goto that ends at the same point are ignored, both for
            // overlap and for crossings, so such gotos can share their way.
            const auto counts = [&](const Segment& s) { return !(s.from_goto && near(s.end.x, end.x) && near(s.end.y, end.y)); };
            bool on_top = false;
            // The last segment is left out, so the leg into the label may run along a recorded
            // route. Paths with only two points are not tested at all.
            for (std::size_t i = 1; c.route.size() >= 3 && i + 1 < c.route.size(); ++i) {
                const glm::vec2 p = c.route[i - 1];
                const glm::vec2 q = c.route[i];
                for (const Segment& s : recorded) {
                    if (!counts(s)) continue;
                    const bool h = near(p.y, q.y);
                    const bool sh = near(s.a.y, s.b.y);
                    const auto lap = [](float a0, float a1, float b0, float b1) {
                        // Length shared by two ranges, negative when they are apart: 0 to 10 and 8
                        // to 20 share 10 - 8 = 2.
                        return std::min(std::max(a0, a1), std::max(b0, b1)) - std::max(std::min(a0, a1), std::min(b0, b1));
                    };
                    if (h && sh && std::fabs(p.y - s.a.y) < tolerance && lap(p.x, q.x, s.a.x, s.b.x) > 0.25f) on_top = true;
                    if (!h && !sh && std::fabs(p.x - s.a.x) < tolerance && lap(p.y, q.y, s.a.y, s.b.y) > 0.25f) on_top = true;
                }
            }
            if (on_top) continue;
            std::size_t crossings = 0;
            const auto crossing = [](glm::vec2 h0, glm::vec2 h1, glm::vec2 v0, glm::vec2 v1) {
                // The crossing has to lie more than a quarter unit inside both segments, so
                // corners and ends that merely touch do not count.
                return std::min(h0.x, h1.x) + 0.25f < v0.x && v0.x < std::max(h0.x, h1.x) - 0.25f &&
                       std::min(v0.y, v1.y) + 0.25f < h0.y && h0.y < std::max(v0.y, v1.y) - 0.25f;
            };
            for (std::size_t i = 1; i < c.route.size(); ++i) {
                const glm::vec2 p = c.route[i - 1];
                const glm::vec2 q = c.route[i];
                for (const Segment& s : recorded) {
                    if (!counts(s)) continue;
                    if (near(p.y, q.y) && near(s.a.x, s.b.x)) crossings += crossing(p, q, s.a, s.b);
                    else if (near(p.x, q.x) && near(s.a.y, s.b.y)) crossings += crossing(s.a, s.b, p, q);
                }
            }
            // Natural paths beat others whatever they cross. Among equals only strictly fewer
            // crossings replace the best, so a tie stays with the candidate sorted first, the
            // cheaper one.
            if (!best || (c.natural && !best->natural) || (c.natural == best->natural && crossings < best_crossings)) {
                best = &c;
                best_crossings = crossings;
            }
        }
        if (best) return best->route;
    }
    return elbow;
}

}  // namespace reference

// Runs the router and the plain search on the same random graphs and expects the same points from
// both.
TEST(ActivityGotoRoutes, PartialSelectionChoosesAsTheFullSortWould) {
    // A fixed start and unsigned arithmetic, which wraps by definition, give the same graphs on
    // every run.
    std::uint32_t seed = 12345;
    const auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int lane_paths = 0;
    // With 45 boxes there are more candidates than are searched; with 20,
    // fewer, so every one of them is.
    for (int round = 0; round < 6; ++round) {
        RoutedGraph g;
        std::vector<ui2::Rect> boxes;
        // 45 boxes offer up to 91 columns and 93 rows, 8463 pairs and well over the cut of 4096;
        // 20 boxes offer at most 41 by 43, or 1763.
        for (int i = 0; i < (round < 4 ? 45 : 20); ++i) {
            // Braces evaluate their entries from left to right, so the random draws keep their
            // order with every compiler; arguments of a plain call would not.
            const ui2::Rect box{std::round(next(0, 900)), std::round(next(0, 900)), std::round(next(20, 90)),
                                std::round(next(20, 60))};
            boxes.push_back(box);
            g.node("box", box);
        }
        std::vector<reference::Segment> recorded;
        for (int i = 0; i < 4; ++i) {
            const float y = std::round(next(0, 900));
            const auto from = g.node("from", {-50, y, 0, 0});
            const auto to = g.node("to", {1000, y, 0, 0});
            g.result.edge_routes[g.edge(from, to)] = {{-50, y}, {1000, y}};
            // Repeats the drawn route for the plain search, which sees only this list and not the
            // graph.
            recorded.push_back({{-50, y}, {1000, y}, {1000, y}, false});
        }
        std::vector<std::uint32_t> gotos;
        std::vector<std::pair<glm::vec2, glm::vec2>> ends;
        for (int i = 0; i < 8; ++i) {
            const glm::vec2 a{std::round(next(0, 1000)), std::round(next(0, 1000))};
            // Every third goto shares a label with the one before.
            const glm::vec2 b = i % 3 == 2 ? ends.back().second
                                           : glm::vec2{std::round(next(0, 1000)), std::round(next(0, 1000))};
            const auto go = g.node("go", {a.x, a.y, 0, 0}, ActivityRole::Goto);
            const auto label = g.node("label", {b.x, b.y, 0, 0}, ActivityRole::LabelAnchor);
            gotos.push_back(g.edge(go, label, EdgeBranch::Goto));
            ends.emplace_back(a, b);
        }
        route_gotos(g);
        for (std::size_t i = 0; i < gotos.size(); ++i) {
            const RoutePoints want = reference::choose(ends[i].first, ends[i].second, boxes, recorded, kGap, kGap);
            EXPECT_EQ(text_of(g.route(gotos[i])), text_of(want)) << "round " << round << ", goto " << i;
            lane_paths += text_of(want) != text_of(elbow_route(ends[i].first, ends[i].second)) ? 1 : 0;
            // Each chosen path joins the list before the next goto is compared, so the order of
            // edges matters: the router has to plan its gotos in this same order to agree.
            for (std::size_t k = 1; k < want.size(); ++k) recorded.push_back({want[k - 1], want[k], want.back(), true});
        }
    }
    EXPECT_GT(lane_paths, 12);  // most gotos take the lane search
}
