/*
 * Checks how a path cache turns command lists into built paths and stroke outlines, and how the
 * default draw_path uses it. The first group drives a standalone cache and looks straight into its
 * entries and use counter, telling a hit from a miss by returned addresses or by size. The second
 * group draws through a RecordingBackend and reads back the logged triangles together with the
 * backend's own cache. Strokes leave an entry in that cache while fills do not, so its size shows
 * which route a draw took.
 */
#include "ui2/render_context/path_cache.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "recording_backend.hpp"
#include "ui2/render_context/render_context.hpp"

namespace {

using ui2::PathStyle;
using ui2::PathTransform;
using ui2::VectorPath;
using ui2::VectorPathBuilder;
using ui2::VectorPathCache;
using ui2::render_testing::RecordingBackend;

// The first command moves to (x, 0), so squares with different x have different command lists, and
// commands()[0].point.x tells which square a cache entry holds.
VectorPathBuilder square(float x, float side) {
    VectorPathBuilder b;
    b.move_to({x, 0}).line_to({x + side, 0}).line_to({x + side, side}).line_to({x, side}).close();
    return b;
}

TEST(VectorPathCache, KeyIsFnvOverCommandWords) {
    // An empty list leaves the FNV-1a 64-bit offset basis untouched.
    EXPECT_EQ(VectorPathCache::hash_commands({}), 0xcbf29ce484222325ull);
    VectorPathBuilder b;
    b.close();  // verb 4, then six zero words
    uint64_t h = 0xcbf29ce484222325ull;
    h = (h ^ 4u) * 0x100000001b3ull;
    // XOR with a zero word changes nothing, so each of the six steps reduces to the multiplication
    // by the FNV prime.
    for (int i = 0; i < 6; ++i) h = h * 0x100000001b3ull;
    EXPECT_EQ(VectorPathCache::hash_commands(b.commands()), h);
}

TEST(VectorPathCache, BuildsOncePerCommandsAndTolerance) {
    VectorPathCache cache;
    const VectorPath& a = cache.path(square(0, 10), 0.25f);
    const VectorPath& b = cache.path(square(0, 10), 0.25f);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(cache.size(), 1u);
    // The same commands at another tolerance are a separate entry; the first one stays in place
    // and keeps its address.
    const VectorPath& c = cache.path(square(0, 10), 0.5f);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FLOAT_EQ(c.tolerance(), 0.5f);
    // One hit and two misses: each successful lookup advances the counter by one.
    EXPECT_EQ(cache.use_counter, 3u);
}

TEST(VectorPathCache, CollidingKeysAreTellApartByCommands) {
    VectorPathCache cache;
    const VectorPath& a = cache.path(square(0, 10), 0.25f);
    // Forge an entry with the key of another command list.
    VectorPathCache::Entry forged;
    // Key and tolerance both match the lookup made below for square(5, 10), but the source still
    // holds the commands of square(0, 10). Only a comparison of the commands themselves can reject
    // this entry.
    forged.key = VectorPathCache::hash_commands(square(5, 10).commands());
    forged.tolerance = 0.25f;
    forged.source = std::make_shared<VectorPath>(a);
    forged.result = forged.source;
    cache.insert(std::move(forged));
    const VectorPath& b = cache.path(square(5, 10), 0.25f);
    EXPECT_FALSE(b.shares_data_with(a));
    EXPECT_FLOAT_EQ(b.commands()[0].point.x, 5.0f);
    // The original, the forged entry and the newly built one: a mismatch adds an entry and leaves
    // the colliding one in place. The reference a is still read after both inserts, so the test
    // relies on it surviving them.
    EXPECT_EQ(cache.size(), 3u);
}

TEST(VectorPathCache, StrokeEntriesKeyOnWidthScaleAndDashes) {
    VectorPathCache cache;
    const VectorPath path = square(0, 10).build(0.25f);
    const float d1[] = {4, 2};
    const float d2[] = {4, 3};
    const VectorPath& base = cache.stroke(path, d1, 2, 1.0f, 1.0f);
    EXPECT_EQ(&cache.stroke(path, d1, 2, 1.0f, 1.0f), &base);
    struct Case {
        const char* name;
        const float* dashes;
        std::size_t count;
        float width;
        float scale;
    };
    // Each row departs from the base stroke (d1, two dashes, width 1, scale 1) in one respect, so
    // a failing row names the part of the key that was ignored. dash_count passes the same pointer
    // with a shorter count.
    const Case misses[] = {{"width", d1, 2, 2.0f, 1.0f}, {"scale", d1, 2, 1.0f, 2.0f},
                           {"dash_value", d2, 2, 1.0f, 1.0f}, {"dash_count", d1, 1, 1.0f, 1.0f},
                           {"solid", nullptr, 0, 1.0f, 1.0f}};
    std::size_t expected = 1;
    // Earlier rows stay cached, so the expected size climbs from 2 to 6.
    for (const Case& c : misses) {
        cache.stroke(path, c.dashes, c.count, c.width, c.scale);
        EXPECT_EQ(cache.size(), ++expected) << c.name;
    }
    // A plain entry of the same commands is never a stroke hit.
    cache.path(square(0, 10), 0.25f);
    EXPECT_THROW(cache.stroke(path, nullptr, 0, 0.0f, 1.0f), std::invalid_argument);
}

TEST(VectorPathCache, FailuresLeaveTheCacheUnchanged) {
    VectorPathCache cache;
    cache.path(square(0, 1), 0.25f);
    VectorPathBuilder bad;
    // A line without a preceding move_to makes the command list invalid.
    bad.line_to({1, 1});
    EXPECT_THROW(cache.path(bad, 0.25f), std::invalid_argument);
    // Built directly from the builder, so this path does not touch the cache or its counter.
    const VectorPath path = square(0, 1).build(0.25f);
    EXPECT_THROW(cache.stroke(path, nullptr, 0, -1.0f, 1.0f), std::invalid_argument);
    EXPECT_EQ(cache.size(), 1u);
    // Only the first, successful call counted; the two that threw did not advance the counter.
    EXPECT_EQ(cache.use_counter, 1u);
}

TEST(VectorPathCache, FullCacheReplacesLeastRecentlyUsed) {
    VectorPathCache cache;
    // 512 distinct squares fill the cache to capacity, and entry i holds the square at x = i.
    for (int i = 0; i < 512; ++i) cache.path(square(static_cast<float>(i), 1), 0.25f);
    ASSERT_EQ(cache.size(), 512u);
    cache.path(square(0, 1), 0.25f);  // hit: entry 0 is now the most recent
    cache.path(square(1000, 1), 0.25f);
    EXPECT_EQ(cache.size(), 512u);
    // Entry 1 was the oldest and made room; entry 0 survived.
    EXPECT_FLOAT_EQ(cache.entries[1].source->commands()[0].point.x, 1000.0f);
    const uint64_t before = cache.use_counter;
    cache.path(square(0, 1), 0.25f);
    // At capacity a miss would keep the size at 512 as well, so the check on entry 0 below is
    // needed to show that it was not overwritten.
    EXPECT_EQ(cache.size(), 512u);
    EXPECT_EQ(cache.use_counter, before + 1);
    EXPECT_FLOAT_EQ(cache.entries[0].source->commands()[0].point.x, 0.0f);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

// --- default path drawing --------------------------------------------------------

class DefaultPathDrawing : public ::testing::Test {
protected:
    // googletest creates a new fixture for each test, so calls and the cache start empty.
    RecordingBackend backend;
    const VectorPath path = square(0, 10).build(0.25f);

    std::size_t triangles() const { return backend.count("fill_triangle"); }
};

TEST_F(DefaultPathDrawing, FillIsOneTrianglePerFillTriangle) {
    PathStyle style;
    style.fill_color = {0, 1, 0, 1};
    // Points are scaled first and then shifted: corner (10, 10) lands at (100 + 10 * 2, 50 + 10 *
    // 2) = (120, 70), the maximum checked below.
    backend.draw_path(path, PathTransform{{100, 50}, 2.0f}, style, 9);
    ASSERT_EQ(triangles(), 2u);
    float max_x = 0, max_y = 0;
    for (const auto& c : backend.calls) {
        // fill_triangle logs three x, y pairs in args 0 to 5, followed by the colour in 6 to 9.
        for (int k = 0; k < 6; k += 2) {
            max_x = std::max(max_x, c.args[static_cast<std::size_t>(k)]);
            max_y = std::max(max_y, c.args[static_cast<std::size_t>(k + 1)]);
        }
        EXPECT_EQ(c.z, 9);
        EXPECT_EQ(c.args[7], 1.0f);  // green
    }
    EXPECT_FLOAT_EQ(max_x, 120.0f);
    EXPECT_FLOAT_EQ(max_y, 70.0f);
    EXPECT_EQ(backend.path_cache.size(), 0u);
}

TEST_F(DefaultPathDrawing, StrokeIsTheCachedOutlineInTheStrokeColour) {
    PathStyle style;
    style.stroke_color = {1, 0, 0, 1};
    style.stroke_width = 4.0f;
    backend.draw_path(path, PathTransform{{0, 0}, 2.0f}, style, 3);
    ASSERT_EQ(backend.path_cache.size(), 1u);
    // The width of 4 is divided by the scale of 2, because the outline is built in path units and
    // scaled up again when drawn. The dash scale is likewise 1 / 2.
    EXPECT_FLOAT_EQ(backend.path_cache.entries[0].stroke_width, 2.0f);  // path units
    EXPECT_FLOAT_EQ(backend.path_cache.entries[0].dash_scale, 0.5f);
    EXPECT_GT(triangles(), 2u);
    for (const auto& c : backend.calls) EXPECT_EQ(c.args[6], 1.0f);  // red
    const std::size_t first = triangles();
    backend.draw_path(path, PathTransform{{0, 0}, 2.0f}, style, 3);
    EXPECT_EQ(backend.path_cache.size(), 1u);  // hit
    // Calls accumulate across both draws, so a reused outline gives exactly twice the first count.
    EXPECT_EQ(triangles(), 2 * first);
}

TEST_F(DefaultPathDrawing, FillComesBeforeStroke) {
    PathStyle style;
    style.fill_color = {0, 0, 1, 1};
    style.stroke_color = {1, 0, 0, 1};
    style.stroke_width = 1.0f;
    backend.draw_path(path, PathTransform{}, style, 0);
    // The square's fill takes calls 0 and 1, so call 2 is the first stroke triangle; this
    // assertion guards the indexing.
    ASSERT_GT(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[0].args[8], 1.0f);  // blue fill first
    EXPECT_EQ(backend.calls[1].args[8], 1.0f);
    EXPECT_EQ(backend.calls[2].args[6], 1.0f);  // then red outline
}

TEST_F(DefaultPathDrawing, NothingVisibleDrawsNothing) {
    struct Case {
        const char* name;
        float scale;
        float fill_alpha;
        float stroke_alpha;
        float width;
    };
    // The first two rows have visible colours but an unusable scale. no_width has an opaque stroke
    // and must be skipped before the cache is reached, since VectorPathCache::stroke throws on a
    // zero width.
    const Case cases[] = {{"zero_scale", 0.0f, 1, 1, 1}, {"negative_scale", -1.0f, 1, 1, 1},
                          {"transparent", 1.0f, 0, 0, 1}, {"no_width", 1.0f, 0, 1, 0}};
    // The backend is shared by all rows, so a draw that leaked from one row would also fail the
    // rows after it.
    for (const Case& c : cases) {
        PathStyle style;
        style.fill_color = {1, 1, 1, c.fill_alpha};
        style.stroke_color = {1, 1, 1, c.stroke_alpha};
        style.stroke_width = c.width;
        backend.draw_path(path, PathTransform{{0, 0}, c.scale}, style, 0);
        EXPECT_TRUE(backend.calls.empty()) << c.name;
        EXPECT_EQ(backend.path_cache.size(), 0u) << c.name;
    }
}

// A context that keeps the interface's own path drawing.
class ForwardingContext : public ui2::RenderContextPrimitivesBase {
public:
    using RenderContextPrimitivesBase::RenderContextPrimitivesBase;
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view) override { return {}; }
};

TEST_F(DefaultPathDrawing, RasterContextsUseTheBackendCache) {
    ForwardingContext ctx{backend, nullptr, nullptr, nullptr};
    const VectorPath& built = ctx.build_path(square(0, 10), 0.25f);
    // Equal addresses show that the context stored its path in the backend's cache; its own
    // path_cache stays empty.
    EXPECT_EQ(&built, &backend.path_cache.path(square(0, 10), 0.25f));
    EXPECT_EQ(ctx.path_cache.size(), 0u);
    PathStyle style;
    style.fill_color = {1, 1, 1, 1};
    ctx.draw_path(built, PathTransform{}, style, 0);
    EXPECT_EQ(triangles(), 2u);
}

}  // namespace
