// One frame of a UI-sized scene through the GL backend (software GL under
// Xvfb: the figure is for reference only). Run under xvfb-run.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"

namespace {

using namespace ui2::infra::gles2;

// The static local runs its initialiser once per process, so both benchmarks share one window and
// context. A failed first attempt is remembered and returned again, not retried.
bool open_context() {
    static bool ok = [] {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        // The attributes must be set before the window is created, because SDL reads them at that
        // point.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return w != nullptr && SDL_GL_MakeCurrent(w, SDL_GL_CreateContext(w)) == 0;
    }();
    return ok;
}

// 1,000 elements: a background, a border shape and a glyph-like textured quad
// each, spread over 40 depths and a few clips.
void record_scene(GLES2RenderBackend& b, ui2::TextureHandle glyphs) {
    for (int i = 0; i < 1000; ++i) {
        // 40 columns and 25 rows of 32-pixel cells fill 1280 by 800 exactly. Element 85 sits in
        // column 5, row 2, at (160, 64).
        const float x = static_cast<float>((i % 40) * 32), y = static_cast<float>((i / 40) * 32);
        // The depth equals the column, so each depth collects 25 backgrounds from different rows.
        const int z = i % 40;
        // Clips start at y = 0, 192, 384 and 576. Each is 256 high, enough for the rows of its 250
        // elements, so no element is cut off.
        if (i % 250 == 0) b.set_clip(true, ui2::Rect{0, y, 1280, 256});
        // Given by its centre, this covers x + 1 to x + 29, the same square as the border's
        // rectangle below.
        b.fill_quad({x + 15, y + 15}, {28, 28}, {0.9f, 0.9f, 0.95f, 1}, z);
        b.stroke_rounded_rect(ui2::Rect{x + 1, y + 1, 28, 28}, {0.3f, 0.3f, 0.4f, 1}, z, {4, 4, 4, 4}, 1);
        // One layer up, which is also the background depth of the next column, so glyphs and
        // backgrounds mix within a depth.
        b.draw_textured_quad(glyphs, {x + 15, y + 15}, {12, 14}, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1}, z + 1);
    }
}

void BM_GlFrame1000Elements(benchmark::State& state) {
    if (!open_context()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    // Declared before the target and the backend, which refer to it, so that it is destroyed after
    // them.
    GLES2TextureRegistry registry;
    GLES2RenderTarget target(registry);
    target.resize(1280, 800);
    std::vector<unsigned char> white(16 * 16 * 4, 0xFF);
    const ui2::TextureHandle glyphs = registry.create_texture(16, 16, white.data());
    GLES2RenderBackend backend(registry);
    target.bind();
    backend.set_framebuffer_size(1280, 800);
    backend.set_viewport(0, 0, 1280, 800);
    uint64_t draw_calls = 0;
    for (auto _ : state) {
        // Resetting in each iteration makes the count read below that of a single frame, not a
        // running total.
        backend.reset_frame_stats();
        backend.begin_frame();
        record_scene(backend, glyphs);
        backend.end_frame();
        // Blocks until GL has completed the frame, so the measured time includes rasterisation and
        // not just submission.
        glFinish();
        draw_calls = backend.frame_stats().gpu_draw_calls;
    }
    target.unbind();
    state.counters["draw_calls"] = static_cast<double>(draw_calls);
}
BENCHMARK(BM_GlFrame1000Elements)->Unit(benchmark::kMillisecond);

// The CPU side alone: recording and batching without waiting for the GPU.
void BM_GlRecordAndFlush1000Elements(benchmark::State& state) {
    if (!open_context()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    GLES2TextureRegistry registry;
    std::vector<unsigned char> white(16 * 16 * 4, 0xFF);
    const ui2::TextureHandle glyphs = registry.create_texture(16, 16, white.data());
    GLES2RenderBackend backend(registry);
    backend.set_framebuffer_size(1280, 800);
    for (auto _ : state) {
        backend.begin_frame();
        record_scene(backend, glyphs);
        backend.end_frame();
    }
    // Drains the queued commands outside the timed loop, before the backend and registry are
    // destroyed.
    glFinish();
}
BENCHMARK(BM_GlRecordAndFlush1000Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
