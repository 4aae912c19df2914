/*
 * Turns the drawing of a frame into one running total, so a benchmark can report its volume
 * without painting anything. Quads, rounded rectangles and clip changes add to it, while material
 * passes and flushes leave it unchanged.
 */
#pragma once

// A render backend for benchmarks that only counts what reaches it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui2/render_context/render_backend.hpp"

namespace ui2_bench {

class CountingBackend : public ui2::IUIRenderBackend {
public:
    void fill_quad(const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override { ++calls; }
    void draw_textured_quad(ui2::TextureHandle, const glm::vec2&, const glm::vec2&, const glm::vec4&,
                            const glm::vec4&, int) override {
        ++calls;
    }
    // A batch adds its number of quads rather than one, so a batch of 40 weighs the same as 40
    // single calls.
    void draw_quads(const ui2::TexturedQuad*, std::size_t count) override { calls += count; }
    void begin_material_pass(uint32_t, std::span<const ui2::MaterialUniform>) override {}
    void draw_material_quad(uint32_t, const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override {}
    void end_material_pass(uint32_t) override {}
    void fill_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&) override { ++calls; }
    void stroke_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&, float) override {
        ++calls;
    }
    void flush() override {}
    void set_clip_rect(const ui2::Rect&) override { ++calls; }
    void clear_clip_rect() override { ++calls; }

    // Nothing here resets it, so a per-frame figure must divide by all frames since construction.
    uint64_t calls = 0;
};

}  // namespace ui2_bench
