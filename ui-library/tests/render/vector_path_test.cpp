/*
 * Exercises the path builder and the immutable path it builds. Tests append commands to a builder,
 * call build with a flattening tolerance, and then look at the commands, the flattened contours,
 * the fill triangles or the answers to point and ray queries. The triangle helpers measure the
 * fill without going through contains, so triangulation and containment are checked separately.
 * Arc errors surface at the arc_to call, while errors in command order, coordinates or tolerance
 * surface in build.
 */
#include "ui2/render/vector_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using ui2::VectorPath;
using ui2::VectorPathBuilder;
using Verb = VectorPath::Verb;

constexpr float kFullTurn = 6.2831855f;

// Returns the builder rather than a built path, so that tests can append holes, islands or a
// closing line before building.
VectorPathBuilder square(float x, float y, float side, bool close = true) {
    VectorPathBuilder b;
    b.move_to({x, y}).line_to({x + side, y}).line_to({x + side, y + side}).line_to({x, y + side});
    if (close) b.close();
    return b;
}

// Half the absolute cross product of two sides, so the result is positive for either winding.
float triangle_area(const VectorPath::FillTriangle& t) {
    return 0.5f * std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y));
}

float fill_area(const VectorPath& p) {
    float a = 0.0f;
    for (const auto& t : p.fill_triangles()) a += triangle_area(t);
    return a;
}

// True when some fill triangle covers the point (strictly inside).
bool covered(const VectorPath& p, glm::vec2 q) {
    for (const auto& t : p.fill_triangles()) {
        // The sign tells on which side of the edge a-b the point lies. Triangles may wind either
        // way, so three equal signs of either kind mean inside. A point on an edge gives zero and
        // is not covered, which is why the probes below use uneven coordinates.
        const auto side = [&](glm::vec2 a, glm::vec2 b) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
        const float d1 = side(t.a, t.b), d2 = side(t.b, t.c), d3 = side(t.c, t.a);
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
    }
    return false;
}

// Turns the exception into its message so that a table of cases can compare texts. An exception of
// another type escapes and fails the test.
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
    // Centre (10, 20) and radius 5 put the start at angle 0 on (15, 20). Each of the eight cubics
    // spans 45 degrees, so command 2 ends at 90 degrees, on (10, 25), and command 8 is back at the
    // start.
    b.arc_to({10, 20}, {5, 5}, 0.0f, kFullTurn);
    const auto cmds = b.commands();
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].verb, Verb::MoveTo);
    EXPECT_FLOAT_EQ(cmds[0].point.x, 15.0f);
    EXPECT_FLOAT_EQ(cmds[0].point.y, 20.0f);
    for (std::size_t i = 1; i < 9; ++i) EXPECT_EQ(cmds[i].verb, Verb::CubicTo);
    EXPECT_NEAR(cmds[8].point.x, 15.0f, 1e-4f);
    EXPECT_NEAR(cmds[8].point.y, 20.0f, 1e-4f);
    // Quarter point: y down, positive sweep goes clockwise on screen.
    EXPECT_NEAR(cmds[2].point.x, 10.0f, 1e-4f);
    EXPECT_NEAR(cmds[2].point.y, 25.0f, 1e-4f);
}

TEST(VectorPathArc, PieceCountFollowsSweep) {
    struct Case {
        float sweep;
        std::size_t cubics;
    };
    // One cubic spans at most an eighth of a turn: pi / 2 needs 2 and pi needs 4, whatever the
    // sign. A sweep of 0 or 0.1 still gets one.
    const Case cases[] = {{0.0f, 1}, {1.5707964f, 2}, {3.1415927f, 4}, {-3.1415927f, 4}, {0.1f, 1}, {kFullTurn, 8}};
    for (const Case& c : cases) {
        VectorPathBuilder b;
        b.arc_to({0, 0}, {1, 1}, 0.0f, c.sweep);
        // The extra command is the MoveTo that opens the path.
        EXPECT_EQ(b.commands().size(), c.cubics + 1) << c.sweep;
    }
}

