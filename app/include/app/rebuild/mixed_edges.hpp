#pragma once

// The links of a mixed view: relationships whose ends lie in two parts, or on
// a collapsed group's frame, routed on the shared canvas around every part's
// nodes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/mixed_groups.hpp"
#include "app/rebuild/mixed_state.hpp"
#include "diagram/geometry/bounds.hpp"
#include "model/canonical_document.hpp"

namespace app::detail {

// One end of a link: the box it leaves or enters, and what it is.
struct EdgeEndpoint {
    glm::vec2 centre{0.0f};
    glm::vec2 half_size{0.0f};
    std::optional<std::size_t> part;   // set for a node of a part
    std::optional<std::uint32_t> node;  // its graph node id there
    std::string key;                    // "elem:" + element id, or "group:" + group id
};

// A drawn node of a part, as a route obstacle.
struct PartNodeBox {
    std::uint32_t node = 0;
    diagram::geometry::Bounds box;
};

// The end nodes of one route, which are no obstacles of it.
struct RouteExclusion {
    std::optional<std::size_t> source_part;
    std::optional<std::uint32_t> source_node;
    std::optional<std::size_t> target_part;
    std::optional<std::uint32_t> target_node;
};

// Relationship id to a route to keep instead of routing it again.
using StoredLinkRoutes = std::unordered_map<std::string, std::vector<glm::vec2>, diagram::StringHash, std::equal_to<>>;

// Appends the nodes of the state's drawn layout that have an area.
void collect_node_boxes(std::vector<PartNodeBox>& boxes, const FlowchartState& state);

// The collapsed frame that hides the element, else its node in the part the
// index gives; nothing when neither is drawn.
std::optional<EdgeEndpoint> resolve_cross_edge_endpoint(std::string_view element_id, const MixedState& mixed,
                                                        const std::vector<ElementNodeMap>& maps,
                                                        const ElementPartIndex& parts,
                                                        const CollapsedGroupMap& collapsed);

// What one route keeps out of, sorted: every node box but the two ends'; a
// part without nodes blocks with its whole bounds unless an end lies in it.
// Group frames are no obstacles.
std::vector<diagram::geometry::Bounds> collect_route_obstacles(
    const std::vector<std::vector<PartNodeBox>>& boxes_by_part,
    const std::vector<diagram::geometry::Bounds>& part_bounds, const RouteExclusion& exclusion);

// A link for each relationship, in list order, whose ends are nodes of two
// different parts, or one or both a collapsed frame (one link per pair of
// ends, the first relationship wins). A stored route of the relationship is
// moved out and kept as it is. The maps come from element_node_maps.
std::vector<MixedLink> compose_cross_region_edges(const MixedState& mixed, const std::vector<ElementNodeMap>& maps,
                                                  const ElementPartIndex& parts,
                                                  std::span<const model::Relationship* const> relationships,
                                                  const CollapsedGroupMap& collapsed, StoredLinkRoutes& stored);

}  // namespace app::detail
