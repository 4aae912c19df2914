/*
 * Exercises edge drawing through recorded commands: the stroked line in solid, dashed, dotted and
 * patterned form, and the markers at its start, middle and end. Most tests put a short route and a
 * style into draw_edge, then sort the result by layer, since the line goes on one layer and the
 * markers on a higher one. Others call the marker, arc and dash functions directly to pin exact
 * coordinates. Route points are mapped to the screen as point * zoom + offset, so the line
 * coordinates expected here are screen values.
 */
#include "diagram/render/edge_draw.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "../support/recorded_drawing.hpp"

namespace {

using diagram::render::EdgeDrawStyle;
using diagram::render::MarkerKind;
using diagram::render::MarkerSpec;
using diagram::render::RenderViewport;
using diagram_test::Recording;

// The gap between the layers matters: marker outlines use kMarkerLayer + 1, and marker_points
// gathers everything from kMarkerLayer up, so the line has to stay below it.
constexpr int kPathLayer = 1;
constexpr int kMarkerLayer = 5;
const glm::vec4 kStroke{1, 0, 0, 1};
const glm::vec4 kBackground{1, 1, 1, 1};

// Without arguments this is the identity mapping, so route and recorded coordinates agree. A zoom
// of 2 with offset (10, 20) takes (0, 100) to (10, 220).
RenderViewport view(float zoom = 1.0f, glm::vec2 offset = {0, 0}) {
    RenderViewport v;
    v.zoom = zoom;
    v.offset = offset;
    return v;
}

MarkerSpec marker(MarkerKind kind, float width, float length, std::uint8_t variant = 0) {
    return {kind, width, length, variant, true};
}

EdgeDrawStyle plain_style() {
    EdgeDrawStyle s;
    s.stroke_color = kStroke;
    s.marker_fill = kBackground;
    s.line_width = 1.0f;
    s.marker_stroke_width = 1.0f;
    return s;
}

// Points reached by the geometry drawn on layers at or above min_layer.
std::vector<glm::vec2> marker_points(const Recording& rec, int min_layer) {
    std::vector<glm::vec2> out;
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, ui2::DrawLineCmd>) {
                    if (cmd.z >= min_layer) out.insert(out.end(), {cmd.from, cmd.to});
                } else if constexpr (std::is_same_v<T, ui2::FillTriangleCmd>) {
                    if (cmd.z >= min_layer) out.insert(out.end(), {cmd.p0, cmd.p1, cmd.p2});
                } else if constexpr (std::is_same_v<T, ui2::QuadraticBezierCmd>) {
                    // The control point is counted too: the curve lies inside the triangle of its
                    // three points, so limits that hold for them hold for the curve.
                    if (cmd.z >= min_layer) out.insert(out.end(), {cmd.from, cmd.control, cmd.to});
                } else if constexpr (std::is_same_v<T, ui2::FillCircleCmd> || std::is_same_v<T, ui2::StrokeCircleCmd>) {
                    if (cmd.z >= min_layer) {
                        // A circle is represented by the corners of its bounding square. That
                        // gives the exact reach along and across the edge when the edge is
                        // horizontal or vertical; on a diagonal the corners would lie about 1.41
                        // radii out.
                        const glm::vec2 r{cmd.radius, cmd.radius};
                        out.insert(out.end(), {cmd.center - r, cmd.center + r, cmd.center + glm::vec2(r.x, -r.y),
                                               cmd.center - glm::vec2(r.x, -r.y)});
                    }
                } else if constexpr (std::is_same_v<T, ui2::PolylineCmd>) {
                    if (cmd.z >= min_layer) out.insert(out.end(), cmd.points.begin(), cmd.points.end());
                }
            },
            c);
    }
    return out;
}

std::vector<const ui2::DrawLineCmd*> lines_on(const Recording& rec, int layer) {
    std::vector<const ui2::DrawLineCmd*> out;
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) {
        if (l->z == layer) out.push_back(l);
    }
    return out;
}

