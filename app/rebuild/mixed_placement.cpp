/*
 * Places the parts of a mixed view against each other by treating the view as one temporary graph.
 * A part whose boxes match its elements one to one contributes a node per element; any other part
 * stands in as a single box of its current bounds. That composite is either laid out afresh or
 * only has its edges routed, and the outcome is copied back: flat parts take positions and routes,
 * boxed parts are shifted whole. Parts, maps and container ids share one index, and bounds must be
 * current beforehand because they give both the box size and the old origin.
 */
#include "app/rebuild/mixed_placement.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "app/rebuild/flowchart_body.hpp"
#include "app/rebuild/flowchart_rebuild.hpp"
#include "app/rebuild/rebuild_frame.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/import/import_builder.hpp"

namespace app::detail {

namespace {

using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;

// Doubles as the "no container" entry in container_of_part, so a container's node id must differ
// from 0 or its part would be handled as flat.
constexpr std::uint32_t kFlatPart = 0;

FlowchartState& graph_of_part(MixedPart& part) {
    std::visit([](const auto&) {}, part.state);  // a valueless state throws the standard error
    FlowchartState* state = graph_state_part(part.state);
    if (state == nullptr) throw std::logic_error("Mixed region has no rendered graph");
    return *state;
}

// The view's stored entry for the element when it holds a position.
const model::NodeLayout* stored_position_of(const model::ResolvedView& view, const std::string& element_id) {
    if (view.layout == nullptr) return nullptr;
    const auto entry = view.layout->nodes.find(element_id);
    return entry != view.layout->nodes.end() && entry->second.has_position ? &entry->second : nullptr;
}

// The view's parts as one graph, its boxes where the parts drew them.
struct Composite {
    diagram::DiagramGraph graph;
    LayoutResult layout;
    diagram::layout::LayoutOverrides overrides;
    std::vector<std::uint32_t> container_of_part;  // kFlatPart for a flat part
    // Several elements may share one node here, since those of a boxed part all map to its
    // container.
    ElementNodeMap node_of_element;
    // Relationship to composite edge, for edges between element nodes, in
    // the order they were added.
    std::vector<std::pair<std::string, std::uint32_t>> edge_of_relationship;
};

// Records the box twice: the size override carries the drawn size into an engine run, and the
// layout entry gives the router a box when nothing is laid out again.
void place_node(Composite& composite, std::uint32_t id, const NodeBox& box) {
    composite.overrides.set_size(id, {box.width, box.height});
    composite.layout.nodes[id] = box;
}

void add_container_nodes(Composite& composite, std::vector<MixedPart>& parts, const std::vector<ElementNodeMap>& maps) {
    composite.container_of_part.assign(parts.size(), kFlatPart);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        MixedPart& part = parts[index];
        // Called only for its check: is_container_part answers false for a part without a graph,
        // which would let that part pass as flat.
        graph_of_part(part);
        if (!is_container_part(part, maps[index])) continue;
        diagram::DiagramNode node;
        node.name = std::string(kContainerNodePrefix) + part.id;
        const std::uint32_t id = composite.graph.add_node(std::move(node));
        composite.container_of_part[index] = id;
        // A container gets a size override but no position override, so stored positions of the
        // elements inside it do not fix where the box goes.
        place_node(composite, id, NodeBox{part.bounds, 0});
    }
}

void add_element_nodes(Composite& composite, std::vector<MixedPart>& parts, const std::vector<ElementNodeMap>& maps,
                       const ElementPartIndex& part_of_element, const model::ResolvedView& view) {
    // After the containers, nodes are added in the view's element order rather than part by part.
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        const auto part_index = part_of_element.find(element->id);
        if (part_index == part_of_element.end()) continue;
        const std::size_t index = part_index->second;
        if (composite.container_of_part[index] != kFlatPart) {
            // An edge to an element inside a boxed part ends at the box, so the element becomes an
            // alias for the container's node.
            composite.node_of_element.try_emplace(element->id, composite.container_of_part[index]);
            continue;
        }
        const auto node_id = maps[index].find(element->id);
        if (node_id == maps[index].end()) continue;
        const FlowchartState& state = graph_of_part(parts[index]);
        const auto box = state.layout.nodes.find(node_id->second);
        const diagram::DiagramNode* node = state.graph.find_node(node_id->second);
        if (box == state.layout.nodes.end() || node == nullptr) continue;
        // The copy keeps the look the part gave the node. Its name is rebuilt from the element id
        // and add_node supplies a new id, because node ids are local to each part's graph.
        diagram::DiagramNode copy = *node;
        copy.name = std::string(kElementNodePrefix) + element->id;
        const std::uint32_t id = composite.graph.add_node(std::move(copy));
        composite.node_of_element.try_emplace(element->id, id);
        place_node(composite, id, box->second);
        if (const model::NodeLayout* stored = stored_position_of(view, element->id)) {
            composite.overrides.set_position(id, {stored->x, stored->y});
            if (stored->locked) composite.overrides.pin(id);
        }
    }
}

