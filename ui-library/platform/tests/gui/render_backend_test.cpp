/*
 * Checks the GLES2 render backend by drawing into small surfaces and comparing pixels, frame
 * statistics and log lines. A typical test builds a backend over the fixture's texture registry,
 * opens a frame through Surface::begin, records quads and shapes, and closes it with Surface::end
 * before reading anything back. Recorded draws are sorted by z and merged into batches when they
 * are flushed, so several tests look at what happens between recording and drawing. Others swap in
 * broken shader sources or a failing subclass to force the fallback paths. The surface is unbound
 * at the end, after its pixels have been read.
 */
#include "ui2/infra/gles2/render_backend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_surface.hpp"
#include "log_capture.hpp"
#include "ui2/core/log.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::GlTest;
using gl_test::pixel_is;
using gl_test::Rgba;
using gl_test::Surface;
using ui2::Rect;
using ui2::TextureHandle;

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
// kClear has alpha 0, so a pixel nobody drew can be told from one painted opaque black.
constexpr Rgba kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255}, kBluePx{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// A centre and size from a top-left rect.
void fill(GLES2RenderBackend& b, float x, float y, float w, float h, const glm::vec4& c, int z) {
    b.fill_quad({x + w / 2, y + h / 2}, {w, h}, c, z);
}

// All four texels are equal, so the sampled colour does not depend on the texture coordinates or
// the filter, and with white the result is just the tint.
TextureHandle solid_texture(GLES2TextureRegistry& registry, Rgba c) {
    const std::vector<Rgba> px(4, c);
    return registry.create_texture(2, 2, px.data());
}

using Kind = ui2::IUIRenderBackend::BatchKind;
using Kinds = std::vector<std::pair<Kind, int>>;  // (kind, z) of each captured draw
// Tests that use this call set_backend_flag(true) before opening the frame whose batches they
// compare.
Kinds kinds_of(const GLES2RenderBackend& b) {
    Kinds out;
    for (const auto& r : b.frame_stats().batches) out.emplace_back(r.kind, r.z);
    return out;
}

class RenderBackendTest : public GlTest {
protected:
    // Backends and surfaces are locals that take this registry, so as a fixture member it outlives
    // them. gtest builds a new fixture for each test, which is why a test can expect its first
    // texture to have id 1.
    GLES2TextureRegistry registry;
};

TEST_F(RenderBackendTest, FilledRectsDrawInDepthThenCallOrder) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 32, 32);
    s.begin(backend);
    fill(backend, 0, 0, 20, 20, kRed, 5);
    // The two overlap in 10..20. Pixel (15, 15) must stay red although green is recorded later,
    // because z 5 beats z 3.
    fill(backend, 10, 10, 20, 20, kGreen, 3);  // below the red one
    fill(backend, 24, 0, 8, 8, kRed, 1);
    fill(backend, 24, 0, 8, 8, kBlue, 1);  // same z: later wins
    backend.fill_quad({5, 5}, {0, 4}, kBlue, 9);  // empty: dropped
    s.end(backend);
    EXPECT_TRUE(pixel_is(s, 5, 5, kRedPx));
    EXPECT_TRUE(pixel_is(s, 15, 15, kRedPx));
    EXPECT_TRUE(pixel_is(s, 25, 25, kGreenPx));
    EXPECT_TRUE(pixel_is(s, 28, 4, kBluePx));
    EXPECT_TRUE(pixel_is(s, 2, 28, kClear));
    s.unbind();
}

TEST_F(RenderBackendTest, TexturedQuadsSampleTheirTextureAndTint) {
    GLES2RenderBackend backend(registry);
    const TextureHandle white = solid_texture(registry, {255, 255, 255, 255});
    Surface s(registry, 16, 16);
    s.begin(backend);
    // Positions are centres: (4, 8) with size (8, 16) covers the left half, x 0..8 and y 0..16.
    backend.draw_textured_quad(white, {4, 8}, {8, 16}, {0, 0, 1, 1}, {0, 1, 0, 1}, 0);
    // The fields follow the argument order of draw_textured_quad. The two quads fill the upper and
    // lower right quarters and share texture and z, differing only in place and tint.
    const ui2::TexturedQuad quads[2] = {{white, {12, 4}, {8, 8}, {0, 0, 1, 1}, {0, 0, 1, 1}, 2},
                                        {white, {12, 12}, {8, 8}, {0, 0, 1, 1}, {1, 0, 0, 1}, 2}};
    backend.draw_quads(quads, 2);
    s.end(backend);
    EXPECT_TRUE(pixel_is(s, 2, 8, kGreenPx));
    EXPECT_TRUE(pixel_is(s, 12, 4, kBluePx));
    EXPECT_TRUE(pixel_is(s, 12, 12, kRedPx));
    s.unbind();
}

