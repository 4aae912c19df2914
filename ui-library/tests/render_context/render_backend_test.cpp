/*
 * Checks what the backend interface does when an operation is not overridden, and what the
 * statistics wrapper counts while passing calls on. The default tests call composite shapes on a
 * recording backend and compare the simpler operations that come out. The wrapper tests put
 * StatsRenderBackend in front of a RecordingBackend, then compare its counters with the inner log.
 * Quads are counted and grouped into batches closed by a flush or a material pass boundary, while
 * shapes and clips are only forwarded.
 */
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/stats_render_backend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recording_backend.hpp"

namespace {

using ui2::Rect;
using ui2::render_testing::MinimalBackend;
using ui2::render_testing::RecordingBackend;

const glm::vec4 kRed{1, 0, 0, 1};

TEST(RenderBackendDefaults, CompositeShapesUseSimplerOperations) {
    struct Case {
        const char* name;
        std::size_t points;
        std::size_t triangles;
        std::size_t lines;
    };
    // n points give n - 2 triangles and n - 1 lines, with zero where too few points remain: five
    // points give 3 and 4. The polyline is left open, with no line back to the start.
    const Case cases[] = {{"none", 0, 0, 0}, {"one", 1, 0, 0}, {"two", 2, 0, 1}, {"three", 3, 1, 2}, {"five", 5, 3, 4}};
    const glm::vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}};
    for (const Case& c : cases) {
        RecordingBackend b;
        b.fill_polygon(pts, c.points, kRed, 3);
        EXPECT_EQ(b.count("fill_triangle"), c.triangles) << c.name;
        b.calls.clear();
        b.draw_polyline(pts, c.points, kRed, 3, 2.0f);
        EXPECT_EQ(b.count("draw_line"), c.lines) << c.name;
    }

    // The fan shares the first point: (p0, p[i-1], p[i]).
    RecordingBackend b;
    b.fill_polygon(pts, 4, kRed, 7);
    ASSERT_EQ(b.calls.size(), 2u);
    // For i = 3 the fan yields p0 (0, 0), p2 (10, 10) and p3 (5, 15), followed by the red colour.
    EXPECT_EQ(b.calls[1].args, (std::vector<float>{0, 0, 10, 10, 5, 15, 1, 0, 0, 1}));
    EXPECT_EQ(b.calls[1].z, 7);
}

TEST(RenderBackendDefaults, BatchesAndRectStrokeUnfold) {
    RecordingBackend b;
    const ui2::TexturedQuad quads[2] = {{ui2::TextureHandle{4, 1}, {1, 2}, {3, 4}, {0, 0, 1, 1}, kRed, 5},
                                       {ui2::TextureHandle{5, 1}, {6, 7}, {8, 9}, {0, 0, 1, 1}, kRed, 6}};
    b.draw_quads(quads, 2);
    const ui2::SolidInstance solids[1] = {{{1, 1}, {2, 2}, kRed, 9}};
    b.draw_solid_instances(solids, 1);
    b.stroke_rect(Rect{1, 2, 3, 4}, kRed, 2, 1.5f);
    ASSERT_EQ(b.ops(), (std::vector<std::string>{"draw_textured_quad", "draw_textured_quad", "fill_quad",
                                                 "stroke_rounded_rect"}));
    EXPECT_EQ(b.calls[1].args[0], 5.0f);
    EXPECT_EQ(b.calls[1].z, 6);
    EXPECT_EQ(b.calls[2].z, 9);
    // A plain rectangle stroke arrives as a rounded one with four zero radii, then the thickness.
    EXPECT_EQ(b.calls[3].args, (std::vector<float>{1, 2, 3, 4, 0, 0, 0, 0, 1.5f}));
}

TEST(RenderBackendDefaults, ClipAndStats) {
    MinimalBackend b;
    // The flag chooses the operation: false clears the clip and ignores the rectangle, true sets
    // it.
    b.set_clip(false, Rect{1, 2, 3, 4});
    b.set_clip(true, Rect{1, 2, 3, 4});
    EXPECT_EQ(b.ops(), (std::vector<std::string>{"clear_clip_rect", "set_clip_rect"}));
    const auto stats = b.frame_stats();
    EXPECT_EQ(stats.gpu_draw_calls + stats.sprites + stats.clip_pushes + stats.clip_pops + stats.batch_flushes, 0u);
    EXPECT_TRUE(stats.batches.empty());
}

