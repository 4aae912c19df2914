#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/graphviz/group_queries.hpp"
#include "layout/layout_input.hpp"

// How each input edge can be written as DOT.
namespace layout {

enum class DotEdgeKind : std::int32_t {
    direct = 0,         // a plain DOT edge from tail to head
    through_cluster = 1,  // at least one end names a group
    omitted = 2,        // an end is a fixed node or names nothing known
};

struct DotClusterLink {
    std::string tail_id;
    std::string head_id;
    bool tail_is_cluster = false;
    bool head_is_cluster = false;

    bool operator==(const DotClusterLink&) const = default;
};

struct DotEdge {
    DotEdgeKind kind = DotEdgeKind::direct;
    std::string tail;  // direct edges only
    std::string head;
    std::optional<DotClusterLink> cluster_link;  // cluster edges that are written

    bool operator==(const DotEdge&) const = default;
};

using FreeLeafMap = std::unordered_map<std::string, std::vector<std::string>>;

// The free leaf nodes of the groups asked about, kept in a map the caller owns.
class ClusterLeafCache {
public:
    ClusterLeafCache(FreeLeafMap& free_leaves, const GroupIndex& index,
                     const std::unordered_set<std::string>& free_nodes)
        : free_leaves_(free_leaves), index_(index), free_nodes_(free_nodes) {}

    bool has_free_leaf(const std::string& id);

private:
    FreeLeafMap& free_leaves_;
    const GroupIndex& index_;
    const std::unordered_set<std::string>& free_nodes_;
};

std::unordered_set<std::string> free_node_ids(const LayoutInput& input, const std::unordered_set<std::string>& fixed);

// One record per input edge, in edge order. When leaves is given it is left
// holding the free leaves of every group that ends an edge.
std::vector<DotEdge> plan_dot_edges(const LayoutInput& input, const std::unordered_set<std::string>& fixed,
                                    FreeLeafMap* leaves = nullptr);

struct ClusterBoundary {
    std::vector<std::string> sources;  // leaves nothing inside the cluster precedes
    std::vector<std::string> sinks;    // leaves that precede nothing inside it
};

ClusterBoundary cluster_boundary_nodes(const std::vector<std::string>& leaves, const std::vector<LayoutEdge>& edges);

}  // namespace layout
