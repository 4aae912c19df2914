/*
 * Turns a press of the primary button over the canvas into the start of one gesture.
 * handle_canvas_pointer_press tries the begin functions in a fixed order, and the first to return
 * true owns the press. Each one hit-tests its own target and then fills a drag state in app.canvas
 * with the press point and the start geometry, which the later steps of the gesture measure
 * against. A press that none of them claims becomes either a pending click or the start of a
 * marquee. World points serve the geometry, while the stored press positions stay in screen
 * coordinates.
 */
#include "app/views/canvas_press.hpp"

#include <algorithm>

#include "app/canvas/active_state.hpp"
#include "app/views/marquee.hpp"
#include "app/views/node_drag.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/interaction/gantt_geometry.hpp"
#include "diagram/layout/label_lines.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/shape_fit.hpp"
#include "layout/gantt/gantt_timing.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

using diagram::interaction::Corner;

// A corner handle is hit within 10 units. The limit is kept squared so that hit_test_resize_handle
// can compare it without a square root: an offset of (6, 7) gives 85 and hits, (8, 8) gives 128
// and misses.
constexpr float kHandleRadiusSquared = 100.0f;
// 24 * 60 * 60 * 1000 milliseconds, the factor from a bar's day offset to the unit of
// gantt_base_moment.
constexpr std::int64_t kDayMs = 86'400'000;
// Serves twice: as the lower bound for measured flowchart nodes, and as the answer for items with
// no rule of their own.
constexpr glm::vec2 kPlainMinimum{40.0f, 20.0f};
constexpr glm::vec2 kTerminalMinimum{22.0f, 22.0f};
constexpr glm::vec2 kPersonMinimum{40.0f, 60.0f};

// Null means that another diagram family is open, and callers use it as that test. The pointer
// refers into app.diagram_state, so it must not be kept across a change of the variant.
FlowchartState* flowchart_of(AppState& app) {
    auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    return family != nullptr ? &family->flowchart : nullptr;
}

// The layout is keyed by the numeric node id, not by the name that the selection holds. Null means
// the node has no box in the current layout.
const diagram::layout::NodeBox* laid_out_node(const FlowchartState& state, const diagram::DiagramNode& node) {
    const auto found = state.layout.nodes.find(node.id);
    return found != state.layout.nodes.end() ? &found->second : nullptr;
}

// The cases run from most to least specific: terminals have a constant size, then a node's own
// fixed size wins, and only the remaining nodes have their label measured.
glm::vec2 flowchart_min_size(const AppState& app, const FlowchartState& state, const diagram::DiagramNode& node) {
    if (diagram::terminal_kind_of(node) != diagram::TerminalKind::None) return kTerminalMinimum;
    if (const std::optional<glm::vec2> fixed = node.fixed_size(state.graph)) return *fixed;
    const diagram::ShapeSizeRule rule = diagram::shape_size_rule(node.shape);
    // Each axis takes the larger of the shape's rule and the plain minimum, so a rule of 30 by 50
    // gives a floor of 40 by 50.
    const glm::vec2 floor{std::max(rule.min_width, kPlainMinimum.x), std::max(rule.min_height, kPlainMinimum.y)};
    // Without metrics of its own the app falls back to the thread default, so the label can be
    // measured in either case.
    const diagram::layout::ITextMetrics& metrics =
        app.text_metrics ? static_cast<const diagram::layout::ITextMetrics&>(*app.text_metrics)
                         : diagram::layout::default_thread_metrics();
    const diagram::layout::LabelLines lines = diagram::layout::measure_label_lines(metrics, node.display_label(), 0.0f);
    const glm::vec2 inset = node.is_note() ? glm::vec2{6.0f, 6.0f} : glm::vec2{10.0f, 8.0f};
    const diagram::DecorationReserve reserve = node.decoration_reserve();
    // Stereotype and figure take height only, so the two are added together in y and the width
    // reserve stays zero.
    const glm::vec2 bands{0.0f, reserve.stereotype + reserve.figure};
    // The shape is built at the floor size and the text is then fitted to it, with the same floor
    // passed on as the lower bound.
    const diagram::NodeShapeGeometry shape = diagram::node_geometry(node, ui2::Rect{0.0f, 0.0f, floor.x, floor.y});
    return diagram::common::fit_text_in_shape(shape, inset, bands, {lines.width, lines.height}, floor);
}

