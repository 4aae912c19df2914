#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_result.hpp"
#include "model/edits/edge_relation_index.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::model_bridge {

using ElementNodeMap = std::unordered_map<std::string, std::uint32_t, diagram::StringHash, std::equal_to<>>;

std::vector<glm::vec2> points_to_vectors(std::span<const model::LayoutPoint> points);

// Whether a stored node position was placed by the program rather than the user.
bool is_seeded_position(const model::NodeLayout& entry) noexcept;

// Stored positions, sizes and locks of the view's nodes and group boxes;
// seeded positions are left out. Locked nodes are marked in the graph too.
void add_stored_node_overrides(const model::ResolvedView& view, diagram::DiagramGraph& graph,
                               const ElementNodeMap& node_of_element, const ElementNodeMap& subgraph_of_element,
                               diagram::layout::LayoutOverrides& overrides);

using WaypointSink = std::function<void(std::uint32_t edge_id, std::vector<glm::vec2> points)>;
using EdgeSkip = std::function<bool(std::uint32_t edge_id)>;

// Stored waypoints of the view's relationships, by graph edge. Origin 0 is
// never passed on, origin 1 only when asked for; a relationship without an
// edge is logged and skipped.
void for_each_edge_waypoints(const model::ResolvedView& view, const EdgeRelationIndex& index, bool include_origin_1,
                             const WaypointSink& sink, const EdgeSkip& skip);

void collect_edge_overrides(const model::ResolvedView& view, const EdgeRelationIndex& index,
                            diagram::layout::LayoutOverrides& overrides);
void collect_edge_overrides_into_layout(const model::ResolvedView& view, const EdgeRelationIndex& index,
                                        diagram::layout::LayoutResult& result, bool include_origin_1);
// Edges the run has routed keep their routes; the others get their stored waypoints.
void collect_non_incident_edge_overrides_into_layout(const model::ResolvedView& view, const EdgeRelationIndex& index,
                                                     diagram::layout::LayoutResult& result);

using GraphNameOf = std::function<std::string(const model::Element& element)>;

diagram::interaction::GenericOverrides collect_position_seeds(const model::ViewLayout& layout,
                                                      std::span<const model::Element* const> elements,
                                                      const GraphNameOf& name_of, bool include_seeded,
                                                      const diagram::DiagramGraph& graph);
diagram::interaction::GenericOverrides collect_all_position_seeds(const model::ViewLayout& layout,
                                                          std::span<const model::Element* const> elements,
                                                          const GraphNameOf& name_of,
                                                          const diagram::DiagramGraph& graph);
diagram::interaction::GenericOverrides collect_user_position_seeds(const model::ViewLayout& layout,
                                                           std::span<const model::Element* const> elements,
                                                           const GraphNameOf& name_of,
                                                           const diagram::DiagramGraph& graph);

}  // namespace app::model_bridge
