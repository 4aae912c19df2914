/*
 * Runs the floating toolbar that follows the selected nodes or edge on the canvas.
 * build_node_toolbar creates the hidden bar and stores its element ids in app.node_toolbar;
 * wire_node_toolbar_callbacks must come after it, since it attaches actions to those ids.
 * update_node_toolbar then hides the bar, or works out a place from the selection, sets the
 * buttons and shows it. Placement maths works on rectangles stored as x, y, width, height, and the
 * final position is clamped to the canvas. Locking goes through layout entries of the active view.
 */
#include "app/canvas/node_toolbar.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "app/bootstrap/icon_registry.hpp"
#include "app/canvas/active_state.hpp"
#include "app/canvas/align_menu.hpp"
#include "app/canvas/inline_edit.hpp"
#include "app/canvas/node_toolbar_menus.hpp"
#include "app/canvas/selection_styles.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/node_identity.hpp"
#include "app/rebuild/color_pickers.hpp"
#include "app/views/view_behavior.hpp"
#include "app/shell/icon_button.hpp"
#include "app/views/view_factory.hpp"
#include "model/fields/layout_rules.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

constexpr glm::vec4 kToolbarBackground{0.161f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 kLockPressed{0.196f, 0.22f, 0.263f, 1.0f};

// Overlap area of two rectangles. {0,0,10,10} and {6,8,10,10} overlap by 4 by 2, giving 8. Both
// extents must be positive, because two negative ones would multiply to a false positive area.
float covered_area(const glm::vec4& a, const glm::vec4& b) noexcept {
    const float w = std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// The clamp yields an offset from the canvas corner, so the corner is added back to stay in the
// caller's coordinates.
glm::vec2 clamp_into(glm::vec2 p, const glm::vec4& canvas, float width) noexcept {
    return glm::vec2{canvas.x, canvas.y} + toolbar_offset_in_canvas(p, canvas, width);
}

// Turns a failed variant access into null, which callers treat as "no behaviour". The pointer
// comes from held, so callers keep held alive while they use it.
IDiagramViewBehavior* behavior_of(AnyViewBehavior& held) {
    try {
        return held.get();
    } catch (const std::bad_variant_access&) {
        return nullptr;
    }
}

const ui2::Element* laid_out(const ui2::UIContext& ui, std::uint32_t id) {
    return id != 0 ? ui.find_element(id) : nullptr;
}

glm::vec4 rect_of(const ui2::Element& e) noexcept {
    return {e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
}

// Writes just on a difference, as does show below, so repeated updates with the same state leave
// the elements alone.
void set_tooltip(ui2::UIContext& ui, std::uint32_t id, std::string_view text) {
    if (auto* tip = ui.try_trait<ui2::TooltipTrait>(id); tip != nullptr && tip->text != text) tip->text = text;
}

void show(ui2::UIContext& ui, std::uint32_t id, bool active) {
    const ui2::Element* e = laid_out(ui, id);
    if (e != nullptr && e->active != active) ui.set_active(id, active);
}

// A square button of the toolbar's height.
std::uint32_t toolbar_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent, const char* id, const char* icon,
                             const char* tooltip) {
    return build_toolbar_icon_button(ui, parent, id, icon, tooltip, kToolbarHeight, app.font_resources,
                                     app.icon_registry, 16);
}

void hide_toolbar(ui2::UIContext& ui, AppState& app) { show(ui, app.node_toolbar.container, false); }

// The rename request of the selection: a node's text or an edge's label.
void request_rename(AppState& app) {
    const CanvasSelection& selection = app.canvas.selection;
    // An edge takes precedence over nodes. A selection of several nodes makes no request.
    if (selection.has_edge()) {
        app.modals.canvas_edits.edge_label = EdgeLabelRequest{*selection.edge, 1};
    } else if (selection.has_single()) {
        app.modals.canvas_edits.node_text = selection.single_id();
        // The node already exists, so the text edit must not be taken for one that follows a
        // creation.
        app.modals.canvas_edits.node_text_created = false;
    }
}

}  // namespace

// A hidden or missing bar contains no point; points on its border count as inside.
bool NodeToolbarState::contains(const ui2::UIContext& ui, glm::vec2 point) const {
    const ui2::Element* e = laid_out(ui, container);
    if (e == nullptr || !e->active) return false;
    const glm::vec4 r = rect_of(*e);
    return point.x >= r.x && point.x <= r.x + r.z && point.y >= r.y && point.y <= r.y + r.w;
}

// Before the first layout the measured width is 0, and centring on that would misplace the bar, so
// a fallback width stands in.
float toolbar_width(float laid_out) noexcept { return laid_out > 0.0f ? laid_out : kToolbarFallbackWidth; }

// Centres the bar on the anchor and leaves a gap that grows with the zoom: its bottom edge sits
// 20.75 above the anchor at zoom 1 and 28.75 at zoom 2.
glm::vec2 toolbar_above(glm::vec2 anchor, float zoom, float width) noexcept {
    const float gap = 8.0f * zoom + 6.75f;
    return {anchor.x - width / 2.0f, anchor.y - kToolbarHeight - 6.0f - gap};
}

// Clamps so the whole bar fits, relative to the canvas corner. With a canvas at x 100, 500 wide,
// and a bar 200 wide, x 480 becomes 380 and is then limited to 300. If the canvas is smaller than
// the bar the limit is 0, which pins the bar to the left or top edge.
glm::vec2 toolbar_offset_in_canvas(glm::vec2 top_left, const glm::vec4& canvas, float width) noexcept {
    return {std::min(std::max(top_left.x - canvas.x, 0.0f), std::max(canvas.z - width, 0.0f)),
            std::min(std::max(top_left.y - canvas.y, 0.0f), std::max(canvas.w - kToolbarHeight, 0.0f))};
}

glm::vec2 toolbar_beside_label(const EdgeToolbarScene& scene, const glm::vec4& canvas, float width) {
    const glm::vec2 a = scene.anchor;
    const float hw = scene.label_size.x / 2.0f;
    const float hh = scene.label_size.y / 2.0f;
    const float left = a.x - width / 2.0f;
    // Order is preference: above, below, right and left of the label, then the same four around
    // the box of the edge's end nodes. For a 40 by 20 label at (300,200) and a bar 200 wide, the
    // first spot starts at x 200 and ends 6 above the label, at y 184.
    std::vector<glm::vec2> candidates{{left, a.y - hh - 6.0f - kToolbarHeight},
                                      {left, a.y + hh + 6.0f},
                                      {a.x + hw + 6.0f, a.y - 14.0f},
                                      {a.x - hw - 6.0f - width, a.y - 14.0f}};
    if (scene.ends) {
        const glm::vec4& e = *scene.ends;
        candidates.push_back({left, e.y - 6.0f - kToolbarHeight});
        candidates.push_back({left, e.y + e.w + 6.0f});
        candidates.push_back({e.x + e.z + 6.0f, a.y - 14.0f});
        candidates.push_back({e.x - 6.0f - width, a.y - 14.0f});
    }
    const glm::vec4 label{a.x - hw, a.y - hh, 2.0f * hw, 2.0f * hh};
    glm::vec2 best = candidates.front();
    float best_score = std::numeric_limits<float>::infinity();
    for (const glm::vec2 candidate : candidates) {
        // Scores the clamped position, since a spot beyond the canvas edge is pushed back and may
        // then cover the label or a node.
        const glm::vec2 p = clamp_into(candidate, canvas, width);
        const glm::vec4 box{p.x, p.y, width, kToolbarHeight};
        float score = covered_area(box, label);
        for (const glm::vec4& node : scene.nodes) score += covered_area(box, node);
        // The strict comparison lets the earlier candidate win a tie, so the bar stays above the
        // label if nothing beats it.
        if (score < best_score) {
            best_score = score;
            // Keeps the unclamped spot; update_node_toolbar clamps it again when it computes the
            // offset.
            best = candidate;
        }
    }
    return best;
}

// True if at least one selected node is a container; node_toolbar_buttons then turns off the
// colour, shape and kind buttons.
bool selection_includes_group(const CanvasSelection& selection, const IDiagramViewBehavior& behavior) {
    return std::any_of(selection.nodes.begin(), selection.nodes.end(),
                       [&](const std::string& id) { return behavior.is_container_node(id); });
}

namespace {

// The active view's stored entry of each selected node's element; none when
// a node has no element or there is no view.
std::optional<model::command::NodeEntries> selected_node_entries(const AppState& app) {
    const model::View* view =
        app.canonical.document ? app.canonical.document->find_view(active_view_id_ref(app)) : nullptr;
    if (view == nullptr || app.canvas.selection.nodes.empty()) return std::nullopt;
    // Null when the active diagram has no graph state; entries without a position then stay
    // without one.
    const FlowchartState* graph = graph_state_part(app.diagram_state);
    model::command::NodeEntries entries;
    for (const std::string& node : app.canvas.selection.nodes) {
        const std::optional<std::string> element = element_id_for_node(app, node);
        // One node without an element voids the whole result, so a lock is applied to the full
        // selection or not at all.
        if (!element) return std::nullopt;
        const auto found = view->layout.nodes.find(*element);
        // Works on a copy, so the view's layout stays unchanged until store_node_entries is
        // called.
        model::NodeLayout entry = found != view->layout.nodes.end() ? found->second : model::NodeLayout{};
        // A lock pins the node where it is drawn.
        if ((!entry.has_position || model::is_provisional_origin(entry.origin)) && graph != nullptr) {
            if (const std::optional<diagram::layout::NodeBox> box = graph_node_box(*graph, node)) {
                entry.x = box->x;
                entry.y = box->y;
                entry.has_position = true;
            }
        }
        // Keyed by element, so nodes that share an element share one entry.
        entries[*element] = entry;
    }
    return entries;
}

}  // namespace

bool all_selected_nodes_locked(AppState& app) {
    const std::optional<model::command::NodeEntries> entries = selected_node_entries(app);
    // Without entries the answer is false. An empty set cannot turn up here, because
    // selected_node_entries already returns none for a selection without nodes.
    return entries && std::all_of(entries->begin(), entries->end(), [](const auto& e) { return e.second.locked; });
}

void toggle_selection_lock(AppState& app, ui2::UIContext& ui) {
    std::optional<model::command::NodeEntries> entries = selected_node_entries(app);
    if (!entries) return;
    // A mixed selection is locked as a whole: with two of three nodes locked, the first press
    // locks all three and the next one unlocks them.
    const bool lock = !all_selected_nodes_locked(app);
    for (auto& [id, entry] : *entries) {
        entry.locked = lock;
        // A locked place is the user's: a relayout's capture must not take it back.
        if (entry.origin == model::GeometryOrigin::Unset || (lock && model::is_provisional_origin(entry.origin))) {
            entry.origin = model::GeometryOrigin::Stored;
        }
    }
    store_node_entries(app, ui, std::move(*entries));
}

// Gives the top centre of the box around the selected nodes, in the diagram's own units. Nodes
// spanning x 0 to 40 and 100 to 160 give x 80, with the smallest top as y. Nodes without bounds
// are skipped, and if none has bounds there is no anchor.
std::optional<glm::vec2> node_selection_anchor(const CanvasSelection& selection, const IDiagramViewBehavior& behavior) {
    bool found = false;
    float min_x = 0.0f, min_y = 0.0f, max_x = 0.0f;
    for (const std::string& id : selection.nodes) {
        const std::optional<NodeBox> box = behavior.node_bounds(id);
        if (!box) continue;
        const glm::vec4& r = box->rect;
        min_x = found ? std::min(min_x, r.x) : r.x;
        min_y = found ? std::min(min_y, r.y) : r.y;
        max_x = found ? std::max(max_x, r.x + r.z) : r.x + r.z;
        found = true;
    }
    if (!found) return std::nullopt;
    return glm::vec2{(min_x + max_x) * 0.5f, min_y};
}

ToolbarButtons node_toolbar_buttons(AppState& app, const IDiagramViewBehavior* b) {
    const CanvasSelection& selection = app.canvas.selection;
    ToolbarButtons out;
    const bool edge = selection.has_edge();
    const bool single = selection.has_single();
    // The cases are tried in order: an edge needs a non-zero index, then the flowchart style form
    // is tried, and last a single node needs an element behind it.
    if (edge) {
        out.props = selected_edge_index(app) != 0;
    } else if (can_open_flowchart_selection_styles(app)) {
        out.props = true;
    } else if (single && b != nullptr && b->supports_node_properties()) {
        out.props = node_has_element(app, selection.single_id());
    }
    if (b != nullptr && b->supports_remove_from_view()) {
        // One selected node with an element is enough to enable removal, even if others have none.
        out.remove = edge || std::any_of(selection.nodes.begin(), selection.nodes.end(),
                                         [&](const std::string& id) { return node_has_element(app, id); });
    }
    // For an edge, or without a behaviour, the node buttons keep their default state.
    if (edge || b == nullptr) return out;
    const bool group = selection_includes_group(selection, *b);
    out.fill = out.stroke = b->supports_node_colors() && !group;
    out.shape = b->supports_shape_change() && !group;
    out.kind = b->supports_c4_kinds() && single && !group;
    out.lock = b->supports_locking();
    // Asked for just where locking is supported, since it builds the layout entries of the whole
    // selection.
    out.lock_pressed = out.lock && all_selected_nodes_locked(app);
    return out;
}

// Needs an existing canvas element, as the bar becomes its child and is placed by an offset from
// it. Each call creates a new container and overwrites the stored ids. The order of creation is
// the order of the buttons from left to right.
void build_node_toolbar(ui2::UIContext& ui, AppState& app) {
    if (app.canvas_element == 0 || ui.find_element(app.canvas_element) == nullptr) return;
    NodeToolbarState& bar = app.node_toolbar;
    ui2::ElementBuilder container;
    container.name("node_toolbar")
        .width(ui2::Size::fit())
        .height(ui2::Size::fixed(kToolbarHeight))
        .layout(ui2::LayoutDirection::Horizontal)
        .corner_radius(4.0f)
        .panel_color(kToolbarBackground)
        .z_order(400)
        .visible(true)
        .overlay(true)
        .active(false);
    bar.container = ui.create(std::move(container), app.canvas_element);
    const std::uint32_t c = bar.container;
    bar.props_button = toolbar_button(ui, app, c, "toolbar_props", "pencil", "Rename");
    bar.sources_button = toolbar_button(ui, app, c, "toolbar_sources", "code", "Implementation sources");
    // Hidden until apply_buttons turns it on.
    ui.set_active(bar.sources_button, false);
    bar.delete_button = toolbar_button(ui, app, c, "toolbar_delete", "trash-2", "Delete");
    bar.fill_button = toolbar_button(ui, app, c, "toolbar_color", "paint-bucket", "Fill Color");
    bar.stroke_button = toolbar_button(ui, app, c, "toolbar_stroke", "pen", "Stroke Color");
    bar.shape_button = toolbar_button(ui, app, c, "toolbar_shape", "hexagon", "Change Shape");
    bar.kind_button = toolbar_button(ui, app, c, "toolbar_kind", "tag", "Change Kind");
    build_selection_alignment_tool(ui, app, c);
    bar.lock_button = toolbar_button(ui, app, c, "toolbar_lock", "lock", "Lock / Unlock position");
}

// Ids that are 0 or no longer exist are skipped, so calling this before the bar is built attaches
// nothing. The actions keep app and ui by reference, and both must outlive the buttons.
void wire_node_toolbar_callbacks(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    const auto wire = [&ui](std::uint32_t id, std::function<void()> action) {
        if (id != 0 && ui.find_element(id) != nullptr) ui2::set_button_action(ui, id, std::move(action));
    };
    wire(bar.props_button, [&app, &ui] {
        // Tested at click time too, because the document's state may have changed since the bar
        // was last updated.
        if (is_active_document_read_only(app)) return;
        if (app.canvas.selection.has_multiple()) {
            open_flowchart_selection_styles(ui, app);
        } else {
            request_rename(app);
        }
    });
    wire(bar.delete_button, [&app, &ui] {
        if (is_active_document_read_only(app)) return;
        // Made at click time, so the deletion uses the behaviour of the view that is active then.
        // The local held keeps it alive during the call.
        AnyViewBehavior held = make_view_behavior(app);
        if (IDiagramViewBehavior* b = behavior_of(held)) b->delete_selection(app, ui);
    });
    wire(bar.shape_button, [&app, &ui] { open_node_shape_menu(app, ui); });
    wire(bar.kind_button, [&app, &ui] { open_c4_kind_menu(app, ui); });
    wire(bar.lock_button, [&app, &ui] { toggle_selection_lock(app, ui); });
    for (const auto& [button, target] : {std::pair{bar.fill_button, ColorPickerState::Target::Fill},
                                         std::pair{bar.stroke_button, ColorPickerState::Target::Stroke}}) {
        // Copies button and target into the action: the loop's list of pairs is gone by the time a
        // click arrives.
        wire(button, [&app, &ui, button = button, target = target] {
            if (app.canvas.selection.has_multiple()) {
                open_multi_node_color_picker(app, ui, button, target);
            } else {
                open_node_color_picker(app, ui, button, target);
            }
        });
    }
}

void update_node_toolbar_props_button(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    // No properties form is offered for the selection in this build.
    const bool mode = false;
    // The valid flag lets the first call through even if the stored mode happens to equal the new
    // one; later calls with the same mode stop here.
    if (bar.props_mode_valid && bar.props_mode == mode) return;
    bar.props_mode = mode;
    bar.props_mode_valid = true;
    if (bar.props_button == 0 || ui.find_element(bar.props_button) == nullptr) return;
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(bar.props_button); button != nullptr && app.icon_registry) {
        button->icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, mode ? "settings" : "pencil"));
    }
    set_tooltip(ui, bar.props_button, mode ? "Properties" : "Rename");
}

