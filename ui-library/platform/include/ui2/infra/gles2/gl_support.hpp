#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui2/infra/gles2/gl.hpp"

namespace ui2::infra::gles2 {

// Major version of a GL_VERSION text that starts with "OpenGL ES"
// ("OpenGL ES-CM 1.1" is 1); 0 for any other text.
int parse_gles_major_version(std::string_view version);

// True when name is a whole space-separated token of the extension list.
bool has_extension_token(std::string_view extensions, std::string_view name);

// New byte capacity of a stream buffer that must hold bytes: unchanged when it
// already fits, exactly bytes from 0, otherwise doubled until it fits.
std::size_t grown_capacity(std::size_t capacity, std::size_t bytes);

// Vertex and fragment sources of the built-in programs (GLSL ES 3.00).
struct GLES2ProgramSources {
    std::string solid_vertex, solid_fragment;
    std::string textured_vertex, textured_fragment;
    std::string instanced_vertex, instanced_fragment;
    std::string shape_vertex, shape_fragment;
};
const GLES2ProgramSources& builtin_program_sources();

// 0 on failure, with the driver's info log written at error level.
GLuint compile_shader(GLenum type, const char* source);
GLuint link_program(GLuint vertex, GLuint fragment);
// Compiles both, links, and deletes the shaders whatever the result.
GLuint build_program(const std::string& vertex_source, const std::string& fragment_source);

// Framebuffers, unpack alignment, viewport, scissor, clear colour and blend
// function as they were, put back when it goes out of scope.
class SavedTargetState {
public:
    SavedTargetState();
    ~SavedTargetState();
    SavedTargetState(const SavedTargetState&) = delete;
    SavedTargetState& operator=(const SavedTargetState&) = delete;

private:
    GLint draw_fb_ = 0, read_fb_ = 0, unpack_ = 4;
    GLint viewport_[4] = {0, 0, 0, 0}, scissor_box_[4] = {0, 0, 0, 0};
    GLboolean scissor_ = GL_FALSE;
    GLfloat clear_[4] = {0, 0, 0, 0};
    GLint blend_[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
};

}  // namespace ui2::infra::gles2
