/*
 * Computes where the elements, boundaries and notes of a C4 diagram go and how its relationships
 * are routed, using either a layout engine or plain rows. compute_c4_layout drives one C4LayoutRun
 * through the stages: labels and items are measured into the placement tables, place_c4 turns
 * sizes into positions, fill_boxes copies them into the LayoutResult, and route_c4 fits the frames
 * and draws the edges. The tables are keyed by alias and the result by graph id, so the name-to-id
 * maps must be filled before boxes are copied. A pending engine leaves positions_valid false,
 * which skips boxes and routes but still delivers structure and labels.
 */
#include "layout/c4/c4_layout.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "diagram/c4/c4_graph.hpp"
#include "diagram/c4/c4_legend.hpp"
#include "diagram/layout/c4_measure.hpp"
#include "diagram/layout/c4_text_layouts.hpp"
#include "diagram/layout/class_box.hpp"
#include "layout/c4/c4_engine_input.hpp"
#include "layout/c4/c4_notes.hpp"
#include "layout/c4/c4_rows.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/clip_pipeline.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/routing/channel_routes.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/subgraph_fit.hpp"

namespace diagram::layout::c4 {

namespace {

using diagram::c4::C4DiagramModel;

// Assigns through the Rect base, so anything NodeBox holds beyond the rectangle keeps its default.
NodeBox node_box(const ui2::Rect& box) {
    NodeBox out;
    static_cast<ui2::Rect&>(out) = box;
    return out;
}

// The graph node that stands for a boundary's frame carries no box of its own.
bool stands_for_subgraph(const DiagramNode& node) noexcept { return node.expanded_group != 0; }

// Status 0: the answer's positions into the tables.
void adopt_engine_positions(C4LayoutRun& run, ::layout::LayoutOutput& output, const C4EngineInput& input) {
    // An edge handed to the engine with its ends swapped comes back running the wrong way. Its
    // points are turned round here, in the output itself, so that adopt_engine_routes can later
    // copy them as they are.
    for (std::size_t k = 0; k < input.edge_ends.size() && k < output.edge_routes.size(); ++k) {
        if (input.edge_ends[k].reversed) std::reverse(output.edge_routes[k].begin(), output.edge_routes[k].end());
    }
    C4PlacementTables& tables = run.tables;
    // A name is looked up among elements, then note boxes, then boundaries, and the first table
    // that knows it wins. Names found in none of them are skipped.
    for (const auto& [name, box] : output.nodes) {
        ui2::Rect* target = nullptr;
        if (const auto e = tables.elements.find(name); e != tables.elements.end()) {
            target = &e->second.box;
        } else if (const auto n = tables.boxes.find(name); n != tables.boxes.end()) {
            target = &n->second;
        } else if (const auto b = tables.boundaries.find(name); b != tables.boundaries.end()) {
            target = &b->second.box;
        }
        if (target == nullptr) continue;
        // Only the position is taken: the box keeps the size it was measured with.
        target->x = box.position.x;
        target->y = box.position.y;
    }
    for (const auto& [name, group] : output.groups) {
        const auto b = tables.boundaries.find(name);
        // A group's frame is the engine's to size, so here the whole rectangle is replaced. This
        // runs after the node loop, so for a boundary named in both lists the group's box stands.
        if (b != tables.boundaries.end()) b->second.box = {group.position.x, group.position.y, group.size.x, group.size.y};
    }
    // A boundary the answer leaves out keeps its header for drawing; its
    // frame is fitted around its members later.
    for (const auto& [alias, entry] : tables.boundaries) {
        if (!output.groups.contains(alias) && !output.nodes.contains(alias)) run.unplaced_boundaries.push_back(alias);
    }
}

// Copies the table boxes into the result, translating aliases to ids through the maps
// compute_c4_layout has filled. An alias without an id has nothing to draw in the graph and is
// passed over.
void fill_boxes(C4LayoutRun& run) {
    LayoutResult& result = run.result;
    const auto node_id = [&](const std::string& alias) -> const std::uint32_t* {
        const auto it = result.node_ids_by_name.find(alias);
        return it == result.node_ids_by_name.end() ? nullptr : &it->second;
    };
    for (const auto& [alias, entry] : run.tables.elements) {
        if (const std::uint32_t* id = node_id(alias)) result.nodes[*id] = node_box(entry.box);
    }
    for (const auto& [key, box] : run.tables.boxes) {
        if (const std::uint32_t* id = node_id(key)) result.nodes[*id] = node_box(box);
    }
    const std::unordered_set<std::string> unplaced(run.unplaced_boundaries.begin(), run.unplaced_boundaries.end());
    for (const auto& [alias, entry] : run.tables.boundaries) {
        if (unplaced.contains(alias)) continue;
        // A boundary drawn as a frame has a subgraph id; one that the graph shows as a plain node
        // is found by its node id instead.
        if (const auto sg = result.subgraph_ids_by_name.find(alias); sg != result.subgraph_ids_by_name.end()) {
            result.subgraph_boxes[sg->second] = entry.box;
        } else if (const std::uint32_t* id = node_id(alias)) {
            result.nodes[*id] = node_box(entry.box);
        }
    }
}

// Parents as the placement used them: an item whose parent names no
// boundary, or whose parents run in a circle, is listed at the top level.
void fill_structure_tables(const C4DiagramModel& model, LayoutResult& result) {
    // The index's parent lists run parallel to the model's lists, so position i in one belongs to
    // position i in the other. Top-level items are filed under the empty parent.
    const C4ChildrenIndex index = build_children_index(model);
    for (std::size_t i = 0; i < model.boundaries.size(); ++i) {
        const auto& b = model.boundaries[i];
        const std::string& parent = index.boundary_parents[i];
        result.c4_boundary_parent[b.alias] = parent;
        result.c4_boundary_children[parent].push_back(b.alias);
        if (diagram::c4::is_deployment_node_kind(b.kind)) {
            result.c4_deployment_depth[b.alias] = diagram::c4::deployment_depth(model, b);
        }
    }
    for (std::size_t i = 0; i < model.elements.size(); ++i) {
        const auto& e = model.elements[i];
        const std::string& parent = index.element_parents[i];
        result.c4_element_parent[e.alias] = parent;
        result.c4_boundary_elements[parent].push_back(e.alias);
    }
}

// The engine's routes become the first routes of the relationships' edges.
void adopt_engine_routes(const C4EngineAnswer& answer, LayoutResult& result) {
    const auto& routes = answer.output.edge_routes;
    for (std::size_t k = 0; k < answer.input.edge_ends.size() && k < routes.size(); ++k) {
        // edge_ends[k] tells which relationship the k-th engine edge came from. Routes beyond the
        // end of edge_ends belong to no relationship and are not read.
        const std::size_t rel = answer.input.edge_ends[k].relationship;
        if (rel >= result.c4_edge_of_relationship.size()) continue;
        const std::uint32_t edge = result.c4_edge_of_relationship[rel];
        // Edge id 0 marks a relationship without an edge in the graph. A route of fewer than two
        // points is no line, so such an edge is left for the later routing steps.
        if (edge != 0 && routes[k].size() >= 2) result.edge_routes[edge] = routes[k];
    }
}

}  // namespace

// Returns one label per relationship in model order. label_aware_gaps and the copying of labels to
// edges both find a label by its relationship's index, so no entry may be dropped, even an empty
// one.
std::vector<C4RelationshipLabel> measure_relationship_labels(const C4DiagramModel& model, const MetricsFn& metrics,
                                                             LabelTextFormat format, RichTextCache* cache) {
    const std::vector<std::int32_t> numbers = diagram::c4::relationship_numbers(model);
    std::vector<C4RelationshipLabel> labels;
    labels.reserve(model.relationships.size());
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const std::int32_t number = i < numbers.size() ? numbers[i] : 0;
        labels.push_back(detail::measure_relationship_label(model.relationships[i], number, metrics, format, cache));
    }
    return labels;
}

