// Material passes: a caller's program fills one rectangle, unbatched, above
// everything recorded before the pass.

#include "ui2/core/log.hpp"
#include "ui2/infra/gles2/render_backend.hpp"

namespace ui2::infra::gles2 {

// Ids start again at 1 after release_materials(), and 0 means failure. The program is only
// recorded; nothing in the release path here deletes it, so its creator remains responsible.
uint32_t GLES2RenderBackend::create_material(GLuint program) {
    if (program == 0) return 0;
    const uint32_t id = next_material_id_++;
    Material& m = materials_[id];
    m.id = id;
    m.program = program;
    return id;
}

// Keeps one texture per unit, a later call replacing the earlier one. It takes effect at the next
// begin_material_pass(), where the textures are bound. An unknown id is ignored.
void GLES2RenderBackend::set_material_texture(uint32_t material, int unit, GLuint texture) {
    const auto it = materials_.find(material);
    if (it == materials_.end()) return;
    for (auto& binding : it->second.textures) {
        if (binding.first == unit) {
            binding.second = texture;
            return;
        }
    }
    it->second.textures.emplace_back(unit, texture);
}

// Absent names are stored too, as -1, so GL is asked once per name and material.
GLint GLES2RenderBackend::material_uniform(Material& m, const std::string& name) {
    const auto it = m.uniforms.find(name);
    if (it != m.uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(m.program, name.c_str());
    m.uniforms.emplace(name, location);
    return location;
}

// Makes the material current until end_material_pass(). On either error no pass is started.
void GLES2RenderBackend::begin_material_pass(uint32_t material, std::span<const MaterialUniform> uniforms) {
    if (!frame_open_) {
        log::write_line(log::Level::Error, "GLES2RenderBackend: begin_material_pass() called outside begin_frame()/end_frame()");
        return;
    }
    // Draws what was recorded so far, so that it lies beneath the material. This must come before
    // bind_vertex_array(), because run_flush() uses the same single slot to remember the caller's
    // vertex array.
    if ((batch_.dirty() && vertex_buffer_ != 0) || shapes_pending_) run_flush();
    const auto it = materials_.find(material);
    if (it == materials_.end()) {
        log::write_line(log::Level::Error, "GLES2RenderBackend: begin_material_pass with invalid material id={}", material);
        return;
    }
    Material& m = it->second;
    bind_vertex_array();
    current_material_ = &m;
    glUseProgram(m.program);
    // -2 stands for a location not asked for yet, -1 for one the program does not have.
    if (m.u_screen == -2) m.u_screen = glGetUniformLocation(m.program, "u_screen");
    if (m.u_screen >= 0) glUniform2f(m.u_screen, static_cast<float>(logical_width_), static_cast<float>(logical_height_));
    // Only binds the textures. Sampler uniforms are not set here, so a unit other than 0 has to be
    // passed as an Int uniform. Keep to units 0 to 3, whose bindings save_gl_state() records.
    for (const auto& [unit, texture] : m.textures) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    for (const MaterialUniform& u : uniforms) {
        const GLint location = material_uniform(m, u.name);
        if (location < 0) continue;
        const float* v = u.value.data();
        switch (u.type) {
            case UniformType::Float: glUniform1f(location, v[0]); break;
            // The value travels as a float, so integers are exact up to 2^24.
            case UniformType::Int: glUniform1i(location, static_cast<GLint>(v[0])); break;
            case UniformType::Vec2: glUniform2f(location, v[0], v[1]); break;
            case UniformType::Vec3: glUniform3f(location, v[0], v[1], v[2]); break;
            case UniformType::Vec4: glUniform4f(location, v[0], v[1], v[2], v[3]); break;
            // Matrices are column-major; GLES2 accepts no transpose flag other than GL_FALSE.
            case UniformType::Mat4: glUniformMatrix4fv(location, 1, GL_FALSE, v); break;
            default: glUniformMatrix3fv(location, 1, GL_FALSE, v); break;  // Mat3 and unknown types
        }
    }
    // The program was changed behind use_program()'s back. Forgetting the cached one makes the
    // next batch bind its own program and send its screen size again.
    current_program_ = 0;
    current_screen_[0] = current_screen_[1] = -1.0f;
}

// Draws at once with the material of the open pass. The id is not looked at, and z matters only in
// the fallback, which records a solid quad for a later flush.
void GLES2RenderBackend::draw_material_quad(uint32_t, const glm::vec2& centre, const glm::vec2& size,
                                            const glm::vec4& color, int z) {
    if (current_material_ == nullptr) {
        // Warns once until reset_frame_stats() clears the flag.
        if (!material_warning_logged_) {
            material_warning_logged_ = true;
            log::write_line(log::Level::Warn, "GLES2RenderBackend: material pass is inactive, falling back to solid tint");
        }
        fill_quad(centre, size, color, z);
        return;
    }
    Material& m = *current_material_;
    if (material_quad_buffer_ == 0) {
        // Each corner is x, y, u, v. Positions run from 0 to 1, unlike the instancing quad's -0.5
        // to 0.5, so a shader that centres on u_center has to take off half first.
        static const float quad[16] = {0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1};
        glGenBuffers(1, &material_quad_buffer_);
        if (material_quad_buffer_ == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, material_quad_buffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    }
    if (m.u_center == -2) m.u_center = glGetUniformLocation(m.program, "u_center");
    if (m.u_size == -2) m.u_size = glGetUniformLocation(m.program, "u_size");
    if (m.u_tint == -2) m.u_tint = glGetUniformLocation(m.program, "u_tint");
    if (m.u_center >= 0) glUniform2f(m.u_center, centre.x, centre.y);
    if (m.u_size >= 0) glUniform2f(m.u_size, size.x, size.y);
    if (m.u_tint >= 0) glUniform4f(m.u_tint, color.r, color.g, color.b, color.a);
    glBindBuffer(GL_ARRAY_BUFFER, material_quad_buffer_);
    if (m.a_position == -2) m.a_position = glGetAttribLocation(m.program, "a_position");
    if (m.a_uv == -2) m.a_uv = glGetAttribLocation(m.program, "a_uv");
    if (m.a_position >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(m.a_position));
        // The stride is four floats, 16 bytes, with the uv starting after the two position floats
        // at byte 8.
        glVertexAttribPointer(static_cast<GLuint>(m.a_position), 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
    }
    if (m.a_uv >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(m.a_uv));
        glVertexAttribPointer(static_cast<GLuint>(m.a_uv), 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    ++stats_.gpu_draw_calls;
    ++stats_.sprites;
    // Leaves no array enabled that a later draw with other attributes would read from.
    if (m.a_position >= 0) glDisableVertexAttribArray(static_cast<GLuint>(m.a_position));
    if (m.a_uv >= 0) glDisableVertexAttribArray(static_cast<GLuint>(m.a_uv));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Does nothing without an open pass, so a stray call cannot rebind a vertex array that was never
// saved.
void GLES2RenderBackend::end_material_pass(uint32_t) {
    if (current_material_ == nullptr) return;
    current_material_ = nullptr;
    restore_vertex_array();
}

// Needs the GL context current. Ids from before this call must be dropped, since new materials get
// the same numbers.
void GLES2RenderBackend::release_materials() {
    if (material_quad_buffer_ != 0) glDeleteBuffers(1, &material_quad_buffer_);
    material_quad_buffer_ = 0;
    materials_.clear();
    // It pointed into the map that was just cleared.
    current_material_ = nullptr;
    next_material_id_ = 1;
}

}  // namespace ui2::infra::gles2
