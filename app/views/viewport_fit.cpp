/*
 * Keeps the canvas zoom and scroll offset in step with the canvas size, the diagram's bounds and
 * pending requests to centre, restore or reveal something. sync_canvas_viewport is the base step:
 * it works out the scrollable extent and its limits for the current zoom. zoom_to_fit and
 * apply_pending_camera set the zoom first, then sync, then scroll, because offsets are clamped to
 * the limits that the sync has just stored. view_generation goes up when the zoom is set or the
 * offset really moves.
 */
#include "app/views/viewport_fit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/canvas/active_state.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/edits/node_identity.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/render/edge_path.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"

namespace app {

namespace {

constexpr float kFitMargin = 40.0f;
// These bits are tested against ScrollTrait::flags, so they must agree with the values used there.
constexpr std::uint8_t kScrollsVertically = 1;
constexpr std::uint8_t kScrollsHorizontally = 2;

// Gives null until the canvas exists and has a positive size on both axes. The negated comparisons
// also turn away NaN, which a test for <= 0 would let through.
const ui2::Element* sized_canvas(const AppState& app, const ui2::UIContext& ui) {
    const ui2::Element* canvas = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    if (canvas == nullptr || !(canvas->computed_size.x > 0.0f) || !(canvas->computed_size.y > 0.0f)) return nullptr;
    return canvas;
}

// The scroll offset that puts the diagram point in the middle of the canvas.
glm::vec2 centring_offset(glm::vec2 point, float zoom, glm::vec2 canvas) {
    return centre_scroll_on(point, canvas_scroll_margin(canvas), canvas, zoom);
}

// The generation rises only if the clamped offset differs from the current one, so repeating the
// same scroll leaves it alone.
void scroll_canvas_to(AppState& app, ui2::UIContext& ui, glm::vec2 offset) {
    if (set_scroll_offset_clamped(ui, app.canvas_element, offset)) ++app.view.view_generation;
}

void clear_reveal(PendingReveal& reveal) { reveal = PendingReveal{}; }

}  // namespace

glm::vec2 canvas_scroll_margin(glm::vec2 canvas_size) noexcept {
    return offset_point_uniform(canvas_size, kCanvasMarginPad);
}

// True means that the offset changed and a repaint was requested. False covers a missing element,
// an element without a scroll trait and an offset that is already in place.
bool set_scroll_offset_clamped(ui2::UIContext& ui, std::uint32_t element, glm::vec2 offset) {
    ui2::ScrollTrait* scroll = element != 0 && ui.contains(element) ? ui.try_trait<ui2::ScrollTrait>(element) : nullptr;
    if (scroll == nullptr) return false;
    const auto axis = [](bool scrolls, float wanted, float max) {
        // std::clamp would pass NaN through, so a target that is not finite goes to 0, as does an
        // axis that cannot scroll.
        if (!scrolls || !std::isfinite(wanted)) return 0.0f;
        // With a limit of 300, a wanted 450 becomes 300 and -20 becomes 0. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp does not allow.
        return std::clamp(wanted, 0.0f, std::max(0.0f, max));
    };
    const glm::vec2 clamped{axis((scroll->flags & kScrollsHorizontally) != 0, offset.x, scroll->max_offset.x),
                            axis((scroll->flags & kScrollsVertically) != 0, offset.y, scroll->max_offset.y)};
    if (clamped == scroll->offset) return false;
    ui2::set_scroll_offset(ui, element, clamped);
    ui.request_repaint();
    return true;
}

// The order matters: the old offset is shifted for a new canvas size, then the extent and limits
// are stored, then a pending centring may replace the offset, and the final scroll clamps to the
// new limits.
void sync_canvas_viewport(AppState& app, ui2::UIContext& ui) {
    const ui2::Element* canvas = sized_canvas(app, ui);
    if (canvas == nullptr) return;
    CanvasViewport& view = app.view;
    const glm::vec2 size = canvas->computed_size;
    ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app.canvas_element);
    if (scroll == nullptr) {
        // The size is recorded even without a scroll trait, so a later shift starts from this size
        // and not from an older one.
        view.synced_canvas_size = size;
        return;
    }
    glm::vec2 offset = scroll->offset;
    const glm::vec2 old = view.synced_canvas_size;
    // The margins grow with the canvas: the diagram keeps its place on screen.
    if (old.x > 0.0f && old.y > 0.0f && !view.centre_pending && size != old) {
        offset = shift_by_size_change(offset, old, size);
    }
    view.synced_canvas_size = size;

    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    // Without bounds the content counts as zero-sized, and the extent and limits are still brought
    // up to date.
    const glm::vec2 content = bounds ? bounds->size : glm::vec2{0.0f, 0.0f};
    const glm::vec2 extent = canvas_content_extent(content, size, view.zoom, kCanvasMarginPad);
    const bool extent_changed = extent != view.last_content_extent;
    if (extent_changed) {
        view.last_content_extent = extent;
        if (ui2::Element* inner = app.canvas_content_element != 0 ? ui.find_element(app.canvas_content_element)
                                                                    : nullptr) {
            inner->width = ui2::Size::fixed(extent.x);
            inner->height = ui2::Size::fixed(extent.y);
            // Written directly so that the new size can be read at once, before the layout marked
            // dirty below has run.
            inner->computed_size = extent;
            ui.mark_dirty(app.canvas_content_element, ui2::Dirty::Layout);
        }
    }
    scroll->content_size = extent;
    // An extent of 1500 in a canvas 800 wide can scroll by 700; an extent smaller than the canvas
    // gives 0. This has to be stored before the scroll at the end, which clamps to it.
    scroll->max_offset = {std::max(0.0f, extent.x - size.x), std::max(0.0f, extent.y - size.y)};
    if (view.centre_pending) {
        offset = centring_offset(bounds ? bounds->centre : glm::vec2{0.0f, 0.0f}, view.zoom, size);
        // Repeated until the diagram's size has settled.
        if (!extent_changed) view.centre_pending = false;
    }
    // Runs even when nothing was centred or shifted, because a smaller extent can leave the old
    // offset beyond the new limit.
    scroll_canvas_to(app, ui, offset);
}

