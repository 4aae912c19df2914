/*
 * Keeps the pan, zoom and recorded drawing of a diagram shown as a block in a Markdown page. A
 * diagram point p lands at pan + zoom x p within the canvas; fitting sets both values, and zooming
 * and panning change them afterwards. The renderer refits when asked to or when the canvas size
 * changes, then replays the recorded commands at the new offset or records them afresh. The size
 * stored by the last fit also gives the zoom functions their centre.
 */
#include "app/markdown/block_viewport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "diagram/render/viewport.hpp"
#include "ui2/core/context.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::markdown {
namespace {

constexpr float kZoomStep = 1.2f;
// The inverse of the step in, so one step each way returns to the same zoom, apart from rounding
// and the limits.
constexpr float kZoomOutStep = 0.8333333f;
constexpr float kFitMargin = 40.0f;
constexpr float kToolbarHeight = 24.0f;

// The scale that fits a w x h drawing into a canvas less the margin, kept
// to [0.1, 1].
float fit_scale(float w, float h, float canvas_w, float canvas_h) {
    // Written as negated comparisons so that NaN sizes also end here.
    if (!(w > 0.0f) || !(h > 0.0f) || !(canvas_w > 0.0f) || !(canvas_h > 0.0f)) return 1.0f;
    // The tighter axis decides: 800 x 300 in a 440 x 340 canvas gives min(400 / 800, 300 / 300) =
    // 0.5. The floor of 1 keeps a canvas smaller than the margin from giving a zero or negative
    // scale.
    const float s = std::min(std::max(canvas_w - kFitMargin, 1.0f) / w, std::max(canvas_h - kFitMargin, 1.0f) / h);
    return std::clamp(s, 0.1f, 1.0f);
}

// The viewport's recording lent to a command list for one draw, handed
// back (commands and replay scratch) when it ends.
struct CommandListLoan {
    // Swapping rather than copying lets the buffers keep their capacity from draw to draw, and the
    // destructor returns them on the early return too.
    explicit CommandListLoan(DiagramBlockViewport& v) : view(v) {
        list.commands.swap(view.commands);
        list.scratch_points.swap(view.side_list);
    }
    ~CommandListLoan() {
        list.commands.swap(view.commands);
        list.scratch_points.swap(view.side_list);
    }
    CommandListLoan(const CommandListLoan&) = delete;
    CommandListLoan& operator=(const CommandListLoan&) = delete;