namespace {

// Collects what toolbar_beside_label needs, converted to canvas placement coordinates. There is no
// scene if the edge is missing from the graph, has a route of fewer than two points or has no
// label anchor.
std::optional<EdgeToolbarScene> edge_scene(AppState& app, ui2::UIContext& ui, const CanvasPlacement& placement) {
    const std::uint32_t edge_id = selected_edge_index(app);
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (edge_id == 0 || state == nullptr) return std::nullopt;
    const diagram::DiagramEdge* edge = state->graph.find_edge(edge_id);
    const auto route = state->layout.edge_routes.find(edge_id);
    if (edge == nullptr || route == state->layout.edge_routes.end() || route->second.size() < 2) return std::nullopt;
    const std::optional<EdgeLabelAnchor> anchor = edge_label_anchor(state->graph, state->layout, edge_id, placement,
                                                                    &app.render_cache, app.render_config.arrow_length);
    if (!anchor) return std::nullopt;
    (void)ui;
    EdgeToolbarScene scene;
    scene.anchor = anchor->point;
    const float s = placement.zoom;
    for (const diagram::DiagramNode& node : state->graph.nodes) {
        const auto box = state->layout.nodes.find(node.id);
        // A node without a layout box cannot be covered by the bar, so it is left out.
        if (box == state->layout.nodes.end()) continue;
        const glm::vec4 r{placement.offset.x + box->second.x * s, placement.offset.y + box->second.y * s,
                          box->second.width * s, box->second.height * s};
        scene.nodes.push_back(r);
        if (node.id != edge->from && node.id != edge->to) continue;
        if (!scene.ends) {
            scene.ends = r;
        } else {
            glm::vec4& e = *scene.ends;
            // Right and bottom are taken before x and y move, since the stored width and height
            // are relative to them. {0,0,40,20} joined with {100,50,40,20} gives {0,0,140,70}. An
            // edge from a node to itself keeps that node's box.
            const float right = std::max(e.x + e.z, r.x + r.z);
            const float bottom = std::max(e.y + e.w, r.y + r.w);
            e.x = std::min(e.x, r.x);
            e.y = std::min(e.y, r.y);
            e.z = right - e.x;
            e.w = bottom - e.y;
        }
    }
    return scene;
}

void apply_buttons(ui2::UIContext& ui, AppState& app, const ToolbarButtons& buttons) {
    const NodeToolbarState& bar = app.node_toolbar;
    show(ui, bar.sources_button, buttons.sources);
    // Properties and delete stay visible and are merely disabled, whereas the buttons set through
    // show disappear when they don't apply.
    ui2::set_interactable(ui, bar.props_button, buttons.props);
    ui2::set_interactable(ui, bar.delete_button, buttons.remove);
    set_tooltip(ui, bar.delete_button, buttons.remove_tooltip);
    show(ui, bar.fill_button, buttons.fill);
    show(ui, bar.stroke_button, buttons.stroke);
    show(ui, bar.shape_button, buttons.shape);
    show(ui, bar.kind_button, buttons.kind);
    show(ui, bar.lock_button, buttons.lock);
    if (buttons.lock) {
        if (auto* lock = ui.try_trait<ui2::ButtonTrait>(bar.lock_button)) {
            // A fully transparent colour lets the bar's background show when the lock is not
            // pressed.
            lock->normal.color = buttons.lock_pressed ? kLockPressed : glm::vec4{0.0f};
        }
    }
}

}  // namespace

