/*
 * Checks that the stats wrapper hands each backend operation on with its arguments intact.
 * all_operations() supplies one closure per operation, and FullRecorder writes a call down as one
 * line of text. The test runs a closure first on a bare recorder and then on a wrapper round a
 * second recorder, and compares the newest line of both logs. A new operation therefore needs an
 * override in the recorder, a closure in the list and a higher count at the end of the test.
 */
#include "ui2/render_context/stats_render_backend.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ui2::CornerRadii;
using ui2::Rect;

// Overrides every operation and records its name and numeric arguments.
class FullRecorder : public ui2::IUIRenderBackend {
public:
    // One entry per call, in call order. The test relies on this: each override must call note
    // exactly once, or the size check after a forwarded call fails.
    std::vector<std::string> log;

    // std::to_string keeps six decimals, so arguments that differ by less than that would look
    // equal. The values in all_operations() lie much further apart.
    static std::string v(const glm::vec2& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string v(const glm::vec4& p) {
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "," + std::to_string(p.w);
    }
    static std::string v(const Rect& r) { return v(glm::vec4(r.x, r.y, r.width, r.height)); }
    // The corners are written clockwise from the top left, so radii that change places on the way
    // give a different line.
    static std::string v(const CornerRadii& r) {
        return v(glm::vec4(r.top_left, r.top_right, r.bottom_right, r.bottom_left));
    }
    template <class... A>
    void note(const char* op, const A&... args) {
        // The name comes first, then each argument after a space: end_material_pass(4) gives
        // "end_material_pass 4", and a call without arguments gives just its name.
        std::string s = op;
        ((s += " " + str(args)), ...);
        log.push_back(s);
    }
    template <class T>
    static std::string str(const T& x) {
        // This has to be if constexpr: the untaken branch is dropped for each type, whereas a
        // plain if would have to compile std::to_string for vectors too. A bool is promoted to int
        // and prints as 1 or 0.
        if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(x);
        } else {
            return v(x);
        }
    }

    void fill_quad(const glm::vec2& c, const glm::vec2& s, const glm::vec4& col, int z) override {
        note("fill_quad", c, s, col, z);
    }
    void draw_textured_quad(ui2::TextureHandle t, const glm::vec2& c, const glm::vec2& s, const glm::vec4& uv,
                            const glm::vec4& col, int z) override {
        note("draw_textured_quad", t.index, c, s, uv, col, z);
    }
    // Reads the first element, so at least one quad is required. Its z shows that the pointer
    // arrived along with the count.
    void draw_quads(const ui2::TexturedQuad* q, std::size_t n) override { note("draw_quads", n, q[0].z); }
    void draw_solid_instances(const ui2::SolidInstance* s, std::size_t n) override {
        note("draw_solid_instances", n, s[0].z);
    }
    void begin_material_pass(uint32_t m, std::span<const ui2::MaterialUniform> u) override {
        // Only the number of uniforms is written, as the span's elements have no text form here.
        note("begin_material_pass", m, u.size());
    }
    void draw_material_quad(uint32_t m, const glm::vec2& c, const glm::vec2& s, const glm::vec4& col,
                            int z) override {
        note("draw_material_quad", m, c, s, col, z);
    }
    void end_material_pass(uint32_t m) override { note("end_material_pass", m); }
    void stroke_rect(const Rect& r, const glm::vec4& c, int z, float t) override { note("stroke_rect", r, c, z, t); }
    void draw_line(const glm::vec2& a, const glm::vec2& b, const glm::vec4& c, int z, float t) override {
        note("draw_line", a, b, c, z, t);
    }
    void fill_circle(const glm::vec2& c, const glm::vec4& col, int z, float r) override {
        // Arguments keep the order of the signature. An int prints as 10 and a float as 3.500000,
        // so the z and the radius cannot be mistaken for each other.
        note("fill_circle", c, col, z, r);
    }
    void stroke_circle(const glm::vec2& c, const glm::vec4& col, int z, float r, float t) override {
        note("stroke_circle", c, col, z, r, t);
    }
    void draw_quadratic_bezier(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& col,
                               int z, float t) override {
        note("draw_quadratic_bezier", a, b, c, col, z, t);
    }
    void fill_rounded_rect(const Rect& r, const glm::vec4& c, int z, const CornerRadii& k) override {
        note("fill_rounded_rect", r, c, z, k);
    }
    void stroke_rounded_rect(const Rect& r, const glm::vec4& c, int z, const CornerRadii& k, float t) override {
        note("stroke_rounded_rect", r, c, z, k, t);
    }
    void draw_box_shadow(const Rect& r, const glm::vec4& c, int z, float cr, const glm::vec2& o, float b,
                         float s) override {
        note("draw_box_shadow", r, c, z, cr, o, b, s);
    }
    void fill_linear_gradient_rect(const Rect& r, int z, float cr, const glm::vec4& a, const glm::vec4& b,
                                   const glm::vec2& s, const glm::vec2& e) override {
        note("fill_linear_gradient_rect", r, z, cr, a, b, s, e);
    }
    void fill_radial_gradient_rect(const Rect& r, int z, float cr, const glm::vec4& a, const glm::vec4& b,
                                   const glm::vec2& c, float rad) override {
        note("fill_radial_gradient_rect", r, z, cr, a, b, c, rad);
    }
    void reserved_operation() override { note("reserved_operation"); }
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& col,
                       int z) override {
        note("fill_triangle", a, b, c, col, z);
    }
    void draw_polyline(const glm::vec2* p, std::size_t n, const glm::vec4& c, int z, float t) override {
        // Logging the second point instead of the first shows that the array is passed from its
        // start; it needs at least two points.
        note("draw_polyline", p[1], n, c, z, t);
    }
    const ui2::VectorPath& build_path(const ui2::VectorPathBuilder& b, float tol) override {
        note("build_path", b.commands().size(), tol);
        // The result is a reference, so it must refer to something that outlives this call. The
        // inherited path_cache holds it, where a local path would dangle.
        return path_cache.path(b, tol);
    }
    void draw_path(const ui2::VectorPath& p, const ui2::PathTransform& t, const ui2::PathStyle& s, int z) override {
        note("draw_path", p.commands().size(), t.offset, t.scale, s.fill_color, z);
    }
    void fill_polygon(const glm::vec2* p, std::size_t n, const glm::vec4& c, int z) override {
        // Takes the third point, so a polygon needs three or more; the closure passes exactly
        // three.
        note("fill_polygon", p[2], n, c, z);
    }
    void fill_ellipse(const glm::vec2& c, const glm::vec4& col, int z, float rx, float ry) override {
        note("fill_ellipse", c, col, z, rx, ry);
    }
    void stroke_ellipse(const glm::vec2& c, const glm::vec4& col, int z, float rx, float ry, float t) override {
        note("stroke_ellipse", c, col, z, rx, ry, t);
    }
    void draw_dashed_line(const glm::vec2& a, const glm::vec2& b, const glm::vec4& c, int z, float d,
                          float t) override {
        note("draw_dashed_line", a, b, c, z, d, t);
    }
    void stroke_dashed_rect(const Rect& r, const glm::vec4& c, int z, float d, float t) override {
        note("stroke_dashed_rect", r, c, z, d, t);
    }
    void begin_frame() override { note("begin_frame"); }
    void end_frame() override { note("end_frame"); }
    void flush() override { note("flush"); }
    void set_clip_rect(const Rect& r) override { note("set_clip_rect", r); }
    void clear_clip_rect() override { note("clear_clip_rect"); }
    void set_clip(bool e, const Rect& r) override { note("set_clip", e, r); }
    void add_clip_counts(uint64_t a, uint64_t b) override { note("add_clip_counts", a, b); }
    void set_backend_flag(bool f) override { note("set_backend_flag", f); }
};