void expect_near(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(EdgeMarkerDrawing, EveryKindLiesWithinItsExtentAndPointsAlongTheEdge) {
    struct Case {
        MarkerKind kind;
        std::uint8_t variant;
        float width, length;
        float lateral;  // largest distance from the edge's axis
        float ahead;    // how far past the tip the marker reaches
        float beyond;   // reach behind the tip past the extent (bars and dots across the line)
        bool symmetric;
    };
    // Sizes are unscaled; the loop multiplies the limits by zoom. A filled triangle 6 wide reaches
    // 3 to the side. For the crow's foot kinds the reach depends on the variant: 1 puts the prongs
    // at 0.75 of the width, so 8 gives 6, while 0 uses half, so 12 also gives 6.
    const Case cases[] = {
        {MarkerKind::FilledTriangle, 0, 6, 8, 3, 0, 0, true},
        {MarkerKind::HollowTriangle, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::OpenArrow, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::FilledDiamond, 0, 12, 12, 6, 0, 0, true},
        {MarkerKind::HollowDiamond, 0, 12, 12, 6, 0, 0, true},
        {MarkerKind::Cross, 0, 8, 8, 2.8284f, 0, 0, true},
        {MarkerKind::Circle, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::FilledCircle, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::Lollipop, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::Square, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::CircledPlus, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::HalfTriangleUpper, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::HalfTriangleLower, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::HalfOpenArrowUpper, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::HalfOpenArrowLower, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::CircleWithCross, 0, 8, 8, 6.2222f, 6.2222f, 0, true},
        {MarkerKind::ArrowAndCircle, 0, 8, 8, 4.4444f, 4.4444f, 0, true},
        {MarkerKind::BarredTriangle, 0, 8, 8, 4, 0, 1.5f + 0.12105263f * 8, true},
        {MarkerKind::DottedTriangle, 0, 8, 8, 0.35714287f * 8 + 0.17857143f * 8, 0,
         0.5f + 0.14210527f * 8 + 2 * 0.17857143f * 8, true},
        {MarkerKind::BallAndSocket, 0, 8, 8, 4, 0, 0, true},
        {MarkerKind::HalfArrowLeft, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::HalfArrowRight, 0, 8, 8, 4, 0, 0, false},
        {MarkerKind::ErExactlyOne, 1, 8, 8, 4, 0, 0, true},
        {MarkerKind::ErZeroOrOne, 1, 8, 8, 4, 0, 0, true},
        {MarkerKind::ErOneOrMore, 1, 8, 8, 6, 0, 0, true},
        {MarkerKind::ErZeroOrMore, 1, 8, 8, 6, 0, 0, true},
        {MarkerKind::ErMany, 1, 8, 8, 6, 0, 0, true},
        {MarkerKind::ErExactlyOne, 0, 12, 8, 6, 0, 0, true},
        {MarkerKind::ErZeroOrOne, 0, 12, 8, 6, 0, 0, true},
        {MarkerKind::ErOneOrMore, 0, 12, 8, 6, 0, 0, true},
        {MarkerKind::ErZeroOrMore, 0, 12, 8, 6, 0, 0, true},
        {MarkerKind::ErMany, 0, 12, 8, 6, 0, 0, true},
    };
    struct Edge {
        glm::vec2 from, to;
        RenderViewport transform;
    };
    // The edges run toward +x, +y and -x, the second with a zoom and an offset, so a marker that
    // ignored direction or mapping would miss its limits. They stay parallel to an axis because
    // marker_points measures circles by their square.
    const Edge edges[] = {
        {{0, 0}, {100, 0}, view()},
        {{0, 0}, {0, 100}, view(2.0f, {10, 20})},
        {{100, 50}, {0, 50}, view()},
    };
    for (const Case& c : cases) {
        for (const Edge& e : edges) {
            SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " variant "
                                              << int(c.variant) << " to " << e.to.x << "," << e.to.y);
            EdgeDrawStyle style = plain_style();
            style.end_marker = marker(c.kind, c.width, c.length, c.variant);
            Recording rec;
            const glm::vec2 route[] = {e.from, e.to};
            diagram::render::draw_edge(rec.context, route, 2, style, e.transform, kPathLayer, kMarkerLayer);
            const std::vector<glm::vec2> points = marker_points(rec, kMarkerLayer);
            // With no points the loop below would check nothing, so an undrawn marker has to stop
            // the test here.
            ASSERT_FALSE(points.empty());

            const float zoom = e.transform.zoom;
            const glm::vec2 tip = e.to * zoom + e.transform.offset;
            const glm::vec2 u = glm::normalize(e.to - e.from);
            // This is u turned by a quarter: along and side are then coordinates in a frame whose
            // origin is the tip, with positive along being past it.
            const glm::vec2 p{-u.y, u.x};
            // For some heads marker_extent leaves out what sits behind them. For the barred
            // triangle, 8 long, beyond adds 1.5 + 0.968 = 2.468, doubled at zoom 2.
            const float back = (diagram::render::marker_extent(style.end_marker) + c.beyond) * zoom;
            float farthest_back = 0.0f, mean_along = 0.0f, mean_side = 0.0f;
            for (glm::vec2 q : points) {
                const float along = glm::dot(q - tip, u);
                const float side = glm::dot(q - tip, p);
                EXPECT_LE(along, c.ahead * zoom + 1e-3f);
                EXPECT_GE(along, -back - 1e-3f);
                EXPECT_LE(std::abs(side), c.lateral * zoom + 1e-3f);
                farthest_back = std::max(farthest_back, -along);
                mean_along += along / static_cast<float>(points.size());
                mean_side += side / static_cast<float>(points.size());
            }
            // The checks in the loop set upper limits; this one demands that the marker really
            // reaches its full extent, so too large a marker_extent fails as well.
            EXPECT_NEAR(farthest_back, back, 1e-2f);
            EXPECT_LE(mean_along, 1e-3f);
            if (c.symmetric) {
                EXPECT_NEAR(mean_side, 0.0f, 1e-3f);
            }
        }
    }
}

