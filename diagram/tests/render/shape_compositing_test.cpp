/*
 * Runs fill_and_stroke_shape against a recording context and inspects the draw commands it leaves
 * behind. The tests pin down a contract: fill and stroke are cut into regions that don't overlap,
 * so a translucent colour is never blended twice at one point. Colours are checked on the
 * commands, geometry by asking the recorded paths whether they contain chosen points. Further
 * tests cover the return value, the reuse of cut regions between calls, the fallback for
 * coordinates that can't be clipped, and the path conversions to and from Clipper.
 */
#include "diagram/render/shape_compositing.hpp"
#include "../support/recorded_drawing.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::render::ShapeLayers;
using diagram::render::ShapeStyle;
using diagram_test::Recording;

// Two different values, so a check on z can tell a fill command from a stroke command.
constexpr ShapeLayers kLayers{8, 9};

NodeShapeGeometry rect(ui2::Rect box = {200, 100, 100, 60}, ShapeOutline outline = ShapeOutline::Rectangle) {
    NodeShapeGeometry g;
    g.outline = outline;
    g.box = box;
    return g;
}

// Fill is pure red and stroke pure blue, so the red and blue channels of a composed colour show
// how much each contributed.
ShapeStyle style(float fill_alpha, float stroke_alpha, float width = 4.0f) {
    ShapeStyle s;
    s.fill_color = {1, 0, 0, fill_alpha};
    s.stroke_color = {0, 0, 1, stroke_alpha};
    s.stroke_width = width;
    return s;
}

// How many of the drawn regions cover the point.
int coverage(const Recording& r, glm::vec2 p) {
    int n = 0;
    for (const auto* cmd : r.all<ui2::DrawPathCmd>()) {
        // Undoes the placement, offset first and then scale, because paths are stored in local
        // coordinates. Only path commands count, and a fully transparent one counts like any
        // other.
        if (cmd->path.contains((p - cmd->placement.offset) / cmd->placement.scale)) ++n;
    }
    return n;
}

// False together with an empty recording means the caller still has to draw the shape itself.
TEST(ShapeCompositing, ShapesWithoutAnOutlineAreLeftToTheCaller) {
    Recording r;
    for (ShapeOutline o : {ShapeOutline::Cylinder, ShapeOutline::None, ShapeOutline::DoubleCircle}) {
        EXPECT_FALSE(diagram::render::fill_and_stroke_shape(r.context, style(1, 1), kLayers, 1, 0, rect({0, 0, 10, 10}, o)));
    }
    EXPECT_EQ(r.size(), 0u);
}

