/*
 * Exercises vector path construction, arc splitting, flattening, filling and point or ray queries
 * through their visible results. Most tests take the same route: a builder records commands,
 * build() turns them into contours and fill triangles at a given tolerance, and small helpers
 * measure area or probe points, so no test depends on which triangles the triangulation picks.
 * Error tests compare exception messages, so those texts are part of the tested behaviour. The
 * nesting suite at the end feeds a table of rectangle scenes through one parameterised test, where
 * listing order and the start corner of each rectangle are the real inputs.
 */
#include "ui2/render_context/vector_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ui2::VectorPath;
using ui2::VectorPathBuilder;
using Verb = VectorPath::Verb;

// The float nearest to a full turn, slightly above the exact value. Arcs must accept it, while
// 6.2832 is already refused in RejectsBadAngles.
constexpr float kFullTurn = 6.2831855f;

// Returns the builder rather than a built path so that callers can append more contours or omit
// the closing edge. With close set to false the edge from the fourth corner back to the first is
// missing.
VectorPathBuilder square(float x, float y, float side, bool close = true) {
    VectorPathBuilder b;
    b.move_to({x, y}).line_to({x + side, y}).line_to({x + side, y + side}).line_to({x, y + side});
    if (close) b.close();
    return b;
}

// Half the absolute cross product of two edges, so the winding of the triangle does not matter.
// For (0,0), (10,0), (10,10) it is 0.5 * |10 * 10 - 10 * 0| = 50.
float triangle_area(const VectorPath::FillTriangle& t) {
    return 0.5f * std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y));
}

// Adds triangle areas without looking for overlaps: a region covered by two triangles counts
// twice. OverlapsWithoutNestingFillEach relies on this.
float fill_area(const VectorPath& p) {
    float a = 0.0f;
    for (const auto& t : p.fill_triangles()) a += triangle_area(t);
    return a;
}

// True when some fill triangle covers the point (strictly inside).
bool covered(const VectorPath& p, glm::vec2 q) {
    for (const auto& t : p.fill_triangles()) {
        // The sign tells on which side of the line from a to b the point lies; zero means exactly
        // on the line.
        const auto side = [&](glm::vec2 a, glm::vec2 b) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
        const float d1 = side(t.a, t.b), d2 = side(t.b, t.c), d3 = side(t.c, t.a);
        // Both sign patterns are accepted because the winding of the triangles is not fixed. A
        // point on an edge yields a zero and counts as uncovered, even on a diagonal between two
        // filled triangles, so probes must stay off such lines.
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
    }
    return false;
}

// Turns the expected exception into its text so that a table can compare messages. Any other
// exception type leaves this helper and fails the test.
std::string build_error(const VectorPathBuilder& b, float tolerance) {
    try {
        (void)b.build(tolerance);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

// --- arcs -------------------------------------------------------------------

TEST(VectorPathArc, FullCircleIsMoveAndEightCubics) {
    VectorPathBuilder b;
    b.arc_to({10, 20}, {5, 5}, 0.0f, kFullTurn);
    const auto cmds = b.commands();
    // With no current point the arc opens with a move to angle 0, (10 + 5, 20), followed by eight
    // cubics of 45 degrees each. The assertion is fatal because the lines below index up to 8.
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].verb, Verb::MoveTo);
    EXPECT_FLOAT_EQ(cmds[0].point.x, 15.0f);
    EXPECT_FLOAT_EQ(cmds[0].point.y, 20.0f);
    for (std::size_t i = 1; i < 9; ++i) EXPECT_EQ(cmds[i].verb, Verb::CubicTo);
    EXPECT_NEAR(cmds[8].point.x, 15.0f, 1e-4f);
    EXPECT_NEAR(cmds[8].point.y, 20.0f, 1e-4f);
    // Quarter point: y down, positive sweep goes clockwise on screen.
    EXPECT_NEAR(cmds[2].point.x, 10.0f, 1e-4f);
    // Command 2 ends the second 45 degree piece, so it sits at 90 degrees: (10, 20 + 5).
    EXPECT_NEAR(cmds[2].point.y, 25.0f, 1e-4f);
}