TEST(EdgeMarkerDrawing, HollowPartsFillWithTheBackground) {
    struct Case {
        MarkerKind kind;
        bool background_fill;
        bool stroke_fill;
    };
    // Both flags may hold, as for ArrowAndCircle with its hollow and solid parts, or neither, as
    // for OpenArrow, Circle and ErZeroOrMore, which are stroked without a fill.
    const Case cases[] = {
        {MarkerKind::FilledTriangle, false, true}, {MarkerKind::HollowTriangle, true, false},
        {MarkerKind::OpenArrow, false, false},     {MarkerKind::FilledDiamond, false, true},
        {MarkerKind::HollowDiamond, true, false},  {MarkerKind::Circle, false, false},
        {MarkerKind::FilledCircle, false, true},   {MarkerKind::Square, true, false},
        {MarkerKind::CircledPlus, true, false},    {MarkerKind::HalfTriangleUpper, false, true},
        {MarkerKind::CircleWithCross, true, false}, {MarkerKind::ArrowAndCircle, true, true},
        {MarkerKind::BarredTriangle, true, false}, {MarkerKind::DottedTriangle, true, true},
        {MarkerKind::BallAndSocket, true, false},  {MarkerKind::ErZeroOrMore, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EdgeDrawStyle style = plain_style();
        style.end_marker = marker(c.kind, 8, 8, 1);
        Recording rec;
        const glm::vec2 route[] = {{0, 0}, {100, 0}};
        diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
        bool background = false, stroke = false;
        for (const auto* t : rec.all<ui2::FillTriangleCmd>()) {
            background = background || t->color == kBackground;
            stroke = stroke || t->color == kStroke;
        }
        for (const auto* f : rec.all<ui2::FillCircleCmd>()) {
            background = background || f->color == kBackground;
            stroke = stroke || f->color == kStroke;
        }
        EXPECT_EQ(background, c.background_fill);
        EXPECT_EQ(stroke, c.stroke_fill);
        // The outline sits above the background fill.
        if (c.background_fill) {
            EXPECT_FALSE(lines_on(rec, kMarkerLayer + 1).empty() && rec.all<ui2::StrokeCircleCmd>().empty());
        }
    }
}

TEST(EdgeMarkerDrawing, LineStopsWhereTheMarkerBegins) {
    struct Case {
        MarkerKind kind;
        float line_end_x;
    };
    // With width 10 and length 8 the two can be told apart: the triangle shortens the line by its
    // length, 100 - 8 = 92, the square by its width, 100 - 10 = 90.
    const Case cases[] = {
        {MarkerKind::FilledTriangle, 92},  // base of the head
        {MarkerKind::OpenArrow, 100},      // the line runs to the tip
        {MarkerKind::Square, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EdgeDrawStyle style = plain_style();
        style.end_marker = marker(c.kind, 10, 8);
        Recording rec;
        const glm::vec2 route[] = {{0, 0}, {100, 0}};
        diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
        const auto path = lines_on(rec, kPathLayer);
        ASSERT_EQ(path.size(), 1u);
        expect_near(path[0]->from, {0, 0}, "start");
        expect_near(path[0]->to, {c.line_end_x, 0}, "end");
    }
    EdgeDrawStyle style = plain_style();
    style.end_marker = marker(MarkerKind::FilledTriangle, 6, 8);
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {100, 0}};
    diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
    const auto heads = rec.all<ui2::FillTriangleCmd>();
    ASSERT_EQ(heads.size(), 1u);
    expect_near(heads[0]->p0, {100, 0}, "tip");
    EXPECT_FLOAT_EQ(heads[0]->p1.x, 92.0f);
    EXPECT_FLOAT_EQ(heads[0]->p2.x, 92.0f);
}

TEST(EdgeMarkerDrawing, StartMarkerPointsIntoTheFirstPoint) {
    EdgeDrawStyle style = plain_style();
    style.start_marker = marker(MarkerKind::FilledTriangle, 6, 8);
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {100, 0}};
    diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
    const auto heads = rec.all<ui2::FillTriangleCmd>();
    ASSERT_EQ(heads.size(), 1u);
    // The marker points against the route's direction: tip at x 0, base at 8, and the line begins
    // at that base.
    expect_near(heads[0]->p0, {0, 0}, "tip");
    EXPECT_FLOAT_EQ(heads[0]->p1.x, 8.0f);
    const auto path = lines_on(rec, kPathLayer);
    ASSERT_EQ(path.size(), 1u);
    expect_near(path[0]->from, {8, 0}, "trimmed start");
}

