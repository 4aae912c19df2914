/*
 * Carries stored view geometry over to the diagram's layout structures. Node entries become
 * position, size and pin overrides keyed by graph id, or seeds keyed by graph name; edge waypoints
 * become overrides or finished routes. The stored origin of an entry decides whether it takes
 * part, and the edge collectors share one filtering loop, differing in their sink, their skip test
 * and whether computed waypoints are let through.
 */
#include "model/bridge/flow_layout.hpp"

namespace app::model_bridge {

namespace {

glm::vec2 position_of(const model::NodeLayout& entry) { return {entry.x, entry.y}; }
glm::vec2 size_of(const model::NodeLayout& entry) { return {entry.w, entry.h}; }

// Gives a pointer into the map, or null when the key is absent, so the result holds only while the
// map is left unchanged.
template <typename Map>
const std::uint32_t* find_id(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void write_route(diagram::layout::LayoutResult& result, std::uint32_t edge_id, std::vector<glm::vec2> points) {
    result.edge_routes.insert_or_assign(edge_id, std::move(points));
}

}  // namespace

std::vector<glm::vec2> points_to_vectors(std::span<const model::LayoutPoint> points) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const model::LayoutPoint& point : points) out.emplace_back(point.x, point.y);
    return out;
}

// Tells computed or unpersisted positions from the rest. An Unset origin counts as not seeded, so
// such node entries are still used, whereas for_each_edge_waypoints drops edges with that origin.
bool is_seeded_position(const model::NodeLayout& entry) noexcept {
    return entry.origin == model::GeometryOrigin::Computed || entry.origin == model::GeometryOrigin::NotPersisted;
}

// Applies stored geometry that is not seeded. An element is looked up among the subgraphs first,
// and the frame state then decides between dropping it, writing group overrides, or falling
// through to the node lookup.
void add_stored_node_overrides(const model::ResolvedView& view, diagram::DiagramGraph& graph,
                               const ElementNodeMap& node_of_element, const ElementNodeMap& subgraph_of_element,
                               diagram::layout::LayoutOverrides& overrides) {
    if (view.layout == nullptr) return;
    for (const auto& [element_id, entry] : view.layout->nodes) {
        if (is_seeded_position(entry)) continue;
        if (const std::uint32_t* subgraph_id = find_id(subgraph_of_element, element_id)) {
            const diagram::DiagramSubgraph* subgraph = graph.find_subgraph(*subgraph_id);
            // An id without a subgraph in the graph gets state 1, which is handled as a node.
            // State 2 therefore implies a non-null subgraph, and the dereference below relies on
            // that.
            const int state = subgraph ? graph.subgraph_frame_state(subgraph->name) : 1;
            if (state == 0) continue;
            if (state == 2) {
                // A derived box takes neither the stored position nor the stored size.
                if (diagram::layout::subgraph_box_is_derived(graph, *subgraph, entry.has_size)) continue;
                if (entry.has_position) overrides.set_group_position(*subgraph_id, position_of(entry));
                if (entry.has_size) overrides.set_group_size(*subgraph_id, size_of(entry));
                continue;
            }
        }
        const std::uint32_t* node_id = find_id(node_of_element, element_id);
        if (node_id == nullptr) continue;
        if (entry.has_position) overrides.set_position(*node_id, position_of(entry));
        if (entry.has_size) overrides.set_size(*node_id, size_of(entry));
        // Pinning needs a stored position to hold on to, so a locked entry with just a size is not
        // pinned. The lock is recorded in the overrides and on the graph node as well.
        if (entry.locked && entry.has_position) {
            overrides.pin(*node_id);
            if (diagram::DiagramNode* node = graph.find_node_mut(*node_id)) node->locked = 1;
        }
    }
}

