/*
 * Records UI quads into a batch and turns them into GL draw calls at a flush. A frame runs from
 * begin_frame(), which saves the caller's GL state and creates missing resources, to end_frame(),
 * which draws the rest and puts that state back. During a flush the batch calls back into the
 * flush methods, which prefer instancing and fall back to plain triangles. Cached values for
 * program, screen size and scissor save GL calls, and have to be dropped whenever other code may
 * have changed the real state. All methods that touch GL need the same context current.
 */
#include "ui2/infra/gles2/render_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui2/core/log.hpp"

namespace ui2::infra::gles2 {

namespace {

// Takes the first name the driver knows, so the core name goes before its extension variants. Null
// when none is found.
template <class Fn>
Fn look_up(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (void* p = SDL_GL_GetProcAddress(name)) return reinterpret_cast<Fn>(p);
    }
    return nullptr;
}

// Packs twelve floats in the order draw_instanced_quads() reads them: centre and size, then uv,
// then colour, each group 16 bytes long.
SpriteInstance sprite(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& uv, const glm::vec4& c) {
    return SpriteInstance{centre.x, centre.y, size.x, size.y, uv.x, uv.y, uv.z, uv.w, c.r, c.g, c.b, c.a};
}

// With no extent, all corners get the same uv of (-1, -1), whatever the size of the quad.
constexpr glm::vec4 kSolidUv{-1.0f, -1.0f, 0.0f, 0.0f};

// The interface's uv is (left, top, right, bottom); sprites carry (u, v, du, dv).
glm::vec4 sprite_uv(const glm::vec4& uv) { return {uv.x, uv.y, uv.z - uv.x, uv.w - uv.y}; }

// glGetString() can return null, for example without a context, and a std::string must not be
// built from that.
std::string gl_string(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

// Makes no GL calls, so it can run before a context exists; the resources are created in
// begin_frame().
GLES2RenderBackend::GLES2RenderBackend(GLES2TextureRegistry& registry, const GLES2ProgramSources& sources)
    : registry_(&registry), sources_(sources) {
    // Room for 256 quads of six vertices.
    textured_scratch_.reserve(1536);
    solid_scratch_.reserve(1536);
}

// The vertex array is deleted here because release_gl_resources() leaves it alone.
GLES2RenderBackend::~GLES2RenderBackend() {
    release_gl_resources();
    if (vao_.object != 0 && vao_.del) vao_.del(1, &vao_.object);
    vao_.object = 0;
}

// ---- viewport ----

void GLES2RenderBackend::recompute_logical_size() {
    if (dpi_scale_ > 0.0f) {
        // Logical units are framebuffer pixels divided by the scale: 1920 at 1.5 gives 1280. The
        // minimum of 1 keeps the screen size sent to shaders above zero.
        logical_width_ = std::max<int32_t>(1, static_cast<int32_t>(std::lround(framebuffer_width_ / dpi_scale_)));
        logical_height_ = std::max<int32_t>(1, static_cast<int32_t>(std::lround(framebuffer_height_ / dpi_scale_)));
    } else {
        logical_width_ = framebuffer_width_;
        logical_height_ = framebuffer_height_;
    }
    // The scissor box is derived from the scale and the framebuffer height, so the remembered box
    // may no longer fit.
    scissor_cache_valid_ = false;
}

// A minimized window may report 0, which is raised to 1.
void GLES2RenderBackend::set_framebuffer_size(int width, int height) {
    framebuffer_width_ = std::max(1, width);
    framebuffer_height_ = std::max(1, height);
    recompute_logical_size();
}

void GLES2RenderBackend::set_dpi_scale(float scale) {
    // Also catches NaN.
    dpi_scale_ = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
    recompute_logical_size();
}

// Reaches GL at once, while recorded quads wait for the flush. Quads still pending are drawn with
// the viewport in force by then, so flush first if they belong to the old one.
void GLES2RenderBackend::set_viewport(int x, int y, int width, int height) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = std::max(1, width);
    viewport_[3] = std::max(1, height);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    scissor_cache_valid_ = false;
}

// ---- recording ----

void GLES2RenderBackend::fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color, int z) {
    // The negated tests drop NaN sizes together with zero and negative ones.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    batch_.add_solid(z, sprite(centre, size, kSolidUv, color));
}