TEST(EdgeMarkerDrawing, CrowsFootOneOrMoreWide) {
    Recording rec;
    // Direction (1, 0) leads to the tip at the origin, so the marker extends into negative x. With
    // width 10 the prongs start one width back and end 0.75 widths out, and the bar stands 1.25
    // widths back and reaches 0.5 widths out.
    diagram::render::draw_er_marker(rec.context, {0, 0}, {1, 0}, MarkerKind::ErOneOrMore, 1, kStroke, 10, 1,
                                    kMarkerLayer);
    const auto lines = rec.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 4u);
    expect_near(lines[0]->from, {0, 0}, "stem");
    expect_near(lines[0]->to, {-12.5f, 0}, "stem");
    expect_near(lines[1]->from, {-10, 0}, "prong");
    expect_near(lines[1]->to, {0, 7.5f}, "prong");
    expect_near(lines[2]->from, {-10, 0}, "prong");
    expect_near(lines[2]->to, {0, -7.5f}, "prong");
    expect_near(lines[3]->from, {-12.5f, -5}, "bar");
    expect_near(lines[3]->to, {-12.5f, 5}, "bar");
    EXPECT_TRUE(rec.all<ui2::QuadraticBezierCmd>().empty());

    // The narrow geometry curves its prongs.
    rec.clear();
    // With width 12 the heel is 12 back and the prong ends are 6 out. The control point is halfway
    // back at the full side reach, so each prong arrives at its end parallel to the line.
    diagram::render::draw_er_marker(rec.context, {0, 0}, {1, 0}, MarkerKind::ErMany, 0, kStroke, 12, 1,
                                    kMarkerLayer);
    const auto curves = rec.all<ui2::QuadraticBezierCmd>();
    ASSERT_EQ(curves.size(), 2u);
    expect_near(curves[0]->from, {-12, 0}, "heel");
    expect_near(curves[0]->control, {-6, 6}, "control");
    expect_near(curves[0]->to, {0, 6}, "end");
}