// Both person kinds need the taller minimum. A missing model or an id that it does not know falls
// through to the plain one.
glm::vec2 c4_min_size(const C4State& state, const std::string& id) {
    if (state.model) {
        if (const diagram::c4::C4Element* element = state.model->find_element(id)) {
            using structure::C4ElementKind;
            if (element->kind == C4ElementKind::Person || element->kind == C4ElementKind::PersonExt) {
                return kPersonMinimum;
            }
        }
    }
    return kPlainMinimum;
}

// The corner of the start rectangle that stays while the handle moves.
glm::vec2 fixed_corner(Corner corner, const glm::vec4& start) {
    // Rectangles are x, y, width, height, with the size in z and w. For a start of {10, 20, 100,
    // 50}, dragging top_left keeps (110, 70) and dragging top_right keeps (10, 70).
    switch (corner) {
        case Corner::top_left: return {start.x + start.z, start.y + start.w};
        case Corner::top_right: return {start.x, start.y + start.w};
        case Corner::bottom_right: return {start.x, start.y};
        case Corner::bottom_left: return {start.x + start.z, start.y};
    }
    // Reached only by a value outside the four enumerators, which is then treated like
    // bottom_right.
    return {start.x, start.y};
}

// The id is a name, looked up among nodes first and subgraphs second, because the overrides are
// keyed by numeric id and kept separately for the two. The size flag picks which half of the
// override is asked about, and an unknown name gives false.
bool has_rect_override(const FlowchartState& state, const std::string& id, bool size) {
    if (const diagram::DiagramNode* node = state.graph.find_node_by_name(id)) {
        return size ? state.overrides.has_size(node->id) : state.overrides.has_position(node->id);
    }
    if (const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph_by_name(id)) {
        const auto& groups = state.overrides.group_overrides();
        const auto found = groups.find(subgraph->id);
        return found != groups.end() && (size ? found->second.has_size : found->second.has_position);
    }
    return false;
}

// Step 2: a side handle of the single selected node.
bool begin_connect_on_handle(AppState& app, const IDiagramViewBehavior* behavior, glm::vec2 world,
                             glm::vec2 screen) {
    CanvasSelection& selection = app.canvas.selection;
    // The null test must stay first, because the last operand calls through the pointer.
    if (behavior == nullptr || !selection.has_single() || !behavior->supports_connect_handles()) return false;
    const std::string id = selection.single_id();
    // Containers do not start a connection from a side handle, so the press passes on to the later
    // steps.
    if (active_diagram_is_container(app, *behavior, id)) return false;
    const std::optional<NodeBox> box = behavior->node_bounds(id);
    if (!box) return false;
    const std::optional<diagram::interaction::SideHandleHit> hit = hit_test_connect_handle(world, box->rect);
    if (!hit) return false;
    // Every check that can fail is done by now, so a refused press leaves the connect state as it
    // was.
    ConnectDragState& connect = app.canvas.connect;
    connect.reset();
    // Armed is not yet active. If the button comes up in this state, release_connect turns the
    // press into a click.
    connect.armed = true;
    connect.source_id = id;
    // The line starts at the handle's anchor, not at the pointer, which may be a little way off
    // it. Both are world points, while press_position is a screen point.
    connect.start = hit->anchor;
    connect.pointer = world;
    connect.press_position = screen;
    return true;
}