void GLES2RenderBackend::draw_textured_quad(TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                                            const glm::vec4& uv, const glm::vec4& color, int z) {
    if (!texture.valid() || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
    // The uv changes from edges to origin and extent: (0.25, 0, 0.5, 1) is stored as (0.25, 0,
    // 0.25, 1).
    batch_.add_textured(z, texture, sprite(centre, size, sprite_uv(uv), color));
}

// Looks for the common case of a run that shares one texture and z, such as a line of text. That
// run is appended to a single group after one lookup; anything else goes through the batch quad by
// quad. Unusable quads make the run count as mixed and are then skipped.
void GLES2RenderBackend::draw_quads(const TexturedQuad* quads, std::size_t count) {
    if (count == 0) return;
    auto usable = [](const TexturedQuad& q) { return q.texture.valid() && q.size.x > 0.0f && q.size.y > 0.0f; };
    bool uniform = usable(quads[0]);
    // Stops at the first quad that differs, so a mixed run costs little extra.
    for (std::size_t i = 1; uniform && i < count; ++i) {
        uniform = usable(quads[i]) && quads[i].z == quads[0].z && quads[i].texture == quads[0].texture;
    }
    if (uniform) {
        SpriteGroup& g = batch_.textured_group(quads[0].z, quads[0].texture);
        g.instances.reserve(g.instances.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            g.instances.push_back(sprite(quads[i].centre, quads[i].size, sprite_uv(quads[i].uv), quads[i].color));
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const TexturedQuad& q = quads[i];
            if (!usable(q)) continue;
            batch_.add_textured(q.z, q.texture, sprite(q.centre, q.size, sprite_uv(q.uv), q.color));
        }
    }
    // The fast path writes straight into the group and bypasses add_textured(), so the batch has
    // to be told that it holds something to draw.
    batch_.mark_dirty();
}

void GLES2RenderBackend::draw_solid_instances(const SolidInstance* instances, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const SolidInstance& s = instances[i];
        if (!(s.size.x > 0.0f) || !(s.size.y > 0.0f)) continue;
        batch_.add_solid(s.z, sprite(s.centre, s.size, kSolidUv, s.color));
    }
    if (count > 0) batch_.mark_dirty();
}

// Only recorded here. The GL scissor is changed by apply_clip().
void GLES2RenderBackend::set_clip(bool enabled, const Rect& rect) { batch_.set_clip(enabled, rect); }

void GLES2RenderBackend::add_clip_counts(uint64_t a, uint64_t b) {
    stats_.clip_pushes += a;
    stats_.clip_pops += b;
}

// Switches the per-batch records on or off; the plain counters run either way.
void GLES2RenderBackend::set_backend_flag(bool capture) { capture_ = capture; }

// begin_frame() does not call this, so the numbers add up over frames until someone does.
void GLES2RenderBackend::reset_frame_stats() {
    stats_ = FrameStats{};
    flush_index_ = 0;
    material_warning_logged_ = false;
}

IUIRenderBackend::FrameStats GLES2RenderBackend::frame_stats() const { return stats_; }

// flush_index_ ties the record to its flush, which shows where one frame was split into several.
void GLES2RenderBackend::record(int32_t z, BatchKind kind, uint32_t texture_id, uint64_t count, uint64_t groups) {
    if (capture_) stats_.batches.push_back(BatchRecord{flush_index_, z, kind, texture_id, count, groups});
}

// ---- frame lifecycle ----

void GLES2RenderBackend::begin_frame() {
    // A second save would overwrite the caller's state with the backend's own, and end_frame()
    // could then no longer restore it.
    if (frame_open_) {
        log::write_line(log::Level::Error, "GLES2RenderBackend: begin_frame() called while frame is already open");
        return;
    }
    frame_open_ = true;
    // Has to come before resource creation, which already changes texture and buffer bindings.
    save_gl_state();
    // Other code may have used GL since the last frame, so the cached program and screen size are
    // void. -1 matches no real size.
    current_program_ = 0;
    current_screen_[0] = current_screen_[1] = -1.0f;
    init_gl_resources();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // A caller that needs other blending, as CanvasLayer does, must set it after this call.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (instancing_.supported && !instancing_ready()) release_instancing();
}