TEST(EdgeMarkerDrawing, KindsOutsideEachDrawerDrawNothing) {
    Recording rec;
    // Crow's foot kinds belong to draw_er_marker and the others to draw_marker. A kind handed to
    // the wrong one must be ignored, not drawn as some default, and so must the numbers 40 and 27
    // cast below.
    diagram::render::draw_marker(rec.context, {0, 0}, {1, 0}, MarkerKind::ErMany, kStroke, kBackground, 8, 8, 1, 0);
    diagram::render::draw_marker(rec.context, {0, 0}, {1, 0}, static_cast<MarkerKind>(40), kStroke, kBackground, 8,
                                 8, 1, 0);
    diagram::render::draw_er_marker(rec.context, {0, 0}, {1, 0}, MarkerKind::HalfArrowRight, 1, kStroke, 8, 1, 0);
    diagram::render::draw_er_marker(rec.context, {0, 0}, {1, 0}, static_cast<MarkerKind>(27), 1, kStroke, 8, 1, 0);
    // A zero direction cannot be normalised: dividing by its length of 0 would give coordinates
    // that are not numbers, so nothing may be recorded.
    diagram::render::draw_marker(rec.context, {0, 0}, {0, 0}, MarkerKind::FilledTriangle, kStroke, kBackground, 8, 8,
                                 1, 0);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(EdgeMarkerDrawing, ArcOpensTowardTheTip) {
    Recording rec;
    // Axis pointing back from a tip on the right.
    diagram::render::stroke_arc(rec.context, kStroke, 0, {0, 0}, {-1, 0}, 4, std::numbers::pi_v<float>, 1);
    const auto arcs = rec.all<ui2::PolylineCmd>();
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(arcs[0]->points.size(), 17u);
    expect_near(arcs[0]->points[0], {0, 4}, "first");
    expect_near(arcs[0]->points[8], {-4, 0}, "back");
    expect_near(arcs[0]->points[16], {0, -4}, "last");
}

TEST(EdgeMarkerDrawing, MiddleMarkerSitsOnTheFirstLongestSegment) {
    EdgeDrawStyle style = plain_style();
    style.middle_marker = marker(MarkerKind::FilledTriangle, 6, 8);
    Recording rec;
    // All three segments are 20 long, so the tie goes to the first. Its midpoint is (10, 0), and a
    // marker 8 long centred there has its tip at 14 and its base at 6.
    const glm::vec2 route[] = {{0, 0}, {20, 0}, {20, 20}, {40, 20}};
    diagram::render::draw_edge(rec.context, route, 4, style, view(), kPathLayer, kMarkerLayer);
    const auto heads = rec.all<ui2::FillTriangleCmd>();
    ASSERT_EQ(heads.size(), 1u);
    expect_near(heads[0]->p0, {14, 0}, "tip");
    EXPECT_FLOAT_EQ(heads[0]->p1.x, 6.0f);
}

TEST(EdgeMarkerDrawing, MiddleConnectorBallAndSockets) {
    EdgeDrawStyle style = plain_style();
    style.middle_connector = true;
    style.socket_ahead = true;
    style.socket_behind = true;
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {100, 0}};
    // The route's midpoint (50, 0) becomes (100, 0) at zoom 2, and the radii double too, from 10
    // and 6 to 20 and 12.
    diagram::render::draw_edge(rec.context, route, 2, style, view(2.0f), kPathLayer, kMarkerLayer);
    const auto discs = rec.all<ui2::FillCircleCmd>();
    ASSERT_EQ(discs.size(), 2u);
    // The larger disc is recorded before the smaller, and the sockets share its radius of 20:
    // their middle points are at 100 + 20 and 100 - 20.
    EXPECT_FLOAT_EQ(discs[0]->radius, 20.0f);
    EXPECT_FLOAT_EQ(discs[1]->radius, 12.0f);
    expect_near(discs[1]->center, {100, 0}, "centre");
    const auto rings = rec.all<ui2::StrokeCircleCmd>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->z, kMarkerLayer + 1);
    const auto arcs = rec.all<ui2::PolylineCmd>();
    ASSERT_EQ(arcs.size(), 2u);
    // Ahead the socket opens backwards, round the front of the ball; behind the reverse.
    expect_near(arcs[0]->points[8], {120, 0}, "socket ahead");
    expect_near(arcs[1]->points[8], {80, 0}, "socket behind");
}