void update_node_toolbar(AppState& app, ui2::UIContext& ui) {
    NodeToolbarState& bar = app.node_toolbar;
    update_alignment_tool(ui, app);
    const CanvasSelection& selection = app.canvas.selection;
    // Held for the rest of the function, because b points into it.
    AnyViewBehavior held = make_view_behavior(app);
    IDiagramViewBehavior* b = behavior_of(held);
    const std::optional<CanvasPlacement> placement = canvas_placement(app, ui);
    const ui2::Element* canvas = laid_out(ui, app.canvas_element);
    const CanvasInteractionState& gesture = app.canvas;
    // The bar stays hidden during a drag, resize, inline edit or connection, including those that
    // are armed or pending but not yet moving.
    const bool busy = gesture.node_drag.is_pending() || gesture.node_drag.active || gesture.resize.active ||
                      gesture.resize.armed || gesture.inline_edit.active || gesture.connect.armed;
    if (is_active_document_read_only(app) || busy || !placement || canvas == nullptr ||
        (!selection.has_nodes() && !selection.has_edge())) {
        hide_toolbar(ui, app);
        return;
    }
    const ui2::Element* container = laid_out(ui, bar.container);
    // This is the width of the last layout. When buttons appear or disappear the bar's width
    // changes, and a later update centres it on the new value.
    const float width = toolbar_width(container != nullptr ? container->computed_size.x : 0.0f);
    const glm::vec4 area = rect_of(*canvas);
    glm::vec2 top_left;
    if (selection.has_edge()) {
        const std::optional<EdgeToolbarScene> scene = edge_scene(app, ui, *placement);
        if (!scene) return hide_toolbar(ui, app);
        top_left = toolbar_beside_label(*scene, area, width);
    } else {
        const std::optional<glm::vec2> anchor = b != nullptr ? node_selection_anchor(selection, *b) : std::nullopt;
        if (!anchor) return hide_toolbar(ui, app);
        // The anchor is in diagram units, so it is scaled and shifted to the screen before the bar
        // is put above it.
        top_left = toolbar_above(placement->offset + *anchor * placement->zoom, placement->zoom, width);
    }
    update_node_toolbar_props_button(ui, app);
    apply_buttons(ui, app, node_toolbar_buttons(app, b));
    // Candidates may lie beyond the canvas; this final clamp yields the offset the bar's element
    // stores.
    const glm::vec2 offset = toolbar_offset_in_canvas(top_left, area, width);
    // A scroll of the canvas moves its children along; the bar stays put.
    if (ui2::Element* e = ui.find_element(bar.container);
        e != nullptr && (e->offset != offset || e->computed_position != canvas->computed_position + e->position + offset)) {
        e->offset = offset;
        // The canvas is marked rather than the bar, since laying out the parent is what moves its
        // children. The condition above avoids a new layout on updates where nothing moved.
        ui.mark_dirty(app.canvas_element, ui2::Dirty::Layout);
    }
    // Comes last, after the buttons and the offset are set, so the bar is not shown with the
    // previous selection's state.
    show(ui, bar.container, true);
}

}  // namespace app
