#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Horizontal placement over node indices: what the sweeps read of the
// graph's labels and neighbours is taken once per call, so that the four
// sweeps work on arrays instead of string maps.
namespace lumaret::layout::position::dense {

inline constexpr int kNone = -1;

// The label fields placement reads, of one node.
struct NodeFacts {
    bool known = false;   // the graph has the node
    bool dummy = false;
    bool borderDummy = false;  // dummy kind "border"
    std::optional<std::int64_t> order;
    double width = 0.0;
    int side = 0;  // label side: -1 left, +1 right, 0 none
    std::string_view borderType;
    std::optional<std::uint32_t> numericKey;  // sortIds' key of the id
};

// Node ids as indices: the layering's nodes first, in layering order, then
// every other id as it is first asked for.
class PlacementIndex {
public:
    PlacementIndex(const Graph& g, const std::vector<std::vector<std::string>>& layering);

    // The index of v, added on first sight.
    int add(const std::string& v);
    // The index of the graph's node at slot, added on first sight.
    int addSlot(std::int32_t slot);
    // The index of v, or kNone.
    int find(const std::string& v) const;
    // The graph slot of index v, or -1 for an id the graph lacks.
    std::int32_t slot(int v) const { return slots_[static_cast<std::size_t>(v)]; }

    const std::string& id(int v) const { return *ids_[static_cast<std::size_t>(v)]; }
    const NodeFacts& facts(int v) const { return facts_[static_cast<std::size_t>(v)]; }
    std::size_t size() const { return ids_.size(); }
    const std::vector<std::vector<int>>& layers() const { return layers_; }
    // How many indices the layering holds.
    std::size_t layered() const { return layered_; }

    const Graph& graph() const { return g_; }

private:
    int addFacts(const std::string& id, const NodeLabel* label);

    const Graph& g_;
    std::vector<const std::string*> ids_;  // the graph's own, or in others_
    std::vector<int> ofSlot_;              // index by graph slot, or kNone
    std::vector<std::int32_t> slots_;      // graph slot by index, or -1
    // Ids the graph lacks, kept stable for the views the map holds.
    std::deque<std::string> others_;
    std::unordered_map<std::string_view, int> otherIndex_;
    std::vector<NodeFacts> facts_;
    std::vector<std::vector<int>> layers_;
    std::size_t layered_ = 0;
};

// Neighbour lists of the layering's nodes, by index; an id the index lacks
// is kNone.
struct Neighbours {
    std::vector<std::size_t> from;  // node v's list is at [from[v], from[v + 1])
    std::vector<int> list;

    const int* begin(int v) const { return list.data() + from[static_cast<std::size_t>(v)]; }
    const int* end(int v) const { return list.data() + from[static_cast<std::size_t>(v) + 1]; }
};

// The lists predecessors() (upwards) or adjacentNodes() gives on a copy of
// the graph: each neighbour placed by its first edge still in the graph,
// where the graph's own lists keep the place of its first edge ever made.
Neighbours graphNeighbours(PlacementIndex& index, bool upwards);

// The x positionX gives each layering node, by index; empty without one.
std::vector<double> layeringX(PlacementIndex& index);

// Unordered index pairs, sorted, each once.
class ConflictSet {
public:
    void insert(int v, int w);
    // Sorts and removes repeats; call before contains.
    void seal();
    bool contains(int v, int w) const;
    const std::vector<std::uint64_t>& pairs() const { return pairs_; }
    static std::pair<int, int> split(std::uint64_t key) {
        return {static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)};
    }

private:
    std::vector<std::uint64_t> pairs_;
};

// Type 1 and type 2 conflicts over the index's layering, unsealed.
void markType1(const PlacementIndex& index, const Neighbours& preds, ConflictSet& out);
void markType2(const PlacementIndex& index, const Neighbours& preds, ConflictSet& out);

// root[v] and align[v] by index, kNone outside the layering.
struct Blocks {
    std::vector<int> root;
    std::vector<int> align;
};

// The vertical alignment of one sweep over `layers` (the index's layering,
// reversed as the sweep needs).
Blocks alignBlocks(const PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                   const ConflictSet& conflicts, const Neighbours& neighbours);

// One x per block: roots[b] is block b's root, blockOf[r] the block of
// root r (kNone for an index that roots no block of the layers).
struct Compaction {
    std::vector<int> roots;
    std::vector<int> blockOf;
    std::vector<double> xs;
};

// Compacts the blocks of `layers`; a node whose root is kNone is skipped.
// Throws std::out_of_range on a cyclic block graph.
Compaction compactBlocks(const PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                         const std::vector<int>& root, bool reverseSep);

}  // namespace lumaret::layout::position::dense
