#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// Ids held as views, each with a number, open-addressed: the texts must
// outlive the set unchanged.
class IdSet {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit IdSet(std::size_t expected = 0);

    // An id already in keeps its first value.
    void insert(std::string_view id, std::size_t value = 0);
    bool contains(std::string_view id) const { return find(id) != npos; }
    // The id's value, npos when it is not in.
    std::size_t find(std::string_view id) const;
    std::size_t size() const { return size_; }

private:
    struct Slot {
        const char* data = nullptr;  // null: free
        std::size_t length = 0;
        std::uint64_t hash = 0;
        std::size_t value = 0;
    };

    static std::uint64_t hash_of(std::string_view id);
    static bool same(const Slot& slot, std::uint64_t hash, std::string_view id);
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// The free leaf nodes of the groups asked about, kept in a map the caller owns.
class ClusterLeafCache {
public:
    ClusterLeafCache(FreeLeafMap& free_leaves, const GroupIndex& index, const IdSet& free_nodes)
        : free_leaves_(free_leaves), index_(index), free_nodes_(free_nodes) {}

    bool has_free_leaf(const std::string& id);

private:
    FreeLeafMap& free_leaves_;
    const GroupIndex& index_;
    const IdSet& free_nodes_;
};

// The ids of the nodes that are not fixed, as views into the input.
IdSet free_node_ids(const LayoutInput& input, const std::unordered_set<std::string>& fixed);

// What plan_dot_edges finds for one edge, without the ids, which are the
// edge's own source and target.
struct DotEdgeShape {
    DotEdgeKind kind = DotEdgeKind::direct;
    bool linked = false;  // a cluster edge that is written
    bool tail_is_cluster = false;
    bool head_is_cluster = false;
};

std::vector<DotEdgeShape> plan_dot_edge_shapes(const LayoutInput& input, const GroupIndex& index, const IdSet& free,
                                               FreeLeafMap& leaves);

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