// Runs each frame, but creates only what is still 0. Detection goes first because it decides
// whether the instancing resources are wanted at all.
void GLES2RenderBackend::init_gl_resources() {
    detect_instancing();
    if (vertex_buffer_ == 0) glGenBuffers(1, &vertex_buffer_);
    build_programs();
    if (instancing_.supported) create_instancing_resources();
    look_up_vertex_array();
    if (vao_.object == 0 && vao_.gen && vao_.bind) vao_.gen(1, &vao_.object);
}

// The vertex array is bound around the whole batch, so attribute settings made by the draws do not
// reach the caller's array. Counters move afterwards, so records made during the flush carry its
// own index.
void GLES2RenderBackend::run_flush() {
    bind_vertex_array();
    batch_.flush(*this);
    restore_vertex_array();
    ++stats_.batch_flushes;
    ++flush_index_;
    shapes_pending_ = false;
}

void GLES2RenderBackend::flush_pending() {
    // Solid and textured vertices need vertex_buffer_, whereas shapes have a buffer of their own
    // and can go ahead without it.
    if (vertex_buffer_ != 0 || shapes_pending_) run_flush();
}

void GLES2RenderBackend::flush() {
    // Tested before the frame check, so flushing nothing outside a frame is silent and not an
    // error.
    if (!batch_.dirty() && !shapes_pending_) return;
    if (!frame_open_) {
        log::write_line(log::Level::Error, "GLES2RenderBackend::flush() called outside begin_frame()/end_frame()");
        return;
    }
    flush_pending();
}

void GLES2RenderBackend::end_frame() {
    if (!frame_open_) return;
    // Must precede restore_gl_state(), or the remaining quads would be drawn with the caller's
    // blending and bindings.
    if ((batch_.dirty() && vertex_buffer_ != 0) || shapes_pending_) run_flush();
    restore_gl_state();
    // The box itself is not part of the saved state, and others may change it before the next
    // frame, so it is sent again.
    scissor_cache_valid_ = false;
    current_program_ = 0;
    current_screen_[0] = current_screen_[1] = -1.0f;
    frame_open_ = false;
}

// ---- scissor ----

void GLES2RenderBackend::set_clip_rect(const Rect& rect) {
    const float s = dpi_scale_;
    const long W = framebuffer_width_, H = framebuffer_height_;
    // lround of a NaN or huge value is unspecified: clamp in float first.
    auto px_of = [](float v) {
        // Negative values and NaN both end up as 0.
        if (!(v > 0.0f)) return 0L;
        return v >= 1e9f ? 1000000000L : std::lround(v);
    };
    const long px = std::min(W, px_of(rect.x * s));
    // Limited to what is left right of px, so the box stays within the framebuffer. A rectangle
    // beyond the edge gets width 0 and hides everything.
    const long pw = std::min(W - px, px_of(rect.width * s));
    const long py = std::min(H, px_of(rect.y * s));
    const long ph = std::min(H - py, px_of(rect.height * s));
    // The viewport offset is added because the scissor works in target pixels. CanvasLayer uses
    // negative offsets, and the clip has to move along with its content.
    const GLint box[4] = {static_cast<GLint>(viewport_[0] + px), static_cast<GLint>(viewport_[1] + H - py - ph),
                          static_cast<GLint>(pw), static_cast<GLint>(ph)};
    if (!scissor_enabled_) {
        glEnable(GL_SCISSOR_TEST);
        scissor_enabled_ = true;
    }
    // Skips glScissor when the same box is already set.
    if (!scissor_cache_valid_ || std::memcmp(box, scissor_box_, sizeof box) != 0) {
        glScissor(box[0], box[1], box[2], box[3]);
        std::memcpy(scissor_box_, box, sizeof box);
        scissor_cache_valid_ = true;
    }
}

// Switching the test off does not change the box in GL, so the cached box remains usable.
void GLES2RenderBackend::clear_clip_rect() {
    if (!scissor_enabled_) return;
    glDisable(GL_SCISSOR_TEST);
    scissor_enabled_ = false;
}

void GLES2RenderBackend::apply_clip(bool enabled, const Rect& rect) {
    if (enabled) {
        set_clip_rect(rect);
    } else {
        clear_clip_rect();
    }
}

// ---- flush targets ----