// The look of a relationship drawn between two parts: its kind's defaults,
// then its own edge properties.
diagram::DiagramEdge crossing_edge(const model::Relationship& relationship) {
    diagram::DiagramEdge edge;
    model_bridge::apply_default_edge_style(edge, relationship.kind);
    model_bridge::apply_relationship_style_to_edge(edge, relationship);
    return edge;
}

// Adds an edge for a relationship only when both ends have composite nodes. Ends in different
// parts get a styled crossing edge, ends in one flat part reuse the edge that part drew, and ends
// in one container are skipped. With A and B in flat part 0 and C in boxed part 1, A-B copies part
// 0's edge, while B-C runs from B's node to the box of part 1.
void add_edges(Composite& composite, std::vector<MixedPart>& parts, const ElementPartIndex& part_of_element,
               const model::ResolvedView& view) {
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr) continue;
        const auto source = composite.node_of_element.find(relationship->source);
        const auto target = composite.node_of_element.find(relationship->target);
        if (source == composite.node_of_element.end() || target == composite.node_of_element.end()) continue;
        // These lookups cannot miss, because add_element_nodes gives an element a node only after
        // finding it in part_of_element.
        const std::size_t source_part = part_of_element.at(relationship->source);
        const std::size_t target_part = part_of_element.at(relationship->target);
        const bool source_flat = composite.container_of_part[source_part] == kFlatPart;
        const bool target_flat = composite.container_of_part[target_part] == kFlatPart;
        if (source_part == target_part && !source_flat) continue;  // the part draws it inside its box

        diagram::DiagramEdge edge;
        if (source_part == target_part) {
            const FlowchartState& state = graph_of_part(parts[source_part]);
            if (const std::optional<std::uint32_t> own = state.edge_index.edge_for_relationship(relationship->id)) {
                if (const diagram::DiagramEdge* drawn = state.graph.find_edge(*own)) edge = *drawn;
            }
        } else {
            edge = crossing_edge(*relationship);
        }
        // Must follow the copy above: an edge taken from a part still names that part's node ids,
        // which mean nothing in the composite.
        edge.from = source->second;
        edge.to = target->second;
        edge.label = relationship->label;
        const std::uint32_t id = composite.graph.add_edge(std::move(edge));
        // A route to a container ends at its box, not at the element inside, so only edges between
        // two element nodes may hand their route back.
        if (source_flat && target_flat) composite.edge_of_relationship.emplace_back(relationship->id, id);
    }
}

// The composite laid out by the view's engine; false when it failed or its
// answer is still to come.
bool lay_out_composite(Composite& composite, const ViewRebuild& rebuild) {
    const pipeline::BuildContext build = *rebuild.build;
    pipeline::EngineReport own_report;
    // The pending flag is read after the run, so a report is needed even when the caller passed
    // none.
    pipeline::EngineReport* usage = rebuild.usage != nullptr ? rebuild.usage : &own_report;
    FlowchartState laid_out;
    rebuild_flowchart_layout(laid_out, std::move(composite.graph), composite.overrides, build, usage);
    // The graph may have been emptied by the move above, so after a false return the composite
    // must not be used again.
    if (build_has_failure(build) || usage->pending) return false;
    for (const diagram::DiagramNode& node : laid_out.graph.nodes) {
        // The write-back steps look boxes up with at(); checking here instead gives an error that
        // names the node.
        if (!laid_out.layout.nodes.contains(node.id)) {
            throw std::runtime_error("Layout engine returned no position for " + node.name);
        }
    }
    composite.graph = std::move(laid_out.graph);
    composite.layout = std::move(laid_out.layout);
    return true;
}

