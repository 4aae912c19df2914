/*
 * Turns the UI's draw calls into batched OpenGL ES draws. The object stands at both ends of the
 * sprite batch: as IUIRenderBackend it records quads, shapes and clips, and as
 * ISpriteBatchFlushTarget it receives the grouped data back at a flush and issues the GL calls.
 * Textures belong to the registry it points to, while programs, buffers and materials are tracked
 * here. Cached program, screen size and scissor values describe the GL context, so code that
 * changes that state behind the backend's back makes them stale.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui2/infra/gles2/gl.hpp"
#include "ui2/infra/gles2/gl_support.hpp"
#include "ui2/infra/gles2/sprite_batch.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/render_context/render_backend.hpp"

namespace ui2::infra::gles2 {

// OpenGL ES 3.0 backend: records into a sprite batch keyed by depth and clip
// and replays it at a flush in as few draw calls as it can. UI thread only,
// with the GL context current; no GL call before begin_frame.
class GLES2RenderBackend : public IUIRenderBackend, public ISpriteBatchFlushTarget {
public:
    // sources: the built-in programs unless a caller (tests) replaces one.
    explicit GLES2RenderBackend(GLES2TextureRegistry& registry,
                                const GLES2ProgramSources& sources = builtin_program_sources());
    ~GLES2RenderBackend() override;
    // A copy would hold the same GL object names, and both objects would then try to delete them.
    GLES2RenderBackend(const GLES2RenderBackend&) = delete;
    GLES2RenderBackend& operator=(const GLES2RenderBackend&) = delete;

    // Placed by its centre, unlike the calls that take a Rect: centre (15, 15) with size (28, 28)
    // covers 1 to 29 on both axes.
    void fill_quad(const glm::vec2& centre, const glm::vec2& size, const glm::vec4& color, int z) override;
    void draw_textured_quad(TextureHandle texture, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& uv, const glm::vec4& color, int z) override;
    void draw_quads(const TexturedQuad* quads, std::size_t count) override;
    void draw_solid_instances(const SolidInstance* instances, std::size_t count) override;
    // The span does not own its elements, so the caller must keep the uniforms alive for the
    // length of the call.
    void begin_material_pass(uint32_t material, std::span<const MaterialUniform> uniforms) override;
    void draw_material_quad(uint32_t material, const glm::vec2& centre, const glm::vec2& size,
                            const glm::vec4& color, int z) override;
    void end_material_pass(uint32_t material) override;
    // z comes before thickness here and in the other stroke calls. Both are numbers that convert
    // implicitly, so swapped arguments still compile.
    void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) override;
    void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                   float thickness) override;
    void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) override;
    void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                       float thickness) override;
    void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                               const glm::vec4& color, int z, float thickness) override;
    void fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii) override;
    void stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii,
                             float thickness) override;
    void draw_box_shadow(const Rect& rect, const glm::vec4& color, int z, float corner_radius,
                         const glm::vec2& offset, float blur, float spread) override;
    void fill_linear_gradient_rect(const Rect& rect, int z, float corner_radius, const glm::vec4& start_color,
                                   const glm::vec4& end_color, const glm::vec2& start,
                                   const glm::vec2& end) override;
    void fill_radial_gradient_rect(const Rect& rect, int z, float corner_radius, const glm::vec4& inner_color,
                                   const glm::vec4& outer_color, const glm::vec2& centre, float radius) override;
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color,
                       int z) override;
    void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                   int z) override;
    void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) override;
    void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                      float radius_y) override;
    void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x, float radius_y,
                        float thickness) override;
    void begin_frame() override;
    void end_frame() override;
    void flush() override;
    void set_clip_rect(const Rect& rect) override;
    void clear_clip_rect() override;
    // Belongs to recording, while apply_clip belongs to the replay. Changing the scissor at this
    // point instead would affect draws recorded earlier but not yet flushed.
    void set_clip(bool enabled, const Rect& rect) override;
    // a and b are the renderer's two counts; the backend only adds them up.
    void add_clip_counts(uint64_t a, uint64_t b) override;
    // Turns the capture of one record per draw call on or off.
    void set_backend_flag(bool capture) override;
    // Call it before the frame to be measured; the counts are then read through frame_stats after
    // end_frame.
    void reset_frame_stats() override;
    FrameStats frame_stats() const override;

    // The GL draws; false when the instanced draw could not run.
    virtual void draw_solid_vertices(const SolidVertex* vertices, std::size_t count);
    // A false result means that these quads are not on screen, so the caller must get them drawn
    // another way or they are lost.
    virtual bool draw_instanced_quads(GLuint texture, const SpriteInstance* instances, std::size_t count);

    void flush_solid_vertices(const SolidVertex* vertices, std::size_t vertex_count, int32_t z,
                              uint64_t groups) override;
    void flush_textured_instances(TextureHandle texture, const SpriteInstance* instances, std::size_t count,
                                  int32_t z) override;
    void flush_solid_instances(TextureHandle texture, const SpriteInstance* instances, std::size_t count,
                               int32_t z, uint64_t groups) override;
    void flush_shapes(const std::vector<ShapeQuad>& shapes, int32_t z) override;
    void apply_clip(bool enabled, const Rect& rect) override;
    bool instancing_available() override;
    void disable_instancing() override;

    void set_framebuffer_size(int width, int height);
    void set_dpi_scale(float scale);
    void set_viewport(int x, int y, int width, int height);

    int32_t framebuffer_width() const noexcept { return framebuffer_width_; }
    int32_t framebuffer_height() const noexcept { return framebuffer_height_; }
    int32_t logical_width() const noexcept { return logical_width_; }
    int32_t logical_height() const noexcept { return logical_height_; }
    float dpi_scale() const noexcept { return dpi_scale_; }
    bool frame_open() const noexcept { return frame_open_; }

    // Materials: a caller's program filling rectangles, drawn unbatched.
    // Returns the material id, 0 for program 0.
    uint32_t create_material(GLuint program);
    void set_material_texture(uint32_t material, int unit, GLuint texture);

    void init_gl_resources();
    void release_gl_resources();
    void push_shape(int32_t z, const ShapeQuad& shape);
    void flush_pending();

    // Whether the built-in programs exist (tests and diagnostics).
    bool has_solid_program() const noexcept { return solid_.program != 0; }
    bool instancing_supported() const noexcept { return instancing_.supported; }

private:
    // GL reports -1 for a name the program does not use. A uniform call ignores -1, but an
    // attribute call takes an unsigned index and raises an error, so attribute locations need a
    // check before use.
    struct SolidProgram {
        GLuint program = 0;
        GLint u_screen = -1, a_pos = -1, a_color = -1;
    };
    struct TexturedProgram {
        GLuint program = 0;
        GLint u_screen = -1, u_tex = -1, a_pos = -1, a_uv = -1, a_color = -1;
    };
    struct ShapeProgram {
        GLuint program = 0;
        GLint u_screen = -1, a_pos = -1, a_color = -1;
        // One location for each of the four vectors p0 to p3 that push_shape_quad takes.
        GLint a_param[4] = {-1, -1, -1, -1};
        GLuint buffer = 0;
        std::size_t capacity = 0;
    };
    using DrawArraysInstancedFn = void (*)(GLenum, GLint, GLsizei, GLsizei);
    using VertexAttribDivisorFn = void (*)(GLuint, GLuint);
    // Draws many quads from one set of corners. The a_quad attributes describe the shared corners
    // and the others describe an instance; a divisor of 1 makes an attribute advance once per
    // instance, so 100 glyphs need one corner set and 100 instance records.
    struct Instancing {
        GLuint program = 0;
        GLint u_screen = -1, u_tex = -1;
        GLint a_quad_pos = -1, a_quad_uv = -1, a_transform = -1, a_uv_rect = -1, a_color = -1;
        GLuint quad_buffer = 0;
        GLuint instance_buffer = 0;
        std::size_t instance_capacity = 0;
        // Lets untextured quads go through the textured program: white multiplied by the instance
        // colour leaves that colour unchanged.
        GLuint white_texture = 0;
        // Null until looked up, so neither pointer may be called before instancing has been
        // detected.
        DrawArraysInstancedFn draw_arrays_instanced = nullptr;
        VertexAttribDivisorFn vertex_attrib_divisor = nullptr;
        bool supported = false;
    };
    using GenVertexArraysFn = void (*)(GLsizei, GLuint*);
    using BindVertexArrayFn = void (*)(GLuint);
    using DeleteVertexArraysFn = void (*)(GLsizei, const GLuint*);
    struct VertexArray {
        // Tells "not looked up yet" from "looked up and not found", since the function pointers
        // are null in both cases.
        bool looked_up = false;
        GenVertexArraysFn gen = nullptr;
        BindVertexArrayFn bind = nullptr;
        DeleteVertexArraysFn del = nullptr;
        GLuint object = 0;
        // The vertex array bound before the backend's own, kept so that it can be bound again
        // afterwards.
        GLint saved = 0;
    };
    // The state of whoever shares the GL context, held between save_gl_state and restore_gl_state.
    // The defaults equal GL's initial values, for example blending with GL_ONE and GL_ZERO.
    struct SavedState {
        GLint program = 0;
        GLint active_texture = GL_TEXTURE0;
        // Four slots, so the bindings of at most four texture units can be put back.
        GLint textures[4] = {0, 0, 0, 0};
        GLboolean scissor = GL_FALSE, blend = GL_FALSE, depth = GL_FALSE;
        GLint blend_src = GL_ONE, blend_dst = GL_ZERO;
        GLint array_buffer = 0;
    };
    struct Material {
        uint32_t id = 0;
        uint32_t generation = 1;
        GLuint program = 0;
        std::vector<std::pair<int, GLuint>> textures;
        // Locations by uniform name, so that a repeated name needs no further query to the driver.
        std::unordered_map<std::string, GLint> uniforms;
        // GL never returns -2 as a location, which keeps "not asked yet" distinct from -1, "not in
        // this program".
        GLint a_position = -2, a_uv = -2, u_center = -2, u_size = -2, u_tint = -2, u_screen = -2;
    };

    void build_programs();
    void detect_instancing();
    void create_instancing_resources();
    bool instancing_ready() const;
    void release_instancing();
    void look_up_vertex_array();
    void bind_vertex_array();
    void restore_vertex_array();
    void save_gl_state();
    void restore_gl_state();
    // The capacity is passed by reference because each stream buffer keeps its own. Under the
    // grown_capacity rule a 1000-byte buffer that must hold 3000 bytes grows to 4000, while an
    // empty one gets exactly 3000.
    void upload_stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);
    // Uniform values belong to a program, so the screen size has to be set again after a switch
    // even if the size itself has not changed.
    void use_program(GLuint program, GLint u_screen);
    void draw_textured_vertices(GLuint texture, const TexturedVertex* vertices, std::size_t count);
    void draw_shape_vertices(const ShapeVertex* vertices, std::size_t count);
    void run_flush();
    void record(int32_t z, BatchKind kind, uint32_t texture_id, uint64_t count, uint64_t groups);
    // Must follow a change of either the framebuffer size or the scale, since the logical size
    // depends on both: 1280 by 800 at scale 2 is 640 by 400.
    void recompute_logical_size();
    void push_shape_quad(int32_t z, const Rect& bounds, const glm::vec4& color, const glm::vec4& p0,
                         const glm::vec4& p1, const glm::vec4& p2, const glm::vec4& p3);
    void draw_path_fill(const VectorPath& path, const PathTransform& transform, const glm::vec4& color, int z);
    GLint material_uniform(Material& m, const std::string& name);
    void release_materials();

    // Not owned; the registry must outlive the backend.
    GLES2TextureRegistry* registry_;
    // A copy, so the sources passed to the constructor need not stay alive until the programs are
    // built.
    GLES2ProgramSources sources_;
    SpriteBatch batch_;

    // Starts at 1 by 1, not 0, so that a division by the size stays finite before the real size is
    // set.
    int32_t framebuffer_width_ = 1, framebuffer_height_ = 1;
    float dpi_scale_ = 1.0f;
    int32_t logical_width_ = 1, logical_height_ = 1;
    int32_t viewport_[4] = {0, 0, 1, 1};

    SolidProgram solid_;
    TexturedProgram textured_;
    ShapeProgram shape_;
    Instancing instancing_;
    VertexArray vao_;
    SavedState saved_;
    GLuint vertex_buffer_ = 0;
    std::size_t vertex_capacity_ = 0;

    GLuint current_program_ = 0;
    // No real screen size is negative, so the first comparison fails and the uniform gets
    // uploaded.
    float current_screen_[2] = {-1.0f, -1.0f};

    // Kept as members so that their capacity is reused from one flush to the next instead of being
    // allocated again.
    std::vector<TexturedVertex> textured_scratch_;
    std::vector<SolidVertex> solid_scratch_;
    std::vector<ShapeVertex> shape_scratch_;
    std::vector<glm::vec2> polygon_scratch_;
    std::vector<ShapeQuad> fan_scratch_;
    bool shapes_pending_ = false;

    bool scissor_enabled_ = false;
    // While this is false, the two scissor fields around it say nothing about GL's actual state
    // and must not be used to skip a call.
    bool scissor_cache_valid_ = false;
    GLint scissor_box_[4] = {0, 0, 0, 0};

    bool frame_open_ = false;
    bool instancing_failure_logged_ = false;
    bool material_warning_logged_ = false;

    std::unordered_map<uint32_t, Material> materials_;
    // Starts at 1 because create_material returns 0 to mean that there is no material.
    uint32_t next_material_id_ = 1;
    GLuint material_quad_buffer_ = 0;
    // Points into materials_. Inserting into an unordered_map leaves element addresses valid even
    // when it rehashes, but erasing the material or clearing the map leaves this dangling, so
    // reset it then.
    Material* current_material_ = nullptr;

    FrameStats stats_;
    bool capture_ = false;
    uint64_t flush_index_ = 0;
};

}  // namespace ui2::infra::gles2