void GLES2RenderBackend::flush_solid_vertices(const SolidVertex* vertices, std::size_t vertex_count, int32_t z,
                                              uint64_t groups) {
    if (vertex_count == 0) return;
    record(z, BatchKind::Solid, 0, vertex_count / 6, groups);
    draw_solid_vertices(vertices, vertex_count);
    stats_.sprites += vertex_count / 6;
}

void GLES2RenderBackend::flush_textured_instances(TextureHandle texture, const SpriteInstance* instances,
                                                  std::size_t count, int32_t z) {
    if (count == 0) return;
    // Recorded before the texture is resolved, so a dropped batch shows up in the records but not
    // in the sprite count.
    record(z, BatchKind::Textured, texture.index, count, 1);
    const GLuint gl_texture = registry_->resolve(texture);
    // The handle may outlive its texture. Dropping the batch leaves a gap on screen instead of
    // drawing with whatever is bound.
    if (gl_texture == 0) {
        log::write_line(log::Level::Warn,
                        "GLES2RenderBackend: dropping {} textured quad(s) at z={} — texture id={} gen={} did not "
                        "resolve to a GL texture (stale handle)",
                        count, z, texture.index, texture.generation);
        return;
    }
    if (instancing_.supported) {
        // If the instanced draw is refused, instancing is switched off and the same quads carry on
        // below as triangles, so the batch is not lost.
        if (instancing_ready() && draw_instanced_quads(gl_texture, instances, count)) {
            stats_.sprites += count;
            return;
        }
        disable_instancing();
    }
    textured_scratch_.clear();
    textured_scratch_.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) append_textured_vertices(instances[i], textured_scratch_);
    draw_textured_vertices(gl_texture, textured_scratch_.data(), textured_scratch_.size());
    stats_.sprites += count;
}

// Solid quads go through the textured instancing program with a white texel. A handle with
// generation 0 means no texture was given and selects that texel.
void GLES2RenderBackend::flush_solid_instances(TextureHandle texture, const SpriteInstance* instances,
                                               std::size_t count, int32_t z, uint64_t groups) {
    if (count == 0) return;
    record(z, BatchKind::Solid, 0, count, groups);
    const GLuint gl_texture = texture.generation != 0 ? registry_->resolve(texture) : instancing_.white_texture;
    // Only a real handle that fails to resolve is dropped. A missing white texture just leads to
    // the triangle path.
    if (gl_texture == 0 && texture.generation != 0) {
        log::write_line(log::Level::Warn,
                        "GLES2RenderBackend: dropping {} solid instance(s) at z={} — texture id={} gen={} did not "
                        "resolve to a GL texture (stale handle)",
                        count, z, texture.index, texture.generation);
        return;
    }
    if (gl_texture == 0 || !instancing_ready() || !draw_instanced_quads(gl_texture, instances, count)) {
        // Where instancing was never available this is skipped, so the failure message is not
        // logged for a normal fallback.
        if (instancing_.supported) disable_instancing();
        solid_scratch_.clear();
        solid_scratch_.reserve(count * 6);
        for (std::size_t i = 0; i < count; ++i) append_solid_vertices(instances[i], solid_scratch_);
        draw_solid_vertices(solid_scratch_.data(), solid_scratch_.size());
    }
    stats_.sprites += count;
}

void GLES2RenderBackend::flush_shapes(const std::vector<ShapeQuad>& shapes, int32_t z) {
    if (shapes.empty()) return;
    // The entries need no clearing, since the loop below has each shape write its own six.
    shape_scratch_.resize(shapes.size() * 6);
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i].write_vertices(&shape_scratch_[i * 6]);
    record(z, BatchKind::Shapes, 0, shapes.size(), 1);
    draw_shape_vertices(shape_scratch_.data(), shape_scratch_.size());
}

bool GLES2RenderBackend::instancing_available() { return instancing_.supported && instancing_ready(); }

// Logs the first failure only. The switch lasts because detect_instancing() returns early once
// both entry points are known and so does not set supported again.
void GLES2RenderBackend::disable_instancing() {
    if (!instancing_failure_logged_) {
        instancing_failure_logged_ = true;
        log::write_line(log::Level::Error,
                        "GLES2RenderBackend: instanced rendering failed and is now disabled for the remainder of "
                        "the process — falling back to non-instanced batches (perf regression, not a correctness "
                        "issue)");
    }
    release_instancing();
}

// ---- GL resources ----