// The composite's edges routed between the boxes where they stand.
void route_composite(Composite& composite, const ViewRebuild& rebuild) {
    if (rebuild.usage != nullptr) rebuild.usage->engine = std::string(kRestoredLayoutSource);
    const pipeline::BuildContext& build = *rebuild.build;
    const diagram::layout::LayoutConfig& config = *rebuild.layout_config;
    // The router made for the diagram kind comes first, and a fixed-position router from the
    // engine provider is tried only without one. Edges still lacking a route are left to
    // route_missing_edges.
    if (std::unique_ptr<diagram::layout::IEdgeRouter> router = make_edge_router(rebuild.diagram_kind, build)) {
        router->route_all(composite.graph, composite.layout, config);
        router->write_routes(composite.graph, composite.layout);
    } else if (build.engine_provider != nullptr) {
        if (const layout::IFixedPositionRouter* fixed = build.engine_provider->fixed_position_router(build.engine_kind)) {
            diagram::layout::FixedPositionInitialEdgeRouter(fixed).route_initial(composite.graph, composite.layout,
                                                                                 config);
        }
    }
    route_missing_edges(composite.graph, config, composite.layout);
}

// Stored waypoints win when they are marked Stored and number at least two; otherwise the
// composite's route is taken under the same minimum, since one point draws no line. A relationship
// with a single stored waypoint therefore gets the composite route, and one with neither gets no
// entry.
void collect_restored_routes(const Composite& composite, const model::ResolvedView& view, StoredLinkRoutes& restored) {
    for (const auto& [relationship_id, edge_id] : composite.edge_of_relationship) {
        if (view.layout != nullptr) {
            const auto stored = view.layout->edges.find(relationship_id);
            if (stored != view.layout->edges.end() && stored->second.origin == model::GeometryOrigin::Stored &&
                stored->second.waypoints.size() >= 2) {
                std::vector<glm::vec2>& route = restored[relationship_id];
                for (const model::LayoutPoint& point : stored->second.waypoints) route.emplace_back(point.x, point.y);
                continue;
            }
        }
        const auto route = composite.layout.edge_routes.find(edge_id);
        if (route != composite.layout.edge_routes.end() && route->second.size() >= 2) {
            restored.try_emplace(relationship_id, route->second);
        }
    }
}

// Relies on is_container_part having returned false, which guarantees a box in the part for each
// mapped node. Each mapped element also needs a composite node, or at() throws.
void write_back_flat_part(FlowchartState& state, const ElementNodeMap& elements, const Composite& composite,
                          const ViewRebuild& rebuild, bool relayout, const StoredLinkRoutes& restored) {
    // Remembered so that the overrides written below do not make an unchanged part look edited; a
    // flag that was already set stays set.
    const bool was_changed = state.overrides.changed();
    for (const auto& [element_id, node_id] : elements) {
        NodeBox& box = state.layout.nodes.at(node_id);
        const NodeBox& placed = composite.layout.nodes.at(composite.node_of_element.at(element_id));
        box.x = placed.x;
        box.y = placed.y;
        // Only a node that already had a position override gets a new one, so a box placed by the
        // engine does not become a fixed position.
        if (state.overrides.has_position(node_id)) state.overrides.set_position(node_id, {placed.x, placed.y});
    }
    if (!was_changed) state.overrides.clear_changed();
    state.layout.layered.reset();
    // After a relayout the old routes may lead to places the boxes have left. Otherwise they stay,
    // unless a restored route replaces them below.
    if (relayout) state.layout.edge_routes.clear();
    for (const auto& [edge_id, relationship_id] : state.edge_index.relationship_by_edge) {
        const auto route = restored.find(relationship_id);
        if (route != restored.end()) state.layout.edge_routes[edge_id] = route->second;
    }
    route_missing_edges(state.graph, *rebuild.layout_config, state.layout);
    // Class and state parts place their labels and regions again here once
    // those diagrams are rebuilt inside mixed views.
    state.base_layout = state.layout;
    // Only the base copy loses these routes; state.layout keeps them.
    diagram::layout::drop_routes_of_flagged_edges(state.graph, state.base_layout);
}

}  // namespace

