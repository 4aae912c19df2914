/*
 * Table-driven checks of helpers that need no GL context: reading the major version, looking up an
 * extension name and sizing a stream buffer.
 */
#include "ui2/infra/gles2/gl_support.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ui2::infra::gles2;

// Text without an ES prefix, or with no number after it, gives 0. The 10.0 case shows that all
// digits of the major number are read.
TEST(GlVersionTest, MajorVersionOnlyForEmbeddedProfiles) {
    struct Case {
        const char* text;
        int major;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", 3},
        {"OpenGL ES-CM 1.1", 1},
        {"OpenGL ES-CL 1.1", 1},
        {"OpenGL ES 2.0 (ANGLE 2.1)", 2},
        {"OpenGL ES", 0},
        {"OpenGL ES-CM", 0},
        {"4.6 (Core Profile) Mesa 22.3.6", 0},
        {"", 0},
        {"OpenGL ES 10.0", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_gles_major_version(c.text), c.major) << c.text;
}

TEST(GlVersionTest, ExtensionsMatchWholeTokens) {
    const char* list = "GL_OES_vertex_array_object GL_EXT_instanced_arrays_extra GL_ANGLE_instanced_arrays";
    EXPECT_TRUE(has_extension_token(list, "GL_ANGLE_instanced_arrays"));
    EXPECT_TRUE(has_extension_token(list, "GL_OES_vertex_array_object"));
    EXPECT_FALSE(has_extension_token(list, "GL_EXT_instanced_arrays"));
    EXPECT_FALSE(has_extension_token(list, "GL_OES_vertex"));
    EXPECT_FALSE(has_extension_token("", "GL_EXT_instanced_arrays"));
    EXPECT_FALSE(has_extension_token(list, ""));
}

// Capacity doubles until the bytes fit: 3, 6, 12, 24, 48, 96, 192 for 100 bytes. Zero cannot grow
// by doubling, so it takes the requested size, and a sufficient capacity is kept.
TEST(GlVersionTest, StreamCapacityGrowsByDoubling) {
    struct Case {
        std::size_t capacity, bytes, want;
    } cases[] = {{64, 100, 128}, {0, 100, 100}, {128, 100, 128}, {100, 100, 100}, {3, 100, 192}, {64, 0, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(grown_capacity(c.capacity, c.bytes), c.want) << c.capacity << " <- " << c.bytes;
    }
}

}  // namespace
