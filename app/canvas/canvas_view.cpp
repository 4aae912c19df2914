/*
 * Draws the active diagram with its background, grid, title, overlays and size label.
 * paint_diagram_canvas is the outermost step: it resets the label cache, paints what lies
 * underneath, calls render_active_diagram and puts the overlay on top. render_active_diagram
 * gathers app state and options into SceneDrawInputs, and draw_diagram_state dispatches on the
 * state's type to a function that fills that renderer's configuration. The inputs hold pointers to
 * locals and app state, so they are valid for the one draw call only. Layers count upwards from
 * the z passed in, with grid and background just below it.
 */
#include "app/canvas/canvas_view.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

#include "app/canvas/active_state.hpp"
#include "app/canvas/canvas_overlay.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/explorer/collapsed_containers.hpp"
#include "app/convert/pixel_snap.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/rebuild/state_rebuild.hpp"
#include "app/bootstrap/document_save.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/shell/canvas_grid.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/render/c4_render.hpp"
#include "diagram/render/class_render.hpp"
#include "diagram/render/decorations.hpp"
#include "diagram/render/er_render.hpp"
#include "diagram/render/flowchart_renderer.hpp"
#include "diagram/render/gantt_render.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/sequence_render.hpp"
#include "diagram/render/state_render.hpp"
#include "diagram/layout/note_nodes.hpp"
#include "layout/state/state_layout.hpp"
#include "ui2/assets/image_data.hpp"

