#pragma once

// An off-screen surface to draw a backend frame into and read it back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_test_context.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"

namespace gl_test {

namespace gles2 = ui2::infra::gles2;

// Fixture base: a current context or a failed test.
class GlTest : public ::testing::Test {
protected:
    // Before the members of a derived fixture, which may call GL.
    GlTest() { ensure_context(); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ensure_context(&error)) << error;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

// A render target of width x height device pixels at a DPI scale.
class Surface {
public:
    Surface(gles2::GLES2TextureRegistry& registry, int width, int height)
        : target(registry), width_(width), height_(height) {
        target.resize(width, height);
    }

    // Binds the target, clears it, sizes the backend to it and opens a frame.
    void begin(gles2::GLES2RenderBackend& backend, Rgba clear = {0, 0, 0, 0}, float dpi = 1.0f) {
        target.bind();
        glViewport(0, 0, width_, height_);
        glDisable(GL_SCISSOR_TEST);
        gles2::GLES2RenderTarget::clear(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        backend.set_framebuffer_size(width_, height_);
        backend.set_dpi_scale(dpi);
        backend.set_viewport(0, 0, width_, height_);
        backend.begin_frame();
    }
    void end(gles2::GLES2RenderBackend& backend) { backend.end_frame(); }

    // Reads while bound; call between begin and unbind.
    Rgba at(int x, int y) const { return read_pixel(x, y, height_); }
    std::vector<Rgba> pixels() const { return read_block(0, 0, width_, height_, height_); }
    void unbind() { target.unbind(); }

    int width() const { return width_; }
    int height() const { return height_; }

    gles2::GLES2RenderTarget target;

private:
    int width_, height_;
};

inline ::testing::AssertionResult pixel_is(const Surface& s, int x, int y, Rgba want, int tolerance = 2) {
    const Rgba got = s.at(x, y);
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << to_string(got)
                                         << ", expected " << to_string(want);
}

}  // namespace gl_test