TEST(ShapeCompositing, NothingToDraw) {
    struct Case {
        float opacity;
        ui2::Rect box;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own cases because every ordered comparison with it is false: a guard written
    // as opacity <= 0 would let it through.
    for (const Case c : {Case{0, {0, 0, 10, 10}}, Case{-1, {0, 0, 10, 10}}, Case{nan, {0, 0, 10, 10}},
                         Case{1, {0, 0, 0, 10}}, Case{1, {0, 0, 10, 0}}, Case{1, {0, 0, nan, 10}}}) {
        Recording r;
        // True although nothing was recorded: the shape is dealt with, and the caller must not
        // draw it instead.
        EXPECT_TRUE(diagram::render::fill_and_stroke_shape(r.context, style(1, 1), kLayers, c.opacity, 0, rect(c.box)));
        EXPECT_EQ(r.size(), 0u);
    }
}

TEST(ShapeCompositing, WithoutAStrokeTheOutlineIsFilledOnce) {
    // A zero width, a transparent stroke, and both colours transparent. The last still records one
    // draw, with alpha 0.
    for (const ShapeStyle& s : {style(0.5f, 1, 0), style(1, 0), style(0, 0)}) {
        Recording r;
        EXPECT_TRUE(diagram::render::fill_and_stroke_shape(r.context, s, kLayers, 0.5f, 0, rect()));
        const auto draws = r.all<ui2::DrawPathCmd>();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(draws[0]->style.fill_color.a, s.fill_color.a * 0.5f);
        EXPECT_EQ(draws[0]->style.stroke_color.a, 0.0f);
        EXPECT_EQ(draws[0]->z, kLayers.fill);
        EXPECT_EQ(draws[0]->placement.offset, glm::vec2(200, 100));
        EXPECT_EQ(coverage(r, {250, 130}), 1);
    }
}

// Points around the left edge of the 100 x 60 box at (200, 100) with a band
// of width 4: outside, outer and inner half of the band, inside, and a corner.
const glm::vec2 kOutside{196.9f, 130};
// The band reaches 2 to each side of the edge at x = 200, so it spans 198 to 202 and this point
// lies in its outer half.
const glm::vec2 kOuterBand{198.9f, 130};
const glm::vec2 kInnerBand{201.1f, 130};
const glm::vec2 kInside{250, 130};
// Lies 0.9 beyond both edges, about 1.27 from the corner itself, so it falls within the band's
// half width of 2.
const glm::vec2 kCorner{199.1f, 99.1f};

TEST(ShapeCompositing, RegionsCoverEachPointOnce) {
    struct Case {
        float fill_alpha, stroke_alpha;
        std::size_t draws;
    };
    // An opaque stroke hides the fill beneath it, so two regions are enough. A translucent one
    // over a fill needs a third for the overlap, and without a fill only the stroke remains.
    for (const Case c : {Case{1, 1, 2}, Case{1, 0.5f, 3}, Case{0.4f, 0.5f, 3}, Case{0, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.fill_alpha << " " << c.stroke_alpha);
        Recording r;
        ASSERT_TRUE(diagram::render::fill_and_stroke_shape(r.context, style(c.fill_alpha, c.stroke_alpha), kLayers,
                                                           1, 0, rect()));
        EXPECT_EQ(r.all<ui2::DrawPathCmd>().size(), c.draws);
        EXPECT_EQ(coverage(r, kOutside), 0);
        EXPECT_EQ(coverage(r, kOuterBand), 1);
        EXPECT_EQ(coverage(r, kInnerBand), 1);
        EXPECT_EQ(coverage(r, kCorner), 1);
        EXPECT_EQ(coverage(r, kInside), c.fill_alpha > 0 ? 1 : 0);
    }
}

TEST(ShapeCompositing, TranslucentStrokeOverOpaqueFill) {
    Recording r;
    ASSERT_TRUE(diagram::render::fill_and_stroke_shape(r.context, style(1, 0.5f), kLayers, 1, 0, rect()));
    const auto draws = r.all<ui2::DrawPathCmd>();
    ASSERT_EQ(draws.size(), 3u);
    // Fill region, stroke region, then the inner half of the band in the
    // stroke composed over the fill.
    EXPECT_EQ(draws[0]->style.fill_color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(draws[0]->z, kLayers.fill);
    EXPECT_EQ(draws[1]->style.fill_color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(draws[1]->z, kLayers.stroke);
    // Source-over of half-transparent blue on opaque red: red 1 * (1 - 0.5) = 0.5, blue 1 * 0.5 =
    // 0.5, alpha 0.5 + 1 * (1 - 0.5) = 1.
    EXPECT_EQ(draws[2]->style.fill_color, glm::vec4(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(draws[2]->z, kLayers.stroke);
    const auto in = [](const ui2::DrawPathCmd* c, glm::vec2 p) { return c->path.contains(p - c->placement.offset); };
    EXPECT_TRUE(in(draws[2], kInnerBand));
    EXPECT_TRUE(in(draws[1], kOuterBand));
    EXPECT_TRUE(in(draws[0], kInside));
}

TEST(ShapeCompositing, OpacityScalesEveryAlpha) {
    Recording r;
    ShapeStyle s = style(1, 0.5f);
    s.stroke_opacity = 0.5f;  // stroke alpha 0.25
    ASSERT_TRUE(diagram::render::fill_and_stroke_shape(r.context, s, kLayers, 0.5f, 0, rect()));
    const auto draws = r.all<ui2::DrawPathCmd>();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0]->style.fill_color.a, 0.5f);
    EXPECT_FLOAT_EQ(draws[1]->style.fill_color.a, 0.125f);
    // Opacity applies after composing: 0.25 over 1 gives alpha 1, then times 0.5 is 0.5. Scaling
    // both colours first would give 0.125 + 0.5 * 0.875 = 0.5625.
    EXPECT_FLOAT_EQ(draws[2]->style.fill_color.a, 0.5f);
    // Red is 1 * (1 - 0.25) = 0.75 and isn't multiplied by alpha, so the colour is straight, not
    // premultiplied.
    EXPECT_FLOAT_EQ(draws[2]->style.fill_color.r, 0.75f);
}

TEST(ShapeCompositing, DividerJoinsTheStrokeBand) {
    Recording r;
    ASSERT_TRUE(diagram::render::fill_and_stroke_shape(r.context, style(1, 1, 2), kLayers, 1, 10, rect()));
    const auto draws = r.all<ui2::DrawPathCmd>();
    // Still two draws: the divider is part of the stroke region and cut out of the fill, not a
    // command of its own.
    ASSERT_EQ(draws.size(), 2u);
    const auto in = [](const ui2::DrawPathCmd* c, glm::vec2 p) { return c->path.contains(p - c->placement.offset); };
    for (float x : {205.0f, 250.0f, 295.0f}) {
        EXPECT_TRUE(in(draws[1], {x, 111.5f})) << x;
        EXPECT_FALSE(in(draws[0], {x, 111.5f})) << x;
        EXPECT_FALSE(in(draws[1], {x, 113}));
        EXPECT_TRUE(in(draws[0], {x, 113}));
    }
}

TEST(ShapeCompositing, DashedStrokesCutTheirBand) {
    Recording r;
    ShapeStyle s = style(1, 1, 2);
    s.dash_kind = model::StrokePattern::Dashed;
    s.dash_length = 10;
    ASSERT_TRUE(diagram::render::fill_and_stroke_shape(r.context, s, kLayers, 1, 0, rect()));
    const auto draws = r.all<ui2::DrawPathCmd>();
    ASSERT_EQ(draws.size(), 2u);
    // Just outside the top edge the band alternates with gaps.
    int gaps = 0, dashes = 0;
    // Samples 99 points at y = 99.5, in the outer half of the band where the fill doesn't reach,
    // so a gap reads as 0. A point covered twice would count as neither.
    for (float x = 201.5f; x < 300; x += 1.0f) {
        const int c = coverage(r, {x, 99.5f});
        gaps += c == 0;
        dashes += c == 1;
    }
    EXPECT_GT(gaps, 30);
    EXPECT_GT(dashes, 30);
}

TEST(ShapeCompositing, RegionsAreCachedPerThreadAndTheOldestGoes) {
    // Returns the path by value, so it outlives the next clear(). No other test here uses a height
    // of 37, so the first call can't find a region cut earlier.
    const auto fill_region_of = [](Recording& r, float width) {
        r.clear();
        diagram::render::fill_and_stroke_shape(r.context, style(1, 1), kLayers, 1, 0, rect({0, 0, width, 37}));
        return r.all<ui2::DrawPathCmd>().at(0)->path;
    };
    Recording r;
    const ui2::VectorPath first = fill_region_of(r, 1000);
    EXPECT_TRUE(fill_region_of(r, 1000).shares_data_with(first));  // drawn again: no new cut
    for (int i = 1; i < 128; ++i) fill_region_of(r, 1000 + i);
    EXPECT_TRUE(fill_region_of(r, 1000).shares_data_with(first));  // 128 shapes fit
    // 128 new widths replace a full set of 128, so the first shape is gone whether or not the
    // lookup just above renewed its age.
    for (int i = 1; i <= 128; ++i) fill_region_of(r, 2000 + i);
    EXPECT_FALSE(fill_region_of(r, 1000).shares_data_with(first));  // the 129th pushed it out
}

TEST(ShapeCompositing, RefusedCoordinatesPaintWithoutCompositing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        ui2::Rect box;
        float stroke_width;
    };
    // The 1e20 width is finite, so a check for infinity or NaN alone wouldn't catch it; it exceeds
    // the 64-bit integers Clipper2 computes with, which end near 9.2e18.
    const Case cases[] = {
        {"infinite width", {0, 0, inf, 10}, 2},
        {"past the clipping range", {0, 0, 1e20f, 10}, 2},
        {"infinite stroke", {0, 0, 10, 10}, inf},
        {"non-finite origin", {nan, inf, 10, 10}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording r;
        bool drawn = false;
        EXPECT_NO_THROW(drawn = diagram::render::fill_and_stroke_shape(r.context, style(1, 0.5f, c.stroke_width),
                                                                       kLayers, 1, 5, rect(c.box)));
        EXPECT_TRUE(drawn);
        EXPECT_GT(r.size(), 0u);
    }
    // The plain painting takes over, with the opacity folded in.
    Recording r;
    diagram::render::fill_and_stroke_shape(r.context, style(1, 0.5f), kLayers, 0.5f, 0, rect({0, 0, 1e20f, 10}));
    // The fill arrives as a rounded rectangle command instead of a cut path, with alpha 1 * 0.5.
    const auto fills = r.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0]->color.a, 0.5f);
}

TEST(ShapeCompositing, ClipperPathConversions) {
    ui2::VectorPathBuilder b;
    b.move_to({0, 0}).line_to({10, 0}).line_to({10, 10}).close();  // kept
    b.move_to({20, 0}).line_to({30, 0}).close();                    // two points: skipped
    b.move_to({40, 0}).line_to({50, 0}).line_to({50, 10});          // open: skipped
    const Clipper2Lib::PathsD paths = diagram::render::path_contours_to_clipper_paths(b.build(0.25f));
    ASSERT_EQ(paths.size(), 1u);
    // Closing doesn't repeat the starting point; Clipper treats these paths as implicitly closed.
    EXPECT_EQ(paths[0].size(), 3u);
    EXPECT_EQ(paths[0][1], Clipper2Lib::PointD(10, 0));
    const ui2::VectorPath back = diagram::render::clipper_paths_to_flat_path(paths);
    ASSERT_EQ(back.contours().size(), 1u);
    // Clipper paths carry no closed flag, so the conversion back has to close each contour itself.
    EXPECT_TRUE(back.contours()[0].closed);
    EXPECT_TRUE(diagram::render::clipper_paths_to_flat_path({}).contours().empty());
}

}  // namespace