namespace app {

namespace dr = diagram::render;

namespace {

// The laid-out extent of a graph-based state; none when it is empty.
std::optional<diagram::geometry::Bounds> drawing_bounds_of(const FlowchartState& flowchart) {
    const diagram::geometry::Bounds bounds = flowchart.layout.content_bounds();
    if (bounds.is_empty()) return std::nullopt;
    return bounds;
}

// The box the generic title stands over: graph-based states from their
// layout, a mixed view from the union of its parts.
std::optional<diagram::geometry::Bounds> title_box_of(const DiagramState& state) {
    if (const FlowchartState* graph = graph_state_part(state)) return drawing_bounds_of(*graph);
    const auto* mixed = std::get_if<MixedState>(&state);
    if (mixed == nullptr) return std::nullopt;
    std::optional<diagram::geometry::Bounds> box;
    for (const MixedPart& part : mixed->parts) {
        // Parts without a graph, such as a sequence, have no bounds to offer here and do not
        // affect the title.
        const FlowchartState* graph = graph_state_part(part.state);
        if (graph == nullptr) continue;
        const std::optional<diagram::geometry::Bounds> own = drawing_bounds_of(*graph);
        if (!own) continue;
        // The first part with bounds starts the union. Starting from a zero box would pull the
        // point 0, 0 into it.
        if (!box) {
            box = own;
            continue;
        }
        // Each side grows on its own: x from 0 to 100 joined with x from 50 to 180 gives 0 to 180.
        box->min_x = std::min(box->min_x, own->min_x);
        box->min_y = std::min(box->min_y, own->min_y);
        box->max_x = std::max(box->max_x, own->max_x);
        box->max_y = std::max(box->max_y, own->max_y);
    }
    return box;
}

// The flag at the end marks the area as set; without a rectangle the default area is returned.
dr::VisibleArea visible_area_of(const std::optional<glm::vec4>& rect) {
    if (!rect) return {};
    return {rect->x, rect->y, rect->z, rect->w, true};
}

dr::EdgeLabelPlacementOptions placement_options(const LabelPlacementInputs& in) {
    return {static_cast<std::uint8_t>(in.enabled ? 1 : 0), in.padding_px, in.max_iterations,
            in.convergence_threshold_px};
}

// What every per-type configuration takes from the inputs.
template <class Config>
void apply_scene_inputs(Config& config, const SceneStep& step, const dr::InteractionHighlight& highlight) {
    config.image_drawer = step.inputs.image_drawer;
    config.label_layout_cache = step.inputs.render_cache;
    config.label_placement = placement_options(step.inputs.label_placement);
    // The selected nodes are merged into the interaction state the configuration already has, so
    // its own defaults serve as the base.
    config.interaction = dr::interaction_state_for(highlight, config.interaction, step.selected_nodes);
}

// Every node draws in a band of its own, and the labels above the last one.
int layer_count_of(const FlowchartState& state) {
    return state.layout.nodes.empty() ? 0 : static_cast<int>(state.layout.nodes.size()) + 1;
}

// A static object, so the reference stays valid after the call and callers without highlights
// share one empty set.
const CanvasHighlights& no_highlights() {
    static const CanvasHighlights none;
    return none;
}

// The kind the state was read as, where it keeps one.
diagram::DiagramType scene_kind(const AppState& app) {
    // A kind stored with the state is preferred, and the app's current kind is asked for only when
    // the state is neither graph-based nor a Gantt chart.
    if (const FlowchartState* graph = graph_state_part(app.diagram_state)) return graph->kind;
    if (const auto* gantt = std::get_if<GanttState>(&app.diagram_state)) return gantt->kind;
    return current_diagram_kind(app);
}

bool has_flowchart_part(const MixedState& mixed) {
    return std::any_of(mixed.parts.begin(), mixed.parts.end(),
                       [](const MixedPart& part) { return std::holds_alternative<FlowchartFamilyState>(part.state); });
}

bool shows_size_label(const DiagramState& state) {
    if (std::holds_alternative<FlowchartFamilyState>(state)) return true;
    const auto* mixed = std::get_if<MixedState>(&state);
    return mixed != nullptr && has_flowchart_part(*mixed);
}

// Looks up the resized node through the view behaviour, so that the box is also found in a mixed
// view. There is no result when the state has no behaviour or the node no bounds.
std::optional<NodeBox> resized_node_bounds(const AppState& app) {
    // The behaviour only reads the state here.
    const AnyViewBehavior behavior = make_view_behavior_for(const_cast<AppState&>(app), false);
    const IDiagramViewBehavior* view = behavior.get_const();
    if (view == nullptr) return std::nullopt;
    return view->node_bounds(app.canvas.resize.node_id);
}

// Paints the background a flowchart asks for. The colour fills the visible canvas, while the image
// covers just the diagram's content and so moves and scales with it. The colour lies at z - 3 and
// the image at z - 2, both under the grid at z - 1.
void draw_background(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                     const ui2::Rect& visible, int z, const dr::LabelImageRenderer& images) {
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr) return;
    const diagram::DiagramGraph& graph = family->flowchart.graph;
    if (graph.background_color) context.fill_rect(visible, *graph.background_color, z - 3);
    if (graph.background_image.empty()) return;
    // Without content there is no box to stretch the image over, so it is left out.
    const std::optional<ContentBounds> box = active_diagram_content_bounds(app);
    if (!box) return;
    const float s = view.zoom;
    const ui2::Rect target{box->min.x * s + view.offset.x, box->min.y * s + view.offset.y, box->size.x * s,
                           box->size.y * s};
    images(context, graph.background_image, target, z - 2);
}

// Draws the image at its display size times the zoom, with its top left corner at the viewport's
// offset. Nothing is drawn without a loaded image or a usable drawer; the drawer is tested both as
// a pointer and as a callable.
void draw_image_state(const ImageState& image, const SceneDrawInputs& inputs, ui2::IUIRenderContext& context,
                      const dr::RenderViewport& view, int z) {
    if (!image.image || inputs.image_drawer == nullptr || !*inputs.image_drawer) return;
    const float w = static_cast<float>(image.image->display_width());
    const float h = static_cast<float>(image.image->display_height());
    // Written as a negated comparison, so that a size that is not a number ends here as well as
    // zero or a negative one.
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    const ui2::Rect rect =
        snap_rect_to_pixels({view.offset.x, view.offset.y, w * view.zoom, h * view.zoom}, inputs.ui_scale);
    (*inputs.image_drawer)(context, image.path, rect, z);
}

void draw_sequence_state(const SequenceState& state, const SceneStep& step) {
    dr::SequenceRenderStyle style;
    // The dialect's defaults go in first; the scene inputs and label format set below must come
    // after, or they would be overwritten.
    dr::init_sequence_render_style(style, step.inputs.plantuml_dialect ? dr::SequenceDialect::PlantUml
                                                                       : dr::SequenceDialect::Mermaid);
    apply_scene_inputs(style, step, step.highlights.live_highlight);
    // Labels are drawn in the markup the layout measured them in.
    style.label_format = diagram::label_text_format_of_kind(state.kind);
    dr::render_sequence_diagram(step.context, state.model, state.layout, style, step.view, step.z,
                                visible_area_of(step.visible_rect));
}

void draw_gantt_state(const GanttState& state, const SceneStep& step) {
    dr::GanttRenderStyle style;
    apply_scene_inputs(style, step, step.highlights.live_highlight);
    // The marker is the y at which a dragged bar would be inserted, worked out by
    // render_active_diagram during a reorder.
    style.insertion_y = step.highlights.gantt_drop_marker;
    dr::render_gantt_chart(step.context, state.model, state.layout, style, step.view, step.z,
                           visible_area_of(step.visible_rect));
}

// Draws the view's title over the diagram for the kinds that draws_generic_title admits. States
// without a title box, such as an empty graph, get none even when the title is set.
void draw_generic_title(const DiagramState& state, const SceneDrawInputs& inputs, ui2::IUIRenderContext& context,
                        const dr::RenderViewport& view, int z) {
    if (inputs.title == nullptr || !draws_generic_title(inputs.diagram_kind, *inputs.title)) return;
    const std::optional<diagram::geometry::Bounds> box = title_box_of(state);
    if (!box) return;
    dr::LabelSettings settings;
    // The label settings come from the render configuration when there is one; the image drawer
    // and the layout cache are then set over them, so the title uses the same ones as the rest of
    // the scene.
    if (inputs.render_config != nullptr) settings = inputs.render_config->label_settings();
    settings.image_renderer = inputs.image_drawer;
    settings.layout_cache = inputs.render_cache;
    const dr::TextCarrier carrier = dr::make_text_carrier(context, settings);
    dr::draw_diagram_title(context, *inputs.title, *box, carrier, view, z);
}

}  // namespace

