/*
 * Small helpers for the GLES2 renderer: reading version and extension strings, sizing buffers,
 * building programs, and saving GL state around offscreen drawing. build_program() runs
 * compile_shader() twice and then link_program(), and a failure at any step logs the driver's text
 * and comes out as 0. SavedTargetState works by scope, reading the state when constructed and
 * writing it back when destroyed, so the same context must be current at both ends.
 */
#include "ui2/infra/gles2/gl_support.hpp"

#include <vector>

#include "ui2/core/log.hpp"

namespace ui2::infra::gles2 {

// Returns 0 for a string without the ES prefix. "OpenGL ES 3.2" gives 3, since reading stops at
// the dot, and "OpenGL ES-CM 1.1" gives 1 after the dash and the profile letters are skipped.
int parse_gles_major_version(std::string_view version) {
    constexpr std::string_view prefix = "OpenGL ES";
    if (version.substr(0, prefix.size()) != prefix) return 0;
    std::size_t i = prefix.size();
    while (i < version.size() && (version[i] == ' ' || version[i] == '-')) ++i;
    const std::string_view rest = version.substr(i);
    if (rest.substr(0, 2) == "CM" || rest.substr(0, 2) == "CL") {
        i += 2;
        while (i < version.size() && version[i] == ' ') ++i;
    }
    int major = 0;
    for (; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i) {
        major = major * 10 + (version[i] - '0');
        // Stops before a long run of digits can overflow the int.
        if (major > 1000) break;  // a silly string, not a version
    }
    return major;
}

// Compares whole tokens, because a plain substring search would also find a name that is just the
// start of a longer one.
bool has_extension_token(std::string_view extensions, std::string_view name) {
    // Two spaces in a row form an empty token, which an empty name would otherwise match.
    if (name.empty()) return false;
    std::size_t start = 0;
    while (start < extensions.size()) {
        std::size_t end = extensions.find(' ', start);
        if (end == std::string_view::npos) end = extensions.size();
        if (extensions.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

// Doubling keeps reallocations rare: 1000 grown for 3000 bytes becomes 4000.
std::size_t grown_capacity(std::size_t capacity, std::size_t bytes) {
    if (capacity >= bytes) return capacity;
    // Doubling zero would never end, so the first allocation takes the exact size.
    if (capacity == 0) return bytes;
    while (capacity < bytes) capacity *= 2;
    return capacity;
}

// The caller owns the returned shader and deletes it. On failure it is deleted here.
GLuint compile_shader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 1) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so the text is terminated even when the driver reports no
    // log.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log::write_line(log::Level::Error, "GLES2RenderBackend: shader compile failed: {}", std::string(text.data()));
    glDeleteShader(shader);
    return 0;
}

// Leaves both shaders to the caller, whether linking works or not.
GLuint link_program(GLuint vertex, GLuint fragment) {
    const GLuint program = glCreateProgram();
    if (program == 0) return 0;
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 1) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log::write_line(log::Level::Error, "GLES2RenderBackend: program link failed: {}", std::string(text.data()));
    glDeleteProgram(program);
    return 0;
}

// Both shaders are compiled before either is checked, so one run logs the errors of both.
GLuint build_program(const std::string& vertex_source, const std::string& fragment_source) {
    const GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source.c_str());
    const GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fragment_source.c_str());
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = link_program(vs, fs);
    // GL keeps an attached shader alive until its program is deleted, so these can go right after
    // linking. If linking failed, the program is already gone and they are freed at once.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Covers the framebuffer bindings, viewport, scissor box, clear colour and all four blend factors.
// Program, texture and array buffer bindings are left to the backend's own save_gl_state().
SavedTargetState::SavedTargetState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_SCISSOR_BOX, scissor_box_);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend_[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[3]);
}

SavedTargetState::~SavedTargetState() {
    // Draw and read framebuffers are bound one by one, since GL_FRAMEBUFFER would set both to the
    // same object.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_fb_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_fb_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissor_box_[0], scissor_box_[1], scissor_box_[2], scissor_box_[3]);
    scissor_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(static_cast<GLenum>(blend_[0]), static_cast<GLenum>(blend_[1]),
                        static_cast<GLenum>(blend_[2]), static_cast<GLenum>(blend_[3]));
    glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
}

}  // namespace ui2::infra::gles2