void GLES2RenderBackend::build_programs() {
    if (solid_.program == 0) {
        solid_.program = build_program(sources_.solid_vertex, sources_.solid_fragment);
        if (solid_.program != 0) {
            solid_.u_screen = glGetUniformLocation(solid_.program, "u_screen");
            solid_.a_pos = glGetAttribLocation(solid_.program, "a_pos");
            solid_.a_color = glGetAttribLocation(solid_.program, "a_color");
        }
    }
    if (textured_.program == 0) {
        textured_.program = build_program(sources_.textured_vertex, sources_.textured_fragment);
        if (textured_.program != 0) {
            const GLuint p = textured_.program;
            textured_.u_screen = glGetUniformLocation(p, "u_screen");
            textured_.u_tex = glGetUniformLocation(p, "u_tex");
            textured_.a_pos = glGetAttribLocation(p, "a_pos");
            textured_.a_uv = glGetAttribLocation(p, "a_uv");
            textured_.a_color = glGetAttribLocation(p, "a_color");
        }
    }
    if (shape_.program == 0) {
        shape_.program = build_program(sources_.shape_vertex, sources_.shape_fragment);
        if (shape_.program != 0) {
            const GLuint p = shape_.program;
            shape_.u_screen = glGetUniformLocation(p, "u_screen");
            shape_.a_pos = glGetAttribLocation(p, "a_pos");
            shape_.a_color = glGetAttribLocation(p, "a_color");
            const char* names[4] = {"a_param0", "a_param1", "a_param2", "a_param3"};
            // Parameters the shader does not use come back as -1 and are skipped when drawing.
            for (int i = 0; i < 4; ++i) shape_.a_param[i] = glGetAttribLocation(p, names[i]);
            if (shape_.buffer == 0) glGenBuffers(1, &shape_.buffer);
        }
    }
}

void GLES2RenderBackend::detect_instancing() {
    // Once both entry points are found the answer stands. If one is missing, the search is
    // repeated at the next frame.
    if (instancing_.draw_arrays_instanced && instancing_.vertex_attrib_divisor) return;
    instancing_.draw_arrays_instanced = look_up<DrawArraysInstancedFn>(
        {"glDrawArraysInstanced", "glDrawArraysInstancedANGLE", "glDrawArraysInstancedEXT"});
    instancing_.vertex_attrib_divisor = look_up<VertexAttribDivisorFn>(
        {"glVertexAttribDivisor", "glVertexAttribDivisorANGLE", "glVertexAttribDivisorEXT"});
    const int major = parse_gles_major_version(gl_string(GL_VERSION));
    const std::string extensions = gl_string(GL_EXTENSIONS);
    // A non-null address alone is no proof, because some drivers return one for functions they do
    // not support. GLES 3 has instancing in core; GLES 2 must list one of the extensions.
    instancing_.supported = instancing_.draw_arrays_instanced && instancing_.vertex_attrib_divisor &&
                            (major > 2 || has_extension_token(extensions, "GL_ANGLE_instanced_arrays") ||
                             has_extension_token(extensions, "GL_EXT_instanced_arrays"));
}