// Options for drawing into an export: the flags set here leave out the grid and whatever belongs
// to editing, such as selection, guides and marquee. static_output also turns off the interactive
// toggles. The two pointers are stored as given, so their targets must live as long as the options
// are used.
RenderOptions export_render_options(const dr::LabelImageRenderer* image_drawer,
                                    dr::OpacityLayerTarget* opacity_layers) {
    RenderOptions options;
    options.no_grid = true;
    options.no_selection_highlight = true;
    options.no_live_highlight = true;
    options.no_guides = true;
    options.no_connect_preview = true;
    options.no_marquee = true;
    options.no_size_label = true;
    options.no_diagnostics_overlay = true;
    options.static_output = true;
    options.image_drawer = image_drawer;
    options.opacity_layers = opacity_layers;
    return options;
}

// The kinds listed get no generic title, whatever the text is. Other kinds get one when the title
// is not empty, so a new kind has it by default.
bool draws_generic_title(diagram::DiagramType kind, std::string_view title) noexcept {
    switch (kind) {
        case diagram::DiagramType::Sequence:
        case diagram::DiagramType::Class:
        case diagram::DiagramType::Gantt:
        case diagram::DiagramType::PlantumlSequence:
        case diagram::DiagramType::PlantumlClass:
        case diagram::DiagramType::PlantumlGantt: return false;
        default: return !title.empty();
    }
}