// The green square is recorded after the clip is lifted but has a lower z than the clipped draws.
// The clip must therefore stay tied to the draws recorded under it, whatever order they are drawn
// in.
TEST_F(RenderBackendTest, ClipKeepsInkInsideTheRect) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 32, 32);
    s.begin(backend);
    backend.set_clip(true, Rect{8, 8, 8, 8});
    fill(backend, 0, 0, 32, 32, kRed, 1);
    // Radius 20 reaches far past the clip, whose corners are only about 5.7 px from the centre, so
    // every pixel inside must be blue and any leak outside would show.
    backend.fill_circle({12, 12}, kBlue, 2, 20);
    backend.set_clip(false, Rect{});
    fill(backend, 28, 28, 4, 4, kGreen, 0);
    s.end(backend);
    const std::vector<Rgba> px = s.pixels();
    std::string wrong;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgba p = px[static_cast<std::size_t>(y * 32 + x)];
            const bool inside = x >= 8 && x < 16 && y >= 8 && y < 16;
            // The green corner is excused here and checked separately below; everything else
            // outside the clip must be untouched.
            const bool ok = inside ? gl_test::near(p, kBluePx) : (x >= 28 && y >= 28) || p == kClear;
            // The list stops growing at about 200 characters to keep a failure message readable.
            if (!ok && wrong.size() < 200) wrong += std::to_string(x) + "," + std::to_string(y) + " ";
        }
    }
    EXPECT_EQ(wrong, "");
    EXPECT_TRUE(pixel_is(s, 30, 30, kGreenPx));
    s.unbind();
}

TEST_F(RenderBackendTest, ClipRectsClampToTheFramebuffer) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 16, 16);
    s.begin(backend);
    // Unlike set_clip, this is read back from GL at once, without a flush. GL counts the scissor
    // box from the bottom: y -4 becomes 0 and the height stays 8, so the box starts at 16 - 0 - 8
    // = 8. The width 100 is cut to the 4 columns right of x 12.
    backend.set_clip_rect(Rect{12, -4, 100, 8});
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), (std::vector<GLint>{12, 8, 4, 8}));
    // A rect wholly outside gives an empty box, which lets no pixel through. The size must not go
    // below zero, since glScissor rejects negative sizes.
    backend.set_clip_rect(Rect{40, 40, 5, 5});
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 0);
    EXPECT_EQ(box[3], 0);
    backend.clear_clip_rect();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    s.end(backend);
    s.unbind();
}

// Callers work in logical units: the 32 px surface is 16 units wide, and both quads and clip rects
// are doubled on the way to the device. The pixels checked lie on either side of the edges, such
// as 15 and 16 or 23 and 24, to catch a shift by one.
TEST_F(RenderBackendTest, ContentScaleTwoDoublesThePixels) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 32, 32);
    s.begin(backend, kClear, 2.0f);
    EXPECT_EQ(backend.logical_width(), 16);
    fill(backend, 4, 4, 4, 4, kRed, 0);  // device pixels 8..16
    backend.set_clip(true, Rect{12, 0, 4, 16});
    fill(backend, 0, 0, 16, 16, kBlue, 1);  // device columns 24..32
    s.end(backend);
    EXPECT_TRUE(pixel_is(s, 8, 8, kRedPx));
    EXPECT_TRUE(pixel_is(s, 15, 15, kRedPx));
    EXPECT_TRUE(pixel_is(s, 16, 16, kClear));
    EXPECT_TRUE(pixel_is(s, 7, 8, kClear));
    EXPECT_TRUE(pixel_is(s, 24, 2, kBluePx));
    EXPECT_TRUE(pixel_is(s, 23, 2, kClear));
    s.unbind();
}

