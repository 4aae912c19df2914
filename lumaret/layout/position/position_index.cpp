/*
 * Numbers nodes with dense ints so that the placement sweeps can index arrays. The constructor
 * takes the layering first, so indices below layered() are its nodes, and later calls append
 * others behind them. ids_, facts_ and slots_ grow in step, one entry per index. graphNeighbours
 * turns the graph's edges into lists in the same numbering, and ConflictSet keeps pairs of those
 * indices as sorted 64-bit keys.
 */
#include "position_index.hpp"

#include <algorithm>
#include <cctype>

#include "lumaret/layout/graph/id_order.hpp"

namespace lumaret::layout::position::dense {
namespace {

// +1 for a label side starting with r or R, -1 for l or L, else 0.
int labelSide(const NodeLabel& label) {
    // front() on an empty string is undefined, so an unset position leaves here as no side.
    if (label.labelpos.empty()) return 0;
    switch (std::tolower(static_cast<unsigned char>(label.labelpos.front()))) {
        case 'l':
            return -1;
        case 'r':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

PlacementIndex::PlacementIndex(const Graph& g, const std::vector<std::vector<std::string>>& layering)
    : g_(g), ofSlot_(static_cast<std::size_t>(g.slotCount()), kNone) {
    std::size_t count = 0;
    for (const auto& layer : layering) count += layer.size();
    ids_.reserve(count);
    slots_.reserve(count);
    facts_.reserve(count);
    layers_.reserve(layering.size());
    for (const auto& layer : layering) {
        std::vector<int>& row = layers_.emplace_back();
        row.reserve(layer.size());
        for (const std::string& v : layer) row.push_back(add(v));
    }
    // Taken before any outside id can be added; a node repeated in the layering counts once, so
    // this can be less than count.
    layered_ = ids_.size();
}

int PlacementIndex::add(const std::string& v) {
    if (const std::int32_t slot = g_.nodeSlot(v); slot >= 0) return addSlot(slot);
    if (const auto it = otherIndex_.find(v); it != otherIndex_.end()) return it->second;
    // ids_ and the map key refer to this copy, since the caller's v may not outlive the call.
    const std::string& id = others_.emplace_back(v);
    const int at = addFacts(id, nullptr);
    otherIndex_.emplace(id, at);
    slots_.push_back(-1);
    return at;
}

int PlacementIndex::addSlot(std::int32_t slot) {
    // ofSlot_ keeps its size after construction, so this reference survives addFacts and the new
    // index lands in the table.
    int& at = ofSlot_[static_cast<std::size_t>(slot)];
    if (at == kNone) {
        at = addFacts(g_.slotId(slot), &g_.slotLabel(slot));
        slots_.push_back(slot);
    }
    return at;
}

int PlacementIndex::addFacts(const std::string& id, const NodeLabel* label) {
    const int at = static_cast<int>(ids_.size());
    ids_.push_back(&id);
    NodeFacts& facts = facts_.emplace_back();
    facts.numericKey = numericIdKey(id);
    if (label) {
        facts.known = true;
        facts.dummy = !label->dummy.empty();
        facts.borderDummy = label->dummy == "border";
        if (label->order) facts.order = *label->order;
        facts.width = label->width;
        facts.side = labelSide(*label);
        facts.borderType = label->borderType;
    }
    return at;
}

int PlacementIndex::find(const std::string& v) const {
    if (const std::int32_t slot = g_.nodeSlot(v); slot >= 0) return ofSlot_[static_cast<std::size_t>(slot)];
    const auto it = otherIndex_.find(v);
    return it == otherIndex_.end() ? kNone : it->second;
}

Neighbours graphNeighbours(PlacementIndex& index, bool upwards) {
    Neighbours out;
    const std::size_t n = index.layered();
    out.from.reserve(n + 1);
    out.from.push_back(0);
    const Graph& g = index.graph();
    std::vector<std::int32_t> ws;
    // Holds the stamp of the last node that took each slot. The stamp rises before each node's
    // edges are read, so parallel edges give one entry and the array needs no clearing.
    std::vector<std::uint32_t> seen(static_cast<std::size_t>(g.slotCount()), 0);
    std::uint32_t stamp = 0;
    const auto take = [&](std::int32_t w, const EdgeLabel&) {
        std::uint32_t& mark = seen[static_cast<std::size_t>(w)];
        if (mark == stamp) return;
        mark = stamp;
        ws.push_back(w);
    };
    for (std::size_t v = 0; v < n; ++v) {
        if (const std::int32_t slot = index.slot(static_cast<int>(v)); slot >= 0) {
            ws.clear();
            ++stamp;
            if (upwards) g.forEachInEdgeOfSlot(slot, take);
            else g.forEachOutEdgeOfSlot(slot, take);
            g.sortSlotsAsIds(ws, 0);
            for (const std::int32_t w : ws) out.list.push_back(index.addSlot(w));
        }
        // Pushed for a node without a slot too, giving it an empty list and keeping from at n + 1
        // entries.
        out.from.push_back(out.list.size());
    }
    return out;
}

// The smaller index goes in the high half, so (7, 3) and (3, 7) both give 3 << 32 | 7, the key
// contains builds as well.
void ConflictSet::insert(int v, int w) {
    const auto lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(v, w)));
    const auto hi = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(v, w)));
    pairs_.push_back(lo << 32 | hi);
}

void ConflictSet::seal() {
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

bool ConflictSet::contains(int v, int w) const {
    const auto lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(v, w)));
    const auto hi = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(v, w)));
    return std::binary_search(pairs_.begin(), pairs_.end(), lo << 32 | hi);
}

}  // namespace lumaret::layout::position::dense