// Gives the y at which a dragged bar would land in a section: the top of the bar now at that
// index, or the bottom of the last bar when the index is past the end. With bars at y 10 and 40,
// both 20 high, index 1 gives 40 and index 2 gives 60. The result is -1 for an unknown section, an
// empty one or a negative index.
float gantt_drop_position(const diagram::layout::gantt::GanttLayoutResult& layout, std::int32_t row,
                          std::int32_t drop_index) {
    // The sign is tested before the cast, because a negative row would turn into a huge unsigned
    // number.
    if (row < 0 || static_cast<std::size_t>(row) >= layout.sections.size()) return -1.0f;
    const std::vector<diagram::layout::gantt::GanttBarLayout>& bars = layout.sections[row].bars;
    if (bars.empty() || drop_index < 0) return -1.0f;
    if (static_cast<std::size_t>(drop_index) >= bars.size()) return bars.back().box.y + bars.back().box.height;
    return bars[drop_index].box.y;
}

// Collects hover, editor and selection highlights, leaving out the groups that the options switch
// off. The highlighted names and edges are pointers into app.canvas.highlight, so the result must
// not outlive the app state, and a later change of the highlight shows through it.
dr::InteractionHighlight make_live_highlight(const AppState& app, const RenderOptions& options) {
    dr::InteractionHighlight live;
    if (!options.no_live_highlight) {
        live.editor_node_id = app.render_config.highlight.editor_node_id;
        live.editor_edge_index = app.render_config.highlight.editor_edge_index;
        live.hover_node_id = app.hovered_node_id;
        live.hover_edge_index = app.hovered_edge_index;
        live.theme_value = app.render_config.highlight.theme_value;
        live.theme_node_id = app.render_config.highlight.theme_node_id;
    }
    if (!options.no_selection_highlight) {
        live.selected_edge_index = static_cast<int>(selected_edge_index(app));
        live.highlighted_node_ids = &app.canvas.highlight.node_names;
        live.highlighted_edge_indices = &app.canvas.highlight.edge_ids;
    }
    return live;
}

// Tells how many layer bands the drawing takes, so that the overlay can be put above it. A mixed
// view counts one band per group plus the bands of its graph parts: two groups with parts of 3 and
// 5 nodes give 2 + 4 + 6 = 12. States without a graph, such as a sequence or a Gantt chart, count
// 0.
int diagram_layer_count(const AppState& app) {
    if (const FlowchartState* graph = graph_state_part(app.diagram_state)) return layer_count_of(*graph);
    const auto* mixed = std::get_if<MixedState>(&app.diagram_state);
    if (mixed == nullptr) return 0;
    int count = static_cast<int>(mixed->groups.size());
    for (const MixedPart& part : mixed->parts) {
        if (const FlowchartState* graph = graph_state_part(part.state)) count += layer_count_of(*graph);
    }
    return count;
}

// Draws a flowchart with the configured look. Unlike the other graph types it takes the theme
// highlight, which render_active_diagram has already brought in line with the options.
void draw_flowchart_state(const FlowchartState& state, const SceneStep& step) {
    dr::FlowchartRenderConfig config;
    // A copy, so that the values set below for this one drawing do not change the shared
    // configuration.
    if (step.inputs.render_config != nullptr) config = *step.inputs.render_config;
    apply_scene_inputs(config, step, step.highlights.theme_highlight);
    config.group_toggles = step.inputs.interactive;
    config.animation_clock = step.inputs.elapsed_seconds;
    // Labels are drawn in the markup they were measured in.
    config.label_format = state.graph.label_format;
    // Stands in when the caller gives no cache: the renderer needs one, and this one is dropped
    // when the function returns.
    dr::RenderCache local;
    dr::RenderCache& cache = step.inputs.render_cache != nullptr ? *step.inputs.render_cache : local;
    // Set again after apply_scene_inputs, which stored the caller's pointer; that may be null
    // while the cache chosen here is not.
    config.label_layout_cache = &cache;
    // Edge state is kept between frames only with a shared cache and a non-zero generation. The
    // local cache ends with this call, so a pointer to state kept in it would be of no use.
    dr::ViewRenderState* kept = step.inputs.render_cache != nullptr && step.inputs.view_generation
                                    ? dr::edge_state_for(cache, step.view_key, step.inputs.view_generation)
                                    : nullptr;
    const dr::RenderArgs args{step.context, state.layout, step.view, step.z, visible_area_of(step.visible_rect),
                              nullptr, kept};
    dr::render_flowchart(args, state.graph, config, cache, nullptr, step.inputs.opacity_layers);
}

