#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/router_reserve/corridors.hpp"

// The ranked, placed graph as the router reserve sees it: which rank every
// node is on, the boxes of the real nodes, and every edge from a real node
// to a real node as one chain through its dummies.
namespace lumaret::layout::router_reserve {

struct Span {
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const Span&) const = default;
};

// A node's extent: x from its centre and width, y from its rank's centre
// and its height.
struct NodeExtent {
    Span xSpan;
    Span ySpan;

    bool operator==(const NodeExtent&) const = default;
};

// A real node's extent on its rank, with its id.
struct RankedBox {
    std::string id;
    Span xSpan;
    Span ySpan;
};

struct RankIndex {
    const Graph& graph;
    const std::vector<double>& rankY;  // centre y of each rank
    std::unordered_map<std::string, std::int32_t> rankOf;  // every id of the rows, dummies too
    std::vector<bool> occupied;      // the rank holds a real node
    std::vector<double> rankTop;     // +inf without a real node
    std::vector<double> rankBottom;  // -inf without a real node
    std::vector<RankedBox> boxes;    // real nodes, rank by rank in row order
};

// An edge between two real nodes, oriented as it ran before cycle removal.
struct EdgeChain {
    std::int32_t edgeId = 0;
    std::string from;
    std::string to;
    bool fromAtBottom = true;  // false for a reversed edge
    bool toAtBottom = false;   // true for a reversed edge
    std::vector<double> laneX;  // x of its dummies on occupied ranks, from `from` to `to`
    NodeExtent fromBox;
    NodeExtent toBox;
};

// A decimal number of at most 2147483647: digits only, leading zeros allowed.
std::optional<std::int32_t> parseEdgeId(std::string_view s);
// The id of an edge: its name before reversal when the label says it was
// reversed, else its own name.
std::optional<std::int32_t> edgeIdOf(const EdgeObj& e, const EdgeLabel* label);
// A dummy of kind "edge" or "edge-label".
bool isEdgeDummy(const NodeLabel& label);

// The edge and label that a layout-graph edge stands for: those its edge
// dummy at the tail, else at the head, carries; else the edge itself.
struct ChainEdgeRef {
    std::optional<std::int32_t> id;
    const EdgeLabel* label = nullptr;  // whose reversed flag orients the chain
};
ChainEdgeRef chainEdgeId(const Graph& g, const EdgeObj& e);

RankIndex buildRankIndex(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                         const std::vector<double>& rankY);
std::optional<std::int32_t> findRank(const RankIndex& index, const std::string& id);
// The id must be in the index (std::out_of_range otherwise).
NodeExtent nodeBox(const RankIndex& index, const std::string& id, const NodeLabel& label);

// One chain per edge out of a real, non-group node that runs through edge
// dummies only to another such node on a later rank, crossing every occupied
// rank between them once; other edges are left out.
std::vector<EdgeChain> collectEdgeChains(const RankIndex& index);

// The chains with their straight corridors, as edge ends on node sides.
RouteRecord buildRoutingStructure(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                                  const std::vector<double>& rankY, const PortParams& params);

}  // namespace lumaret::layout::router_reserve