// One dashed line and the solid pieces it should be cut into; an empty list means nothing may be
// drawn.
struct DashCase {
    const char* name;
    glm::vec2 from;
    glm::vec2 to;
    float dash;
    std::vector<std::vector<float>> lines;  // x0, y0, x1, y1
};

class DashedLineDefault : public ::testing::TestWithParam<DashCase> {};

// Dashes and gaps have equal length: a dash of 5 over 20 units draws 0 to 5 and 10 to 15, and the
// final gap ends at 20.
TEST_P(DashedLineDefault, CutsDashesFromTheStart) {
    const DashCase& c = GetParam();
    RecordingBackend b;
    b.draw_dashed_line(c.from, c.to, kRed, 1, c.dash, 2.0f);
    ASSERT_EQ(b.calls.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // Cut points are computed in floating point, hence the tolerance; the thickness at args[4]
        // is passed through and compared exactly.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(b.calls[i].args[k], c.lines[i][k], 1e-4f) << i;
        EXPECT_EQ(b.calls[i].args[4], 2.0f);
    }
}

// A dash that overruns the end is shortened. In vertical_reverse the line runs from y 10 down:
// dash to 6, gap to 2, then only 2 units remain. NaN needs its own row because a test such as dash
// <= 0 is false for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DashedLineDefault,
    ::testing::Values(DashCase{"even", {0, 0}, {20, 0}, 5, {{0, 0, 5, 0}, {10, 0, 15, 0}}},
                      DashCase{"last_dash_cut", {0, 0}, {12, 0}, 5, {{0, 0, 5, 0}, {10, 0, 12, 0}}},
                      DashCase{"ends_in_gap", {0, 0}, {8, 0}, 5, {{0, 0, 5, 0}}},
                      DashCase{"vertical_reverse", {0, 10}, {0, 0}, 4, {{0, 10, 0, 6}, {0, 2, 0, 0}}},
                      DashCase{"shorter_than_dash", {0, 0}, {3, 0}, 5, {{0, 0, 3, 0}}},
                      DashCase{"zero_length", {4, 4}, {4, 4}, 5, {}},
                      DashCase{"zero_dash", {0, 0}, {10, 0}, 0, {}},
                      DashCase{"negative_dash", {0, 0}, {10, 0}, -1, {}},
                      DashCase{"nan_dash", {0, 0}, {10, 0}, std::numeric_limits<float>::quiet_NaN(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderBackendDefaults, DashedRectWalksSidesClockwise) {
    RecordingBackend b;
    // The dash of 20 is longer than either side, so each side comes out as one line. The pattern
    // restarts at each corner: carried on around the outline, the first dash would have ended
    // partway along the third side.
    b.stroke_dashed_rect(Rect{0, 0, 10, 4}, kRed, 1, 20.0f, 1.0f);
    ASSERT_EQ(b.calls.size(), 4u);
    const std::vector<std::vector<float>> sides = {{0, 0, 10, 0}, {10, 0, 10, 4}, {10, 4, 0, 4}, {0, 4, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::vector<float>(b.calls[i].args.begin(), b.calls[i].args.begin() + 4), sides[i]) << i;
    }
}

// With no shape overrides, even the composites end in defaults that record nothing; they do not
// fall back to fill_quad.
TEST(RenderBackendDefaults, OptionalShapesDrawNothing) {
    MinimalBackend b;
    const glm::vec2 pts[] = {{0, 0}, {1, 0}, {1, 1}};
    b.draw_line({0, 0}, {1, 1}, kRed, 0, 1);
    b.fill_circle({0, 0}, kRed, 0, 1);
    b.fill_rounded_rect(Rect{0, 0, 1, 1}, kRed, 0, {});
    b.stroke_rect(Rect{0, 0, 1, 1}, kRed, 0, 1);
    b.fill_polygon(pts, 3, kRed, 0);
    b.draw_polyline(pts, 3, kRed, 0, 1);
    b.draw_dashed_line({0, 0}, {100, 0}, kRed, 0, 1, 1);
    b.stroke_dashed_rect(Rect{0, 0, 100, 100}, kRed, 0, 1, 1);
    b.begin_frame();
    b.end_frame();
    b.add_clip_counts(1, 1);
    b.reserved_operation();
    EXPECT_TRUE(b.calls.empty());
    EXPECT_TRUE(b.draw_line_is_default());
}

// --- statistics wrapper ---------------------------------------------------------

class StatsWrapper : public ::testing::Test {
protected:
    RecordingBackend inner;
    // The wrapper is bound to inner, so inner must be declared, and thus constructed, before it.
    ui2::runtime::StatsRenderBackend stats{inner};

    void quads(std::size_t n) {
        // Default-constructed quads are enough, since the tests using this helper check only
        // counts and operation names.
        std::vector<ui2::TexturedQuad> q(n);
        stats.draw_quads(q.data(), q.size());
    }
    void expect(uint64_t submit, uint64_t sprites, uint64_t batches, uint64_t open) {
        EXPECT_EQ(stats.submit_calls, submit);
        EXPECT_EQ(stats.sprites, sprites);
        EXPECT_EQ(stats.batches, batches);
        EXPECT_EQ(stats.open_batch_sprites, open);
    }
};

TEST_F(StatsWrapper, CountsSpritesAndBatches) {
    for (int i = 0; i < 10; ++i) stats.fill_quad({0, 0}, {1, 1}, kRed, 0);
    stats.flush();
    quads(5);
    stats.flush();
    // Submits count individual quads, so draw_quads with 5 adds 5 to the 10 fills. The two flushes
    // close batches of 10 and 5 sprites.
    expect(15, 15, 2, 0);
    stats.flush();  // nothing since the last boundary
    expect(15, 15, 2, 0);
    EXPECT_EQ(inner.count("fill_quad"), 10u);
    EXPECT_EQ(inner.count("draw_textured_quad"), 5u);  // inner keeps the batch default
    // The third flush closed no batch because none was open, yet it was still forwarded.
    EXPECT_EQ(inner.count("flush"), 3u);
}

TEST_F(StatsWrapper, MaterialPassesCloseBatches) {
    quads(3);
    stats.begin_material_pass(7, {});
    stats.draw_material_quad(7, {0, 0}, {1, 1}, kRed, 0);
    stats.end_material_pass(7);
    // Beginning the pass closes the batch of 3 quads, and ending it closes the one holding the
    // single material quad: 4 sprites in 2 batches, none left open.
    expect(4, 4, 2, 0);
    EXPECT_EQ(inner.ops().back(), "end_material_pass");
}

TEST_F(StatsWrapper, ShapesAndClipsForwardUncounted) {
    const glm::vec2 pts[] = {{0, 0}, {1, 0}, {1, 1}};
    stats.fill_rounded_rect(Rect{0, 0, 1, 1}, kRed, 0, {});
    stats.draw_line({0, 0}, {1, 1}, kRed, 0, 1);
    stats.fill_polygon(pts, 3, kRed, 4);
    stats.draw_dashed_line({0, 0}, {10, 0}, kRed, 0, 5, 1);
    stats.set_clip(false, Rect{});
    stats.add_clip_counts(2, 3);
    expect(0, 0, 0, 0);
    // The triangle polygon arrives as one fill_triangle, and the dashed line of length 10 with
    // dash 5 as one draw_line, since its second half is gap. set_clip(false) arrives as
    // clear_clip_rect.
    EXPECT_EQ(inner.ops(), (std::vector<std::string>{"fill_rounded_rect", "draw_line", "fill_triangle", "draw_line",
                                                     "clear_clip_rect", "add_clip_counts"}));
    EXPECT_EQ(inner.calls[2].z, 4);
}

}  // namespace