// Drawn pieces of a horizontal or vertical path as (start, end) along it.
std::vector<std::pair<float, float>> pieces_on(const Recording& rec, bool vertical) {
    std::vector<std::pair<float, float>> out;
    for (const auto* l : lines_on(rec, kPathLayer)) {
        // Exact comparison works for pieces parallel to an axis. Asking for horizontal ones really
        // means not vertical, so slanted pieces of a rounded corner would be returned as well; the
        // callers use straight routes or sharp corners.
        if ((l->from.x == l->to.x) == vertical) {
            out.emplace_back(vertical ? l->from.y : l->from.x, vertical ? l->to.y : l->to.x);
        }
    }
    return out;
}

void expect_pieces(const std::vector<std::pair<float, float>>& actual,
                   const std::vector<std::pair<float, float>>& expected) {
    // Guards the indexing below. A fatal check in a helper leaves just the helper, so the calling
    // test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-3f) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-3f) << i;
    }
}

TEST(EdgeStroke, DashedLineCarriesItsPhaseRoundCorners) {
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {7, 0}, {7, 20}};
    // With 5 drawn and 5 skipped, the gap that starts at x 5 uses 2 up to the corner and 3 after
    // it, so the next dash starts at y 3, not 0. The gap after 18 covers the end at 20.
    diagram::render::stroke_dashed_polyline(rec.context, route, 3, true, kStroke, view(), 5, 1, kPathLayer);
    expect_pieces(pieces_on(rec, false), {{0, 5}});
    expect_pieces(pieces_on(rec, true), {{3, 8}, {13, 18}});

    // The dash length is in screen pixels; the points are mapped.
    rec.clear();
    // A count of 2 leaves out the last leg. The first maps to x 1 to 15: a dash from 1 to 6, a gap
    // to 11, then a dash cut off at 15.
    diagram::render::stroke_dashed_polyline(rec.context, route, 2, true, kStroke, view(2.0f, {1, 0}), 5, 1,
                                            kPathLayer);
    expect_pieces(pieces_on(rec, false), {{1, 6}, {11, 15}});
}

TEST(EdgeStroke, DottedLineDrawsDotsEveryFourWidths) {
    EdgeDrawStyle style = plain_style();
    style.dotted = true;
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {10, 0}, {10, 10}};
    diagram::render::draw_edge(rec.context, route, 3, style, view(), kPathLayer, kMarkerLayer);
    // The corner is rounded, so a dot may be split where the path bends:
    // join pieces that touch, then every dot is 1 long and 3 from the next.
    std::vector<std::pair<glm::vec2, glm::vec2>> dots;
    for (const auto* d : lines_on(rec, kPathLayer)) {
        EXPECT_FLOAT_EQ(d->thickness, 1.0f);
        if (!dots.empty() && glm::length(d->from - dots.back().second) < 1e-4f) {
            dots.back().second = d->to;
        } else {
            dots.emplace_back(d->from, d->to);
        }
    }
    // Dots start at distances 0, 4, 8, 12 and 16; the rounded corner makes the path shorter than
    // 20, so no sixth begins.
    ASSERT_EQ(dots.size(), 5u);
    expect_near(dots[0].first, {0, 0}, "first dot");
    expect_near(dots[1].first, {4, 0}, "second dot");
    for (std::size_t i = 0; i + 1 < dots.size(); ++i) {
        EXPECT_NEAR(glm::length(dots[i].second - dots[i].first), 1.0f, 0.05f) << i;
        // The wider tolerance allows for the bend, where the straight distance measured here is
        // shorter than the 3 walked along the path.
        EXPECT_NEAR(glm::length(dots[i + 1].first - dots[i].second), 3.0f, 0.3f) << i;
    }
}

