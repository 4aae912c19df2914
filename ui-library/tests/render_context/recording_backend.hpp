/*
 * Provides render backends that append each operation they override to a public list instead of
 * drawing, so tests can compare names, arguments and order. MinimalBackend logs the basic
 * operations and leaves the other shapes to the interface defaults. RecordingBackend adds the
 * simple shapes, which makes visible what the default composite operations break down into. Both
 * go through record(), so a single list keeps the overall call order.
 */
#pragma once

// Test doubles: backends that record what reaches them.

#include <string>
#include <vector>

#include "ui2/render_context/render_backend.hpp"

namespace ui2::render_testing {

// Arguments are flattened to floats in a fixed order for each operation, and tests index into them
// by position. Operations without a depth store z as 0.
struct Call {
    std::string op;
    std::vector<float> args;
    int z = 0;
};

// Implements only what every backend must; keeps every interface default.
class MinimalBackend : public IUIRenderBackend {
public:
    // Centre and size fill args 0 to 3, the colour 4 to 7.
    void fill_quad(const glm::vec2& c, const glm::vec2& s, const glm::vec4& col, int z) override {
        record("fill_quad", {c.x, c.y, s.x, s.y, col.r, col.g, col.b, col.a}, z);
    }
    void draw_textured_quad(TextureHandle t, const glm::vec2& c, const glm::vec2& s, const glm::vec4& uv,
                            const glm::vec4& col, int z) override {
        // Only the index of the texture handle is logged, as args[0].
        record("draw_textured_quad",
               {static_cast<float>(t.index), c.x, c.y, s.x, s.y, uv.x, uv.y, uv.z, uv.w, col.r, col.g, col.b, col.a},
               z);
    }
    void begin_material_pass(uint32_t m, std::span<const MaterialUniform> u) override {
        // Logs how many uniforms arrived, not their values.
        record("begin_material_pass", {static_cast<float>(m), static_cast<float>(u.size())}, 0);
    }
    void draw_material_quad(uint32_t m, const glm::vec2& c, const glm::vec2& s, const glm::vec4&, int z) override {
        // The colour is left out of the log, so tests cannot check it here.
        record("draw_material_quad", {static_cast<float>(m), c.x, c.y, s.x, s.y}, z);
    }
    void end_material_pass(uint32_t m) override { record("end_material_pass", {static_cast<float>(m)}, 0); }
    void flush() override { record("flush", {}, 0); }
    void set_clip_rect(const Rect& r) override { record("set_clip_rect", {r.x, r.y, r.width, r.height}, 0); }
    void clear_clip_rect() override { record("clear_clip_rect", {}, 0); }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.op);
        return out;
    }
    std::size_t count(const std::string& op) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c.op == op;
        return n;
    }

    // Public so that a test can clear it between steps; otherwise calls pile up for the life of
    // the backend.
    std::vector<Call> calls;

protected:
    void record(std::string op, std::vector<float> args, int z) { calls.push_back({std::move(op), std::move(args), z}); }
};

// Also records the leaf shapes; composite operations keep their defaults.
class RecordingBackend : public MinimalBackend {
public:
    // Endpoints take args 0 to 3 and the thickness args[4]; the colour is dropped.
    void draw_line(const glm::vec2& a, const glm::vec2& b, const glm::vec4&, int z, float t) override {
        record("draw_line", {a.x, a.y, b.x, b.y, t}, z);
    }
    void fill_circle(const glm::vec2& c, const glm::vec4&, int z, float r) override {
        record("fill_circle", {c.x, c.y, r}, z);
    }
    void stroke_circle(const glm::vec2& c, const glm::vec4&, int z, float r, float t) override {
        record("stroke_circle", {c.x, c.y, r, t}, z);
    }
    void draw_quadratic_bezier(const glm::vec2& s, const glm::vec2& c, const glm::vec2& e, const glm::vec4&, int z,
                               float t) override {
        record("draw_quadratic_bezier", {s.x, s.y, c.x, c.y, e.x, e.y, t}, z);
    }
    void fill_rounded_rect(const Rect& r, const glm::vec4&, int z, const CornerRadii& k) override {
        record("fill_rounded_rect", {r.x, r.y, r.width, r.height, k.top_left, k.top_right, k.bottom_right, k.bottom_left},
               z);
    }
    void stroke_rounded_rect(const Rect& r, const glm::vec4&, int z, const CornerRadii& k, float t) override {
        record("stroke_rounded_rect",
               {r.x, r.y, r.width, r.height, k.top_left, k.top_right, k.bottom_right, k.bottom_left, t}, z);
    }
    void fill_linear_gradient_rect(const Rect& r, int z, float radius, const glm::vec4& a, const glm::vec4& b,
                                   const glm::vec2& s, const glm::vec2& e) override {
        // Of the two gradient colours only the red channels are kept, at args[5] and args[6].
        record("fill_linear_gradient_rect", {r.x, r.y, r.width, r.height, radius, a.r, b.r, s.x, s.y, e.x, e.y}, z);
    }
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& col,
                       int z) override {
        // Unlike the other shapes added here, this one logs the full colour, at args 6 to 9, which
        // lets tests tell triangles of different colours apart.
        record("fill_triangle", {a.x, a.y, b.x, b.y, c.x, c.y, col.r, col.g, col.b, col.a}, z);
    }
    void fill_ellipse(const glm::vec2& c, const glm::vec4&, int z, float rx, float ry) override {
        record("fill_ellipse", {c.x, c.y, rx, ry}, z);
    }
    void add_clip_counts(uint64_t a, uint64_t b) override {
        // A float holds whole numbers exactly only up to 2^24, enough for the small counts used in
        // tests.
        record("add_clip_counts", {static_cast<float>(a), static_cast<float>(b)}, 0);
    }
};

}  // namespace ui2::render_testing