// Creates what is missing, then gives everything up if a single piece could not be had, so
// instancing is either complete or off.
void GLES2RenderBackend::create_instancing_resources() {
    if (!instancing_.supported) return;
    Instancing& in = instancing_;
    if (in.program == 0) {
        in.program = build_program(sources_.instanced_vertex, sources_.instanced_fragment);
        if (in.program != 0) {
            in.u_screen = glGetUniformLocation(in.program, "u_screen");
            in.u_tex = glGetUniformLocation(in.program, "u_tex");
            in.a_quad_pos = glGetAttribLocation(in.program, "a_quad_pos");
            in.a_quad_uv = glGetAttribLocation(in.program, "a_quad_uv");
            in.a_transform = glGetAttribLocation(in.program, "a_transform");
            in.a_uv_rect = glGetAttribLocation(in.program, "a_uv_rect");
            in.a_color = glGetAttribLocation(in.program, "a_color");
        }
    }
    if (in.quad_buffer == 0) {
        // Corners as x, y, u, v around the origin, so scaling by the size and adding the centre
        // places the sprite.
        static const float quad[16] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f,  -0.5f, 1.0f, 0.0f,
                                       0.5f,  0.5f,  1.0f, 1.0f, -0.5f, 0.5f,  0.0f, 1.0f};
        glGenBuffers(1, &in.quad_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, in.quad_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (in.instance_buffer == 0) glGenBuffers(1, &in.instance_buffer);
    if (in.white_texture == 0) {
        // One opaque white texel, so multiplying by it leaves a solid colour as it is.
        const unsigned char white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &in.white_texture);
        glBindTexture(GL_TEXTURE_2D, in.white_texture);
        // The default minifying filter expects mipmaps. Without this the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (!instancing_ready()) release_instancing();
}

// All locations must be present because draw_instanced_quads() casts them to unsigned without a
// test, and -1 would turn into a huge attribute index.
bool GLES2RenderBackend::instancing_ready() const {
    const Instancing& in = instancing_;
    return in.supported && in.draw_arrays_instanced && in.vertex_attrib_divisor && in.program != 0 &&
           in.quad_buffer != 0 && in.instance_buffer != 0 && in.white_texture != 0 && in.u_screen >= 0 &&
           in.u_tex >= 0 && in.a_quad_pos >= 0 && in.a_quad_uv >= 0 && in.a_transform >= 0 && in.a_uv_rect >= 0 &&
           in.a_color >= 0;
}

// Keeps the looked-up entry points and resets the rest, so instancing_ready() is false from here
// on.
void GLES2RenderBackend::release_instancing() {
    Instancing& in = instancing_;
    in.supported = false;
    if (in.program != 0) glDeleteProgram(in.program);
    if (in.quad_buffer != 0) glDeleteBuffers(1, &in.quad_buffer);
    if (in.instance_buffer != 0) glDeleteBuffers(1, &in.instance_buffer);
    if (in.white_texture != 0) glDeleteTextures(1, &in.white_texture);
    // GL may hand the same number to a new program, which use_program() would then take for the
    // one already bound.
    if (current_program_ == in.program) current_program_ = 0;
    in.program = in.quad_buffer = in.instance_buffer = in.white_texture = 0;
    // Belongs to the deleted buffer. A stale value would make upload_stream() skip allocating
    // storage for a new one.
    in.instance_capacity = 0;
    in.u_screen = in.u_tex = in.a_quad_pos = in.a_quad_uv = in.a_transform = in.a_uv_rect = in.a_color = -1;
}

// Needs the context current. Names are set to 0, so calling it again is harmless and the next
// begin_frame() builds the programs and the vertex buffer anew. The vertex array is kept.
void GLES2RenderBackend::release_gl_resources() {
    release_instancing();
    for (GLuint* p : {&solid_.program, &textured_.program, &shape_.program}) {
        if (*p != 0) glDeleteProgram(*p);
        *p = 0;
    }
    // Resets the locations along with the program they came from.
    solid_ = SolidProgram{};
    textured_ = TexturedProgram{};
    if (shape_.buffer != 0) glDeleteBuffers(1, &shape_.buffer);
    shape_ = ShapeProgram{};
    if (vertex_buffer_ != 0) glDeleteBuffers(1, &vertex_buffer_);
    vertex_buffer_ = 0;
    vertex_capacity_ = 0;
    release_materials();
    current_program_ = 0;
    current_screen_[0] = current_screen_[1] = -1.0f;
    scissor_enabled_ = false;
    scissor_cache_valid_ = false;
}

void GLES2RenderBackend::look_up_vertex_array() {
    if (vao_.looked_up) return;
    // Set before the search, so a driver without vertex arrays is asked just once.
    vao_.looked_up = true;
    vao_.gen = look_up<GenVertexArraysFn>({"glGenVertexArrays", "glGenVertexArraysOES"});
    vao_.bind = look_up<BindVertexArrayFn>({"glBindVertexArray", "glBindVertexArrayOES"});
    vao_.del = look_up<DeleteVertexArraysFn>({"glDeleteVertexArrays", "glDeleteVertexArraysOES"});
}

// Remembers the caller's array in a single slot, so calls must be paired with
// restore_vertex_array() and never nested. Without driver support both do nothing.
void GLES2RenderBackend::bind_vertex_array() {
    if (!vao_.bind) return;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_.saved);
    vao_.bind(vao_.object);
}

void GLES2RenderBackend::restore_vertex_array() {
    if (!vao_.bind) return;
    vao_.bind(static_cast<GLuint>(vao_.saved));
    vao_.saved = 0;
}