// Step 3: a flowchart node under the pointer.
bool begin_flowchart_node_drag(AppState& app, const CanvasPointer& pointer, bool shift, bool alt) {
    FlowchartState* state = flowchart_of(app);
    if (state == nullptr) return false;
    // The test takes the pointer relative to the canvas together with the viewport, and not the
    // world point that the other steps use.
    const diagram::DiagramNode* node = diagram::interaction::hit_node_shape(
        pointer.local(), state->graph, state->layout, canvas_pointer_viewport(app, pointer));
    if (node == nullptr) return false;
    CanvasSelection& selection = app.canvas.selection;
    // A press on a node that is already selected keeps the whole selection, so that several nodes
    // can be dragged together. A plain press on another node selects that node first. With shift
    // the drag is refused, and the press can reach press_empty_canvas, which makes it a click
    // because a node is under it.
    if (!selection.contains(node->name)) {
        if (shift) return false;
        selection.select_node(node->name);
    }
    // This check comes after the selection change, so a node without a box ends up selected but
    // starts no drag here.
    const diagram::layout::NodeBox* box = laid_out_node(*state, *node);
    if (box == nullptr) return false;
    NodeDragState& drag = app.canvas.node_drag;
    drag.reset();
    // The anchor is kept both ways: by numeric id for the graph and by name for the selection and
    // the origins map.
    drag.graph_node = node->id;
    drag.anchor_id = node->name;
    drag.anchor_start = {box->x, box->y};
    drag.press_position = pointer.pointer;
    drag.make_room = alt;
    // Records where each selected node stood at the press. Names of subgraphs, names the graph no
    // longer has and nodes without a layout box are skipped, so origins can hold fewer entries
    // than the selection.
    for (const std::string& id : selection.nodes) {
        if (state->graph.find_subgraph_by_name(id) != nullptr) continue;
        const diagram::DiagramNode* selected = state->graph.find_node_by_name(id);
        if (selected == nullptr) continue;
        if (const diagram::layout::NodeBox* placed = laid_out_node(*state, *selected)) {
            drag.origins.emplace(id, glm::vec2{placed->x, placed->y});
        }
    }
    // Runs only once the press is certain to be a drag, so refused presses take no snapshot.
    capture_drag_start_snapshot(app);
    return true;
}

// Step 5: whatever the type's behaviour finds under the pointer.
bool begin_behavior_drag(AppState& app, glm::vec2 world, glm::vec2 screen, bool shift) {
    AnyViewBehavior holder = make_view_behavior_for_type(app);
    const IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr) return false;
    const std::optional<std::string> hit = behavior->hit_test(world);
    if (!hit) return false;
    // A shift press on something unselected is about the selection, not about moving, so no drag
    // begins.
    if (shift && !app.canvas.selection.contains(*hit)) return false;
    const NodeRects rects = behavior->all_node_bounds();
    DragOrigins origins;
    // begin_node_drag fills origins and returns the id to measure from. That anchor is looked up
    // separately below and need not equal the hit id.
    const std::string anchor = begin_node_drag(app, *behavior, *hit, rects, origins);
    // The start point comes from the first source that knows the anchor: the origins just
    // collected, then the bounds of all nodes, then a direct query. If none does, the pointer's
    // world position stands in, so the drag still has a start.
    glm::vec2 start = world;
    if (const auto found = origins.find(anchor); found != origins.end()) {
        start = found->second;
    } else if (const auto rect = rects.find(anchor); rect != rects.end()) {
        start = {rect->second.rect.x, rect->second.rect.y};
    } else if (const std::optional<NodeBox> box = behavior->node_bounds(anchor)) {
        start = {box->rect.x, box->rect.y};
    }
    NodeDragState& drag = app.canvas.node_drag;
    // The origins were gathered in a local variable, so this reset cannot touch them. They are
    // moved in below.
    drag.reset();
    drag.anchor_id = anchor;
    drag.anchor_start = start;
    // This tests the item that was hit, not the anchor. An empty string marks a drag that did not
    // begin on a subgraph.
    drag.dragged_subgraph = active_diagram_has_subgraph(app, *hit) ? *hit : std::string();
    drag.press_position = screen;
    drag.origins = std::move(origins);
    capture_drag_start_snapshot(app);
    return true;
}