TEST_F(RenderBackendTest, ViewportSettersClampTheirInput) {
    GLES2RenderBackend backend(registry);
    // Sizes are raised to at least 1.
    backend.set_framebuffer_size(0, -3);
    EXPECT_EQ(backend.framebuffer_width(), 1);
    EXPECT_EQ(backend.framebuffer_height(), 1);
    backend.set_framebuffer_size(300, 200);
    // NaN is listed because it fails every ordered comparison, so a plain "less than or equal to
    // zero" test would let it through.
    for (const float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        backend.set_dpi_scale(bad);
        EXPECT_EQ(backend.dpi_scale(), 1.0f) << bad;
    }
    backend.set_dpi_scale(1.5f);
    // 300 / 1.5 is exactly 200, while 200 / 1.5 = 133.3 is cut to 133.
    EXPECT_EQ(backend.logical_width(), 200);
    EXPECT_EQ(backend.logical_height(), 133);
}

TEST_F(RenderBackendTest, SolidRunsMergeUntilATextureOrShapeIntervenes) {
    GLES2RenderBackend backend(registry);
    const TextureHandle tex = solid_texture(registry, {255, 255, 255, 255});
    Surface s(registry, 16, 16);
    backend.set_backend_flag(true);

    s.begin(backend);
    // Five different z values, 0 to 12, with nothing in between, so they become one draw that
    // carries the lowest z and counts five groups.
    for (int z = 0; z < 5; ++z) fill(backend, 0, 0, 2, 2, kRed, z * 3);
    s.end(backend);
    EXPECT_EQ(backend.frame_stats().gpu_draw_calls, 1u);
    EXPECT_EQ(kinds_of(backend), (Kinds{{Kind::Solid, 0}}));
    EXPECT_EQ(backend.frame_stats().batches[0].groups, 5u);

    // The counters run on across frames, so each scenario starts by clearing them.
    backend.reset_frame_stats();
    s.begin(backend);
    fill(backend, 0, 0, 2, 2, kRed, 1);
    // The textured quad sits between the two solids in z. Merging them would move one across it,
    // so three draws are needed.
    backend.draw_textured_quad(tex, {1, 1}, {2, 2}, {0, 0, 1, 1}, kGreen, 2);
    fill(backend, 0, 0, 2, 2, kRed, 3);
    s.end(backend);
    EXPECT_EQ(kinds_of(backend), (Kinds{{Kind::Solid, 1}, {Kind::Textured, 2}, {Kind::Solid, 3}}));
    EXPECT_EQ(backend.frame_stats().gpu_draw_calls, 3u);

    // One z: solid A, textured T, solid B draw as A+B, then T; shapes last.
    backend.reset_frame_stats();
    s.begin(backend);
    backend.fill_circle({4, 4}, kBlue, 4, 2);
    fill(backend, 0, 0, 2, 2, kRed, 4);
    backend.draw_textured_quad(tex, {1, 1}, {2, 2}, {0, 0, 1, 1}, kGreen, 4);
    fill(backend, 0, 0, 2, 2, kRed, 4);
    s.end(backend);
    const auto stats = backend.frame_stats();
    EXPECT_EQ(kinds_of(backend), (Kinds{{Kind::Solid, 4}, {Kind::Textured, 4}, {Kind::Shapes, 4}}));
    EXPECT_EQ(stats.batches[0].count, 2u);
    // Two solids, one textured quad and one circle; batching reduces the draws, not this count.
    EXPECT_EQ(stats.sprites, 4u);
    EXPECT_EQ(stats.batch_flushes, 1u);
    s.unbind();
}

TEST_F(RenderBackendTest, StaleTextureDropsOnlyItsOwnQuads) {
    ui2_test::LogCapture log;
    GLES2RenderBackend backend(registry);
    const TextureHandle tex = solid_texture(registry, {255, 255, 255, 255});
    Surface s(registry, 16, 16);
    s.begin(backend);
    backend.draw_textured_quad(tex, {4, 4}, {8, 8}, {0, 0, 1, 1}, kGreen, 1);
    backend.draw_textured_quad(tex, {4, 12}, {8, 8}, {0, 0, 1, 1}, kGreen, 1);
    fill(backend, 8, 0, 8, 16, kRed, 2);
    // Destroyed after recording but before the frame ends, which shows that the handle is resolved
    // when the quads are drawn. Both quads share one warning, and the red quad at z 2 is still
    // drawn.
    registry.destroy(tex);
    s.end(backend);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "dropping 2 textured quad(s) at z=1 — texture id=1 gen=1 did not resolve"),
              1u);
    EXPECT_TRUE(pixel_is(s, 4, 4, kClear));
    EXPECT_TRUE(pixel_is(s, 12, 4, kRedPx));
    s.unbind();
}

