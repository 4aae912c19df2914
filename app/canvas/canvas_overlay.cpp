/*
 * Draws what lies over the diagram: selection handles, the connection preview, the marquee,
 * alignment guides, the history banner and the layout veil. draw_canvas_status_overlay decides
 * from the options and the app state which of them appear, and stacks them by offsets from the z
 * it is given. Handles, connection preview and marquee start from diagram coordinates and go
 * through the viewport, while banner and veil are placed on the canvas rectangle directly. The
 * guides use fixed layers of their own.
 */
#include "app/canvas/canvas_overlay.hpp"

#include <algorithm>
#include <string>

#include <glm/vec4.hpp>

#include "app/canvas/canvas_view.hpp"
#include "app/rebuild/selection_adornments.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/canvas_handles.hpp"
#include "ui2/render_context/render_context.hpp"

namespace app {

namespace dr = diagram::render;

namespace {

constexpr int kGuideLayer = 9990;
constexpr glm::vec4 kGuideColor{1.0f, 0.3f, 0.5f, 0.9f};
constexpr glm::vec4 kPreviewBlue{0.25f, 0.55f, 1.0f, 0.95f};

// Positions are scaled and then shifted, sizes only scaled: at zoom 2 with offset 5, a box at x 10
// and 30 wide becomes x 25 and 60 wide.
ui2::Rect to_pixels(const glm::vec4& box, const dr::RenderViewport& view) {
    const float s = view.zoom;
    return {box.x * s + view.offset.x, box.y * s + view.offset.y, box.z * s, box.w * s};
}

ui2::CornerRadii radii(float r) { return {r, r, r, r}; }

void draw_centred_text(ui2::IUIRenderContext& context, std::string_view text, const ui2::Rect& box, int size,
                       const glm::vec4& color, int z) {
    context.draw_text_in_rect(context.resolve_font_role(0).regular, size, text, box, ui2::TextAlign::Centre,
                              ui2::TextAlign::Centre, color, z);
}

// The behaviour only reads the state here.
AnyViewBehavior behavior_of(const AppState& app) { return make_view_behavior_for(const_cast<AppState&>(app), false); }

void draw_selection_handles(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                            int z) {
    const AnyViewBehavior behavior = behavior_of(app);
    const IDiagramViewBehavior* view_behavior = behavior.get_const();
    const SelectionAdornments shown = selection_adornments(app, view_behavior);
    // Checked first, so that the node's bounds are not looked up when there is nothing to draw.
    if (!shown.corners && !shown.ports) return;
    const std::optional<NodeBox> box = view_behavior->node_bounds(app.canvas.selection.single_id());
    if (!box) return;
    const std::array<glm::vec2, 8> points = diagram::interaction::handle_points(box->rect, 8.0f);
    if (shown.corners) dr::draw_corner_handles(context, points, view, z);
    if (shown.ports) dr::draw_port_handles(context, points, view, z);
}

// Draws the dashed line from the start of the connection to the pointer, and an outline around the
// target node once there is one. The line appears even when the target has no bounds.
void draw_connect_preview(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                          int z) {
    const ConnectDragState& connect = app.canvas.connect;
    if (!connect.target_id.empty()) {
        const AnyViewBehavior behavior = behavior_of(app);
        if (const IDiagramViewBehavior* view_behavior = behavior.get_const()) {
            if (const std::optional<NodeBox> box = view_behavior->node_bounds(connect.target_id)) {
                // The outline stands 3 units outside the node on each side, so width and height
                // grow by 6. The units are those of the diagram, so the gap scales with the zoom,
                // as the corner radius does; the stroke stays 2 wide.
                const glm::vec4 grown{box->rect.x - 3.0f, box->rect.y - 3.0f, box->rect.z + 6.0f, box->rect.w + 6.0f};
                context.stroke_rounded_rect(to_pixels(grown, view), kPreviewBlue, z + 19, radii(6.0f * view.zoom),
                                            2.0f);
            }
        }
    }
    dr::draw_dashed_segment(context, connect.start, connect.pointer, view, z);
}

void draw_marquee(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view, int z) {
    const glm::vec2 a = app.canvas.marquee_start;
    const glm::vec2 b = app.canvas.marquee_end;
    // The drag may go in either direction, so the smaller coordinates become the corner: from (50,
    // 20) to (10, 60) gives a box at 10, 20 of size 40 by 40.
    const glm::vec4 box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    const ui2::Rect rect = to_pixels(box, view);
    context.fill_rounded_rect(rect, {0.25f, 0.55f, 1.0f, 0.15f}, z + 20, radii(0.0f));
    context.stroke_rounded_rect(rect, {0.25f, 0.55f, 1.0f, 0.7f}, z + 21, radii(0.0f), 1.5f);
}

void draw_history_banner(const AppState& app, ui2::IUIRenderContext& context, const ui2::Rect& canvas_rect, int z) {
    if (!app.previewing_local_history) return;
    // Inset by 12 on the left and right, hence the 24 taken off the width.
    const ui2::Rect banner{canvas_rect.x + 12.0f, canvas_rect.y + 4.0f, canvas_rect.width - 24.0f, 28.0f};
    context.fill_rounded_rect(banner, {0.15f, 0.12f, 0.3f, 0.85f}, z + 200, radii(4.0f));
    draw_centred_text(context, "Previewing history (read-only)", banner, 12, {0.9f, 0.85f, 0.7f, 1.0f}, z + 201);
}

void draw_layout_veil(const AppState& app, ui2::IUIRenderContext& context, const ui2::Rect& canvas_rect, int z) {
    // Code 0 draws nothing. Code 1 gives a nearly opaque veil with the text for a first layout;
    // other codes give a lighter one that leaves the existing drawing visible.
    const std::int32_t code = app.elk.progress_code;
    if (code == 0) return;
    const bool first = code == 1;
    context.fill_rect(canvas_rect, {0.1f, 0.1f, 0.14f, first ? 0.78f : 0.35f}, z + 250);
    draw_centred_text(context, first ? "Computing layout\u2026" : "Updating layout\u2026", canvas_rect, 13,
                      {0.9f, 0.88f, 0.8f, 1.0f}, z + 251);
}

}  // namespace

// Takes no viewport: the guide coordinates are passed on as they are, so they must already be in
// the space the context draws in.
void draw_alignment_guides(const AppState& app, ui2::IUIRenderContext& context) {
    const std::vector<diagram::interaction::GuideLine>& guides = app.alignment_guides.lines;
    if (guides.empty()) return;
    using diagram::interaction::GuideKind;
    for (const diagram::interaction::GuideLine& g : guides) {
        const bool vertical = g.kind == GuideKind::vertical;
        // A vertical guide has its position on x and runs from start to end on y; a horizontal one
        // swaps the two.
        const glm::vec2 from = vertical ? glm::vec2(g.position, g.start) : glm::vec2(g.start, g.position);
        const glm::vec2 to = vertical ? glm::vec2(g.position, g.end) : glm::vec2(g.end, g.position);
        context.draw_dashed_line(from, to, kGuideColor, kGuideLayer, 4.0f, 1.0f);
    }
    for (const diagram::interaction::GuideLine& g : guides) {
        // Only a positive tag is written out as a label; the line of such a guide was drawn in the
        // loop above regardless.
        if (g.tag <= 0) continue;
        const std::string text = std::to_string(g.tag);
        const float tw = diagram::layout::text_width(diagram::layout::thread_metrics(ui2::text::FontRole::ui, 11), text);
        const float mid = (g.start + g.end) * 0.5f;
        // The label is centred on the guide's length and set 3 px off the line. A vertical guide
        // at x 100 from y 0 to 80 gets its box at x 103, y 31; for a horizontal guide the 18 px
        // high box starts 21 px above the line.
        const ui2::Rect box = g.kind == GuideKind::vertical
                                  ? ui2::Rect{g.position + 3.0f, mid - 9.0f, tw + 8.0f, 18.0f}
                                  : ui2::Rect{mid - (tw + 8.0f) * 0.5f, g.position - 21.0f, tw + 8.0f, 18.0f};
        context.fill_rounded_rect(box, {0.12f, 0.12f, 0.16f, 0.85f}, kGuideLayer + 1, radii(2.0f));
        draw_centred_text(context, text, box, 11, {1.0f, 0.3f, 0.5f, 1.0f}, kGuideLayer + 2);
    }
}

// The options can switch off the first four overlays, while banner and veil depend on the app
// state alone. The veil has the highest offset from z, so it covers the handles, the marquee and
// the banner.
void draw_canvas_status_overlay(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                                const ui2::Rect& canvas_rect, int z, const RenderOptions& options) {
    if (!options.no_selection_highlight) draw_selection_handles(app, context, view, z);
    if (!options.no_connect_preview && app.canvas.connect.active) draw_connect_preview(app, context, view, z);
    if (!options.no_marquee && app.canvas.marquee_active) draw_marquee(app, context, view, z);
    if (!options.no_guides) draw_alignment_guides(app, context);
    draw_history_banner(app, context, canvas_rect, z);
    draw_layout_veil(app, context, canvas_rect, z);
}

}  // namespace app