// Hands the sink a fresh vector of points for each relationship that passes the filters. Unset
// origins are dropped whatever the flag says, and Computed ones pass only with include_origin_1
// set.
void for_each_edge_waypoints(const model::ResolvedView& view, const EdgeRelationIndex& index, bool include_origin_1,
                             const WaypointSink& sink, const EdgeSkip& skip) {
    if (view.layout == nullptr) return;
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr) continue;
        auto entry = view.layout->edges.find(relationship->id);
        if (entry == view.layout->edges.end() || entry->second.waypoints.empty()) continue;
        const model::GeometryOrigin origin = entry->second.origin;
        if (origin == model::GeometryOrigin::Unset) continue;
        if (origin == model::GeometryOrigin::Computed && !include_origin_1) continue;
        const auto edge_id = index.edge_for_persisted_relationship(relationship->id, "for_each_edge_waypoints");
        if (!edge_id) continue;
        // An empty skip means no edge is skipped. The test runs before the points are converted,
        // and it is asked anew for each edge, so it can see what the sink has written so far.
        if (skip && skip(*edge_id)) continue;
        sink(*edge_id, points_to_vectors(entry->second.waypoints));
    }
}

void collect_edge_overrides(const model::ResolvedView& view, const EdgeRelationIndex& index,
                            diagram::layout::LayoutOverrides& overrides) {
    for_each_edge_waypoints(
        view, index, false,
        [&](std::uint32_t edge_id, std::vector<glm::vec2> points) {
            overrides.set_edge_waypoints(edge_id, std::move(points));
        },
        {});
}

// Stored routes replace those already in the result. If two relationships resolve to the same
// edge, the later one in view order stays.
void collect_edge_overrides_into_layout(const model::ResolvedView& view, const EdgeRelationIndex& index,
                                        diagram::layout::LayoutResult& result, bool include_origin_1) {
    for_each_edge_waypoints(
        view, index, include_origin_1,
        [&](std::uint32_t edge_id, std::vector<glm::vec2> points) { write_route(result, edge_id, std::move(points)); },
        {});
}

// Fills gaps only: an edge that already has a route keeps it, including one written earlier in
// this same pass. The caller therefore chooses the affected edges through what edge_routes holds
// before the call.
void collect_non_incident_edge_overrides_into_layout(const model::ResolvedView& view, const EdgeRelationIndex& index,
                                                     diagram::layout::LayoutResult& result) {
    for_each_edge_waypoints(
        view, index, true,
        [&](std::uint32_t edge_id, std::vector<glm::vec2> points) { write_route(result, edge_id, std::move(points)); },
        [&](std::uint32_t edge_id) { return result.edge_routes.count(edge_id) != 0; });
}

// Seeds are keyed by the name that name_of returns, and elements with an empty name are left out.
// An entry with a size but no position gives no seed, unlike in add_stored_node_overrides, where
// the size is applied by itself.
diagram::interaction::GenericOverrides collect_position_seeds(const model::ViewLayout& layout,
                                                      std::span<const model::Element* const> elements,
                                                      const GraphNameOf& name_of, bool include_seeded,
                                                      const diagram::DiagramGraph& graph) {
    diagram::interaction::GenericOverrides seeds;
    for (const model::Element* element : elements) {
        if (element == nullptr) continue;
        auto entry = layout.nodes.find(element->id);
        if (entry == layout.nodes.end() || !entry->second.has_position) continue;
        if (!include_seeded && is_seeded_position(entry->second)) continue;
        std::string name = name_of(*element);
        if (name.empty()) continue;
        const diagram::DiagramSubgraph* subgraph = graph.find_subgraph_by_name(name);
        // A null subgraph means the name is not a subgraph's, and the entry is seeded without the
        // derived-box test.
        if (subgraph != nullptr && diagram::layout::subgraph_box_is_derived(graph, *subgraph, entry->second.has_size)) {
            continue;
        }
        seeds.set_position(name, position_of(entry->second));
        if (entry->second.has_size) seeds.set_size(name, size_of(entry->second));
    }
    return seeds;
}

diagram::interaction::GenericOverrides collect_all_position_seeds(const model::ViewLayout& layout,
                                                          std::span<const model::Element* const> elements,
                                                          const GraphNameOf& name_of,
                                                          const diagram::DiagramGraph& graph) {
    return collect_position_seeds(layout, elements, name_of, true, graph);
}

diagram::interaction::GenericOverrides collect_user_position_seeds(const model::ViewLayout& layout,
                                                           std::span<const model::Element* const> elements,
                                                           const GraphNameOf& name_of,
                                                           const diagram::DiagramGraph& graph) {
    return collect_position_seeds(layout, elements, name_of, false, graph);
}

}  // namespace app::model_bridge