// Follows one quad through the wrong call orders: recorded and flushed with no frame open, then
// carried into a frame that is opened twice. Each misuse logs an error, and the quad must still
// appear.
TEST_F(RenderBackendTest, FrameMisuseIsLoggedAndNothingIsLost) {
    ui2_test::LogCapture log;
    GLES2RenderBackend backend(registry);
    backend.flush();  // nothing recorded: silent
    EXPECT_TRUE(log.lines().empty());
    fill(backend, 0, 0, 8, 8, kRed, 0);
    backend.flush();
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "GLES2RenderBackend::flush() called outside begin_frame()/end_frame()"));

    Surface s(registry, 8, 8);
    s.begin(backend);
    // The second begin_frame is refused with an error and leaves the first frame open, so s.end
    // can still close it and draw.
    backend.begin_frame();
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "GLES2RenderBackend: begin_frame() called while frame is already open"));
    s.end(backend);
    EXPECT_FALSE(backend.frame_open());
    backend.end_frame();  // closed: nothing
    // The quad recorded before the frame was kept for it.
    EXPECT_TRUE(pixel_is(s, 4, 4, kRedPx));
    s.unbind();
}

TEST_F(RenderBackendTest, CallerGlStateIsRestoredAtEndFrame) {
    GLES2RenderBackend backend(registry);
    Surface s(registry, 8, 8);
    // The caller's state is made to differ from what blended 2D drawing wants, so a backend that
    // merely left its own settings behind would be noticed.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    s.begin(backend);
    fill(backend, 0, 0, 8, 8, kRed, 0);
    backend.fill_circle({4, 4}, kBlue, 1, 2);
    s.end(backend);
    // program starts at -1 so that a query that writes nothing cannot pass for the expected 0.
    GLint src = 0, dst = 0, bound = 0, program = -1;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE);
    EXPECT_EQ(static_cast<GLuint>(bound), buffer);
    EXPECT_EQ(program, 0);
    // GL state belongs to the context, not to this test, so the buffer binding, depth test and
    // blending changed above are put back by hand.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    s.unbind();
}

TEST_F(RenderBackendTest, InstancingOnEs3AndAFallbackWithIdenticalPixels) {
    // glBlendFunc blends alpha too: 0.5 * 0.5 + 1 * 0.5.
    const Rgba translucent_over_red{127, 0, 128, 191};
    std::vector<Rgba> frames[2];
    // broken is both the switch and the index into frames: 0 uses the built-in shaders, 1 an
    // instanced vertex shader that ignores all instance data. That one leaves instancing
    // unsupported, and the same scene goes through the fallback path.
    for (int broken = 0; broken < 2; ++broken) {
        ui2_test::LogCapture log;
        GLES2ProgramSources sources = builtin_program_sources();
        if (broken) sources.instanced_vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
        GLES2RenderBackend backend(registry, sources);
        const TextureHandle tex = solid_texture(registry, {255, 255, 255, 255});
        Surface s(registry, 16, 16);
        s.begin(backend);
        EXPECT_EQ(backend.instancing_supported(), !broken);
        fill(backend, 0, 0, 16, 16, kRed, 0);
        fill(backend, 4, 4, 8, 8, {0, 0, 1, 0.5f}, 1);
        backend.draw_textured_quad(tex, {2, 14}, {4, 4}, {0, 0, 1, 1}, kGreen, 2);
        s.end(backend);
        EXPECT_TRUE(pixel_is(s, 8, 8, translucent_over_red)) << broken;
        frames[broken] = s.pixels();
        s.unbind();
        // Incomplete instancing resources are released without a word.
        EXPECT_EQ(log.count(ui2::log::Level::Error, "instanced rendering failed"), 0u);
    }
    // Compared exactly, not within a tolerance, so both paths must place, blend and round alike.
    EXPECT_EQ(frames[0], frames[1]);
}

// An instanced draw that fails at run time.
class FailingInstancedDraw : public GLES2RenderBackend {
public:
    using GLES2RenderBackend::GLES2RenderBackend;
    // Returning false tells the caller that the quads were not drawn and must be sent another way.
    // The counter shows how often the instanced path is tried.
    bool draw_instanced_quads(GLuint, const SpriteInstance*, std::size_t) override {
        ++attempts;
        return false;
    }
    int attempts = 0;
};