// Step 6: a marquee over empty canvas, else a click.
void press_empty_canvas(AppState& app, const CanvasPointer& pointer, glm::vec2 world, bool shift) {
    // A click here means that something lies under the pointer or that this diagram has no
    // marquee, so no marquee may start.
    bool click = false;
    if (FlowchartState* state = flowchart_of(app)) {
        const diagram::render::RenderViewport viewport = canvas_pointer_viewport(app, pointer);
        // The edge test runs only when no node was hit. Nodes can still turn up here, for example
        // after a shift press on an unselected one.
        click = diagram::interaction::hit_node_shape(pointer.local(), state->graph, state->layout, viewport) !=
                    nullptr ||
                diagram::interaction::hit_edge(pointer.local(), state->graph, state->layout, viewport,
                                               diagram::render::hit_options_from_config(app.render_config));
    } else {
        AnyViewBehavior holder = make_view_behavior(app);
        const IDiagramViewBehavior* behavior = holder.get();
        // The order matters: the null test guards the two calls after it, and the hit test is
        // asked only where a marquee is possible at all.
        click = behavior == nullptr || !behavior->supports_marquee_selection() || behavior->hit_test(world);
    }
    if (click) {
        set_pending_click(app, pointer.pointer);
        return;
    }
    CanvasInteractionState& canvas = app.canvas;
    // Pressed but not active means that the pointer has not yet drawn a marquee. On release, that
    // state counts as a click at marquee_press.
    canvas.marquee_pressed = true;
    canvas.marquee_active = false;
    // Shift is read at the press and stored, and release_marquee uses this value instead of asking
    // the keyboard again.
    canvas.marquee_additive = shift;
    // Start and end are equal at first, which makes an empty rectangle in world coordinates. The
    // screen point is kept apart for the click.
    canvas.marquee_start = world;
    canvas.marquee_end = world;
    canvas.marquee_press = pointer.pointer;
}

}  // namespace

// Uses the current app.view.zoom, so a viewport must be built anew after a zoom and not reused.
diagram::render::RenderViewport canvas_pointer_viewport(const AppState& app, const CanvasPointer& pointer) {
    return canvas_viewport_transform(app, pointer, app.view.zoom);
}

// Goes through the same viewport as the shape hit tests, so both agree on what is under the
// pointer.
glm::vec2 canvas_world_point(const AppState& app, const CanvasPointer& pointer) {
    return diagram::interaction::screen_to_canvas(pointer.local(), canvas_pointer_viewport(app, pointer));
}

// Only notes the click and does not carry it out. Callers on release pass the stored press
// position, so the click counts where the button went down.
void set_pending_click(AppState& app, glm::vec2 screen) {
    app.view.click_candidate = true;
    app.view.click_press_position = screen;
}

// False also covers diagrams whose state has no graph part.
bool active_diagram_has_subgraph(const AppState& app, const std::string& id) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    return state != nullptr && state->graph.find_subgraph_by_name(id) != nullptr;
}

// An item is a container if either the app's subgraph test or the diagram's own behaviour says so.
bool active_diagram_is_container(const AppState& app, const IDiagramViewBehavior& behavior, const std::string& id) {
    return is_container_subgraph(app, id) || behavior.is_container_node(id);
}

// Handles need a single selection and no connect gesture, armed or active. A container subgraph
// can be resized only if the behaviour draws it with a frame, and other nodes only if the
// behaviour supports node resizing.
bool resize_handles_enabled(AppState& app, const IDiagramViewBehavior& behavior) {
    const CanvasInteractionState& canvas = app.canvas;
    if (!canvas.selection.has_single() || canvas.connect.armed || canvas.connect.active) return false;
    const std::string id = canvas.selection.single_id();
    if (is_container_subgraph(app, id)) return behavior.is_framed_container(app, id);
    // Container subgraphs have been dealt with above, so the first test now rules out nodes that
    // only the behaviour calls containers.
    return !active_diagram_is_container(app, behavior, id) && behavior.supports_node_resize();
}

// Finds the nearest corner handle inside the radius, or nothing. The comparison is strict, so a
// point exactly 10 units away misses, and of two equally near corners the lower index wins.
std::optional<Corner> hit_test_resize_handle(glm::vec2 point, const glm::vec4& rect) {
    const std::array<glm::vec2, 8> points = diagram::interaction::handle_points(rect, kHandleMargin);
    std::optional<Corner> best;
    float best_distance = kHandleRadiusSquared;
    // Only the first four of the eight handle points are tested. The cast below needs them to be
    // the corners in the order of the Corner enumerators.
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 d = points[i] - point;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<Corner>(i);
        }
    }
    return best;
}

