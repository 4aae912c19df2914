/*
 * Builds the state of a state diagram from a view by one of three paths: restoring stored boxes,
 * updating geometry on an earlier state, or running a layout engine over the model. The engine
 * path moves the layout result into the flowchart part and keeps two layouts there, base_layout as
 * reference and layout as what is drawn. Later geometry work compares the two to tell moved boxes
 * from untouched ones. Notes get boxes of their own, placed beside their targets where the
 * restored layout has none, and refresh_state_geometry reconciles notes and labels with the drawn
 * boxes.
 */
#include "app/rebuild/state_rebuild.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/log_message.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/rebuild/flowchart_rebuild.hpp"
#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/route_pass.hpp"
#include "app/rebuild/seeding.hpp"
#include "diagram/layout/note_nodes.hpp"
#include "diagram/layout/note_placement.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/routing_options.hpp"
#include "layout/routing/transition_label_measure.hpp"
#include "layout/state/state_layout.hpp"
#include "model/bridge/state_export.hpp"

namespace app::detail {

namespace statelayout = diagram::layout::statediag;
using ::layout::NotePlacementSide;

namespace {

constexpr std::int32_t kNotePushLimit = 64;

// The transitions the layout left without a route, and those it routed to
// nothing, get a simple route around the boxes.
void route_unrouted_transitions(const diagram::DiagramGraph& graph, const diagram::layout::LayoutConfig& config,
                                diagram::layout::LayoutResult& layout) {
    for (auto route = layout.edge_routes.begin(); route != layout.edge_routes.end();) {
        // A route with fewer than two points draws no line. It is erased so that the edge counts
        // as missing for the next step; erase returns the iterator to continue from.
        route = route->second.size() < 2 ? layout.edge_routes.erase(route) : std::next(route);
    }
    route_missing_edges(graph, config, layout);
    // Comes last so that it also covers routes just added for flagged edges.
    diagram::layout::drop_routes_of_flagged_edges(graph, layout);
}

// Consumes the result: graph, layout, indexes and label data are moved into the state, while the
// diagnostics stay behind to be logged at the end.
void take_layout(StateDiagramState& state, statelayout::StateLayoutResult&& result, diagram::DiagramType kind,
                 const diagram::layout::LayoutConfig& config) {
    FlowchartState& part = state.flowchart;
    part.kind = kind;
    part.graph = std::move(result.graph);
    part.base_layout = std::move(result.layout);
    route_unrouted_transitions(part.graph, config, part.base_layout);
    // Copied after the missing routes are filled in, so that both layouts start out identical.
    part.layout = part.base_layout;
    part.node_index = std::move(result.node_of_state);
    part.debug_report = std::move(result.debug_report);
    state.transition_by_edge = std::move(result.edge_transition);
    state.label_blocks = std::move(result.label_blocks);
    state.lane_labels = std::move(result.lane_labels);
    state.note_boxes = std::move(result.note_boxes);
    // What the layout left out of the model: repeated states, containment loops.
    if (log_enabled(kLogWarn)) {
        for (const diagram::parser::ParseError& diagnostic : result.diagnostics) log_message(kLogWarn, diagnostic.message);
    }
}

statelayout::StateLayoutRequest state_layout_request(const diagram::statediag::StateDiagramModel& model,
                                                     const statelayout::StateLayoutConfig& state_config,
                                                     const pipeline::BuildContext& build,
                                                     const diagram::layout::LayoutConfig& config) {
    // The request keeps pointers to the model and the state config, so both have to outlive the
    // layout run that uses it.
    statelayout::StateLayoutRequest request;
    request.model = &model;
    request.state_config = &state_config;
    request.config = config;
    request.track_reserve = diagram::layout::routing_options_for_engine(build.engine_kind).tuning;
    return request;
}

// A box with either side at 0 or below counts as unsized: it keeps its position and takes both
// sides from the fallback. A 40 by 0 box thus gets the full fallback size, not a width of 40.
ui2::Rect box_or_default(const diagram::layout::NodeBox& box, glm::vec2 fallback) {
    if (box.width <= 0.0f || box.height <= 0.0f) return {box.x, box.y, fallback.x, fallback.y};
    return {box.x, box.y, box.width, box.height};
}

std::vector<std::string> note_names_of(const diagram::statediag::StateDiagramModel& model) {
    std::vector<std::string> names;
    names.reserve(model.notes.size());
    // One name per note, with none skipped, so that position n in the list belongs to note n of
    // the model.
    for (std::size_t n = 0; n < model.notes.size(); ++n) names.push_back(diagram::layout::state_note_name(n));
    return names;
}

// The view's states from the stored layout alone: the state graph, boxes
// where they were stored (the layout's own size where none was), notes
// without a stored box placed beside their targets. No engine runs.
DiagramState rebuild_restored(const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    StateDiagramState state;
    state.model = model_bridge::view_to_state_diagram(*rebuild.view);
    const diagram::layout::LayoutConfig& config = *rebuild.layout_config;
    const statelayout::StateLayoutConfig state_config = state_layout_config_for(rebuild.diagram_kind, config);
    statelayout::StateGraphBuild graph = statelayout::build_state_graph(state.model, state_config);
    FlowchartState& part = state.flowchart;
    part.kind = rebuild.diagram_kind;
    part.graph = std::move(graph.graph);
    part.node_index = std::move(graph.node_of_state);
    state.transition_by_edge = std::move(graph.edge_transition);
    state.engine_kind = rebuild.build->engine_kind;
    // Needs transition_by_edge, which was filled from the graph build just above. The lane labels
    // in turn read the label blocks measured here.
    statelayout::measure_transition_labels(state.model, state.transition_by_edge, state_config, state.label_blocks);
    statelayout::measure_lane_labels(part.graph, state.label_blocks, state_config.text_metrics, state_config.notation,
                                     state.lane_labels);
    part.node_elements = index_elements_by_key(*rebuild.view, key_of);
    part.edge_index = EdgeRelationIndex(part.graph);
    // Reads the node sizes still held by the graph build; the moves above took other members. It
    // fills in boxes restored without a full size and leaves sized boxes as they are.
    const auto size_boxes = [&graph](diagram::layout::LayoutResult& layout) {
        for (auto& [id, box] : layout.nodes) {
            if (box.width > 0.0f && box.height > 0.0f) continue;
            const auto size = graph.node_sizes.find(id);
            if (size == graph.node_sizes.end()) continue;
            box.width = size->second.x;
            box.height = size->second.y;
        }
    };
    restore_graph_layout(state, rebuild, config, nullptr, size_boxes);
    // Runs once the restored boxes have their sizes, because notes are placed against those boxes.
    place_state_notes(state, state_config);
    // Taken after the notes are placed, so that refresh_state_geometry finds them at their base
    // position and does not treat them as moved by the user.
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    if (wants_route_pass(*rebuild.build, part.graph)) run_route_pass(part, *rebuild.build);
    // A recorded failure discards the partly built state; the empty alternative tells the caller
    // that there is nothing to show.
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    state.refresh_state_geometry(config);
    if (!reroute_broken_pins(state, rebuild, key_of)) return std::monostate{};
    return state;
}

}  // namespace

// Meaningful only after the layout has run, since the wrapper is asked whether it did use its
// fallback. Without a wrapper, the requested kind is the effective one.
layout::LayoutEngineKind effective_engine_kind(const pipeline::EngineSelection& selection,
                                               const pipeline::EngineRequest& request) {
    const layout::FallbackLayoutEngine* wrapper = selection.fallback_wrapper();
    return wrapper != nullptr && wrapper->used_fallback() ? request.fallback_kind : request.kind;
}

// Sizes are handed over as half extents. A transition block of 40 by 12 becomes 20 and 6, while
// lane labels already store halves and are copied as they are.
std::vector<diagram::render::StateLabelSize> state_label_sizes(const StateDiagramState& state) {
    std::vector<diagram::render::StateLabelSize> sizes;
    sizes.reserve(state.label_blocks.size() + state.lane_labels.size());
    for (const statelayout::TransitionLabelMeasure& block : state.label_blocks) {
        const glm::vec2 size = statelayout::transition_label_size(block);
        sizes.push_back({block.edge_id, size.x * 0.5f, size.y * 0.5f, 0});
    }
    for (const statelayout::LaneLabel& label : state.lane_labels)
        sizes.push_back({label.edge_id, label.half_extent.x, label.half_extent.y, 0});
    return sizes;
}

statelayout::StateLayoutConfig state_layout_config_for(diagram::DiagramType kind,
                                                       const diagram::layout::LayoutConfig& config) {
    statelayout::StateLayoutConfig state = statelayout::make_state_layout_config(
        config.node_spacing, config.layer_spacing, config.grid_snap, config.edge_label_pad,
        diagram::label_text_format_of_kind(kind));
    // Set separately because the factory call above does not take the measuring options.
    state.text_context = config.measure_options;
    return state;
}

pipeline::EngineRequest state_engine_request(const pipeline::BuildContext& build, diagram::DiagramType kind,
                                             const diagram::statediag::StateDiagramModel& model) {
    // No graph is passed here; the parameters below come from the model and the diagram kind
    // instead.
    pipeline::EngineRequest request = engine_request_of(build);
    const statelayout::StateLayoutSettings settings = statelayout::state_layout_settings(model, kind);
    request.dagre_parameters.inner_node_spacing = settings.spacing.x;
    request.dagre_parameters.inner_rank_spacing = settings.spacing.y;
    request.dagre_parameters.single_component = settings.nested_composites;
    request.dagre_parameters.inner_rank_step = settings.padding;
    return request;
}

// Takes over the model and lays it out with the selected engine. When the guarded run fails, the
// result is an empty state, so the model passed in is gone as well.
StateDiagramState rebuild_state_layout(diagram::statediag::StateDiagramModel&& model, diagram::DiagramType kind,
                                       const pipeline::BuildContext& build,
                                       const diagram::layout::LayoutConfig& config, pipeline::EngineReport* usage) {
    StateDiagramState state;
    state.model = std::move(model);
    const statelayout::StateLayoutConfig state_config = state_layout_config_for(kind, config);
    // Starts as the engine's id and changes to the engine's own name once one is selected.
    std::string context(layout::engine_id(build.engine_kind));
    const auto run = [&] {
        pipeline::EngineSelection selection;
        const pipeline::EngineRequest engine_request = state_engine_request(build, kind, state.model);
        if (build.engine_provider != nullptr) selection = build.engine_provider->engine_for(engine_request);
        const layout::ILayoutEngine* engine = selection.engine_ptr();
        // Thrown inside the guarded run, unlike in run_structure_stage, where a missing engine
        // goes straight to the caller.
        if (engine == nullptr) throw std::runtime_error("no layout engine for the diagram");
        context = std::string(engine->name());
        std::unique_ptr<diagram::layout::IEdgeRouter> router = make_edge_router(kind, build);
        statelayout::StateLayoutRequest request = state_layout_request(state.model, state_config, build, config);
        request.debug_report = build.layout_debug;
        // The request borrows the router, and the pointer may be null. Ownership stays here until
        // the layout is done, and only then may retain_router_session move the router away.
        request.router = router.get();
        std::optional<statelayout::StateLayoutResult> result;
        compute_state_layout_into(result, request, *engine);
        retain_router_session(router, build);
        take_layout(state, std::move(*result), kind, config);
        // Read after the layout, because whether the fallback was used is not settled before the
        // engine has run.
        state.engine_kind = effective_engine_kind(selection, engine_request);
        if (usage != nullptr) usage->record(selection, *engine);
    };
    if (!run_guarded_stage(build.layout_failure, context, LayoutStage::engine_layout, run)) return StateDiagramState{};
    return state;
}

void compute_state_layout_into(std::optional<statelayout::StateLayoutResult>& out,
                               const statelayout::StateLayoutRequest& request, const layout::ILayoutEngine& engine) {
    // The optional is assigned once the layout returns; if it throws, the former content of out is
    // kept.
    out = statelayout::run_state_layout(request, engine);
}

diagram::layout::StructureLayout& run_state_structure_layout(diagram::layout::StructureLayout& out,
                                                             const diagram::statediag::StateDiagramModel& model,
                                                             const pipeline::BuildContext& build) {
    // Cleared first, so that a failed stage leaves an empty layout and not the result of an
    // earlier call. The returned reference is out itself.
    out = {};
    const diagram::DiagramType kind = build.diagram_type;
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    const statelayout::StateLayoutConfig state_config = state_layout_config_for(kind, config);
    run_structure_stage(build, state_engine_request(build, kind, model), [&](const layout::ILayoutEngine& engine) {
        out = statelayout::run_state_structure_request(state_layout_request(model, state_config, build, config), engine);
    });
    return out;
}

// Gives a box to notes that are in the node index but have none in the layout; notes with a stored
// box stay where they are. A note with a target goes beside it, and the others are stacked in a
// column to the right of the existing boxes.
void place_state_notes(StateDiagramState& state, const statelayout::StateLayoutConfig& config) {
    const diagram::statediag::StateDiagramModel& model = state.model;
    if (model.notes.empty()) return;
    FlowchartState& part = state.flowchart;
    diagram::layout::LayoutResult& layout = part.layout;
    const float gap = config.note_gap;
    const diagram::layout::NotePlacement settings{gap, gap, gap, kNotePushLimit};
    const diagram::layout::ITextMetrics& metrics = diagram::layout::default_label_metrics(config.text_metrics);

    // Starts with the boxes of the states and grows by each note placed below, so that later
    // targeted notes are pushed clear of earlier ones.
    std::vector<ui2::Rect> obstacles;
    for (const diagram::statediag::StateInfo& s : model.states) {
        const auto id = part.node_index.find(s.id);
        if (id == part.node_index.end()) continue;
        if (const auto box = layout.nodes.find(id->second); box != layout.nodes.end())
            obstacles.push_back(box_or_default(box->second, config.state_size));
    }
    glm::vec2 column{0.0f, 0.0f};
    // With no boxes at all, the column starts at the origin.
    if (const diagram::geometry::Bounds bounds = layout.box_bounds(); !bounds.is_empty())
        column = {bounds.max_x + gap, bounds.min_y};

    const std::vector<diagram::NoteSide> positions = diagram::statediag::effective_note_positions(model);
    for (const std::size_t n : diagram::statediag::notes_in_chain_order(model)) {
        if (n >= model.notes.size()) continue;
        const auto note = part.node_index.find(diagram::layout::state_note_name(n));
        if (note == part.node_index.end() || layout.nodes.contains(note->second)) continue;
        const diagram::layout::LabelText text{model.notes[n].text,
                                              diagram::fold_format_three_to_five(config.notation), &metrics,
                                              config.text_context};
        const glm::vec2 size = diagram::layout::measure_label_box(text, diagram::NodeShapeGeometry{});

        // Stays empty when the note names no target, the name is not in the node index, or neither
        // a box nor a frame is found.
        std::optional<ui2::Rect> target;
        const std::string target_name = statelayout::note_target_name(model, n);
        if (const auto id = part.node_index.find(target_name); !target_name.empty() && id != part.node_index.end()) {
            // A target without a node box may still be drawn as a subgraph, in which case its
            // frame is used.
            if (const auto box = layout.nodes.find(id->second); box != layout.nodes.end()) {
                target = box_or_default(box->second, config.state_size);
            } else if (const diagram::DiagramSubgraph* frame = part.graph.find_subgraph_by_name(target_name)) {
                if (const auto f = layout.subgraph_boxes.find(frame->id); f != layout.subgraph_boxes.end())
                    target = f->second;
            }
        }
        glm::vec2 at = column;
        if (target) {
            // The computed positions can be fewer than the notes, so the note's own position is
            // the fallback.
            const diagram::NoteSide position = n < positions.size() ? positions[n] : model.notes[n].position;
            NotePlacementSide side = diagram::layout::note_side_index(static_cast<std::uint8_t>(position));
            // A floating side gives no direction from the target, so right is used for both the
            // placement and the push.
            if (side == NotePlacementSide::floating) side = NotePlacementSide::right;
            at = diagram::layout::place_beside(*target, size, side, settings);
            at = diagram::layout::push_clear_of_boxes(at, size, side, obstacles, settings);
        } else {
            // Moves the column down for the next note without a target. With a gap of 10, a note
            // at y 20 that is 30 high puts the next one at y 60.
            column.y += size.y + gap;
        }
        // Stored at once, so that a note later in the chain can find this one as its target.
        layout.nodes[note->second] = diagram::layout::NodeBox{{at.x, at.y, size.x, size.y}, 0};
        obstacles.push_back({at.x, at.y, size.x, size.y});
    }
}

// Chooses the cheapest path that applies. Restore mode is tested first because it runs no engine;
// an earlier state that can serve as a base gets a geometry update; otherwise the view is
// converted and laid out in full.
DiagramState rebuild_state_diagram_state(const ViewRebuild& rebuild) {
    const ElementKeyFn key_of = element_import_name_or_name;
    if (rebuild.mode == ViewRebuildMode::restore) return rebuild_restored(rebuild, key_of);
    if (const StateDiagramState* previous = geometry_update_base<StateDiagramState>(rebuild))
        return update_graph_geometry(*previous, rebuild, key_of);
    diagram::statediag::StateDiagramModel model = model_bridge::view_to_state_diagram(*rebuild.view);
    return finish_laid_out_state(rebuild_state_layout(std::move(model), rebuild.diagram_kind, *rebuild.build,
                                                      *rebuild.layout_config, rebuild.usage),
                                 rebuild, key_of);
}

}  // namespace app::detail