// The doubled pattern has a period of 16, so offset 16 starts as offset 0 would. Offset 3 uses up
// 3 of the first dash and leaves 0 to 2; -13 is the same phase, as -13 + 16 = 3. There the last
// dash is cut at the route's end, 32.
TEST(EdgeStroke, DashPatternWalkedFromItsOffset) {
    const float pattern[] = {5, 2, 1};
    struct Case {
        double offset;
        std::vector<std::pair<float, float>> pieces;
    };
    // An odd pattern repeats itself once: drawn 5, skipped 2, drawn 1, skipped 5, drawn 2, skipped 1.
    const std::vector<Case> cases = {
        {16.0, {{0, 5}, {7, 8}, {13, 15}, {16, 21}, {23, 24}, {29, 31}}},
        {3.0, {{0, 2}, {4, 5}, {10, 12}, {13, 18}, {20, 21}, {26, 28}, {29, 32}}},
        {-13.0, {{0, 2}, {4, 5}, {10, 12}, {13, 18}, {20, 21}, {26, 28}, {29, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EdgeDrawStyle style = plain_style();
        style.has_dash_pattern = true;
        style.dash_pattern = pattern;
        // A set offset makes the pattern come out as separate line pieces, even at 16, which
        // amounts to no shift; at the default offset it goes to the path stroker instead.
        style.dash_offset = c.offset;
        Recording rec;
        const glm::vec2 route[] = {{0, 0}, {32, 0}};
        diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
        expect_pieces(pieces_on(rec, false), c.pieces);
    }
}

TEST(EdgeStroke, StillDashPatternGoesToThePathStroker) {
    const float pattern[] = {5, 2, 1};
    EdgeDrawStyle style = plain_style();
    style.has_dash_pattern = true;
    style.dash_pattern = pattern;
    style.line_width = 1.5f;
    Recording rec;
    const glm::vec2 route[] = {{0, 0}, {32, 0}};
    diagram::render::draw_edge(rec.context, route, 2, style, view(2.0f, {3, 4}), kPathLayer, kMarkerLayer);
    const auto paths = rec.all<ui2::DrawPathCmd>();
    ASSERT_EQ(paths.size(), 1u);
    // The pattern is passed in its own units with the zoom as dash_scale, while the stroke width
    // is already multiplied: 1.5 * 2 = 3. Scaling the dashes here too would count the zoom twice.
    EXPECT_EQ(paths[0]->dashes, (std::vector<float>{5, 2, 1}));
    EXPECT_FLOAT_EQ(paths[0]->style.dash_scale, 2.0f);
    EXPECT_FLOAT_EQ(paths[0]->style.stroke_width, 3.0f);
    EXPECT_EQ(paths[0]->style.fill_color.a, 0.0f);
    EXPECT_EQ(paths[0]->placement.offset, glm::vec2(3, 4));
    EXPECT_EQ(paths[0]->z, kPathLayer);
}

TEST(EdgeStroke, PatternsTooFineOrTooManyAreDrawnSolid) {
    // An array cannot have zero length in standard C++, so this one holds an element and the span
    // takes none of it.
    const float empty[] = {0};
    const float tiny[] = {0.01f, 0.01f};
    const float negative[] = {4, -1};
    struct Case {
        const char* name;
        std::span<const float> pattern;
        bool dashed;
        float length;
    };
    const Case cases[] = {
        {"empty pattern", std::span<const float>(empty, 0), false, 100},
        {"period below an eighth of a pixel", tiny, false, 100},
        {"negative entry", negative, false, 100},
        {"dashes past the piece limit", {}, true, 1e9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeDrawStyle style = plain_style();
        style.has_dash_pattern = !c.dashed;
        style.dash_pattern = c.pattern;
        style.dash_offset = 1.0;
        style.dashed = c.dashed;
        Recording rec;
        const glm::vec2 route[] = {{0, 0}, {c.length, 0}};
        diagram::render::draw_edge(rec.context, route, 2, style, view(), kPathLayer, kMarkerLayer);
        // Floats near 1e9 are 64 apart, so in that case the tolerance of 1e-3 means the end has to
        // be exact.
        expect_pieces(pieces_on(rec, false), {{0, c.length}});
    }
}

TEST(EdgeStroke, DegenerateEdgesDrawNothing) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<glm::vec2> route;
        RenderViewport transform;
        bool hidden;
    };
    // In the infinite case the first leg is finite, but one bad point drops the whole edge.
    const Case cases[] = {
        {"no points", {}, view(), false},
        {"one point", {{5, 5}}, view(), false},
        {"zero length", {{5, 5}, {5, 5}, {5, 5}}, view(), false},
        {"not a number", {{0, 0}, {nan, 10}}, view(), false},
        {"infinite", {{0, 0}, {10, 0}, {inf, 0}}, view(), false},
        {"zero zoom", {{0, 0}, {10, 0}}, view(0.0f), false},
        {"infinite zoom", {{0, 0}, {10, 0}}, view(inf), false},
        {"hidden", {{0, 0}, {10, 0}}, view(), true},
    };
    const float pattern[] = {3, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int stroke = 0; stroke < 3; ++stroke) {
            EdgeDrawStyle style = plain_style();
            style.hidden = c.hidden;
            style.dashed = stroke == 1;
            style.dotted = stroke == 2;
            style.has_dash_pattern = stroke == 0;
            style.dash_pattern = pattern;
            style.dash_offset = 0.5;
            // Markers and connector are all switched on, so the final count of 0 shows that they
            // vanish together with the line.
            style.end_marker = marker(MarkerKind::FilledTriangle, 6, 8);
            style.start_marker = marker(MarkerKind::ErOneOrMore, 8, 8, 1);
            style.middle_marker = marker(MarkerKind::Circle, 8, 8);
            style.middle_connector = true;
            Recording rec;
            // data() may be null for the empty route, so the points must not be read when the
            // count is 0.
            diagram::render::draw_edge(rec.context, c.route.data(), c.route.size(), style, c.transform, kPathLayer,
                                       kMarkerLayer);
            EXPECT_EQ(rec.size(), 0u);
        }
    }
}

TEST(EdgeStyle, DeclarationAppliedToTheDrawStyle) {
    struct Case {
        const char* name;
        diagram::render::EdgeStyleDeclaration declaration;
        bool keep_state;
        float width;
        glm::vec4 color;
        bool dashed, dotted;
    };
    const glm::vec4 start_color{0, 0, 1, 1};
    // Declared values are colour, dashed, dotted, thick and width, in that order. Width 0 means
    // none given, so thick doubles the current 2 to 4. With keep_state the flags are still applied
    // but colour and width are not: the declared 7 leaves 2.
    const Case cases[] = {
        {"thick with a width", {"", false, false, true, 3}, false, 3, start_color, false, false},
        {"thick alone doubles", {"", false, false, true, 0}, false, 4, start_color, false, false},
        {"colour and dots", {"#ff0000", false, true, false, 0}, false, 2, {1, 0, 0, 1}, false, true},
        {"hex without hash", {"00ff00", true, false, false, 0}, false, 2, {0, 1, 0, 1}, true, false},
        {"unreadable colour", {"nocolour", false, false, false, 0}, false, 2, start_color, false, false},
        {"kept state", {"#ff0000", true, true, true, 7}, true, 2, start_color, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeDrawStyle style = plain_style();
        style.stroke_color = start_color;
        style.line_width = 2;
        diagram::render::apply_edge_style(style, c.declaration, c.keep_state);
        EXPECT_FLOAT_EQ(style.line_width, c.width);
        EXPECT_EQ(style.stroke_color, c.color);
        EXPECT_EQ(style.dashed, c.dashed);
        EXPECT_EQ(style.dotted, c.dotted);
    }
    // Flags only ever turn on.
    EdgeDrawStyle style = plain_style();
    style.dashed = true;
    diagram::render::apply_edge_style(style, {}, false);
    EXPECT_TRUE(style.dashed);
}

}  // namespace