// A class diagram is laid out as a flowchart, so graph, node index and layout come from that part,
// while the class model and its tables come from the state itself.
void draw_class_state(const ClassState& state, const SceneStep& step) {
    dr::ClassRenderConfig config;
    apply_scene_inputs(config, step, step.highlights.live_highlight);
    // Labels are drawn in the markup the layout measured them in.
    config.label_format = diagram::label_text_format_of_kind(state.flowchart.kind);
    const dr::ClassRenderInputs inputs{state.model,          state.flowchart.graph,  state.flowchart.node_index,
                                       state.relation_by_edge, state.note_node_ids, state.styles,
                                       state.qualifier_boxes,  state.junctions};
    const dr::RenderArgs args{step.context, state.flowchart.layout, step.view, step.z,
                              visible_area_of(step.visible_rect), nullptr, nullptr};
    dr::render_class_diagram(args, inputs, config, step.inputs.render_cache);
}

// Draws a state diagram from its flowchart layout. The notes are laid out as nodes, so their boxes
// are gathered by name first and passed to the renderer beside the model.
void draw_state_diagram_state(const StateDiagramState& state, const SceneStep& step) {
    dr::StateRenderConfig config;
    apply_scene_inputs(config, step, step.highlights.live_highlight);
    // Labels are drawn in the markup the layout measured them in.
    config.label_format = diagram::label_text_format_of_kind(state.flowchart.kind);
    // One box per note, by its node's name, from the drawn layout.
    std::vector<std::string> note_names;
    // Names follow the order of the model's notes, and index i has to be the same note here as in
    // the layout's naming, or a note's text would end up with another node.
    note_names.reserve(state.model.notes.size());
    for (std::size_t i = 0; i < state.model.notes.size(); ++i)
        note_names.push_back(diagram::layout::state_note_name(i));
    std::vector<ui2::Rect> note_boxes;
    diagram::layout::statediag::boxes_for_names(note_names, state.flowchart.node_index, state.flowchart.layout,
                                                note_boxes);
    const std::vector<dr::StateLabelSize> label_sizes = detail::state_label_sizes(state);
    const dr::StateSceneView view{state.model,  state.flowchart.node_index, state.transition_by_edge,
                                  note_boxes,   note_names,                 state.link_note_boxes,
                                  label_sizes};
    const dr::RenderArgs args{step.context, state.flowchart.layout, step.view, step.z,
                              visible_area_of(step.visible_rect), nullptr, nullptr};
    dr::render_state_diagram(args, state.flowchart.graph, view, config, step.inputs.render_cache);
}

// Fills the theme by hand and not through apply_scene_inputs, so label placement and interaction
// are set here one by one. The node ids and the relationships by edge are copied into the index
// types of the renderer for this call.
void draw_er_state(const ErState& state, const SceneStep& step) {
    dr::ErTheme theme;
    theme.spread_labels = placement_options(step.inputs.label_placement);
    theme.interaction =
        dr::interaction_state_for(step.highlights.live_highlight, dr::default_interaction_state(), step.selected_nodes);
    const dr::ErNodeIds node_ids(state.flowchart.node_index.begin(), state.flowchart.node_index.end());
    const diagram::layout::LayoutResult& layout = state.flowchart.layout;
    const dr::ErRelationshipIndex relationships(layout.relationship_of_edge.begin(), layout.relationship_of_edge.end());
    const dr::ErDrawContext draw{step.context, state.flowchart.layout, step.view, step.z,
                                 visible_area_of(step.visible_rect), nullptr};
    dr::draw_er_diagram(draw, state.flowchart.graph, state.model, node_ids, relationships, layout.er_column_widths, theme,
                        step.inputs.render_cache);
}