std::optional<diagram::interaction::SideHandleHit> hit_test_connect_handle(glm::vec2 point, const glm::vec4& rect) {
    return diagram::interaction::hit_side_handle(point, rect, kHandleMargin);
}

// Measured sizes exist for flowcharts and a person rule for C4. Every other diagram, and a
// flowchart name that is not found, gets the plain minimum.
glm::vec2 min_node_size(const AppState& app, const std::string& id) {
    if (const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state)) {
        const diagram::DiagramNode* node = family->flowchart.graph.find_node_by_name(id);
        return node != nullptr ? flowchart_min_size(app, family->flowchart, *node) : kPlainMinimum;
    }
    if (const auto* c4 = std::get_if<C4State>(&app.diagram_state)) return c4_min_size(*c4, id);
    return kPlainMinimum;
}

// Plain nodes use min_node_size. A subgraph must also go on enclosing its members, and how much
// room that takes depends on which corner stays fixed.
glm::vec2 min_resize_size(AppState& app, const IDiagramViewBehavior& behavior, const std::string& id, Corner corner,
                          const glm::vec4& start) {
    if (!active_diagram_has_subgraph(app, id)) return min_node_size(app, id);
    const NodeSizeHint hint = behavior.node_size_hint(app, id);
    if (!hint.member_box) return hint.min_size;
    const glm::vec2 fixed = fixed_corner(corner, start);
    const glm::vec4& members = *hint.member_box;
    // Measures from the fixed corner to the farther side of the member box. With that corner at
    // (0, 0), members {20, 30, 100, 60} and a hint of 40 by 20, the width is max(40, 20, 120) =
    // 120 and the height is max(20, 30, 90) = 90.
    const float width = std::max({hint.min_size.x, std::abs(fixed.x - members.x),
                                  std::abs(fixed.x - (members.x + members.z))});
    const float height = std::max({hint.min_size.y, std::abs(fixed.y - members.y),
                                   std::abs(fixed.y - (members.y + members.w))});
    return {width, height};
}

// The anchor date goes to an ISO parser, so a model that is not PlantUML and names another date
// format gets no base moment. An empty format counts as ISO.
std::optional<std::int64_t> gantt_base_moment(const diagram::gantt::GanttDiagramModel& model) {
    if (!model.is_plantuml() && !model.date_format.empty() && model.date_format != "YYYY-MM-DD") return std::nullopt;
    return diagram::gantt::parse_iso_datetime(diagram::layout::gantt::gantt_anchor_date(model));
}

bool begin_resize_on_handle(AppState& app, glm::vec2 world, glm::vec2 screen) {
    AnyViewBehavior holder = make_view_behavior(app);
    const IDiagramViewBehavior* behavior = holder.get();
    // Handles are tested only where they are enabled, so a press near the corner of an item
    // without them goes on to the next step.
    if (behavior == nullptr || !resize_handles_enabled(app, *behavior)) return false;
    const std::string id = app.canvas.selection.single_id();
    const std::optional<NodeBox> box = behavior->node_bounds(id);
    if (!box) return false;
    const std::optional<Corner> corner = hit_test_resize_handle(world, box->rect);
    if (!corner) return false;
    // Stays 0 for subgraphs and for diagrams that are not flowcharts. A flowchart item that is
    // neither a subgraph nor a known node cancels the resize.
    std::uint32_t graph_node = 0;
    if (const FlowchartState* flowchart = flowchart_of(app); flowchart != nullptr && !active_diagram_has_subgraph(app, id)) {
        const diagram::DiagramNode* node = flowchart->graph.find_node_by_name(id);
        if (node == nullptr) return false;
        graph_node = node->id;
    }
    ResizeDragState& resize = app.canvas.resize;
    // All the ways to fail lie above, so a refused press does not disturb the resize state.
    resize.reset();
    resize.armed = true;
    resize.corner = static_cast<std::int32_t>(*corner);
    resize.graph_node = graph_node;
    resize.node_id = id;
    // The box at the press is saved as position and size. restore_resize_start_box writes it back
    // into the layout before the commit.
    resize.saved_position = {box->rect.x, box->rect.y};
    resize.saved_size = {box->rect.z, box->rect.w};
    resize.press_position = screen;
    // The minimum is worked out once, from the start box and the grabbed corner, and commit_resize
    // uses this stored value again when it snaps.
    resize.min_size = min_resize_size(app, *behavior, id, *corner, box->rect);
    if (const FlowchartState* state = graph_state_part(app.diagram_state)) {
        // Notes whether overrides existed at the press, because this can no longer be told once
        // the resize has written its own.
        resize.had_position_override = has_rect_override(*state, id, false);
        resize.had_size_override = has_rect_override(*state, id, true);
    }
    return true;
}

