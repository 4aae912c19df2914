/*
 * Checks the order and grouping in which a sprite batch hands its records to a flush target. The
 * tests add solids, textured sprites and shapes at various depths and clips, then flush into a
 * target that turns each drawing or clip call into a line of text. Comparing the whole list of
 * lines checks the order, the merging and the number of calls together. Only the corner layout of
 * a shape quad is checked without a flush.
 */
#include "ui2/infra/gles2/sprite_batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace ui2::infra::gles2;
using ui2::Rect;
using ui2::TextureHandle;

// Writes each flush call as one line: "v z=3 quads=2 groups=2", "i ...",
// "t id=7 z=1 n=1", "s z=2 n=1", "clip on 0,0,10,10" / "clip off".
class TraceTarget : public ISpriteBatchFlushTarget {
public:
    // The flag decides whether solids are expected through flush_solid_instances or
    // flush_solid_vertices.
    explicit TraceTarget(bool instancing) : instancing_(instancing) {}

    void flush_solid_vertices(const SolidVertex* v, std::size_t n, int32_t z, uint64_t groups) override {
        std::string colours;
        // A quad is six vertices, so the step of 6 reads one colour per quad. Each red value times
        // 10 gives back the tag: 0.2 is written as 2.
        for (std::size_t i = 0; i < n; i += 6) colours += std::to_string(static_cast<int>(v[i].r * 10));
        lines.push_back("v z=" + std::to_string(z) + " quads=" + std::to_string(n / 6) +
                        " groups=" + std::to_string(groups) + " r=" + colours);
    }
    void flush_textured_instances(TextureHandle t, const SpriteInstance*, std::size_t n, int32_t z) override {
        lines.push_back("t id=" + std::to_string(t.index) + " z=" + std::to_string(z) + " n=" + std::to_string(n));
    }
    void flush_solid_instances(TextureHandle, const SpriteInstance* s, std::size_t n, int32_t z,
                               uint64_t groups) override {
        std::string colours;
        for (std::size_t i = 0; i < n; ++i) colours += std::to_string(static_cast<int>(s[i].r * 10));
        lines.push_back("i z=" + std::to_string(z) + " n=" + std::to_string(n) + " groups=" + std::to_string(groups) +
                        " r=" + colours);
    }
    void flush_shapes(const std::vector<ShapeQuad>& shapes, int32_t z) override {
        lines.push_back("s z=" + std::to_string(z) + " n=" + std::to_string(shapes.size()));
    }
    void apply_clip(bool enabled, const Rect& r) override {
        if (!enabled) {
            lines.push_back("clip off");
            return;
        }
        // Tested before the casts below, because converting NaN to an integer is undefined
        // behaviour.
        if (std::isnan(r.width)) {
            lines.push_back("clip on nan");
            return;
        }
        lines.push_back("clip on " + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
                        "," + std::to_string(static_cast<int>(r.width)) + "," +
                        std::to_string(static_cast<int>(r.height)));
    }
    bool instancing_available() override { return instancing_; }
    void disable_instancing() override { instancing_ = false; }

    std::vector<std::string> lines;

private:
    bool instancing_;
};

// A solid sprite whose red channel tags it (r = tag / 10).
SpriteInstance solid(int tag) {
    SpriteInstance s;
    s.width = s.height = 1;
    s.r = static_cast<float>(tag) / 10.0f;
    return s;
}

const TextureHandle kTex{7, 1};

using Lines = std::vector<std::string>;

TEST(SpriteBatchTest, SolidsOfSeveralDepthsShareOneRunInDepthOrder) {
    // Both drawing paths must give the same order and grouping; only the kind of call differs.
    for (const bool instancing : {false, true}) {
        SpriteBatch batch;
        TraceTarget target(instancing);
        batch.add_solid(5, solid(1));
        batch.add_solid(3, solid(2));
        batch.add_solid(5, solid(3));
        batch.add_solid(-1, solid(4));
        batch.add_solid(5000, solid(5));
        batch.flush(target);
        const std::string kind = instancing ? "i z=-1 n=5" : "v z=-1 quads=5";
        // Sorted depths are -1, 3, 5 and 5000, so there are four groups for five solids. Their
        // tags read 4, 2, then 1 and 3 in the order they were added at depth 5, then 5. The run
        // carries the z of its first group.
        EXPECT_EQ(target.lines, Lines{kind + " groups=4 r=42135"}) << instancing;
        EXPECT_FALSE(batch.dirty());
    }
}

