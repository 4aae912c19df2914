#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/layout/layered_structure.hpp"
#include "diagram/layout/layout_result.hpp"
#include "lumaret/router/scene.hpp"

namespace diagram::layout {

using NodeBoxMap = std::unordered_map<std::uint32_t, NodeBox>;

// Boxes of a layered structure's clusters and domains against placed nodes.
struct DomainExtents {
    std::unordered_map<std::uint32_t, lumaret::router::Box> cluster_boxes;
    std::map<std::uint32_t, lumaret::router::Box> rank_key_boxes;  // by domain, from boxed clusters
    std::map<std::pair<std::uint32_t, std::uint32_t>, lumaret::router::Box> component_extents;
};

// The clusters, deepest first, ties by id. A parent chain that closes a
// cycle or names no cluster ends there; a repeated id keeps its first cluster.
std::vector<std::reference_wrapper<const LayeredCluster>> order_clusters_deepest_first(
    const LayeredStructure& structure);

DomainExtents compute_domain_extents(const LayeredStructure& structure, const NodeBoxMap& nodes);

// The box grown by the padding (top, then sides and bottom) and widened,
// centred, to the minimum width.
lumaret::router::Box padded_box_min_width(const lumaret::router::Box& box, glm::vec2 padding, float min_width);

// The router's view of the structure; ranks and chains follow the scene's
// nodes and edges, which must be sorted by id.
lumaret::router::SceneStructure build_scene_structure(const LayeredStructure& structure, const NodeBoxMap& nodes,
                                                      const lumaret::router::Scene& scene);

// Bands from the placed nodes and nested domain boxes, sorted by position
// within each domain and component; a channel for each positive gap.
void rebuild_bands_and_channels(const NodeBoxMap& nodes, const DomainExtents& extents, LayeredStructure& structure);
void refresh_bands_and_channels(const NodeBoxMap& nodes, LayeredStructure& structure);

}  // namespace diagram::layout