TEST(VectorPathArc, ZeroSweepCollapsesToStartPoint) {
    VectorPathBuilder b;
    // The start is (0 + 3, 0). The end point and both controls must land there too, so the cubic
    // has no extent.
    b.arc_to({0, 0}, {3, 2}, 0.0f, 0.0f);
    ASSERT_EQ(b.commands().size(), 2u);
    const auto& c = b.commands()[1];
    for (glm::vec2 p : {c.point, c.control1, c.control2}) {
        EXPECT_FLOAT_EQ(p.x, 3.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
}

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
    // A gap of 5e-5 counts as joined and the arc simply goes on; a gap of 1e-3 gets a connecting
    // line. After a close there is no current point, so a new contour starts even though the last
    // point equals the arc's start.
    for (const Case& c : cases) {
        VectorPathBuilder b;
        b.move_to({-5, -5}).line_to(c.last);
        if (c.close_first) b.close();
        // Index of the first command that arc_to will append.
        const std::size_t before = b.commands().size();
        b.arc_to({0, 0}, {1, 1}, 0.0f, 1.0f);
        EXPECT_EQ(b.commands()[before].verb, c.expected_first_arc_verb) << c.name;
    }
}

TEST(VectorPathArc, RejectsBadAngles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 6.2832 lies just above the full turn 6.2831855 that the tests above accept, so the limit is
    // checked closely in both directions.
    const std::pair<float, float> cases[] = {{0.0f, 6.2832f}, {0.0f, -6.2832f}, {0.0f, nan}, {nan, 1.0f}, {inf, 1.0f}};
    for (auto [start, sweep] : cases) {
        VectorPathBuilder b;
        b.move_to({0, 0});
        try {
            b.arc_to({0, 0}, {1, 1}, start, sweep);
            ADD_FAILURE() << "no throw for " << start << ", " << sweep;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid vector path arc");
        }
        // The angles are checked before anything is appended, so a refused arc leaves just the
        // earlier move.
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
    // The builder takes this call without complaint; the order of commands is judged in build.
    line_only.line_to({1, 1});
    VectorPathBuilder after_close = square(0, 0, 1);
    // Closing ends the contour, so a line after it lacks a start just as one at the very beginning
    // does.
    after_close.line_to({5, 5});
    VectorPathBuilder nan_unused;
    nan_unused.move_to({0, 0});
    nan_unused.quad_to({1, 1}, {2, 0});
    VectorPathBuilder nan_point;
    nan_point.move_to({nan, 0});
    VectorPathBuilder huge;
    // These coordinates are finite and pass that check, but a curve of this size cannot be
    // flattened to 1e-3 within the allowed subdivisions. Build has to report that rather than
    // return a coarse result.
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
    // move_to takes only a point, so the command is filled in by hand.
    cmds[0].verb = Verb::MoveTo;
    cmds[0].control2 = {nan, 0};
    EXPECT_THROW(VectorPath::from_commands(cmds, 0.25f), std::invalid_argument);
}

TEST(VectorPathBuild, EmptyAndDegenerateContours) {
    // A path without commands is valid and still carries its tolerance.
    const VectorPath empty = VectorPathBuilder().build(0.25f);
    EXPECT_TRUE(empty.commands().empty());
    EXPECT_TRUE(empty.contours().empty());
    EXPECT_TRUE(empty.fill_triangles().empty());
    EXPECT_FLOAT_EQ(empty.tolerance(), 0.25f);

    VectorPathBuilder dup;
    // Flattening drops a point equal to the one before it, which leaves a contour of a single
    // point.
    dup.move_to({0, 0}).line_to({0, 0});
    const VectorPath p = dup.build(0.25f);
    ASSERT_EQ(p.contours().size(), 1u);
    EXPECT_EQ(p.contours()[0].points.size(), 1u);
    EXPECT_EQ(p.commands().size(), 2u);  // commands are kept as given

    // Only closed contours are filled; the missing close alone leaves this square without
    // triangles.
    const VectorPath open = square(0, 0, 10, false).build(0.25f);
    EXPECT_FALSE(open.contours()[0].closed);
    EXPECT_TRUE(open.fill_triangles().empty());
}

TEST(VectorPathBuild, ClosedSquareTriangulatesWithOutlineFlags) {
    VectorPathBuilder b = square(0, 0, 10, false);
    // The last point repeats the first. The contour must keep 4 points, not 5, or a zero-length
    // edge would reach the triangulation.
    b.line_to({0, 0}).close();  // explicit return to start
    const VectorPath p = b.build(0.25f);
    ASSERT_EQ(p.contours().size(), 1u);
    EXPECT_EQ(p.contours()[0].points.size(), 4u);
    EXPECT_TRUE(p.contours()[0].closed);
    ASSERT_EQ(p.fill_triangles().size(), 2u);
    EXPECT_FLOAT_EQ(fill_area(p), 100.0f);
    int outline = 0, inner = 0;
    for (const auto& t : p.fill_triangles()) {
        // The conditional yields one of the two counters itself, and the increment applies to that
        // one. Two triangles have six edges: four sides, and the diagonal seen twice.
        for (bool e : {t.edge_ab, t.edge_bc, t.edge_ca}) (e ? outline : inner)++;
    }
    EXPECT_EQ(outline, 4);
    EXPECT_EQ(inner, 2);  // the shared diagonal, once per triangle
}

TEST(VectorPathBuild, CollinearSpanCountsAsOutline) {
    // A midpoint on the top edge: an edge from corner to corner across it is
    // still on the outline.
    VectorPathBuilder b;
    // The triangulation may keep the midpoint (5, 0) or span from corner to corner. Measuring
    // length instead of counting edges allows both: 5 + 5 or 10 on the top side, and 40 in total.
    b.move_to({0, 0}).line_to({5, 0}).line_to({10, 0}).line_to({10, 10}).line_to({0, 10}).close();
    const VectorPath p = b.build(0.25f);
    EXPECT_FLOAT_EQ(fill_area(p), 100.0f);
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
    // Filling follows nesting depth, not direction, so reversing the inner square must change
    // nothing.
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
        // The outer square gives 900, the hole takes away 100 and the 4 x 4 island adds 16 back,
        // 816 in all.
        EXPECT_NEAR(fill_area(p), 900.0f - 100.0f + 16.0f, 1e-2f) << c.name;
        // The three probes lie at depth 1, 2 and 3, hence filled, empty and filled.
        EXPECT_TRUE(covered(p, {5.3f, 3.1f})) << c.name;
        EXPECT_FALSE(covered(p, {11.2f, 11.7f})) << c.name;
        EXPECT_TRUE(covered(p, {15.3f, 14.1f})) << c.name;
    }
}

TEST(VectorPathBuild, OverlapsWithoutNestingFillEach) {
    // Equal areas never nest: both squares are filled whole.
    VectorPathBuilder equal = square(0, 0, 10);
    // 200 is the plain sum of the two squares. Their union would be 175, and leaving the overlap
    // empty would give 150.
    equal.move_to({5, 5}).line_to({15, 5}).line_to({15, 15}).line_to({5, 15}).close();
    EXPECT_NEAR(fill_area(equal.build(0.25f)), 200.0f, 1e-3f);

    // A smaller contour whose first point lies inside a larger one is its hole.
    VectorPathBuilder partial = square(0, 0, 10);
    partial.move_to({8, 8}).line_to({12, 8}).line_to({12, 12}).line_to({8, 12}).close();
    const VectorPath p = partial.build(0.25f);
    EXPECT_TRUE(covered(p, {3.1f, 5.2f}));
    // The same square started from a corner outside the larger one is filled
    // on its own; started inside, it is handed to the triangulation as a hole.
    VectorPathBuilder apart = square(0, 0, 10);
    // Starts at (12, 12), outside the larger square, where the one above started at (8, 8), inside
    // it. Only the first point decides the nesting.
    apart.move_to({12, 12}).line_to({8, 12}).line_to({8, 8}).line_to({12, 8}).close();
    EXPECT_NEAR(fill_area(apart.build(0.25f)), 116.0f, 1e-3f);
    // The area of a hole that sticks out of its parent is not pinned down, just that it differs
    // clearly from the sum 100 + 16.
    EXPECT_GT(std::fabs(fill_area(p) - 116.0f), 1.0f);
}

TEST(VectorPathBuild, CurvesFlattenWithinTolerance) {
    // Controls on the chord: flat at once.
    VectorPathBuilder flat;
    // The curve never leaves its chord, so flattening needs nothing but the two end points.
    flat.move_to({0, 0}).cubic_to({3, 0}, {7, 0}, {10, 0});
    const VectorPath fp = flat.build(0.25f);
    ASSERT_EQ(fp.contours()[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(fp.contours()[0].points[1].x, 10.0f);

    // A circle stays within tolerance of the radius, and finer with a smaller one.
    std::size_t last_count = 0;
    // The tolerances go from coarse to fine, and each pass must give more points than the one
    // before, so their order matters.
    for (float tol : {1.0f, 0.25f, 0.01f}) {
        VectorPathBuilder b;
        b.arc_to({0, 0}, {50, 50}, 0.0f, kFullTurn).close();
        const VectorPath p = b.build(tol);
        const auto& pts = p.contours()[0].points;
        EXPECT_GT(pts.size(), last_count);
        last_count = pts.size();
        // The extra 0.05 leaves room for the error of the cubics themselves and for rounding.
        for (glm::vec2 q : pts) EXPECT_NEAR(std::hypot(q.x, q.y), 50.0f, tol + 0.05f);
        // An error of tol along the circumference 2 * pi * 50 changes the area by about 100 * pi *
        // tol, which is 79 at 0.25.
        EXPECT_NEAR(fill_area(p), 3.14159265f * 2500.0f, 3.14159265f * 100.0f * tol + 5.0f);
    }

    // A quadratic is raised to the cubic with 2/3 controls.
    VectorPathBuilder q;
    q.move_to({0, 0}).quad_to({10, 20}, {20, 0});
    VectorPathBuilder c;
    // Each control lies two thirds of the way from an end point to the quadratic's control (10,
    // 20), here near (6.67, 13.33) and (13.33, 13.33).
    c.move_to({0, 0}).cubic_to(glm::vec2(10, 20) * 0.6666667f, glm::vec2(20, 0) + (glm::vec2(10, 20) - glm::vec2(20, 0)) * 0.6666667f, {20, 0});
    const auto qp = q.build(0.1f).contours()[0].points;
    const auto cp = c.build(0.1f).contours()[0].points;
    // Equal counts show that both curves were subdivided alike, and they make the pairwise
    // comparison below valid.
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
    // Equal addresses show that the copy reuses the triangles instead of holding its own.
    EXPECT_EQ(a.fill_triangles().data(), b.fill_triangles().data());
}

// --- queries --------------------------------------------------------------------

TEST(VectorPathQuery, Contains) {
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
    // A point counts as inside within a narrow band around a closed edge: 0.00005 outside is
    // accepted, 0.01 is not. Open contours neither contain points nor have such a band, and a
    // point in a nested square is in a hole.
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
    // A copy is closed, so the two paths differ only in the edge from (10, 10) back to (0, 0). A
    // ray going left from (8, 5) meets that edge at (5, 5) and hits nothing when it is absent.
    VectorPathBuilder triangle = polyline;
    const VectorPath closed_triangle = triangle.close().build(0.25f);
    struct Case {
        const char* name;
        const VectorPath* path;
        glm::vec2 origin;
        glm::vec2 direction;
        std::optional<glm::vec2> hit;
    };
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
    // The hit is a point, so a direction of length 4 gives the same result as a unit one. Of
    // several crossings the nearest in front of the origin wins. A ray along the top edge skips
    // that parallel edge and reports the left edge's corner (0, 0).
    for (const Case& c : cases) {
        const auto hit = c.path->ray_hit(c.origin, c.direction);
        // Must be an assertion: going on after a mismatch could dereference an empty expected hit
        // below.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.name;
        if (hit) {
            EXPECT_NEAR(hit->x, c.hit->x, 1e-4f) << c.name;
            EXPECT_NEAR(hit->y, c.hit->y, 1e-4f) << c.name;
        }
    }
}

}  // namespace
