/*
 * Draws custom-shader quads through the GLES2 render backend into small offscreen surfaces and
 * checks pixels, counters and log lines. A material is made from a linked program, then used
 * between the begin and end calls of a pass inside a frame. The tests cover the order of a pass
 * against batched quads, the setting of uniforms, and what is drawn when the pass is not valid.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gl_surface.hpp"
#include "log_capture.hpp"
#include "ui2/core/log.hpp"
#include "ui2/infra/gles2/gl_support.hpp"
#include "ui2/infra/gles2/render_backend.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::GlTest;
using gl_test::pixel_is;
using gl_test::Rgba;
using gl_test::Surface;

// Fills the material rect with u_tint * u_gain; a_uv is optional.
constexpr const char* kVertex = R"(#version 300 es
in vec2 a_position;
uniform vec2 u_screen;
uniform vec2 u_center;
uniform vec2 u_size;
void main() {
    vec2 p = u_center + (a_position - 0.5) * u_size;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_tint;
uniform float u_gain;
out vec4 fragColor;
void main() { fragColor = vec4(u_tint.rgb * u_gain, u_tint.a); }
)";

// Fills only the first component, which is enough for the scalar uniforms used here; the others
// keep their defaults.
ui2::MaterialUniform uniform(const char* name, float v, ui2::UniformType type = ui2::UniformType::Float) {
    ui2::MaterialUniform u;
    u.name = name;
    u.value[0] = v;
    u.type = type;
    return u;
}

class MaterialTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Needs the GL context made by the base set-up, and for the same reason the program is
        // deleted before the base tear-down.
        program = build_program(kVertex, kFragment);
        ASSERT_NE(program, 0u);
    }
    void TearDown() override {
        glDeleteProgram(program);
        GlTest::TearDown();
    }

    GLES2TextureRegistry registry;
    GLuint program = 0;
};

TEST_F(MaterialTest, PassDrawsAboveEverythingRecordedBeforeIt) {
    GLES2RenderBackend backend(registry);
    // Id 0 stands for no material, and it is what a program of 0 gives.
    EXPECT_EQ(backend.create_material(0), 0u);
    const uint32_t material = backend.create_material(program);
    ASSERT_NE(material, 0u);
    Surface s(registry, 16, 16);
    s.begin(backend);
    backend.fill_quad({8, 8}, {16, 16}, {1, 0, 0, 1}, 100);  // high z, recorded first
    // The shader has no u_missing, so this also checks that an unknown uniform name does not stop
    // the pass from drawing.
    const std::array<ui2::MaterialUniform, 2> params = {uniform("u_gain", 1.0f), uniform("u_missing", 1.0f)};
    backend.begin_material_pass(material, params);
    backend.draw_material_quad(material, {4, 8}, {8, 16}, {0, 0, 1, 1}, 0);
    backend.end_material_pass(material);
    backend.fill_quad({12, 8}, {8, 16}, {0, 1, 0, 1}, -5);  // after the pass: on top
    s.end(backend);
    // Sample in the left half, x from 0 to 8: the blue material covers the red quad although its z
    // is 0 against 100.
    EXPECT_TRUE(pixel_is(s, 2, 8, {0, 0, 255, 255}));
    // Sample in the right half, x from 8 to 16: green wins with z -5 because it was recorded after
    // the pass.
    EXPECT_TRUE(pixel_is(s, 13, 8, {0, 255, 0, 255}));
    const auto stats = backend.frame_stats();
    // Red has to be flushed before the pass and green after it, which makes two batches; the
    // material quad is the third draw call.
    EXPECT_EQ(stats.batch_flushes, 2u);
    EXPECT_EQ(stats.gpu_draw_calls, 3u);
    s.unbind();
}

TEST_F(MaterialTest, UniformsAreSetByType) {
    GLES2RenderBackend backend(registry);
    const uint32_t material = backend.create_material(program);
    Surface s(registry, 8, 8);
    s.begin(backend);
    const std::array<ui2::MaterialUniform, 1> params = {uniform("u_gain", 0.5f)};
    backend.begin_material_pass(material, params);
    backend.draw_material_quad(material, {4, 4}, {8, 8}, {1, 1, 1, 1}, 0);
    backend.end_material_pass(material);
    s.end(backend);
    // White times a gain of 0.5 is 127.5, stored as 128. The shader leaves alpha out of the gain,
    // so it stays 255.
    EXPECT_TRUE(pixel_is(s, 4, 4, {128, 128, 128, 255}));
    s.unbind();
}

TEST_F(MaterialTest, InvalidPassesFallBackToASolidTint) {
    ui2_test::LogCapture log;
    GLES2RenderBackend backend(registry);
    // No frame has begun yet, so the pass is refused with an error.
    backend.begin_material_pass(1, {});
    EXPECT_TRUE(log.has(ui2::log::Level::Error,
                        "GLES2RenderBackend: begin_material_pass() called outside begin_frame()/end_frame()"));
    Surface s(registry, 8, 8);
    s.begin(backend);
    backend.begin_material_pass(99, {});
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "GLES2RenderBackend: begin_material_pass with invalid material id=99"));
    // Both quads are still drawn, each in its own tint, but together they may log the warning only
    // once.
    backend.draw_material_quad(99, {2, 4}, {4, 8}, {1, 0, 0, 1}, 0);
    backend.draw_material_quad(99, {6, 4}, {4, 8}, {0, 1, 0, 1}, 0);
    backend.end_material_pass(99);
    s.end(backend);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "material pass is inactive, falling back to solid tint"), 1u);
    EXPECT_TRUE(pixel_is(s, 1, 4, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(s, 6, 4, {0, 255, 0, 255}));
    // The warning is armed again by a statistics reset.
    backend.reset_frame_stats();
    s.begin(backend);
    backend.draw_material_quad(99, {4, 4}, {8, 8}, {0, 0, 1, 1}, 0);
    s.end(backend);
    // The capture still holds the first warning, so one more makes two. This time no pass was
    // begun at all.
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "material pass is inactive"), 2u);
    s.unbind();
}

}  // namespace
