/*
 * Checks the arithmetic behind raster export without drawing anything. raster_export_size() turns
 * content bounds and a texture limit into a pixel size and scale, or into an error with zero size.
 * unpremultiply_and_flip() then works in place on RGBA bytes as they are read back.
 */
#include "app/export/raster_export.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace {

namespace ex = app::export_utils;

// The size is (content + 2 * 20) * 2, rounded up: 100 gives 280, and 0.3 gives 80.6 and so 81.
// With 5000 x 100 the full size is 10080 x 280; a limit of 4096 scales the height to 113.8, cut to
// 113. A side never drops below one pixel. The float maximum has to be computed in double, since
// doubling it overflows a float. Empty or negative content gives zero size without an error.
TEST(RasterExportSize, MarginAndScaleFittedUnderTheTextureLimit) {
    struct Case {
        const char* what;
        glm::vec2 content;
        std::int32_t limit;
        std::int32_t width, height;
        float scale;
    };
    const Case cases[] = {
        {"two pixels per unit with a margin of 20", {100, 50}, 4096, 280, 180, 2.0f},
        {"fractional content rounds up", {0.3f, 0.3f}, 0, 81, 81, 2.0f},
        {"reduced to the limit, the other side truncated", {5000, 100}, 4096, 4096, 113, 2.0f * 4096 / 10080},
        {"no limit known", {5000, 100}, 0, 10080, 280, 2.0f},
        {"a thin strip keeps one row", {1.0e30f, 1}, 4096, 4096, 1, static_cast<float>(2.0 * 4096 / 2.0e30)},
        {"the float maximum does not overflow", {std::numeric_limits<float>::max(), 10}, 8192, 8192, 1,
         static_cast<float>(2.0 * 8192 / std::ceil((double{std::numeric_limits<float>::max()} + 40) * 2))},
        {"nothing to draw", {0, 50}, 4096, 0, 0, 0.0f},
        {"negative size", {-10, 50}, 4096, 0, 0, 0.0f},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ex::RasterSize size = ex::raster_export_size(t.content, t.limit);
        EXPECT_EQ(size.error, "");
        EXPECT_EQ(size.width, t.width);
        EXPECT_EQ(size.height, t.height);
        EXPECT_FLOAT_EQ(size.scale, t.scale);
    }
}

// A limit of 0 or less means none, so huge content is not scaled down and must be refused. The
// last case needs 60080 * 60080 * 4 bytes, about 14.4 GB.
TEST(RasterExportSize, UnrenderableContentIsRefusedWithAReason) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec2 content;
        std::int32_t limit;
        const char* error;
    };
    const Case cases[] = {
        {{inf, 10}, 4096, "the diagram's bounds are not finite"},
        {{10, nan}, 4096, "the diagram's bounds are not finite"},
        {{1.0e30f, 10}, 0, "the diagram is too large to render ("},
        {{2.0e9f, 2.0e9f}, -1, "the diagram is too large to render ("},
        // Fits in 32 bits per side but not in memory.
        {{30000, 30000}, 0, "the diagram is too large to render (60080 x 60080 pixels)"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.error);
        const ex::RasterSize size = ex::raster_export_size(t.content, t.limit);
        EXPECT_EQ(size.error.rfind(t.error, 0), 0u) << size.error;
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
}

TEST(RasterReadBack, PremultipliedColourIsMadeStraightAndRowsTopFirst) {
    // Two rows as read back: bottom row first.
    std::vector<std::uint8_t> pixels = {
        128, 0, 0, 128, 64, 32, 0, 128, 200, 0, 0, 100,  // bottom
        10, 20, 30, 255, 7, 8, 9, 0, 1, 1, 1, 1,         // top
    };
    ex::unpremultiply_and_flip(pixels, 3, 2);
    // Each colour becomes c * 255 / alpha, rounded: 64 at alpha 128 gives 127.5 and so 128, and
    // 200 at alpha 100 gives 510, clamped to 255. Alpha 0 is skipped, as it would divide by zero.
    const std::vector<std::uint8_t> want = {
        10, 20, 30, 255, 7, 8, 9, 0, 255, 255, 255, 1,   // opaque and clear pixels unchanged
        255, 0, 0, 128, 128, 64, 0, 128, 255, 0, 0, 100,  // rounded, and clamped at 255
    };
    EXPECT_EQ(pixels, want);

    // Odd heights keep the middle row; a buffer of the wrong size is left alone.
    std::vector<std::uint8_t> three = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255};
    ex::unpremultiply_and_flip(three, 1, 3);
    EXPECT_EQ(three, (std::vector<std::uint8_t>{3, 3, 3, 255, 2, 2, 2, 255, 1, 1, 1, 255}));
    // Two by one pixels need 8 bytes and this buffer has 4.
    std::vector<std::uint8_t> short_buffer = {1, 2, 3, 4};
    ex::unpremultiply_and_flip(short_buffer, 2, 1);
    EXPECT_EQ(short_buffer, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