    DiagramBlockViewport& view;
    ui2::DrawCommandList list;
};

std::int32_t rounded(float v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

void zoom_at(DiagramBlockViewport& viewport, glm::vec2 point, float factor, float min_zoom, float max_zoom) {
    // The current zoom must not be 0, since the ratio below divides by it. Should the limits
    // cross, the maximum wins.
    const float zoom = std::min(max_zoom, std::max(min_zoom, factor * viewport.zoom));
    if (zoom == viewport.zoom) return;
    const float r = zoom / viewport.zoom;
    // Keeps the diagram point under the given point in place: with point 100, pan 40 and zoom
    // going from 1 to 1.2, pan becomes 100 - 60 x 1.2 = 28.
    viewport.pan.x = point.x - (point.x - viewport.pan.x) * r;
    viewport.pan.y = point.y - (point.y - viewport.pan.y) * r;
    viewport.zoom = zoom;
}

void pan_by(DiagramBlockViewport& viewport, glm::vec2 delta) { viewport.pan += delta; }

void zoom_in(DiagramBlockViewport& viewport, float min_zoom, float max_zoom) {
    zoom_at(viewport, viewport.fitted_size * 0.5f, kZoomStep, min_zoom, max_zoom);
}

void zoom_out(DiagramBlockViewport& viewport, float min_zoom, float max_zoom) {
    zoom_at(viewport, viewport.fitted_size * 0.5f, kZoomOutStep, min_zoom, max_zoom);
}

// Only sets a flag, because the canvas size is known when the block is next drawn.
void request_fit(DiagramBlockViewport& viewport) { viewport.needs_fit = true; }

void fit_viewport(const std::array<float, 4>& bounds, DiagramBlockViewport& viewport, glm::vec2 canvas) {
    const float w = bounds[2] - bounds[0];
    const float h = bounds[3] - bounds[1];
    if (w >= 1.0f && h >= 1.0f) {
        const float s = fit_scale(w, h, canvas.x, canvas.y);
        viewport.zoom = s;
        // Puts the middle of the bounds on the middle of the canvas: bounds 0 to 800 at scale 0.5
        // in a width of 440 give 220 - 200 = 20.
        viewport.pan.x = canvas.x / 2.0f - s * (bounds[0] + bounds[2]) / 2.0f;
        viewport.pan.y = canvas.y / 2.0f - s * (bounds[1] + bounds[3]) / 2.0f;
    }
    // Done even for bounds under one unit, which keep their zoom and pan, so the fit is not tried
    // again on every draw.
    viewport.needs_fit = false;
    viewport.fitted_size = canvas;
}

float diagram_card_height(const std::array<float, 4>& bounds, bool toolbar, float available_width, float min_height,
                          float max_height) {
    const float w = bounds[2] - bounds[0];
    const float h = bounds[3] - bounds[1];
    if (!(w >= 1.0f) || !(h >= 1.0f)) return min_height;
    // Height is left unlimited so that width alone sets the scale: 800 x 300 at width 440 gives
    // 0.5 x 300 + 40 = 190, or 214 with the toolbar.
    const float s = fit_scale(w, h, available_width, std::numeric_limits<float>::max());
    float height = s * h + kFitMargin;
    if (toolbar) height += kToolbarHeight;
    return std::min(max_height, std::max(min_height, height));
}

void toggle_source(ui2::UIContext& ui, DiagramBlockRenderState& state) {
    state.show_source = !state.show_source;
    // Either element may be absent from the UI; the flag flips regardless.
    if (ui.contains(state.canvas_clip_id)) ui.set_active(state.canvas_clip_id, !state.show_source);
    if (ui.contains(state.source_panel_id)) ui.set_active(state.source_panel_id, state.show_source);
}

CanvasRenderFn make_diagram_block_renderer(std::shared_ptr<const DiagramBlockContent> content,
                                           DiagramBlockViewport* viewport) {
    // The content is kept alive by the shared pointer, but the viewport is only borrowed and must
    // outlive the renderer.
    return [content = std::move(content), viewport](ui2::IUIRenderContext& context, const ui2::Rect& rect,
                                                    int layer) {
        if (!content || !content->draw || viewport == nullptr) return;
        DiagramBlockViewport& view = *viewport;
        // Whole pixels are compared, so a tiny size change does not refit and discard the reader's
        // pan and zoom.
        if (rounded(rect.width) != rounded(view.fitted_size.x) ||
            rounded(rect.height) != rounded(view.fitted_size.y) || view.needs_fit) {
            fit_viewport(content->bounds, view, {rect.width, rect.height});
        }
        const render::RenderViewport transform =
            render::make_viewport(context, glm::vec2{rect.x, rect.y} + view.pan, view.zoom);
        CommandListLoan list(view);
        // Position is not part of the match, since replay shifts the commands: recorded at x 100
        // and now at 130, they move by 30. Content is not compared either, so a viewport given
        // other content needs cache_valid cleared.
        if (view.cache_valid && view.cached_scale == transform.zoom && view.cached_layer == layer) {
            list.list.replay(context, transform.offset - view.cached_origin);
            return;
        }
        list.list.commands.clear();
        {
            // The inner scope ends the recorder before the recording is marked valid and the loan
            // hands its commands back.
            ui2::DrawCommandRecorder recorder(context, list.list);
            content->draw(recorder, transform, layer, glm::vec4{0.0f});
        }
        view.cache_valid = true;
        view.record_count += 1;
        view.cached_origin = transform.offset;
        view.cached_scale = transform.zoom;
        view.cached_layer = layer;
    };
}

}  // namespace diagram::markdown