void draw_c4_state(const C4State& state, const SceneStep& step) {
    // The model is optional and dereferenced below, so a state without one draws nothing.
    if (!state.model) return;
    dr::C4RenderConfig config;
    apply_scene_inputs(config, step, step.highlights.live_highlight);
    config.label_format = state.settings.label_format;
    // Collapse toggles are for the window; exports draw none.
    config.toggles_enabled = step.inputs.interactive;
    // The drawn layout holds the C4 tables: nothing is copied per frame.
    const dr::RenderArgs args{step.context, state.flowchart.layout, step.view, step.z,
                              visible_area_of(step.visible_rect), nullptr, nullptr};
    dr::render_c4_diagram(args, *state.model, state.style_tables, state.flowchart.node_index, state.boundary_index,
                          config, step.inputs.collapsed_groups, step.inputs.render_cache);
}

namespace {

// One step per alternative; nothing for those the canvas does not draw.
void draw_step(const FlowchartFamilyState& state, const SceneStep& step) { draw_flowchart_state(state.flowchart, step); }
// These overloads are what std::visit selects from, for the whole diagram as well as for a part of
// a mixed view. A new alternative of either variant needs one here, or the visit does not compile.
void draw_step(const SequenceState& state, const SceneStep& step) { draw_sequence_state(state, step); }
void draw_step(const ClassState& state, const SceneStep& step) { draw_class_state(state, step); }
void draw_step(const StateDiagramState& state, const SceneStep& step) { draw_state_diagram_state(state, step); }
void draw_step(const ErState& state, const SceneStep& step) { draw_er_state(state, step); }
void draw_step(const GanttState& state, const SceneStep& step) { draw_gantt_state(state, step); }
void draw_step(const C4State& state, const SceneStep& step) { draw_c4_state(state, step); }
void draw_step(const ImageState& state, const SceneStep& step) {
    draw_image_state(state, step.inputs, step.context, step.view, step.z);
}
void draw_step(const MixedState& state, const SceneStep& step) { draw_mixed_state(state, step); }
// An empty state and a markdown document have no drawing on the canvas; the empty overloads keep
// the visit complete.
void draw_step(const std::monostate&, const SceneStep&) {}
void draw_step(const MarkdownState&, const SceneStep&) {}

}  // namespace

// Draws one state with its title. The highlights are optional in the inputs: without them the
// shared empty set is used and no nodes count as selected.
void draw_diagram_state(const DiagramState& state, const SceneDrawInputs& inputs, ui2::IUIRenderContext& context,
                        const dr::RenderViewport& view, int z, const std::optional<glm::vec4>& visible_rect) {
    const CanvasHighlights& highlights = inputs.highlights != nullptr ? *inputs.highlights : no_highlights();
    // The step bundles references and pointers to the arguments, so it is good for this call and
    // must not be stored.
    const SceneStep step{inputs,  highlights,   context,
                         view,    z,            visible_rect,
                         highlights.selection != nullptr ? &highlights.selection->selection.nodes : nullptr,
                         inputs.view_key};
    std::visit([&step](const auto& alternative) { draw_step(alternative, step); }, state);
    // The title goes last and has its own checks, so it is also reached for states whose draw step
    // did nothing.
    draw_generic_title(state, inputs, context, view, z);
}

// The same dispatch for one part of a mixed view. No title is drawn here, since the generic one
// stands over the union of the parts.
void draw_part_state(const MixedPartState& state, const SceneStep& step) {
    std::visit([&step](const auto& alternative) { draw_step(alternative, step); }, state);
}