TEST(VectorPathArc, PieceCountFollowsSweep) {
    struct Case {
        float sweep;
        std::size_t cubics;
    };
    // One cubic per started eighth of a turn and at least one, whatever the sign of the sweep. The
    // floats for a quarter and a half turn lie slightly above the exact angles, yet must give 2
    // and 4 pieces, not 3 and 5.
    const Case cases[] = {{0.0f, 1}, {1.5707964f, 2}, {3.1415927f, 4}, {-3.1415927f, 4}, {0.1f, 1}, {kFullTurn, 8}};
    for (const Case& c : cases) {
        VectorPathBuilder b;
        b.arc_to({0, 0}, {1, 1}, 0.0f, c.sweep);
        // The extra command is the MoveTo that an arc emits on an empty builder.
        EXPECT_EQ(b.commands().size(), c.cubics + 1) << c.sweep;
    }
}

TEST(VectorPathArc, ZeroSweepCollapsesToStartPoint) {
    VectorPathBuilder b;
    b.arc_to({0, 0}, {3, 2}, 0.0f, 0.0f);
    ASSERT_EQ(b.commands().size(), 2u);
    const auto& c = b.commands()[1];
    // A zero sweep still emits its one cubic, with the end and both controls on the start point (0
    // + 3, 0). Code that reads commands can therefore expect a curve after every accepted arc.
    for (glm::vec2 p : {c.point, c.control1, c.control2}) {
        EXPECT_FLOAT_EQ(p.x, 3.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
}

// How an arc attaches to what came before. A gap of 5e-5 is treated as the same point and one of
// 1e-3 is bridged by a line, so the joining distance lies between the two. After close() there is
// no current point to continue from, so even an exact match starts a new contour.
TEST(VectorPathArc, JoinsToCurrentPoint) {
    struct Case {
        const char* name;
        glm::vec2 last;
        bool close_first;
        Verb expected_first_arc_verb;
    };
    // The arc starts at (1, 0).
    const Case cases[] = {
        {"near_point_continues", {1.0f + 5e-5f, 0.0f}, false, Verb::CubicTo},
        {"far_point_adds_line", {1.0f + 1e-3f, 0.0f}, false, Verb::LineTo},
        {"after_close_moves", {1.0f, 0.0f}, true, Verb::MoveTo},
    };
    for (const Case& c : cases) {
        VectorPathBuilder b;
        b.move_to({-5, -5}).line_to(c.last);
        if (c.close_first) b.close();
        // Taken after the optional close, so this index is the first command the arc itself adds.
        const std::size_t before = b.commands().size();
        b.arc_to({0, 0}, {1, 1}, 0.0f, 1.0f);
        EXPECT_EQ(b.commands()[before].verb, c.expected_first_arc_verb) << c.name;
    }
}

TEST(VectorPathArc, RejectsBadAngles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 6.2832 exceeds the float full turn by only about 1.5e-5, which pins the upper limit of the
    // sweep closely in both directions. The other rows put a non-finite value in either argument.
    const std::pair<float, float> cases[] = {{0.0f, 6.2832f}, {0.0f, -6.2832f}, {0.0f, nan}, {nan, 1.0f}, {inf, 1.0f}};
    for (auto [start, sweep] : cases) {
        VectorPathBuilder b;
        // Leaves exactly one command in the builder, so the size check at the end of the loop
        // shows that a refused arc appended nothing before it threw.
        b.move_to({0, 0});
        try {
            b.arc_to({0, 0}, {1, 1}, start, sweep);
            ADD_FAILURE() << "no throw for " << start << ", " << sweep;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid vector path arc");
        }
        EXPECT_EQ(b.commands().size(), 1u);  // unchanged
    }
}

// --- build --------------------------------------------------------------------

TEST(VectorPathBuild, ReportsInvalidInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        VectorPathBuilder builder;
        float tolerance;
        const char* message;
    };
    VectorPathBuilder line_only;
    line_only.line_to({1, 1});
    VectorPathBuilder after_close = square(0, 0, 1);
    // close() ends the contour, so a drawing command after it needs a fresh move_to, just as at
    // the start of a path.
    after_close.line_to({5, 5});
    VectorPathBuilder nan_unused;
    nan_unused.move_to({0, 0});
    nan_unused.quad_to({1, 1}, {2, 0});
    VectorPathBuilder nan_point;
    nan_point.move_to({nan, 0});
    VectorPathBuilder huge;
    // The coordinates are finite, close to the float maximum, and so pass the finiteness check.
    // The curve is far too large to be flattened to 1e-3 within the allowed subdivisions, which
    // leads to the last error in the table.
    huge.move_to({0, 0}).cubic_to({0, 3e38f}, {3e38f, 3e38f}, {3e38f, 0});
    const Case cases[] = {
        {"line_without_move", line_only, 0.25f, "Vector path must start with move_to"},
        {"line_after_close", after_close, 0.25f, "Vector path must start with move_to"},
        {"nan_point", nan_point, 0.25f, "Non-finite vector path"},
        {"zero_tolerance", square(0, 0, 1), 0.0f, "Invalid vector path tolerance"},
        {"negative_tolerance", square(0, 0, 1), -1.0f, "Invalid vector path tolerance"},
        {"infinite_tolerance", square(0, 0, 1), inf, "Invalid vector path tolerance"},
        {"subdivision_limit", huge, 1e-3f, "Vector path exceeds subdivision limit"},
    };
    for (const Case& c : cases) EXPECT_EQ(build_error(c.builder, c.tolerance), c.message) << c.name;

    // A NaN in a field the verb does not use is still refused.
    std::vector<VectorPath::Command> cmds(1);
    // The command is filled in by hand because move_to takes just a point and cannot set control2.
    cmds[0].verb = Verb::MoveTo;
    cmds[0].control2 = {nan, 0};
    EXPECT_THROW(VectorPath::from_commands(cmds, 0.25f), std::invalid_argument);
}

TEST(VectorPathBuild, EmptyAndDegenerateContours) {
    const VectorPath empty = VectorPathBuilder().build(0.25f);
    EXPECT_TRUE(empty.commands().empty());
    EXPECT_TRUE(empty.contours().empty());
    EXPECT_TRUE(empty.fill_triangles().empty());
    EXPECT_FLOAT_EQ(empty.tolerance(), 0.25f);

    VectorPathBuilder dup;
    // The repeated point is dropped while flattening, which leaves a contour of one point instead
    // of none.
    dup.move_to({0, 0}).line_to({0, 0});
    const VectorPath p = dup.build(0.25f);
    ASSERT_EQ(p.contours().size(), 1u);
    EXPECT_EQ(p.contours()[0].points.size(), 1u);
    EXPECT_EQ(p.commands().size(), 2u);  // commands are kept as given

    // Only the closing edge is missing here, which is enough to leave the shape without any fill.
    const VectorPath open = square(0, 0, 10, false).build(0.25f);
    EXPECT_FALSE(open.contours()[0].closed);
    EXPECT_TRUE(open.fill_triangles().empty());
}

TEST(VectorPathBuild, ClosedSquareTriangulatesWithOutlineFlags) {
    VectorPathBuilder b = square(0, 0, 10, false);
    b.line_to({0, 0}).close();  // explicit return to start
    const VectorPath p = b.build(0.25f);
    ASSERT_EQ(p.contours().size(), 1u);
    // The explicit line back to (0, 0) repeats the first point and must be dropped, giving 4
    // points rather than 5. Kept, it would add an edge of zero length to the outline.
    EXPECT_EQ(p.contours()[0].points.size(), 4u);
    EXPECT_TRUE(p.contours()[0].closed);
    // A simple polygon of n points splits into n - 2 triangles, here 2. Their 6 edges are the 4
    // sides plus the diagonal seen from both triangles.
    ASSERT_EQ(p.fill_triangles().size(), 2u);
    EXPECT_FLOAT_EQ(fill_area(p), 100.0f);
    int outline = 0, inner = 0;
    for (const auto& t : p.fill_triangles()) {
        for (bool e : {t.edge_ab, t.edge_bc, t.edge_ca}) (e ? outline : inner)++;
    }
    EXPECT_EQ(outline, 4);
    EXPECT_EQ(inner, 2);  // the shared diagonal, once per triangle
}

TEST(VectorPathBuild, CollinearSpanCountsAsOutline) {
    // A midpoint on the top edge: an edge from corner to corner across it is
    // still on the outline.
    VectorPathBuilder b;
    b.move_to({0, 0}).line_to({5, 0}).line_to({10, 0}).line_to({10, 10}).line_to({0, 10}).close();
    const VectorPath p = b.build(0.25f);
    EXPECT_FLOAT_EQ(fill_area(p), 100.0f);
    // Sums lengths instead of counting edges, since the top may appear as one edge of 10 or as two
    // of 5. Either way the flagged edges must add up to the perimeter of 40; an unflagged edge
    // along the top would leave the sum short.
    float outline_length = 0.0f;
    for (const auto& t : p.fill_triangles()) {
        const auto len = [](glm::vec2 a, glm::vec2 c) { return std::hypot(c.x - a.x, c.y - a.y); };
        if (t.edge_ab) outline_length += len(t.a, t.b);
        if (t.edge_bc) outline_length += len(t.b, t.c);
        if (t.edge_ca) outline_length += len(t.c, t.a);
    }
    EXPECT_NEAR(outline_length, 40.0f, 1e-3f);
}

TEST(VectorPathBuild, NestedContoursFillEvenOdd) {
    struct Case {
        const char* name;
        bool reverse_inner;
    };
    // Filling depends on how deep a contour is nested, not on its winding, so both directions of
    // the inner square must give the same result.
    for (const Case& c : {Case{"same_orientation", false}, Case{"reversed_inner", true}}) {
        VectorPathBuilder b = square(0, 0, 30);
        if (c.reverse_inner) {
            b.move_to({10, 10}).line_to({10, 20}).line_to({20, 20}).line_to({20, 10}).close();
        } else {
            b.move_to({10, 10}).line_to({20, 10}).line_to({20, 20}).line_to({10, 20}).close();
        }
        // An island inside the hole.
        b.move_to({13, 13}).line_to({17, 13}).line_to({17, 17}).line_to({13, 17}).close();
        const VectorPath p = b.build(0.25f);
        // The outer square is filled, the middle one cut out and the island filled again: 900 -
        // 100 + 16 = 816.
        EXPECT_NEAR(fill_area(p), 900.0f - 100.0f + 16.0f, 1e-2f) << c.name;
        EXPECT_TRUE(covered(p, {5.3f, 3.1f})) << c.name;
        EXPECT_FALSE(covered(p, {11.2f, 11.7f})) << c.name;
        EXPECT_TRUE(covered(p, {15.3f, 14.1f})) << c.name;
    }
}

TEST(VectorPathBuild, OverlapsWithoutNestingFillEach) {
    // Equal areas never nest: both squares are filled whole.
    VectorPathBuilder equal = square(0, 0, 10);
    equal.move_to({5, 5}).line_to({15, 5}).line_to({15, 15}).line_to({5, 15}).close();
    // The squares share a 5 x 5 corner that is counted twice, hence 200 and not the 175 of their
    // union.
    EXPECT_NEAR(fill_area(equal.build(0.25f)), 200.0f, 1e-3f);

    // A smaller contour whose first point lies inside a larger one is its hole.
    VectorPathBuilder partial = square(0, 0, 10);
    partial.move_to({8, 8}).line_to({12, 8}).line_to({12, 12}).line_to({8, 12}).close();
    const VectorPath p = partial.build(0.25f);
    EXPECT_TRUE(covered(p, {3.1f, 5.2f}));
    // The same square started from a corner outside the larger one is filled
    // on its own; started inside, it is handed to the triangulation as a hole.
    VectorPathBuilder apart = square(0, 0, 10);
    apart.move_to({12, 12}).line_to({8, 12}).line_to({8, 8}).line_to({12, 8}).close();
    // Started at (12, 12), outside the large square, the small one is added whole: 100 + 16 = 116.
    EXPECT_NEAR(fill_area(apart.build(0.25f)), 116.0f, 1e-3f);
    // A hole that sticks out of its outer contour has no well-defined area, so the test asserts
    // only that the result differs clearly from the sum of 116.
    EXPECT_GT(std::fabs(fill_area(p) - 116.0f), 1.0f);
}

TEST(VectorPathBuild, CurvesFlattenWithinTolerance) {
    // Controls on the chord: flat at once.
    VectorPathBuilder flat;
    // A curve that already lies on its chord needs no subdivision, so just the two end points
    // remain.
    flat.move_to({0, 0}).cubic_to({3, 0}, {7, 0}, {10, 0});
    const VectorPath fp = flat.build(0.25f);
    ASSERT_EQ(fp.contours()[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(fp.contours()[0].points[1].x, 10.0f);

    // A circle stays within tolerance of the radius, and finer with a smaller one.
    std::size_t last_count = 0;
    for (float tol : {1.0f, 0.25f, 0.01f}) {
        VectorPathBuilder b;
        b.arc_to({0, 0}, {50, 50}, 0.0f, kFullTurn).close();
        const VectorPath p = b.build(tol);
        const auto& pts = p.contours()[0].points;
        EXPECT_GT(pts.size(), last_count);
        last_count = pts.size();
        // The extra 0.05 leaves room for the cubics being an approximation of the circle and for
        // rounding, which matters most at the tolerance of 0.01.
        for (glm::vec2 q : pts) EXPECT_NEAR(std::hypot(q.x, q.y), 50.0f, tol + 0.05f);
        // The allowed error is a strip as wide as the tolerance along the circumference of 100 pi,
        // plus 5 for rounding. At 0.25 that is about 78.5 + 5 = 83.5 out of 7854.
        EXPECT_NEAR(fill_area(p), 3.14159265f * 2500.0f, 3.14159265f * 100.0f * tol + 5.0f);
    }

    // A quadratic is raised to the cubic with 2/3 controls.
    VectorPathBuilder q;
    q.move_to({0, 0}).quad_to({10, 20}, {20, 0});
    VectorPathBuilder c;
    // Each control lies two thirds of the way from its end point to the quadratic control: from
    // (0, 0) to about (6.67, 13.33) and from (20, 0) to about (13.33, 13.33).
    c.move_to({0, 0}).cubic_to(glm::vec2(10, 20) * 0.6666667f, glm::vec2(20, 0) + (glm::vec2(10, 20) - glm::vec2(20, 0)) * 0.6666667f, {20, 0});
    // Copied by value, since the built path is a temporary that is gone after this statement.
    const auto qp = q.build(0.1f).contours()[0].points;
    const auto cp = c.build(0.1f).contours()[0].points;
    ASSERT_EQ(qp.size(), cp.size());
    for (std::size_t i = 0; i < qp.size(); ++i) {
        EXPECT_FLOAT_EQ(qp[i].x, cp[i].x);
        EXPECT_FLOAT_EQ(qp[i].y, cp[i].y);
    }
}

TEST(VectorPathBuild, CopiesShareData) {
    const VectorPath a = square(0, 0, 4).build(0.25f);
    const VectorPath b = a;
    EXPECT_TRUE(a.shares_data_with(b));
    // Equal addresses show that the copy uses the same storage; equal contents would not prove
    // that.
    EXPECT_EQ(a.fill_triangles().data(), b.fill_triangles().data());
}

// --- queries --------------------------------------------------------------------

TEST(VectorPathQuery, Contains) {
    // The three paths must outlive the table below, which refers to them by pointer.
    const VectorPath closed = square(0, 0, 10).build(0.25f);
    const VectorPath open = square(0, 0, 10, false).build(0.25f);
    VectorPathBuilder nested = square(0, 0, 30);
    nested.move_to({10, 10}).line_to({20, 10}).line_to({20, 20}).line_to({10, 20}).close();
    const VectorPath ring = nested.build(0.25f);
    struct Case {
        const char* name;
        const VectorPath* path;
        glm::vec2 point;
        bool inside;
    };
    // A closed path counts its edge as inside, with a narrow band around it: 5e-5 outside still
    // counts, 0.01 does not. An open path contains nothing, not even points on its drawn edges.
    const Case cases[] = {
        {"interior", &closed, {5, 5}, true},
        {"outside", &closed, {15, 5}, false},
        {"on_edge", &closed, {10, 5}, true},
        {"within_band", &closed, {10.00005f, 5}, true},
        {"beyond_band", &closed, {10.01f, 5}, false},
        {"on_corner", &closed, {0, 0}, true},
        {"open_never_contains", &open, {5, 5}, false},
        {"open_edge", &open, {10, 5}, false},
        {"in_hole", &ring, {15, 15}, false},
        {"between_squares", &ring, {5, 15}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path->contains(c.point), c.inside) << c.name;
}

TEST(VectorPathQuery, RayHit) {
    const VectorPath closed = square(0, 0, 10).build(0.25f);
    VectorPathBuilder polyline;
    polyline.move_to({0, 0}).line_to({10, 0}).line_to({10, 10});  // open: no edge back to (0, 0)
    const VectorPath open = polyline.build(0.25f);
    // Copying the unfinished builder gives the same two edges; close() then adds the one from (10,
    // 10) back to (0, 0). The ray from (8, 5) to the left hits that edge at (5, 5) and finds
    // nothing in the open version.
    VectorPathBuilder triangle = polyline;
    const VectorPath closed_triangle = triangle.close().build(0.25f);
    struct Case {
        const char* name;
        const VectorPath* path;
        glm::vec2 origin;
        glm::vec2 direction;
        std::optional<glm::vec2> hit;
    };
    // The hit is a point, so the length of the direction must not change it: (4, 0) and (1, 0)
    // both give (10, 5). A ray running along the bottom edge skips that parallel edge and reports
    // the left edge at (0, 0).
    const Case cases[] = {
        {"right_edge", &closed, {5, 5}, {1, 0}, glm::vec2(10, 5)},
        {"long_direction", &closed, {5, 5}, {4, 0}, glm::vec2(10, 5)},
        {"from_outside_nearest", &closed, {-5, 5}, {1, 0}, glm::vec2(0, 5)},
        {"behind_origin", &closed, {20, 5}, {1, 0}, std::nullopt},
        {"parallel_edge_ignored", &closed, {-5, 0}, {1, 0}, glm::vec2(0, 0)},
        {"open_gap_unused", &open, {8, 5}, {-1, 0}, std::nullopt},
        {"closing_edge_used", &closed_triangle, {8, 5}, {-1, 0}, glm::vec2(5, 5)},
        {"open_segment", &open, {5, 5}, {1, 0}, glm::vec2(10, 5)},
    };
    for (const Case& c : cases) {
        const auto hit = c.path->ray_hit(c.origin, c.direction);
        // Fatal on a mismatch, because the lines below read the expected point whenever a hit was
        // returned.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.name;
        if (hit) {
            EXPECT_NEAR(hit->x, c.hit->x, 1e-4f) << c.name;
            EXPECT_NEAR(hit->y, c.hit->y, 1e-4f) << c.name;
        }
    }
}

// --- nesting of closed contours --------------------------------------------
// Which contours become holes of which: fills of nested, disjoint and
// touching rectangles, listed in orders that defeat a naive scan.

// An axis-aligned rectangle drawn from one of its corners (0 = lower left,
// then counter-clockwise), so the first point, which decides nesting, can be
// placed on a shared edge.
struct Rect {
    float x0, y0, x1, y1;
    int start = 0;
};

struct Probe {
    glm::vec2 at;
    bool filled;
};

// One fill test case. The area is worked out by hand from the rectangles, and the probes tell
// apart fills that happen to have the same total.
struct Scene {
    std::string name;
    std::vector<Rect> rects;
    float area;
    std::vector<Probe> probes;
};

// Lets GoogleTest print a scene by its name instead of dumping the bytes of the struct. It has to
// stay in the namespace of Scene to be found.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

void add_rect(VectorPathBuilder& b, const Rect& r) {
    const glm::vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    b.move_to(corners[r.start % 4]);
    // The modulo wraps past the last corner, so a start of 2 visits 2, 3, 0, 1. The winding is the
    // same for each start; only the first point moves.
    for (int k = 1; k < 4; ++k) b.line_to(corners[(r.start + k) % 4]);
    b.close();
}

// A ring (40 wide) with a hole (20) holding an island (10), at (x, y).
std::vector<Rect> ring_hole_island(float x, float y) {
    // The start corners 0, 2 and 1 differ on purpose, so nesting is not tested from one corner
    // alone. The filled area is 1600 - 400 + 100 = 1300.
    return {{x, y, x + 40, y + 40}, {x + 10, y + 10, x + 30, y + 30, 2}, {x + 15, y + 15, x + 25, y + 25, 1}};
}

// n x n cells of ring_hole_island, 50 apart, listed islands first, then
// holes, then rings, each kind from the last cell backwards.
std::vector<Rect> grid(int n) {
    std::vector<Rect> out;
    for (int kind = 2; kind >= 0; --kind) {
        for (int c = n * n - 1; c >= 0; --c) {
            // c % n is the column and c / n the row: for n = 6, cell 35 lands at (250, 250). A
            // spacing of 50 leaves gaps of 10 between rings that are 40 wide.
            out.push_back(ring_hole_island(static_cast<float>(c % n) * 50.0f, static_cast<float>(c / n) * 50.0f)
                              [static_cast<std::size_t>(kind)]);
        }
    }
    return out;
}

std::vector<Scene> scenes() {
    std::vector<Scene> s;
    // Ring, hole, island and the gap beside the ring, in that order. The x and y fractions differ,
    // which keeps the probes off rectangle edges and off the 45 degree diagonals of squares, where
    // covered() would report false.
    const std::vector<Probe> rhi_probes = {
        {{5.375f, 5.6875f}, true}, {{12.375f, 12.6875f}, false}, {{20.375f, 20.6875f}, true}, {{45.375f, 5.6875f}, false}};
    s.push_back({"ring_hole_island", ring_hole_island(0, 0), 1300.0f, rhi_probes});
    {
        std::vector<Rect> r = ring_hole_island(0, 0);
        s.push_back({"listed_inside_out", {r[2], r[1], r[0]}, 1300.0f, rhi_probes});
    }
    {
        std::vector<Rect> r = ring_hole_island(0, 0);
        r.push_back({18, 18, 22, 22, 3});
        // A fourth level: the 4 x 4 box is cut out of the island, 1300 - 16 = 1284.
        s.push_back({"hole_in_island",
                     {r[3], r[0], r[2], r[1]},
                     1284.0f,
                     {{{20.375f, 20.6875f}, false}, {{16.375f, 16.6875f}, true}, {{12.375f, 12.6875f}, false}}});
    }
    {
        // Holes and rings of three cells in a row, mixed up.
        std::vector<Rect> a = ring_hole_island(0, 0), b = ring_hole_island(50, 0), c = ring_hole_island(100, 0);
        // There are no islands in this scene, so each cell contributes 1600 - 400 = 1200.
        s.push_back({"rings_in_a_row",
                     {c[1], a[1], b[0], b[1], a[0], c[0]},
                     3600.0f,
                     {{{5.375f, 5.6875f}, true},
                      {{20.375f, 20.6875f}, false},
                      {{70.375f, 20.6875f}, false},
                      {{120.375f, 20.6875f}, false},
                      {{135.375f, 35.6875f}, true},
                      {{45.375f, 20.6875f}, false}}});
    }
    {
        // A small box right of a ring's hole belongs to the larger box around
        // it; one left of the ring, whose rightward ray crosses the ring and
        // its hole, stands alone.
        std::vector<Rect> r = ring_hole_island(0, 0);
        // The terms are the ring without its hole, the large box less the small one inside it
        // (2500 - 100), and the 5 x 5 box on the left.
        s.push_back({"neighbours_of_a_hole",
                     {{60, 10, 70, 20}, r[1], {50, 0, 100, 50}, {-20, 15, -15, 20}, r[0]},
                     1200.0f + 2400.0f + 25.0f,
                     {{{65.375f, 15.6875f}, false},
                      {{55.375f, 15.6875f}, true},
                      {{-17.375f, 17.6875f}, true},
                      {{20.375f, 20.6875f}, false}}});
    }
    {
        // Holes whose first points lie just inside the ring's outer edges.
        s.push_back({"holes_near_edges",
                     {{0, 0, 40, 40}, {30, 5, 39.5f, 15, 1}, {0.5f, 20, 10, 30, 0}, {15, 30, 25, 39.5f, 3}, {15, 0.5f, 25, 8, 0}},
                     1600.0f - 95.0f - 95.0f - 95.0f - 75.0f,
                     {{{35.375f, 10.6875f}, false},
                      {{5.375f, 25.6875f}, false},
                      {{20.375f, 35.6875f}, false},
                      {{20.375f, 4.6875f}, false},
                      {{39.75f, 10.3125f}, true},
                      {{20.375f, 20.6875f}, true}}});
    }
    {
        // Boxes touching a larger one, each starting on the shared edge or
        // corner: none lies inside, so each is filled on its own.
        s.push_back({"touching_boxes",
                     {{10, 2, 14, 6, 0}, {2, 10, 6, 14, 0}, {10, 10, 12, 12, 0}, {0, 0, 10, 10}, {-3, 4, 0, 7, 0}},
                     100.0f + 16.0f + 16.0f + 4.0f + 9.0f,
                     {{{12.375f, 3.6875f}, true},
                      {{3.375f, 12.6875f}, true},
                      {{11.375f, 11.6875f}, true},
                      {{-1.375f, 5.6875f}, true},
                      {{5.375f, 5.6875f}, true}}});
    }
    {
        // The first scene shifted by (-3000, 2000), probes included: 5.375 becomes -2994.625. The
        // coordinates stay exactly representable as floats.
        std::vector<Rect> r = ring_hole_island(-3000, 2000);
        s.push_back({"away_from_origin",
                     {r[1], r[2], r[0]},
                     1300.0f,
                     {{{-2994.625f, 2005.6875f}, true}, {{-2987.625f, 2012.6875f}, false}, {{-2979.625f, 2020.6875f}, true}}});
    }
    // 36 cells give 108 contours, with each island and hole listed before the ring around it. The
    // probe (262.375, 112.6875) is the point (12.375, 12.6875) of the cell in column 5, row 2, so
    // it falls in a hole.
    s.push_back({"grid_of_rings",
                 grid(6),
                 36.0f * 1300.0f,
                 {{{5.375f, 5.6875f}, true},
                  {{262.375f, 112.6875f}, false},
                  {{270.375f, 270.6875f}, true},
                  {{295.375f, 170.6875f}, false},
                  {{135.375f, 135.6875f}, true}, {{145.375f, 135.6875f}, false}}});
    return s;
}

class FillNesting : public ::testing::TestWithParam<Scene> {};

TEST_P(FillNesting, FillsEvenOdd) {
    const Scene& scene = GetParam();
    VectorPathBuilder b;
    // All rectangles go into one path, because nesting is decided among the contours of a single
    // path.
    for (const Rect& r : scene.rects) add_rect(b, r);
    const VectorPath p = b.build(0.25f);
    double area = 0.0;  // in double: the grid covers tens of thousands of units
    for (const auto& t : p.fill_triangles()) area += triangle_area(t);
    EXPECT_NEAR(area, scene.area, 1e-2);
    for (const Probe& probe : scene.probes) {
        EXPECT_EQ(covered(p, probe.at), probe.filled) << "at " << probe.at.x << "," << probe.at.y;
    }
}

// The scene name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, FillNesting, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) { return info.param.name; });

}  // namespace