// Decides whether a part must travel as one box. Subgraphs force it, and so does a box count that
// differs from the element count: with 5 boxes and 4 elements, one box would have no element to
// carry it into the composite.
bool is_container_part(const MixedPart& part, const ElementNodeMap& elements) {
    const FlowchartState* state = graph_state_part(part.state);
    if (state == nullptr) return false;
    if (!state->graph.subgraphs.empty() || state->layout.nodes.size() != elements.size()) return true;
    // Equal counts are not enough: elements on nodes 1 and 2 with boxes for 1 and 3 also make a
    // container.
    for (const auto& [element_id, node_id] : elements) {
        if (!state->layout.nodes.contains(node_id)) return true;
    }
    return false;
}

// Shifts a whole part by one offset. Layout, node overrides and group overrides must move
// together, or a later use of the overrides would pull boxes back to the old place.
void translate_region_state(FlowchartState& state, glm::vec2 offset) {
    diagram::layout::translate_layout_result(state.layout, offset);
    const bool was_changed = state.overrides.changed();
    // The loops walk copies, because the setters change the overrides during the walk.
    const diagram::layout::LayoutOverrides::PointMap positions = state.overrides.positions();
    for (const auto& [id, position] : positions) state.overrides.set_position(id, position + offset);
    const diagram::layout::LayoutOverrides::GroupMap groups = state.overrides.group_overrides();
    for (const auto& [id, group] : groups) {
        if (group.has_position) state.overrides.set_group_position(id, group.position + offset);
    }
    if (!was_changed) state.overrides.clear_changed();
    state.base_layout = state.layout;
    diagram::layout::drop_routes_of_flagged_edges(state.graph, state.base_layout);
}

bool place_mixed_regions(std::vector<MixedPart>& parts, const std::vector<ElementNodeMap>& maps,
                         const ElementPartIndex& part_of_element, const ViewRebuild& rebuild, bool relayout,
                         StoredLinkRoutes& restored) {
    const model::ResolvedView& view = *rebuild.view;
    Composite composite;
    composite.graph.direction = model::parse_direction_text(view.property("direction"));
    add_container_nodes(composite, parts, maps);
    add_element_nodes(composite, parts, maps, part_of_element, view);
    add_edges(composite, parts, part_of_element, view);

    if (!composite.graph.nodes.empty()) {
        if (relayout) {
            if (!lay_out_composite(composite, rebuild)) return false;
        } else {
            route_composite(composite, rebuild);
        }
    }
    collect_restored_routes(composite, view, restored);

    // Parts are first modified here, so a false return above leaves them as they were.
    for (std::size_t index = 0; index < parts.size(); ++index) {
        FlowchartState& state = graph_of_part(parts[index]);
        const std::uint32_t container = composite.container_of_part[index];
        if (container == kFlatPart) {
            write_back_flat_part(state, maps[index], composite, rebuild, relayout, restored);
        } else if (relayout) {
            const NodeBox& placed = composite.layout.nodes.at(container);
            // The offset runs from the old origin to the new one: bounds at (100, 10) and a box
            // placed at (300, 40) shift the part by (200, 30). Without a relayout the box has not
            // moved and the part is left alone.
            translate_region_state(state, glm::vec2{placed.x, placed.y} -
                                              glm::vec2{parts[index].bounds.x, parts[index].bounds.y});
        }
    }
    return true;
}

}  // namespace app::detail