bool begin_gantt_bar_drag(AppState& app, glm::vec2 world, glm::vec2 screen) {
    auto* gantt = std::get_if<GanttState>(&app.diagram_state);
    if (gantt == nullptr) return false;
    const diagram::layout::gantt::GanttLayoutResult& chart = gantt->layout;
    for (const diagram::layout::gantt::GanttSectionLayout& section : chart.sections) {
        for (const diagram::layout::gantt::GanttBarLayout& bar : section.bars) {
            // A bar without a task id has nothing for the selection or the drag to refer to.
            if (bar.task_id.empty()) continue;
            const ui2::Rect box = chart.bar_box(bar);
            // All four borders count as inside. Where bars overlap, the first in section order
            // takes the press.
            if (world.x < box.x || world.y < box.y || world.x > box.x + box.width || world.y > box.y + box.height) {
                continue;
            }
            app.canvas.selection.select_node(bar.task_id);
            GanttDragState& drag = app.canvas.gantt_drag;
            drag.reset();
            drag.pending = true;
            drag.task_id = bar.task_id;
            drag.press_pointer = screen;
            drag.start_day = bar.start_day;
            drag.end_day = bar.end_day;
            drag.bar_y = bar.box.y;
            drag.bar_y2 = bar.center_y;
            using diagram::interaction::GanttDragMode;
            // A milestone only moves, even when the press lies on its end. Other bars resize from
            // the end grip and move from anywhere else.
            drag.mode = bar.milestone ? GanttDragMode::move_milestone
                        : diagram::interaction::on_bar_end_grip(world, box, false) ? GanttDragMode::resize_end
                                                                                    : GanttDragMode::move;
            // Without a base moment the drag still starts, and start_date keeps its value from the
            // reset.
            if (const std::optional<std::int64_t> base = gantt_base_moment(gantt->model)) {
                // The product is formed in double and cut to whole milliseconds, so a start_day of
                // 2 becomes 172,800,000.
                const auto start = static_cast<std::int64_t>(static_cast<double>(bar.start_day) * kDayMs);
                drag.start_date = diagram::gantt::format_iso_datetime(*base + start);
            }
            return true;
        }
    }
    return false;
}

void handle_canvas_pointer_press(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                 const CanvasPointer& pointer) {
    // While a pan is on, the press belongs to it and must not select or drag anything.
    if (app.view.middle_pan || app.view.space_pan) return;
    if (!input.mouse_pressed(kPrimaryButton) || !pointer.inside) return;
    // The toolbar lies over the canvas, so its area has to be ruled out before any canvas hit
    // test.
    if (app.node_toolbar.contains(ui, pointer.pointer)) return;
    const glm::vec2 world = canvas_world_point(app, pointer);
    const glm::vec2 screen = pointer.pointer;
    const bool shift = input.shift_down();
    // Handles come before the bodies of nodes, so a press where both could match resizes or
    // connects and does not move the node.
    if (begin_resize_on_handle(app, world, screen)) return;
    {
        AnyViewBehavior holder = make_view_behavior(app);
        if (begin_connect_on_handle(app, holder.get(), world, screen)) return;
    }
    if (begin_flowchart_node_drag(app, pointer, shift, input.alt_down())) return;
    // Bars are tried before the general behaviour drag, which could otherwise claim the same press
    // without a Gantt mode or dates.
    if (begin_gantt_bar_drag(app, world, screen)) return;
    if (begin_behavior_drag(app, world, screen, shift)) return;
    press_empty_canvas(app, pointer, world, shift);
}

}  // namespace app
