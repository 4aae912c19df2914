/*
 * Paints a rectangle of UI into an offscreen texture with a backend of its own, then hands that
 * texture to the caller's context as one textured quad. paint() turns the rectangle into whole
 * device pixels, decides whether the stored image can be reused, repaints if not, and draws the
 * result. The State object keeps the texture, the backend and the description of the last cached
 * image between calls. The GL state changed while repainting is put back before the quad is drawn.
 */
#include "ui2/infra/gles2/canvas_layer.hpp"

#include <algorithm>
#include <cmath>

namespace ui2::infra::gles2 {

namespace {

// What a cached image depends on besides the caller's key. Floats are compared exactly, so the
// slightest move or resize leads to a repaint.
struct CacheInputs {
    Rect rect{};
    int32_t viewport_width = 0, viewport_height = 0;
    float scale = 0.0f, context_dpi = 0.0f;
    glm::vec3 background{0.0f};

    bool operator==(const CacheInputs& o) const {
        return rect == o.rect && viewport_width == o.viewport_width && viewport_height == o.viewport_height &&
               scale == o.scale && context_dpi == o.context_dpi && background == o.background;
    }
};

// Halves away from zero.
int round_int(double v) { return static_cast<int>(std::lround(v)); }

// end_frame of the layer's backend on every way out, before the state goes back.
struct FrameGuard {
    GLES2RenderBackend& backend;
    ~FrameGuard() { backend.end_frame(); }
};

}  // namespace

struct CanvasLayer::State {
    State(GLES2TextureRegistry& registry) : target(registry), backend(registry) {}

    unsigned long key = 0;
    CacheInputs inputs;
    bool cache_valid = false;
    GLES2RenderTarget target;
    GLES2RenderBackend backend;
    BackendContextHost painter;
    // Size wanted in device pixels, before render_scale shrinks it. Comparing against this avoids
    // a new resize on each repaint of a layer that had to be shrunk.
    int32_t target_width = 0, target_height = 0;
    GLint max_texture_size = 0;
    float render_scale = 1.0f;
};

CanvasLayer::CanvasLayer(GLES2TextureRegistry& registry, const TextServices& text, IIconProvider* icons,
                         text::IFontResolver* fonts)
    : state_(std::make_unique<State>(registry)) {
    state_->painter.init(state_->backend, text, icons, fonts);
}

CanvasLayer::~CanvasLayer() = default;

float CanvasLayer::render_scale() const noexcept { return state_->render_scale; }
const GLES2RenderTarget& CanvasLayer::target() const noexcept { return state_->target; }

// Returns false when nothing was drawn. Without a cache key the layer is repainted on every call.
bool CanvasLayer::paint(IUIRenderContext& context, const Rect& rect, float scale, int z,
                        const glm::vec3& background, const Painter& painter, std::optional<unsigned long> cache_key) {
    State& s = *state_;
    // Written as a negated test so that NaN is rejected as well.
    if (!painter || !(scale > 0.0f) || !std::isfinite(scale)) return false;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height) || !(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        return false;
    }

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double vw = viewport[2], vh = viewport[3];
    auto clamp_to = [](double v, double hi) { return std::min(hi, std::max(0.0, v)); };
    // Rounds outwards so partly covered pixels are kept. With x 10.3, width 20 and scale 1.5 the
    // edges 15.45 and 45.45 become 15 and 46, which is 31 pixels. Clamping to the viewport first
    // bounds the texture size and drops rectangles wholly outside.
    const double x0 = std::floor(clamp_to(double{rect.x} * scale, vw));
    const double y0 = std::floor(clamp_to(double{rect.y} * scale, vh));
    const double x1 = std::ceil(clamp_to((double{rect.x} + rect.width) * scale, vw));
    const double y1 = std::ceil(clamp_to((double{rect.y} + rect.height) * scale, vh));
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    const Rect dest{static_cast<float>(x0 / scale), static_cast<float>(y0 / scale),
                    static_cast<float>((x1 - x0) / scale), static_cast<float>((y1 - y0) / scale)};
    const float context_dpi = context.dpi_scale();
    const CacheInputs inputs{rect, viewport[2], viewport[3], scale, context_dpi, background};

    const bool cached = cache_key && s.cache_valid && s.key == *cache_key && s.inputs == inputs &&
                        s.target.framebuffer() != 0;
    if (!cached) {
        // Cleared first, so that an early return or an exception in the painter cannot leave a
        // half-painted image marked as usable.
        s.cache_valid = false;
        // Must be constructed before the guard. Destruction runs backwards, so end_frame() still
        // flushes into the layer's framebuffer and only then is the caller's framebuffer bound
        // again.
        SavedTargetState saved;
        s.backend.begin_frame();
        FrameGuard frame{s.backend};
        glActiveTexture(GL_TEXTURE0);

        const int pw = static_cast<int>(x1 - x0), ph = static_cast<int>(y1 - y0);
        if (pw != s.target_width || ph != s.target_height || s.target.framebuffer() == 0) {
            s.target_width = pw;
            s.target_height = ph;
            if (s.max_texture_size == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.max_texture_size);
            // Shrinks to the texture limit: 3000 pixels against a limit of 2048 gives about 0.683.
            float rs = std::min(1.0f, static_cast<float>(s.max_texture_size) / static_cast<float>(std::max(pw, ph)));
            for (;;) {
                s.render_scale = rs;
                const int tw = std::max(1, round_int(pw * double{rs}));
                const int th = std::max(1, round_int(ph * double{rs}));
                s.target.resize(tw, th);
                if (s.target.framebuffer() != 0) break;
                // Even a 1x1 target failed. The framebuffer is still 0, so the next call tries
                // again.
                if (tw <= 1 && th <= 1) return false;
                rs *= 0.5f;
            }
        }

        s.target.bind();
        const double rs = s.render_scale;
        const int fw = std::max(1, round_int(vw * rs)), fh = std::max(1, round_int(vh * rs));
        // The factor rs appears in both the framebuffer size and the dpi scale and cancels out, so
        // the painter sees the same logical size at any render scale.
        s.backend.set_dpi_scale(static_cast<float>(rs * scale));
        s.backend.set_framebuffer_size(fw, fh);
        // The viewport spans the whole window and is shifted so that the layer's part lands at the
        // target's origin. GL counts y from the bottom: with vh 600, y1 250 and rs 1 the shift is
        // -350.
        s.backend.set_viewport(round_int(-x0 * rs), round_int((y1 - vh) * rs), fw, fh);
        // glClear obeys the scissor box, so it has to be off for the clear to reach the whole
        // target.
        glDisable(GL_SCISSOR_TEST);
        // Has to follow begin_frame(), which sets its own blending. The factor ONE keeps the alpha
        // of the opaque background at 1: painting at 0.5 gives 0.5 + 0.5, where SRC_ALPHA would
        // give 0.25 + 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        GLES2RenderTarget::clear(background.r, background.g, background.b, 1.0f);

        const float device_scale = static_cast<float>(scale * rs);
        s.painter.paint([&](IUIRenderContext& layer_context) { painter(layer_context, device_scale); }, context_dpi);
        if (cache_key) {
            s.key = *cache_key;
            s.inputs = inputs;
            s.cache_valid = true;
        }
    }
    // The framebuffer image is stored bottom-up.
    context.draw_textured_rect(s.target.color_texture(), dest, glm::vec4{0.0f, 1.0f, 1.0f, 0.0f},
                               glm::vec4{1.0f}, z);
    return true;
}

}  // namespace ui2::infra::gles2
