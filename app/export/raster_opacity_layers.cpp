/*
 * Draws groups of shapes at one shared opacity by way of offscreen textures. Painting code gets a
 * recorder from open_layer in place of a real context; its calls are stored and their extent is
 * measured. composite_layers then replays a recording into a scratch target, turns the result into
 * straight colour in the layer's own texture and draws that texture into the layer's parent. A
 * pass has a fixed order: begin_pass, the painting with its open_layer calls, then
 * composite_layers; draw_canvas runs the three inside the canvas's paint callback. Recordings last
 * until the next begin_pass.
 */
#include "app/export/raster_opacity_layers.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "app/bootstrap/icon_registry.hpp"
#include "app/export/bounds_backend.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/infra/gles2/canvas_layer.hpp"
#include "ui2/infra/gles2/gl_support.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app::export_utils {

namespace gles2 = ui2::infra::gles2;

namespace {

// One triangle over the viewport; the fragment turns premultiplied colour
// into straight colour.
constexpr const char* kCompositeVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads the source by pixel position, not by scaled coordinates, because the scratch texture can
// be larger than the layer. Premultiplied (0.25, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5); alpha 0
// gives clear black and avoids a division by zero.
constexpr const char* kCompositeFragment = R"(#version 300 es
precision highp float;
uniform sampler2D source;
out vec4 color;
void main() {
    vec4 pixel = texelFetch(source, ivec2(gl_FragCoord.xy), 0);
    color = pixel.a > 0.0 ? vec4(pixel.rgb / pixel.a, pixel.a) : vec4(0.0);
}
)";

// Program, textures of units 0 to 3, enables and the array buffer: what a
// backend with an open frame expects to find unchanged.
class SavedDrawState {
public:
    SavedDrawState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        // Has to be read before the loop, which switches units to query their bindings; the active
        // unit is put back after it, so that saving changes nothing.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active_texture_);
        for (int unit = 0; unit < 4; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
        }
        glActiveTexture(static_cast<GLenum>(active_texture_));
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
        blend_ = glIsEnabled(GL_BLEND);
        depth_ = glIsEnabled(GL_DEPTH_TEST);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend_src_);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend_dst_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array_);
    }
    ~SavedDrawState() {
        glUseProgram(static_cast<GLuint>(program_));
        for (int unit = 0; unit < 4; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures_[unit]));
        }
        glActiveTexture(static_cast<GLenum>(active_texture_));
        scissor_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        blend_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        depth_ ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glBlendFunc(static_cast<GLenum>(blend_src_), static_cast<GLenum>(blend_dst_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer_));
        glBindVertexArray(static_cast<GLuint>(vertex_array_));
    }
    // A copy would put the old state back a second time, whenever it went out of scope.
    SavedDrawState(const SavedDrawState&) = delete;
    SavedDrawState& operator=(const SavedDrawState&) = delete;

private:
    GLint program_ = 0, active_texture_ = GL_TEXTURE0;
    GLint textures_[4] = {0, 0, 0, 0};
    GLboolean scissor_ = GL_FALSE, blend_ = GL_FALSE, depth_ = GL_FALSE;
    GLint blend_src_ = GL_ONE, blend_dst_ = GL_ZERO;
    GLint array_buffer_ = 0, vertex_array_ = 0;
};

ui2::text::IFontResolver* font_resolver_of(AppState& app) { return app.fonts.get(); }

}  // namespace

namespace {

// One recorded group. The recorder refers to measuring and commands, and measuring refers to
// bounds, so these must be declared before their users, and a Layer must stay at one address; that
// is why layers are held by unique_ptr.
struct Layer {
    Layer(std::size_t index_, ui2::IUIRenderContext* parent_, float opacity_, std::int32_t z_, std::uint64_t depth_,
          const ui2::TextServices& text, ui2::IIconProvider* icons, ui2::text::IFontResolver* fonts)
        : index(index_),
          parent(parent_),
          opacity(opacity_),
          z(z_),
          depth(depth_),
          measuring(bounds, text, icons, fonts),
          recorder(measuring, commands) {}

    std::size_t index;  // of its layer target
    // Not owned; must live until composite_layers has run. It may be the recorder of another
    // layer.
    ui2::IUIRenderContext* parent;
    float opacity;
    std::int32_t z;
    std::uint64_t depth;  // 1 over an ordinary context, parent's + 1 over a layer
    ui2::DrawCommandList commands;
    BoundsBackend bounds;
    ui2::OffscreenRenderContext measuring;
    ui2::DrawCommandRecorder recorder;
};

}  // namespace