// Fills the tables with sizes only; positions come later from the rows or the engine. Entries are
// assigned by alias, so when two items share an alias the later one's measurements remain.
void measure_c4_items(C4PlacementTables& tables, const C4DiagramModel& model, const C4LayoutConfig& config,
                      const MetricsFn& metrics) {
    // Notes are not measured either in this case. place_measured_c4_rows returns early on the same
    // test, which keeps place_notes from asking for note boxes that were never made.
    if (model.elements.empty() && model.boundaries.empty()) return;
    const diagram::c4::C4HeaderStyle style = diagram::c4::header_style_of(model);
    for (const C4Element& e : model.elements) {
        tables.elements[e.alias] = detail::compute_element_layout(e, style, config, metrics);
    }
    const C4ChildrenIndex index = build_children_index(model);
    for (const C4Boundary& b : model.boundaries) {
        C4BoundaryPlacement entry;
        entry.header = detail::measure_boundary_header(b, model.notation, config, metrics);
        // In PlantUML notation a boundary without children gets its final size here. The row
        // layout recognises the same case and keeps this box instead of working one out from
        // contents.
        if (model.notation == diagram::c4::C4Notation::PlantUml && index.elements_of(b.alias).empty() &&
            index.boundaries_of(b.alias).empty()) {
            const glm::vec2 size = detail::empty_boundary_size(b, entry.header, config, metrics);
            entry.box = {0.0f, 0.0f, size.x, size.y};
        }
        tables.boundaries[b.alias] = std::move(entry);
    }
    measure_notes(tables, model, config.label_format, config.rich_text_cache, metrics);
}