// Reads the texture bindings of units 0 to 3, which requires switching units, so the active unit
// is noted first and set again after the loop.
void GLES2RenderBackend::save_gl_state() {
    SavedState& s = saved_;
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.active_texture);
    for (int i = 0; i < 4; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.textures[i]);
    }
    glActiveTexture(static_cast<GLenum>(s.active_texture));
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.depth = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blend_src);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blend_dst);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.array_buffer);
}

void GLES2RenderBackend::restore_gl_state() {
    const SavedState& s = saved_;
    glUseProgram(static_cast<GLuint>(s.program));
    for (int i = 0; i < 4; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.textures[i]));
    }
    // Must follow the loop, which leaves unit 3 active.
    glActiveTexture(static_cast<GLenum>(s.active_texture));
    auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    set(GL_SCISSOR_TEST, s.scissor);
    set(GL_BLEND, s.blend);
    set(GL_DEPTH_TEST, s.depth);
    glBlendFunc(static_cast<GLenum>(s.blend_src), static_cast<GLenum>(s.blend_dst));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(s.array_buffer));
    // Follows what GL now has, so the next set_clip_rect() knows whether it still has to enable
    // the test.
    scissor_enabled_ = s.scissor == GL_TRUE;
}

// Leaves the buffer bound, which the glVertexAttribPointer calls after it rely on. The capacity
// must be the one kept for this very buffer.
void GLES2RenderBackend::upload_stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (capacity < bytes) {
        // After a first upload of 4800 bytes, one of 6000 grows the store to 9600. Smaller uploads
        // then just overwrite its beginning.
        capacity = grown_capacity(capacity, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Uniform values belong to a program and only the last one is remembered, so each change of
// program sends the screen size again. With the same program and size no GL call is made.
void GLES2RenderBackend::use_program(GLuint program, GLint u_screen) {
    const float w = static_cast<float>(logical_width_), h = static_cast<float>(logical_height_);
    if (program != current_program_) {
        glUseProgram(program);
        current_program_ = program;
    } else if (current_screen_[0] == w && current_screen_[1] == h) {
        return;
    }
    glUniform2f(u_screen, w, h);
    current_screen_[0] = w;
    current_screen_[1] = h;
}

// ---- draw routines ----

void GLES2RenderBackend::draw_solid_vertices(const SolidVertex* vertices, std::size_t count) {
    // A program that failed to build skips the draw instead of feeding GL errors.
    if (count == 0 || solid_.program == 0 || vertex_buffer_ == 0) return;
    use_program(solid_.program, solid_.u_screen);
    upload_stream(vertex_buffer_, vertex_capacity_, vertices, count * sizeof(SolidVertex));
    const auto pos = static_cast<GLuint>(solid_.a_pos), col = static_cast<GLuint>(solid_.a_color);
    glEnableVertexAttribArray(pos);
    // Two position floats take 8 bytes, so the colour starts at byte 8.
    glVertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, sizeof(SolidVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(col);
    glVertexAttribPointer(col, 4, GL_FLOAT, GL_FALSE, sizeof(SolidVertex), reinterpret_cast<void*>(8));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++stats_.gpu_draw_calls;
    // Attribute numbers are shared by all programs on this vertex array, so none is left enabled
    // for the next one.
    glDisableVertexAttribArray(pos);
    glDisableVertexAttribArray(col);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLES2RenderBackend::draw_textured_vertices(GLuint texture, const TexturedVertex* vertices, std::size_t count) {
    if (count == 0 || textured_.program == 0 || vertex_buffer_ == 0) return;
    use_program(textured_.program, textured_.u_screen);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Points the sampler at unit 0, where the texture was just bound.
    glUniform1i(textured_.u_tex, 0);
    upload_stream(vertex_buffer_, vertex_capacity_, vertices, count * sizeof(TexturedVertex));
    const GLint attrs[3] = {textured_.a_pos, textured_.a_uv, textured_.a_color};
    const GLint sizes[3] = {2, 2, 4};
    const std::size_t offsets[3] = {0, 8, 16};
    for (int i = 0; i < 3; ++i) {
        // The compiler may drop an unused attribute, which then has location -1.
        if (attrs[i] < 0) continue;
        glEnableVertexAttribArray(static_cast<GLuint>(attrs[i]));
        glVertexAttribPointer(static_cast<GLuint>(attrs[i]), sizes[i], GL_FLOAT, GL_FALSE, sizeof(TexturedVertex),
                              reinterpret_cast<void*>(offsets[i]));
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++stats_.gpu_draw_calls;
    for (GLint a : attrs) {
        if (a >= 0) glDisableVertexAttribArray(static_cast<GLuint>(a));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// False means that nothing was drawn and the caller should use triangles. An empty run counts as
// success, so it does not switch instancing off.
bool GLES2RenderBackend::draw_instanced_quads(GLuint texture, const SpriteInstance* instances, std::size_t count) {
    if (count == 0) return true;
    if (!instancing_ready()) return false;
    Instancing& in = instancing_;
    use_program(in.program, in.u_screen);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(in.u_tex, 0);
    upload_stream(in.instance_buffer, in.instance_capacity, instances, count * sizeof(SpriteInstance));
    const auto qp = static_cast<GLuint>(in.a_quad_pos), qu = static_cast<GLuint>(in.a_quad_uv);
    const GLuint per_instance[3] = {static_cast<GLuint>(in.a_transform), static_cast<GLuint>(in.a_uv_rect),
                                    static_cast<GLuint>(in.a_color)};
    // glVertexAttribPointer takes the buffer bound at that moment. The corners therefore need the
    // quad buffer here, although the upload has just bound the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, in.quad_buffer);
    glEnableVertexAttribArray(qp);
    glVertexAttribPointer(qp, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
    // Divisor 0 steps once per vertex, so each sprite runs through all four corners.
    in.vertex_attrib_divisor(qp, 0);
    glEnableVertexAttribArray(qu);
    glVertexAttribPointer(qu, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    in.vertex_attrib_divisor(qu, 0);
    glBindBuffer(GL_ARRAY_BUFFER, in.instance_buffer);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(per_instance[i]);
        // Three groups of four floats at bytes 0, 16 and 32 of a SpriteInstance.
        glVertexAttribPointer(per_instance[i], 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(16 * i)));
        // Divisor 1 steps once per sprite, so its four corners share the same centre, size, uv and
        // colour.
        in.vertex_attrib_divisor(per_instance[i], 1);
    }
    // 100 sprites take 100 instance records and four shared corners, where the triangle path sends
    // 600 vertices.
    in.draw_arrays_instanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(count));
    ++stats_.gpu_draw_calls;
    // Divisors stay with the attribute number. Left at 1, they would make the next plain draw
    // using these numbers read a single value for all its vertices.
    for (GLuint a : per_instance) in.vertex_attrib_divisor(a, 0);
    for (GLuint a : per_instance) glDisableVertexAttribArray(a);
    glDisableVertexAttribArray(qp);
    glDisableVertexAttribArray(qu);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GLES2RenderBackend::draw_shape_vertices(const ShapeVertex* vertices, std::size_t count) {
    if (count == 0 || shape_.program == 0 || shape_.buffer == 0) return;
    use_program(shape_.program, shape_.u_screen);
    upload_stream(shape_.buffer, shape_.capacity, vertices, count * sizeof(ShapeVertex));
    const GLint attrs[6] = {shape_.a_pos,      shape_.a_color,    shape_.a_param[0],
                            shape_.a_param[1], shape_.a_param[2], shape_.a_param[3]};
    // The position takes 8 bytes, and the colour and the four parameters take 16 each, which gives
    // these steps.
    const std::size_t offsets[6] = {0, 8, 24, 40, 56, 72};
    for (int i = 0; i < 6; ++i) {
        if (attrs[i] < 0) continue;
        glEnableVertexAttribArray(static_cast<GLuint>(attrs[i]));
        glVertexAttribPointer(static_cast<GLuint>(attrs[i]), i == 0 ? 2 : 4, GL_FLOAT, GL_FALSE,
                              sizeof(ShapeVertex), reinterpret_cast<void*>(offsets[i]));
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++stats_.gpu_draw_calls;
    // Shapes are counted here and not in flush_shapes(), so a draw skipped above adds nothing.
    stats_.sprites += count / 6;
    for (GLint a : attrs) {
        if (a >= 0) glDisableVertexAttribArray(static_cast<GLuint>(a));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace ui2::infra::gles2