TEST_F(RenderBackendTest, FailedInstancedDrawFallsBackForGoodWithOneError) {
    ui2_test::LogCapture log;
    FailingInstancedDraw backend(registry);
    const TextureHandle tex = solid_texture(registry, {255, 255, 255, 255});
    Surface s(registry, 16, 16);
    for (int frame = 0; frame < 2; ++frame) {
        s.begin(backend);
        fill(backend, 0, 0, 16, 8, kRed, 0);
        backend.draw_textured_quad(tex, {8, 12}, {16, 8}, {0, 0, 1, 1}, kGreen, 1);
        s.end(backend);
        EXPECT_TRUE(pixel_is(s, 8, 4, kRedPx)) << frame;
        EXPECT_TRUE(pixel_is(s, 8, 12, kGreenPx)) << frame;
    }
    // The first batch of the first frame fails and turns instancing off. The textured batch in
    // that frame and all of the second frame go straight to the fallback, so nothing is missing
    // and no second attempt is made.
    EXPECT_EQ(backend.attempts, 1);
    EXPECT_FALSE(backend.instancing_supported());
    EXPECT_EQ(log.count(ui2::log::Level::Error, "GLES2RenderBackend: instanced rendering failed and is now disabled for "
                                          "the remainder of the process"),
              1u);
    s.unbind();
}

TEST_F(RenderBackendTest, MissingSolidProgramSkipsSolidDrawsOnly) {
    ui2_test::LogCapture log;
    GLES2ProgramSources sources = builtin_program_sources();
    sources.solid_fragment = "#version 300 es\nthis does not compile\n";
    GLES2RenderBackend backend(registry, sources);
    const TextureHandle tex = solid_texture(registry, {255, 255, 255, 255});
    Surface s(registry, 16, 16);
    for (int frame = 0; frame < 2; ++frame) {
        s.begin(backend);
        EXPECT_FALSE(backend.has_solid_program());
        fill(backend, 0, 0, 16, 8, kRed, 0);
        backend.draw_textured_quad(tex, {8, 12}, {16, 8}, {0, 0, 1, 1}, kGreen, 1);
        backend.fill_circle({8, 4}, kBlue, 2, 2);
        s.end(backend);
    }
    // The instanced program draws the solids when it exists; the plain
    // vertex path is the one that needs the solid program.
    EXPECT_EQ(log.count(ui2::log::Level::Error, "GLES2RenderBackend: shader compile failed: "), 2u);
    EXPECT_TRUE(pixel_is(s, 8, 12, kGreenPx));
    EXPECT_TRUE(pixel_is(s, 8, 4, kBluePx));
    s.unbind();

    // With the instanced program broken as well, no path is left for solid quads. The red area
    // stays clear while the textured quad still draws.
    GLES2ProgramSources no_instancing = sources;
    no_instancing.instanced_vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    GLES2RenderBackend vertex_path(registry, no_instancing);
    Surface t(registry, 16, 16);
    t.begin(vertex_path);
    fill(vertex_path, 0, 0, 16, 8, kRed, 0);
    vertex_path.draw_textured_quad(tex, {8, 12}, {16, 8}, {0, 0, 1, 1}, kGreen, 1);
    t.end(vertex_path);
    EXPECT_TRUE(pixel_is(t, 2, 2, kClear));
    EXPECT_TRUE(pixel_is(t, 8, 12, kGreenPx));
    t.unbind();
}

TEST_F(RenderBackendTest, RecordingCountersAddUpUntilReset) {
    GLES2RenderBackend backend(registry);
    // The arguments are pushes and pops. The calls are uneven by themselves but add up to 5 and 5.
    backend.add_clip_counts(2, 1);
    backend.add_clip_counts(3, 4);
    EXPECT_EQ(backend.frame_stats().clip_pushes, 5u);
    EXPECT_EQ(backend.frame_stats().clip_pops, 5u);
    backend.set_backend_flag(true);
    backend.reset_frame_stats();
    EXPECT_EQ(backend.frame_stats().clip_pushes, 0u);
    Surface s(registry, 4, 4);
    s.begin(backend);
    fill(backend, 0, 0, 2, 2, kRed, 0);
    // A flush in the middle of a frame ends the current batch. The two identical quads could
    // otherwise merge; here they stay apart with flush indices 0 and 1.
    backend.flush();
    fill(backend, 0, 0, 2, 2, kRed, 0);
    s.end(backend);
    const auto stats = backend.frame_stats();
    ASSERT_EQ(stats.batches.size(), 2u);  // capture kept across the reset
    EXPECT_EQ(stats.batches[0].flush_index, 0u);
    EXPECT_EQ(stats.batches[1].flush_index, 1u);
    EXPECT_EQ(stats.batch_flushes, 2u);
    s.unbind();
}

}  // namespace