// The sizing step reads the measured boxes and headers, so it has to come second.
void measure_for_engine(C4PlacementTables& tables, const C4DiagramModel& model, const C4LayoutConfig& config,
                        const MetricsFn& metrics) {
    measure_c4_items(tables, model, config, metrics);
    size_boundaries_for_engine(tables, model, config);
}

void place_c4_rows(C4PlacementTables& tables, const C4DiagramModel& model, const C4LayoutConfig& config,
                   const MetricsFn& metrics, std::span<const C4RelationshipLabel> labels) {
    measure_c4_items(tables, model, config, metrics);
    place_measured_c4_rows(tables, model, config, labels);
}

// Fits with the layout spacing adjusted for C4, whereas the edge routing in route_c4 works with
// the request's own layout config.
void fit_c4_boundaries(const DiagramGraph& graph, const C4LayoutConfig& config, const LayoutConfig& layout_config,
                       LayoutResult& result) {
    fit_subgraph_boxes(graph, diagram::c4::layout_config_with_c4_spacing(layout_config, config), result,
                       SubgraphFitOptions{});
}

// Leaves positions in run.tables and tells through the run how they came about: engine_result is
// set when the engine answered, positions_valid is cleared when it is still pending, and
// engine_used is cleared when it failed and rows were used instead.
void place_c4(C4LayoutRun& run, const ::layout::ILayoutEngine& engine) {
    const C4LayoutRequest& request = *run.request;
    const C4DiagramModel& model = *run.model;
    if (!request.use_engine) {
        place_c4_rows(run.tables, model, request.config, request.metrics, run.relationship_labels);
        return;
    }
    measure_for_engine(run.tables, model, request.config, request.metrics);
    // With nothing to place the engine is not called. An answer with default spacing is stored all
    // the same, and adopt_engine_routes finds no edges in it.
    if (model.elements.empty() && model.boundaries.empty()) {
        C4EngineAnswer empty;
        ::layout::make_input_spacing(empty.input.input, LayoutConfig{});
        run.engine_result = std::move(empty);
        return;
    }
    C4EngineInput input = build_c4_layout_input(model, run.tables, request.config, request.layout_config,
                                                request.engine_routing, run.relationship_labels);
    ::layout::LayoutOutput output = engine.layout(input.input, ::layout::NodeOverrideMap{});
    switch (output.status) {
        case ::layout::LayoutStatus::complete:
            // Must precede the next line, which moves output and input away. It also reverses
            // routes inside output, so the stored answer already holds them in relationship
            // direction.
            adopt_engine_positions(run, output, input);
            run.engine_result = C4EngineAnswer{std::move(output), std::move(input)};
            break;
        case ::layout::LayoutStatus::pending:
            // The positions are not known yet: the flag makes compute_c4_layout skip fill_boxes
            // and route_c4 and report laid_out as false.
            run.result.engine_pending = true;
            run.positions_valid = false;
            break;
        case ::layout::LayoutStatus::failed:
            // The rows start from empty tables, so nothing of the sizing done for the engine is
            // left in them. The relationship labels do not depend on placement and are used again.
            run.tables = C4PlacementTables{};
            place_c4_rows(run.tables, model, request.config, request.metrics, run.relationship_labels);
            run.result.engine_used = false;
            break;
    }
}