// The casts cut off the fraction and do not round: 120.9 by 40.2 becomes "120x40".
std::string size_label_text(glm::vec2 size) {
    return std::to_string(static_cast<long long>(size.x)) + "x" + std::to_string(static_cast<long long>(size.y));
}

// Shows the size beside the pointer, 14 px to the right and below. The text is measured first, so
// that the box can leave 3 px around it on each side. Box and text lie at z + 50 and z + 51.
void draw_size_label(ui2::IUIRenderContext& context, glm::vec2 size, glm::vec2 pointer, int z) {
    const std::string text = size_label_text(size);
    const glm::vec2 at = pointer + glm::vec2(14.0f, 14.0f);
    const ui2::FontHandle font = context.resolve_font_role(0).regular;
    const ui2::TextLayoutSummary laid = context.layout_text(font, 11, text);
    const ui2::Rect box{at.x - 3.0f, at.y - 3.0f, laid.width + 6.0f, laid.height + 6.0f};
    context.fill_rounded_rect(box, {0.1f, 0.1f, 0.15f, 0.85f}, z + 50, ui2::CornerRadii{2.0f, 2.0f, 2.0f, 2.0f});
    context.draw_text_in_rect(font, 11, text, box, ui2::TextAlign::Start, ui2::TextAlign::Centre,
                              {0.9f, 0.9f, 0.9f, 1.0f}, z + 51);
}

// Builds the highlights and scene inputs from the app state, draws the diagram, and adds the size
// label while a node is being resized. The options decide what is left out, so the window and an
// export can share this path.
void render_active_diagram(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                           int z, const std::optional<glm::vec4>& visible_rect, glm::vec2 pointer,
                           const RenderOptions& options) {
    CanvasHighlights highlights;
    highlights.live_highlight = make_live_highlight(app, options);
    // A copy, because fields are cleared below according to the options while the app's own
    // highlight has to stay as it is.
    highlights.theme_highlight = app.render_config.highlight;
    dr::InteractionHighlight& theme = highlights.theme_highlight;
    // The hovered node comes from the live highlight, which is left at its default when live
    // highlights are off, so it needs no clearing in the branch below.
    theme.hover_node_id = highlights.live_highlight.hover_node_id;
    if (options.no_live_highlight) {
        theme.editor_node_id.clear();
        theme.theme_node_id.clear();
        theme.theme_value = 0;
        theme.hover_edge_index = 0;
        theme.editor_edge_index = 0;
    }
    // Clearing the theme's fields is needed besides the option check in make_live_highlight, since
    // the copied theme may hold a selection of its own.
    if (options.no_selection_highlight) {
        theme.selected_edge_index = 0;
        theme.highlighted_node_ids = nullptr;
        theme.highlighted_edge_indices = nullptr;
    } else {
        highlights.selection = &app.canvas;
        // Points at the string inside the optional, which is valid as long as the selection does
        // not change during the drawing.
        if (app.canvas.selection.edge) highlights.selected_edge_id = &*app.canvas.selection.edge;
    }
    if (const auto* gantt = std::get_if<GanttState>(&app.diagram_state)) {
        const GanttDragState& drag = app.canvas.gantt_drag;
        // The insertion marker belongs to a reorder; moving or resizing a bar changes its days and
        // leaves its row alone.
        if (drag.active && drag.mode == diagram::interaction::GanttDragMode::reorder)
            highlights.gantt_drop_marker = gantt_drop_position(gantt->layout, drag.slot_section, drag.slot_task_index);
    }

    // Kept in a local that lives to the end of the function, because the inputs store a pointer to
    // the drawer. It stays empty when the caller brings one, and is then not used.
    const dr::LabelImageRenderer builtin = options.image_drawer == nullptr ? make_document_image_drawer(app)
                                                                           : dr::LabelImageRenderer{};
    SceneDrawInputs inputs;
    inputs.render_config = &app.render_config;
    const LabelPlacementSettings& placement = app.settings.label_placement;
    // Label placement is off while a node is dragged, whatever the setting says, which spares the
    // iterations on each frame of the drag.
    inputs.label_placement = {placement.enabled && !app.canvas.node_drag.active, placement.padding_px,
                              placement.max_iterations, placement.convergence_threshold_px};
    inputs.diagram_kind = scene_kind(app);
    inputs.plantuml_dialect = dialect_for_path(app.active_path) == diagram::text::Dialect::plantuml;
    inputs.title = &app.active_view_title;
    inputs.render_cache = &app.render_cache;
    inputs.collapsed_groups = active_collapsed_containers(app);
    inputs.highlights = &highlights;
    inputs.ui_scale = app.font_resources.display_scale;
    inputs.interactive = !options.static_output;
    inputs.elapsed_seconds = options.elapsed_seconds;
    inputs.image_drawer = options.image_drawer != nullptr ? options.image_drawer : &builtin;
    inputs.opacity_layers = options.opacity_layers;
    inputs.hover_point = options.hover_point;
    inputs.view_generation = app.view.view_generation;
    // The view id is hashed to a number that serves as the key of the edge state kept in the
    // cache, so views do not share theirs.
    inputs.view_key = std::hash<std::string>{}(active_view_id_ref(app));
    draw_diagram_state(app.diagram_state, inputs, context, view, z, visible_rect);

    // Left after the diagram is drawn: the label needs an active resize, a state with a flowchart
    // in it and an option that does not forbid it.
    if (options.no_size_label || !app.canvas.resize.active || !shows_size_label(app.diagram_state)) return;
    if (const std::optional<NodeBox> box = resized_node_bounds(app))
        draw_size_label(context, {box->rect.z, box->rect.w}, pointer, z);
}