// Holds the state of the current pass (layers, depth_of, canvas_rect, scale) next to GL resources
// that are reused from pass to pass. Declaration order matters: replay and canvas are built from
// backend and icons, which must exist first.
struct RasterOpacityLayers::Impl {
    Impl(gles2::GLES2TextureRegistry& registry_, const ui2::TextServices& text_, AppState& app_,
         ui2::IIconProvider* icons_)
        : registry(&registry_),
          backend(registry_),
          scratch(registry_),
          text(text_),
          app(&app_),
          icons(icons_ != nullptr ? icons_ : app_.icon_registry),
          replay(backend, text_, icons, font_resolver_of(app_)),
          canvas(registry_, text_, icons, font_resolver_of(app_)) {}

    void composite_one(Layer& layer);

    gles2::GLES2TextureRegistry* registry;
    gles2::GLES2RenderBackend backend;  // replays layers only
    gles2::GLES2RenderTarget scratch;   // grows, never shrinks during a pass
    ui2::TextServices text;
    AppState* app;
    ui2::IIconProvider* icons;
    ui2::OffscreenRenderContext replay;
    gles2::CanvasLayer canvas;
    std::deque<std::unique_ptr<Layer>> layers;
    // Knows just the recorders handed out in this pass; a context not found here is an ordinary
    // one.
    std::unordered_map<const ui2::IUIRenderContext*, std::uint64_t> depth_of;
    // Kept after compositing, since the parent's draw call refers to these textures by handle.
    std::vector<std::unique_ptr<gles2::GLES2RenderTarget>> targets;  // by layer index
    std::vector<Layer*> composite_order;
    GLuint program = 0;
    GLint source_uniform = -1;
    GLuint vertex_array = 0;
    ui2::Rect canvas_rect{};
    float scale = 1.0f;
    std::size_t composited = 0;
};

RasterOpacityLayers::RasterOpacityLayers(gles2::GLES2TextureRegistry& registry, const ui2::TextServices& text,
                                         AppState& app, ui2::IIconProvider* icons)
    : impl_(std::make_unique<Impl>(registry, text, app, icons)) {}

// Needs the GL context current, because it deletes GL objects.
RasterOpacityLayers::~RasterOpacityLayers() {
    Impl& s = *impl_;
    if (s.program != 0) glDeleteProgram(s.program);
    if (s.vertex_array != 0) glDeleteVertexArrays(1, &s.vertex_array);
    s.targets.clear();
    s.layers.clear();
    s.depth_of.clear();
}

std::size_t RasterOpacityLayers::layer_count() const noexcept { return impl_->layers.size(); }
std::size_t RasterOpacityLayers::composited_count() const noexcept { return impl_->composited; }

// Returns a recorder that the caller paints into as if it were the parent; nothing reaches the
// parent before composite_layers. A null parent gives null and opens no layer. The pointer belongs
// to this object and dies at the next begin_pass.
ui2::IUIRenderContext* RasterOpacityLayers::open_layer(ui2::IUIRenderContext* parent, std::int32_t layer,
                                                       float opacity) {
    if (parent == nullptr) return nullptr;
    Impl& s = *impl_;
    const auto known = s.depth_of.find(parent);
    // A layer over the canvas gets depth 1, one opened over that layer's recorder gets 2, and so
    // on.
    const std::uint64_t depth = known != s.depth_of.end() ? known->second + 1 : 1;
    s.layers.push_back(std::make_unique<Layer>(s.layers.size(), parent, opacity, layer, depth, s.text, s.icons,
                                               font_resolver_of(*s.app)));
    ui2::IUIRenderContext* recorder = &s.layers.back()->recorder;
    s.depth_of[recorder] = depth;
    return recorder;
}

// Ends the life of the recorders from the previous pass. depth_of has to be emptied with them: a
// new context could reuse an old address and be taken for a layer.
void RasterOpacityLayers::begin_pass(glm::vec2 origin, glm::vec2 size, float scale) {
    Impl& s = *impl_;
    s.layers.clear();
    s.layers.shrink_to_fit();
    s.depth_of.clear();
    s.canvas_rect = {origin.x, origin.y, size.x, size.y};
    s.scale = scale;
    s.composited = 0;
}

void RasterOpacityLayers::composite_layers() {
    Impl& s = *impl_;
    s.composited = 0;
    // Drops the textures of layers that no longer exist and adds empty slots for new ones, which
    // composite_one fills on first use.
    s.targets.resize(s.layers.size());
    if (s.layers.empty()) {
        s.scratch.release();
        return;
    }
    gles2::SavedTargetState saved_target;
    SavedDrawState saved_draw;
    // Built on first need. If building fails, program stays 0, the layers of this pass are skipped
    // and the next pass tries again.
    if (s.program == 0) {
        s.program = gles2::build_program(kCompositeVertex, kCompositeFragment);
        if (s.program != 0) s.source_uniform = glGetUniformLocation(s.program, "source");
        if (s.vertex_array == 0) glGenVertexArrays(1, &s.vertex_array);
    }
    // Deepest first, so that inner layers land in their parents' recordings
    // before those are composited; equal depths keep their order.
    s.composite_order.clear();
    for (const auto& layer : s.layers) s.composite_order.push_back(layer.get());
    std::stable_sort(s.composite_order.begin(), s.composite_order.end(),
                     [](const Layer* a, const Layer* b) { return a->depth > b->depth; });
    for (Layer* layer : s.composite_order) {
        if (s.program == 0 || layer->opacity == 0.0f || layer->commands.commands.empty()) continue;
        s.composite_one(*layer);
    }
}

