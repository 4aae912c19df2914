#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph_codes.hpp"
#include "diagram/layout/node_box.hpp"
#include "diagram/layout/router_tuning.hpp"
#include "lumaret/router/rank_bands.hpp"

namespace diagram::layout {

// A nested layout domain; the root domain is 0 and has no link.
struct DomainLink {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    std::uint32_t component_in_parent = 0;
    std::int32_t rank_in_parent = 0;
    std::uint32_t group = 0;  // the subgraph whose cluster opened the domain
    Direction direction = Direction::top_bottom;

    bool operator==(const DomainLink&) const = default;
};

struct LayeredCluster {
    std::uint32_t id = 0;  // subgraph id
    std::optional<std::uint32_t> parent;
    bool boxed = false;  // the cluster forms the domain it names; else it lies in it
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    glm::vec2 insets{0.0f, 0.0f};  // top, then sides and bottom
    float min_width = 0.0f;
    std::vector<std::uint32_t> members;  // node ids, ascending

    bool operator==(const LayeredCluster&) const = default;
};

struct NodeRankEntry {
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t rank = 0;

    bool operator==(const NodeRankEntry&) const = default;
};

struct EdgeLabelExtent {
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const EdgeLabelExtent&) const = default;
};

// What a layered layout leaves behind beside its boxes: ranks, clusters,
// domains, edge chains, and the bands and channels along the rank axis.
struct LayeredStructure {
    Direction direction = Direction::top_bottom;
    std::vector<DomainLink> domains;
    std::vector<LayeredCluster> clusters;
    std::unordered_map<std::uint32_t, NodeRankEntry> node_ranks;
    std::unordered_map<std::uint32_t, std::vector<glm::vec2>> chains;
    std::unordered_map<std::uint32_t, std::uint32_t> aliases;  // edge to the edge whose chain it shares
    std::unordered_map<std::uint32_t, EdgeLabelExtent> edge_label_sizes;
    std::vector<lumaret::router::RankBand> bands;
    std::vector<lumaret::router::RankChannel> channels;
    std::unordered_map<std::uint32_t, NodeBox> node_snapshot;  // boxes when recorded

    bool operator==(const LayeredStructure&) const = default;
};

// The spacing a layout was made with.
struct AppliedSpacing {
    float node_spacing = 0.0f;
    float layer_spacing = 0.0f;
    float grid_snap = 0.0f;
    float edge_node_spacing = 0.0f;
    float edge_label_pad = 0.0f;
    std::optional<RouterTuning> tuning;

    bool operator==(const AppliedSpacing&) const = default;
};

}  // namespace diagram::layout