// Paints a whole frame of the canvas from bottom to top: background, grid, diagram and overlay.
// The order of the calls goes along with the z values, from z - 3 for the background colour up to
// the overlay above the last node band.
void paint_diagram_canvas(const AppState& app, ui2::IUIRenderContext& context, const dr::RenderViewport& view,
                          const ui2::Rect& canvas_rect, int z, glm::vec2 pointer, const RenderOptions& options) {
    // Stays empty for a canvas without width or height. The background is then skipped, and the
    // renderers get an area that is not marked as set.
    std::optional<glm::vec4> visible_rect;
    if (canvas_rect.width > 0.0f && canvas_rect.height > 0.0f)
        visible_rect = glm::vec4(canvas_rect.x, canvas_rect.y, canvas_rect.width, canvas_rect.height);
    // Has to come before the drawing, because the title and the diagram's labels go through this
    // same cache.
    dr::reset_label_cache(app.render_cache);
    if (visible_rect) {
        const dr::LabelImageRenderer builtin =
            options.image_drawer == nullptr ? make_document_image_drawer(app) : dr::LabelImageRenderer{};
        draw_background(app, context, view, canvas_rect, z,
                        options.image_drawer != nullptr ? *options.image_drawer : builtin);
    }
    // A markdown document or an image gets no grid, even when the options allow one.
    if (!options.no_grid && !active_document_is_markdown(app) && !active_document_is_image(app)) {
        draw_canvas_grid(context, canvas_rect, view, app.settings.canvas, z - 1);
    }
    render_active_diagram(app, context, view, z, visible_rect, pointer, options);
    // Each layer band is 32 z values high, so the overlay starts past the last one: a flowchart of
    // three nodes has four bands and puts it at z + 128. With a count of 0 it starts at z itself,
    // and the offsets inside the overlay do the rest.
    const int overlay_z = z + 32 * diagram_layer_count(app);
    draw_canvas_status_overlay(app, context, view, canvas_rect, overlay_z, options);
}

}  // namespace app