// Every operation once, with distinct values in every argument.
const std::vector<std::function<void(ui2::IUIRenderBackend&)>>& all_operations() {
    // Built once by the lambda that is called on the spot. Later calls return the same list, so
    // the loop and the final count see the same closures.
    static const std::vector<std::function<void(ui2::IUIRenderBackend&)>> ops = [] {
        // These arrays are static because closures do not capture static locals but refer to them
        // directly. The pointers they pass on thus stay valid after the building lambda has
        // returned.
        static const ui2::TexturedQuad quads[1] = {{ui2::TextureHandle{3, 1}, {1, 2}, {3, 4}, {0, 0, 1, 1}, {1, 1, 1, 1}, 17}};
        static const ui2::SolidInstance solids[1] = {{{1, 2}, {3, 4}, {1, 1, 1, 1}, 18}};
        static const glm::vec2 pts[3] = {{1, 2}, {3, 4}, {5, 6}};
        static const std::vector<ui2::MaterialUniform> uniforms(3);
        // Plain locals, unlike the arrays above: [=] copies them into each closure, which is
        // needed because they end with the building lambda.
        const glm::vec4 c{0.1f, 0.2f, 0.3f, 0.4f};
        const Rect r{1, 2, 3, 4};
        const CornerRadii k{5, 6, 7, 8};
        std::vector<std::function<void(ui2::IUIRenderBackend&)>> v;
        // Though the closures are generic, std::function calls them with an IUIRenderBackend&, so
        // each call goes through virtual dispatch and reaches the wrapper's own override.
        v.push_back([=](auto& b) { b.fill_quad({1, 2}, {3, 4}, c, 5); });
        v.push_back([=](auto& b) { b.draw_textured_quad(ui2::TextureHandle{9, 1}, {1, 2}, {3, 4}, {0.5f, 0.6f, 0.7f, 0.8f}, c, 6); });
        v.push_back([=](auto& b) { b.draw_quads(quads, 1); });
        v.push_back([=](auto& b) { b.draw_solid_instances(solids, 1); });
        v.push_back([=](auto& b) { b.begin_material_pass(4, uniforms); });
        v.push_back([=](auto& b) { b.draw_material_quad(4, {1, 2}, {3, 4}, c, 7); });
        v.push_back([=](auto& b) { b.end_material_pass(4); });
        v.push_back([=](auto& b) { b.stroke_rect(r, c, 8, 1.5f); });
        v.push_back([=](auto& b) { b.draw_line({1, 2}, {3, 4}, c, 9, 2.5f); });
        v.push_back([=](auto& b) { b.fill_circle({1, 2}, c, 10, 3.5f); });
        v.push_back([=](auto& b) { b.stroke_circle({1, 2}, c, 11, 3.5f, 4.5f); });
        v.push_back([=](auto& b) { b.draw_quadratic_bezier({1, 2}, {3, 4}, {5, 6}, c, 12, 5.5f); });
        v.push_back([=](auto& b) { b.fill_rounded_rect(r, c, 13, k); });
        v.push_back([=](auto& b) { b.stroke_rounded_rect(r, c, 14, k, 6.5f); });
        // The neighbouring floats 2, 9 and 10 and the offset (7, 8) all differ, so two swapped
        // arguments change the line.
        v.push_back([=](auto& b) { b.draw_box_shadow(r, c, 15, 2.0f, {7, 8}, 9.0f, 10.0f); });
        v.push_back([=](auto& b) { b.fill_linear_gradient_rect(r, 16, 2.0f, c, {1, 0, 0, 1}, {0.1f, 0.2f}, {0.9f, 0.8f}); });
        v.push_back([=](auto& b) { b.fill_radial_gradient_rect(r, 17, 2.0f, c, {1, 0, 0, 1}, {0.5f, 0.4f}, 0.3f); });
        v.push_back([=](auto& b) { b.reserved_operation(); });
        v.push_back([=](auto& b) { b.fill_triangle({1, 2}, {3, 4}, {5, 6}, c, 18); });
        v.push_back([=](auto& b) { b.draw_polyline(pts, 3, c, 19, 7.5f); });
        v.push_back([=](auto& b) {
            // The builder is made inside the closure, so the direct and the wrapped run each start
            // from a fresh, equal path.
            ui2::VectorPathBuilder builder;
            builder.move_to({0, 0}).line_to({1, 0}).line_to({0, 1}).close();
            b.build_path(builder, 0.5f);
        });
        v.push_back([=](auto& b) {
            ui2::VectorPathBuilder builder;
            builder.move_to({0, 0}).line_to({1, 0});
            // The built path is a temporary that lives until the full call ends. That is enough,
            // since the recorder reads it during the call and keeps only text.
            b.draw_path(builder.build(0.25f), ui2::PathTransform{{3, 4}, 2.0f}, ui2::PathStyle{c, {}, 0, {}, 1}, 20);
        });
        v.push_back([=](auto& b) { b.fill_polygon(pts, 3, c, 21); });
        v.push_back([=](auto& b) { b.fill_ellipse({1, 2}, c, 22, 3.0f, 4.0f); });
        v.push_back([=](auto& b) { b.stroke_ellipse({1, 2}, c, 23, 3.0f, 4.0f, 5.0f); });
        v.push_back([=](auto& b) { b.draw_dashed_line({1, 2}, {3, 4}, c, 24, 6.0f, 7.0f); });
        v.push_back([=](auto& b) { b.stroke_dashed_rect(r, c, 25, 6.0f, 7.0f); });
        // Frame and clip calls come after the draws here. The recorder keeps no frame state, so
        // the order of the list does not affect its lines.
        v.push_back([=](auto& b) { b.begin_frame(); });
        v.push_back([=](auto& b) { b.end_frame(); });
        v.push_back([=](auto& b) { b.flush(); });
        v.push_back([=](auto& b) { b.set_clip_rect(r); });
        v.push_back([=](auto& b) { b.clear_clip_rect(); });
        v.push_back([=](auto& b) { b.set_clip(true, r); });
        v.push_back([=](auto& b) { b.add_clip_counts(11, 12); });
        v.push_back([=](auto& b) { b.set_backend_flag(true); });
        return v;
    }();
    return ops;
}

TEST(StatsWrapperForwarding, EveryOperationReachesTheWrappedBackendUnchanged) {
    FullRecorder direct;
    FullRecorder wrapped;
    // The wrapper is declared after the recorder it wraps, so it is destroyed first.
    ui2::runtime::StatsRenderBackend stats(wrapped);
    for (const auto& op : all_operations()) {
        const std::size_t before = wrapped.log.size();
        // The direct call comes first because the failure message below reads direct.log.back(),
        // which needs an entry.
        op(direct);
        op(stats);
        // Exactly one new line: an operation that is swallowed leaves the size as it was, and one
        // forwarded twice or split up adds more. ASSERT stops here, since the comparison below
        // would otherwise read a stale line, or an empty log on the first operation.
        ASSERT_EQ(wrapped.log.size(), before + 1) << direct.log.back();
        EXPECT_EQ(wrapped.log.back(), direct.log.back());
    }
    EXPECT_EQ(all_operations().size(), 35u);  // every operation but the destructors, stats reset and read
}

}  // namespace