// Needs the node boxes in place, and does nothing without a graph, since edges and subgraphs are
// known only from there.
void route_c4(C4LayoutRun& run, const ::layout::ILayoutEngine& engine) {
    const C4LayoutRequest& request = *run.request;
    LayoutResult& result = run.result;
    if (run.graph == nullptr) return;
    const DiagramGraph& graph = *run.graph;
    // Frames are fitted before routing because edges may end on a boundary's frame.
    fit_c4_boundaries(graph, request.config, request.layout_config, result);
    route_edges_or_fallback(result, &graph, RouterPair{request.router, nullptr}, request.layout_config, [&] {
        run_clip_pipeline(graph, result, engine.engine_class(), request.layout_config);
        // Rows and engines that leave a relationship without a route: a
        // straight line between its ends, or to the frame of a boundary.
        clip_unrouted_edge_endpoints(graph, result);
        for (const DiagramEdge& edge : graph.edges) {
            const auto route = result.edge_routes.find(edge.id);
            // Only an edge whose entry exists but is still empty after clipping is handled here.
            // An edge with no entry at all is left alone.
            if (route != result.edge_routes.end() && route->second.empty())
                route_subgraph_edge(graph, result, edge, request.layout_config.loop_size);
        }
    });
}

LayoutResult compute_c4_layout(C4LayoutRequest&& request, const ::layout::ILayoutEngine& engine) {
    // The default goes into the request itself because place_c4 reads the metrics through
    // run.request.
    if (!request.metrics) request.metrics = default_metrics_fn();
    C4LayoutRun run;
    run.request = &request;
    run.graph = request.graph;
    run.model = request.model;
    run.result.engine_used = request.use_engine;
    if (run.model == nullptr) return std::move(run.result);
    const C4DiagramModel& model = *run.model;

    // Measured before placement, since the rows widen their gaps to fit these labels and the
    // engine input is built with them.
    run.relationship_labels =
        measure_relationship_labels(model, request.metrics, request.config.label_format, request.config.rich_text_cache);
    place_c4(run, engine);

    LayoutResult& result = run.result;
    if (run.graph != nullptr) {
        for (const DiagramNode& node : run.graph->nodes) {
            // Nodes that stand for a frame are left out, so a boundary's alias does not lead to a
            // node box when the boundary is drawn as a subgraph.
            if (!stands_for_subgraph(node)) result.node_ids_by_name.insert_or_assign(node.name, node.id);
        }
        for (const DiagramSubgraph& sg : run.graph->subgraphs) {
            if (!sg.name.empty()) result.subgraph_ids_by_name.insert_or_assign(sg.name, sg.id);
        }
    }
    // fill_boxes still reads the boxes from run.tables after this call, so the call has to leave
    // them in place.
    move_text_layouts(run.tables, model, request.metrics, result.c4_element_layouts, result.c4_boundary_layouts);
    if (run.positions_valid) fill_boxes(run);
    fill_structure_tables(model, result);

    if (run.graph != nullptr) {
        for (const auto& [edge, rel] : diagram::c4::edge_relationship_index(*run.graph, model))
            result.relationship_of_edge[edge] = static_cast<std::uint32_t>(rel);
    }
    // Builds the reverse of relationship_of_edge, with 0 for a relationship that has no edge.
    // adopt_engine_routes looks edges up in it, so it must be complete before that call.
    result.c4_edge_of_relationship.assign(model.relationships.size(), 0u);
    for (const auto& [edge, rel] : result.relationship_of_edge) {
        if (rel < result.c4_edge_of_relationship.size()) result.c4_edge_of_relationship[rel] = edge;
    }
    // Engine routes are stored before route_c4 runs, so that routing starts from them and only has
    // to fill in what is missing.
    if (run.positions_valid && run.engine_result) adopt_engine_routes(*run.engine_result, result);
    copy_labels_by_edge(result.relationship_of_edge, run.relationship_labels.data(), run.relationship_labels.size(),
                        result.c4_relationship_labels);
    if (run.positions_valid) route_c4(run, engine);
    normalize_edge_routes(result);
    result.laid_out = run.positions_valid;
    // The result is a member of a local object, which a plain return would copy; the explicit move
    // avoids that.
    return std::move(run.result);
}

// Runs the same measuring as the engine path but places nothing. The boxes that come with it are
// dropped together with the local tables.
void measure_text_layouts(C4ElementLayoutTable& element_layouts, C4BoundaryLayoutTable& boundary_layouts,
                          const C4DiagramModel& model, const C4LayoutConfig& config, const MetricsFn& metrics) {
    C4PlacementTables tables;
    measure_for_engine(tables, model, config, metrics);
    move_text_layouts(tables, model, metrics, element_layouts, boundary_layouts);
}

}  // namespace diagram::layout::c4