// Returns false and changes nothing when the canvas has no size or the diagram has no area.
// min_zoom wins over the fit: if the fit is 0.2 and the minimum 0.5, the zoom is 0.5.
bool zoom_to_fit(AppState& app, ui2::UIContext& ui, float min_zoom) {
    const ui2::Element* canvas = sized_canvas(app, ui);
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    if (canvas == nullptr || !bounds || !(bounds->size.x > 0.0f) || !(bounds->size.y > 0.0f)) return false;
    const glm::vec2 size = canvas->computed_size;
    app.view.zoom = std::max(min_zoom, fit_zoom_for_viewport(bounds->size, size, kFitMargin));
    ++app.view.view_generation;
    // Updates the limits for the new zoom; otherwise the centring offset below would be clamped to
    // those of the old zoom.
    sync_canvas_viewport(app, ui);
    scroll_canvas_to(app, ui, centring_offset(bounds->centre, app.view.zoom, size));
    return true;
}

void apply_pending_camera(AppState& app, ui2::UIContext& ui) {
    std::optional<ViewportState>& pending = app.view_navigation.pending_viewport;
    if (!pending) return;
    // Taking the value out empties the request, so it is applied once and no longer holds back
    // reveal_pending_target.
    const ViewportState restore = *std::exchange(pending, std::nullopt);
    // A zoom of zero or less keeps the current zoom, while the stored pan is still applied.
    if (restore.zoom > 0.0f) app.view.zoom = restore.zoom;
    ++app.view.view_generation;
    sync_canvas_viewport(app, ui);
    scroll_canvas_to(app, ui, {restore.pan_x, restore.pan_y});
}

// A request ends in one of three ways per call: it is dropped when the file, document or selection
// no longer matches it, kept while the view is not ready or no target is found, or cleared after
// the scroll.
void reveal_pending_target(AppState& app, ui2::UIContext& ui) {
    PendingReveal& reveal = app.pending_reveal;
    if (!reveal.present) return;
    std::optional<std::string> node;
    if (!reveal.edge) node = node_id_for_element(app, reveal.target_id);
    const CanvasSelection& selection = app.canvas.selection;
    const bool edge_selected = reveal.edge && selection.edge && *selection.edge == reveal.target_id;
    const bool node_selected = !reveal.edge && node && selection.has_single() && selection.single_id() == *node;
    if (reveal.file_path != app.editor_document.path || reveal.document_path != app.active_path ||
        (reveal.edge && !edge_selected) || (!reveal.edge && !node_selected)) {
        clear_reveal(reveal);
        return;
    }
    const ui2::Element* canvas = sized_canvas(app, ui);
    const CanvasViewport& view = app.view;
    // The request is kept for a later call. With centre_pending set, for instance, the next sync
    // would centre the diagram and undo a scroll made now.
    if (canvas == nullptr || view.centre_pending || view.fit_pending || app.view_navigation.pending_viewport ||
        app.document_text.rebuild_pending) {
        return;
    }
    std::optional<glm::vec2> target;
    if (reveal.edge) {
        const FlowchartState* state = graph_state_part(app.diagram_state);
        const std::uint32_t id = selected_edge_index(app);
        // Both branches need the same iterator type. The empty iterator is never compared, since
        // the null check on state comes first in the condition below.
        const auto route = state != nullptr ? state->layout.edge_routes.find(id)
                                            : std::unordered_map<std::uint32_t, std::vector<glm::vec2>>::const_iterator{};
        if (state != nullptr && id != 0 && route != state->layout.edge_routes.end() && !route->second.empty()) {
            target = diagram::render::path_midpoint(route->second.data(), route->second.size(), 0.0f, 0.0f);
        }
    } else {
        AnyViewBehavior behavior = make_view_behavior_for(app, true);
        const IDiagramViewBehavior* held = behavior.get_const();
        // node can be dereferenced here: a node request without an id has already been dropped by
        // the node_selected check.
        if (const std::optional<NodeBox> box = held != nullptr ? held->node_bounds(*node) : std::nullopt) {
            // The rect holds a corner in x and y and the size in z and w, so {100, 40, 60, 20} has
            // its centre at (130, 50).
            target = glm::vec2{box->rect.x + box->rect.z * 0.5f, box->rect.y + box->rect.w * 0.5f};
        }
    }
    if (!target) return;
    scroll_canvas_to(app, ui, centring_offset(*target, view.zoom, canvas->computed_size));
    clear_reveal(reveal);
}

}  // namespace app