TEST(SpriteBatchTest, TexturedGroupSplitsTheSolidRun) {
    SpriteBatch batch;
    TraceTarget target(false);
    batch.add_solid(1, solid(1));
    // The textured sprite lies between the two solid depths. Merging the solids into one call
    // would put one of them on the wrong side of it.
    batch.add_textured(2, kTex, solid(0));
    batch.add_solid(3, solid(3));
    batch.flush(target);
    EXPECT_EQ(target.lines, (Lines{"v z=1 quads=1 groups=1 r=1", "t id=7 z=2 n=1", "v z=3 quads=1 groups=1 r=3"}));
}

TEST(SpriteBatchTest, OneDepthDrawsGroupsByFirstUseThenShapes) {
    SpriteBatch batch;
    TraceTarget target(false);
    // Added first but drawn last, since shapes follow the sprite groups of their depth. The second
    // solid joins the group opened by the first, which is why r=12 comes before the textured call.
    batch.add_shape(4, ShapeQuad{});
    batch.add_solid(4, solid(1));
    batch.add_textured(4, kTex, solid(0));
    batch.add_solid(4, solid(2));
    batch.flush(target);
    EXPECT_EQ(target.lines, (Lines{"v z=4 quads=2 groups=1 r=12", "t id=7 z=4 n=1", "s z=4 n=1"}));
}

TEST(SpriteBatchTest, ClipChangesSplitBucketsAndEndDisabled) {
    SpriteBatch batch;
    TraceTarget target(false);
    batch.add_solid(2, solid(1));
    batch.set_clip(true, Rect{0, 0, 10, 10});
    batch.add_solid(2, solid(2));
    // While the clip is off its rectangle does not count, so the third solid returns to the bucket
    // of the first and the trace starts with r=13. No clip call precedes that bucket; the clip is
    // switched on for the second one and off again at the end.
    batch.set_clip(false, Rect{5, 5, 5, 5});
    batch.add_solid(2, solid(3));
    batch.flush(target);
    EXPECT_EQ(target.lines, (Lines{"v z=2 quads=2 groups=1 r=13", "clip on 0,0,10,10", "v z=2 quads=1 groups=1 r=2",
                                   "clip off"}));
    // The clip itself is reset by the flush.
    EXPECT_FALSE(batch.clip().enabled);
}

TEST(SpriteBatchTest, NanClipNeverMatchesAnExistingBucket) {
    SpriteBatch batch;
    TraceTarget target(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to itself, so the second solid does not match the bucket opened by the
    // first although the clip was not changed in between.
    batch.set_clip(true, Rect{0, 0, nan, 1});
    batch.add_solid(1, solid(1));
    batch.add_solid(1, solid(2));
    batch.flush(target);
    // Two buckets, each behind its own clip: nothing is merged.
    EXPECT_EQ(std::count(target.lines.begin(), target.lines.end(), "v z=1 quads=1 groups=1 r=1") +
                  std::count(target.lines.begin(), target.lines.end(), "v z=1 quads=1 groups=1 r=2"),
              2);
    EXPECT_EQ(target.lines.back(), "clip off");
}

TEST(SpriteBatchTest, FlushWithoutRecordsIsSilentAndStorageIsReused) {
    SpriteBatch batch;
    TraceTarget target(false);
    batch.flush(target);
    EXPECT_TRUE(target.lines.empty());
    // Every frame uses the same ten depths, and the textured sprite shares depth 3 with a solid. A
    // capacity of 10 after three frames shows that buckets are recycled; piling up would give 30.
    for (int frame = 0; frame < 3; ++frame) {
        for (int z = 0; z < 10; ++z) batch.add_solid(z, solid(1));
        batch.add_textured(3, kTex, solid(0));
        batch.flush(target);
    }
    EXPECT_EQ(batch.bucket_capacity(), 10u);
}

TEST(SpriteBatchTest, ShapeQuadCoversItsBoundsWithTwoTriangles) {
    ShapeQuad q;
    q.bounds = Rect{1, 2, 3, 4};
    ShapeVertex v[6];
    q.write_vertices(v);
    // The right edge is 1 + 3 = 4 and the bottom edge 2 + 4 = 6. Both triangles share the diagonal
    // from (1,2) to (4,6).
    const float want[6][2] = {{1, 2}, {4, 2}, {4, 6}, {1, 2}, {4, 6}, {1, 6}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_EQ(v[i].y, want[i][1]) << i;
    }
}

}  // namespace