// Works in two draws: the recording goes into scratch with blending, then one triangle copies it
// into the layer's texture as straight colour.
void RasterOpacityLayers::Impl::composite_one(Layer& layer) {
    const std::optional<PixelBox> box = layer_pixel_box(layer.bounds.min, layer.bounds.max, canvas_rect, scale);
    if (!box) return;
    const int w = box->width, h = box->height;
    std::unique_ptr<gles2::GLES2RenderTarget>& target = targets[layer.index];
    if (!target) target = std::make_unique<gles2::GLES2RenderTarget>(*registry);
    target->resize(w, h);
    // Grows each side on its own: a 200 x 100 scratch and a 150 x 120 layer give 200 x 120. The
    // layer's target, by contrast, has exactly the size of the box.
    scratch.resize(std::max(w, scratch.width()), std::max(h, scratch.height()));
    if (target->framebuffer() == 0 || scratch.framebuffer() == 0) return;

    scratch.bind();
    backend.set_dpi_scale(scale);
    backend.set_framebuffer_size(w, h);
    backend.set_viewport(0, 0, w, h);
    backend.begin_frame();
    // Colour is weighted by alpha, but alpha itself is added with factor ONE. White at alpha 0.5
    // over clear then gives 0.5 in all four channels, a proper premultiplied pixel; weighting
    // alpha too would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Limits the clear to the part of scratch that this layer uses.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    gles2::GLES2RenderTarget::clear(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_SCISSOR_TEST);
    // Moves the box's corner to pixel 0. With box x = 30 and scale 2 the shift is -15 units, so a
    // shape at 15 units lands at the left edge.
    layer.commands.replay(replay, glm::vec2(-static_cast<float>(box->x) / scale, -static_cast<float>(box->y) / scale));
    backend.end_frame();
    scratch.unbind();

    target->bind();
    glViewport(0, 0, w, h);
    // The triangle overwrites the whole viewport with blending and scissor off, so the target
    // needs no clear.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, registry->resolve(scratch.color_texture()));
    if (source_uniform >= 0) glUniform1i(source_uniform, 0);
    GLint previous_array = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous_array);
    // An array object without attributes is enough, as the vertex shader works from gl_VertexID
    // alone.
    if (vertex_array != 0) glBindVertexArray(vertex_array);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(static_cast<GLuint>(previous_array));
    target->unbind();

    // The texture's rows are bottom-up.
    const ui2::Rect dest{static_cast<float>(box->x) / scale, static_cast<float>(box->y) / scale,
                         static_cast<float>(w) / scale, static_cast<float>(h) / scale};
    // The opacity applies once to the finished picture, so overlapping shapes of a layer do not
    // show through each other. If the parent is a recorder, this call joins its recording. The
    // layer's own texture is passed because scratch is overwritten by the next layer.
    layer.parent->draw_textured_rect(target->color_texture(), dest, glm::vec4(0.0f, 1.0f, 1.0f, 0.0f),
                                     glm::vec4(1.0f, 1.0f, 1.0f, layer.opacity), layer.z);
    ++composited;
}

void RasterOpacityLayers::draw_canvas(ui2::IUIRenderContext& target, const glm::vec4& rect, float scale,
                                      std::int32_t z, std::optional<std::uint64_t> key,
                                      const std::function<void(ui2::IUIRenderContext&)>& paint) {
    // Captures rect and paint by reference, so it must not be called after draw_canvas returns.
    // The pass uses the scale the canvas hands in.
    const auto wrapped = [this, &rect, &paint](ui2::IUIRenderContext& context, float pass_scale) {
        begin_pass(glm::vec2(rect.x, rect.y), glm::vec2(rect.z, rect.w), pass_scale);
        if (paint) paint(context);
        composite_layers();
    };
    std::optional<unsigned long> cache_key;
    if (key) cache_key = static_cast<unsigned long>(*key);
    impl_->canvas.paint(target, ui2::Rect{rect.x, rect.y, rect.z, rect.w}, scale, z, glm::vec3(0.95f, 0.95f, 0.97f),
                        wrapped, cache_key);
}

}  // namespace app::export_utils