namespace app {

diagram::layout::StepStatus StateDiagramState::apply_stored_geometry(
    const diagram::interaction::GenericOverrides& stored, const diagram::layout::DragRoutingContext& routing) {
    // Shared by all calls and never changed. It stands in when the routing context brings no
    // config.
    static const diagram::layout::LayoutConfig kDefaults;
    return detail::overlay_graph_geometry(flowchart, stored, routing,
                                          routing.config != nullptr ? *routing.config : kDefaults);
}

void StateDiagramState::refresh_state_geometry(const diagram::layout::LayoutConfig& config) {
    // Attached notes follow their targets from where the engine put them,
    // but a note the user placed (it is no longer at its engine place)
    // stays: its reference box moves with its target's.
    std::optional<diagram::layout::LayoutResult> shifted;
    const diagram::layout::NodeBoxMap& drawn = flowchart.layout.nodes;
    for (const diagram::DiagramEdge& edge : flowchart.graph.edges) {
        if (edge.attachment == 0 || edge.attached_node == 0) continue;
        // The attached node may be at either end of the edge, so the anchor is whichever end it is
        // not.
        const std::uint32_t anchor = edge.from == edge.attached_node ? edge.to : edge.from;
        const auto note = drawn.find(edge.attached_node);
        const auto target = drawn.find(anchor);
        const auto note_before = flowchart.base_layout.nodes.find(edge.attached_node);
        const auto target_before = flowchart.base_layout.nodes.find(anchor);
        if (note == drawn.end() || target == drawn.end() || note_before == flowchart.base_layout.nodes.end() ||
            target_before == flowchart.base_layout.nodes.end())
            continue;
        // Exact comparison works here because an unmoved box holds a plain copy of its base
        // coordinates.
        if (note->second.x == note_before->second.x && note->second.y == note_before->second.y) continue;
        // The base layout is copied only when the first moved note turns up, and changes go to the
        // copy so that the base itself keeps its positions.
        if (!shifted) shifted = flowchart.base_layout;
        diagram::layout::NodeBox& reference = shifted->nodes.at(edge.attached_node);
        // Takes the target's own shift back out of the note's drawn place. If the target went from
        // x 100 to 120 and the note is drawn at 240, the reference becomes 220; adding the shift
        // of 20 gives 240 again, so the note stays put.
        reference.x = note->second.x - (target->second.x - target_before->second.x);
        reference.y = note->second.y - (target->second.y - target_before->second.y);
    }
    diagram::layout::statediag::StateViewArguments arguments;
    arguments.node_of_state = &flowchart.node_index;
    arguments.label_blocks = label_blocks;
    arguments.lane_labels = lane_labels;
    // Points at a local copy or at the base layout, so it is valid for the call below and not
    // beyond this method.
    arguments.reference = shifted ? &*shifted : &flowchart.base_layout;
    diagram::layout::statediag::reconcile_state_view(flowchart.layout, flowchart.graph, arguments, config,
                                                     placed_labels, label_anchors);
    // Follows the reconciling step because it reads the note boxes from the layout which that step
    // may have moved.
    diagram::layout::statediag::boxes_for_names(detail::note_names_of(model), flowchart.node_index, flowchart.layout,
                                                note_boxes);
}

}  // namespace app
