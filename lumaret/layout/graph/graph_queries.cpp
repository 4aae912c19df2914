/*
 * Answers questions about the nodes and edges of a slot-based graph and builds filtered copies of
 * it. Lookups by id first turn the id into a slot index; a negative index means the id is unknown
 * and gives an empty list. Predecessor and successor ids pass through sortIds, while lists of
 * slots get the same order from sortSlotsAsIds by way of the numeric keys kept in the slots. Edge
 * lists are gathered by the forEach walks, in the order those visit the edges. setPath and
 * uniqueId change the graph itself.
 */
#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <unordered_set>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/graph/id_order.hpp"

namespace lumaret::layout {

std::vector<std::string> Graph::sources() const {
    std::vector<std::string> out;
    for (const std::string& v : nodeIds()) {
        if (nodeSlots_[static_cast<std::size_t>(slotOf(v))].inEdges.empty()) out.push_back(v);
    }
    return out;
}

std::vector<std::string> Graph::sinks() const {
    std::vector<std::string> out;
    for (const std::string& v : nodeIds()) {
        if (nodeSlots_[static_cast<std::size_t>(slotOf(v))].outEdges.empty()) out.push_back(v);
    }
    return out;
}

std::vector<std::string> Graph::predecessors(const std::string& v) const {
    const std::int32_t slot = slotOf(v);
    if (slot < 0) return {};
    return sortIds(idsOf(nodeSlots_[static_cast<std::size_t>(slot)].predecessors));
}

std::vector<std::string> Graph::adjacentNodes(const std::string& v) const {
    const std::int32_t slot = slotOf(v);
    if (slot < 0) return {};
    return sortIds(idsOf(nodeSlots_[static_cast<std::size_t>(slot)].successors));
}

// Appends to out and leaves what it already holds in place, since sorting starts at the old size.
// The slot is used as an index unchecked, so it must be a valid one.
void Graph::neighbourSlots(std::int32_t slot, bool upwards, std::vector<std::int32_t>& out) const {
    const NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
    const std::size_t first = out.size();
    (upwards ? node.predecessors : node.successors).forEach([&out](std::int32_t i) { out.push_back(i); });
    sortSlotsAsIds(out, first);
}

void Graph::sortSlotsAsIds(std::vector<std::int32_t>& out, std::size_t first) const {
    // sortIds' order: numeric ids ascending (stable), then the others as
    // they come; most lists are in that order already.
    const auto key = [this](std::int32_t i) -> const std::optional<std::uint32_t>& {
        return nodeSlots_[static_cast<std::size_t>(i)].numericKey;
    };
    // Keys 10, none, 2 fail this scan at the 2, because a named id came before it. Partitioning
    // then gives 10, 2, none, and sorting the numeric part gives 2, 10, none.
    bool inOrder = true;
    bool namedSeen = false;
    std::uint32_t last = 0;
    for (std::size_t k = first; k < out.size() && inOrder; ++k) {
        if (const auto& value = key(out[k])) {
            inOrder = !namedSeen && *value >= last;
            last = *value;
        } else {
            namedSeen = true;
        }
    }
    if (inOrder) return;
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    // Stable, so that named ids keep their order. The result also marks the end of the numeric
    // range, which lets the sort below read keys without testing them.
    const auto named = std::stable_partition(begin, out.end(), [&key](std::int32_t i) { return key(i).has_value(); });
    std::stable_sort(begin, named, [&key](std::int32_t a, std::int32_t b) { return *key(a) < *key(b); });
}

// Predecessors come first, then the successors not yet listed, so the joined list is not sorted as
// a whole: predecessor 5 and successor 2 give 5, 2.
std::vector<std::string> Graph::neighbors(const std::string& v) const {
    if (!hasNode(v)) return {};
    std::vector<std::string> out = predecessors(v);
    std::unordered_set<std::string> seen(out.begin(), out.end());
    for (std::string& w : adjacentNodes(v))
        if (seen.insert(w).second) out.push_back(std::move(w));
    return out;
}

// In an undirected graph a leaf has no neighbours at all; in a directed one it merely has no
// successors. An unknown id counts as a leaf either way.
bool Graph::isLeaf(const std::string& v) const {
    if (!options_.directed) return neighbors(v).empty();
    const std::int32_t slot = slotOf(v);
    return slot < 0 || nodeSlots_[static_cast<std::size_t>(slot)].successors.empty();
}

std::vector<EdgeObj> Graph::edgesOf(const std::string& v, bool incoming) const {
    std::vector<EdgeObj> out;
    const auto push = [&](const EdgeObj& e, const EdgeLabel&) { out.push_back(e); };
    forEachEdgeOf(v, incoming, push);
    return out;
}

std::vector<EdgeObj> Graph::inEdges(const std::string& v) const { return edgesOf(v, true); }

std::vector<EdgeObj> Graph::inEdges(const std::string& v, const std::string& u) const {
    std::vector<EdgeObj> out;
    forEachInEdge(v, [&](const EdgeObj& e, const EdgeLabel&) {
        if (e.v == u) out.push_back(e);
    });
    return out;
}

std::vector<EdgeObj> Graph::outEdges(const std::string& v) const { return edgesOf(v, false); }

std::vector<EdgeObj> Graph::outEdges(const std::string& v, const std::string& w) const {
    std::vector<EdgeObj> out;
    forEachOutEdge(v, [&](const EdgeObj& e, const EdgeLabel&) {
        if (e.w == w) out.push_back(e);
    });
    return out;
}

// Incoming edges first, then outgoing. Nothing drops duplicates, so an edge found in both lists is
// returned twice.
std::vector<EdgeObj> Graph::nodeEdges(const std::string& v) const {
    std::vector<EdgeObj> out = inEdges(v);
    for (EdgeObj& e : outEdges(v)) out.push_back(std::move(e));
    return out;
}

std::vector<EdgeObj> Graph::nodeEdges(const std::string& v, const std::string& other) const {
    std::vector<EdgeObj> out = inEdges(v, other);
    for (EdgeObj& e : outEdges(v, other)) out.push_back(std::move(e));
    return out;
}

Graph Graph::filterNodes(const std::function<bool(const std::string&)>& keep) const {
    if (!keep) throw std::bad_function_call();
    Graph copy(options_);
    copy.setGraph(label_);
    for (const NodeSlot& node : nodeSlots_)
        if (node.live && keep(node.id)) copy.setNode(node.id, node.label);
    // Relies on the nodes being copied already: an edge survives when both its ends are found in
    // the copy.
    for (const EdgeSlot& e : edgeSlots_) {
        if (e.live && copy.hasNode(e.obj.v) && copy.hasNode(e.obj.w))
            copy.setEdge(e.obj.v, e.obj.w, &e.label, e.obj.name);
    }
    if (options_.compound) {
        // Each kept node goes under its nearest kept ancestor; the memo holds
        // the answer found at the end of each walk up.
        std::unordered_map<std::string, std::optional<std::string>> memo;
        // With a under b under c under d, and b and c dropped, the walk from a ends at c and
        // stores c -> d. A later walk that reaches c takes d from the memo. An empty result means
        // no ancestor was kept.
        auto findParent = [&](const std::string& v) -> std::optional<std::string> {
            std::string current = v;
            while (true) {
                std::optional<std::string> p = parent(current);
                if (!p || copy.hasNode(*p)) {
                    memo[current] = p;
                    return p;
                }
                if (const auto it = memo.find(*p); it != memo.end()) return it->second;
                current = *p;
            }
        };
        for (const std::string& v : copy.nodes()) copy.setParent(v, findParent(v));
    }
    return copy;
}

// Three ids a, b, c set the edges a-b and b-c. Starting at 1 means that an empty list or a single
// id sets nothing, not even a node.
Graph& Graph::setPath(const std::vector<std::string>& ids) {
    for (std::size_t i = 1; i < ids.size(); ++i) setEdge(ids[i - 1], ids[i]);
    return *this;
}

Graph& Graph::setPath(const std::vector<std::string>& ids, const EdgeLabel* label) {
    for (std::size_t i = 1; i < ids.size(); ++i) setEdge(ids[i - 1], ids[i], label);
    return *this;
}

// The counter moves before it is used, so repeated calls with one prefix differ. The result is not
// checked against existing nodes; a caller that needs a free id has to test it with hasNode.
std::string Graph::uniqueId(const std::string& prefix) {
    ++idCounter_;
    // Twelve characters hold the longest 32-bit value, -2147483648, which takes eleven. to_chars
    // writes no terminator, hence the explicit length.
    char digits[12];
    const auto length = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int32_t>(idCounter_)).ptr - digits);
    std::string id;
    id.reserve(prefix.size() + length);
    id.append(prefix).append(digits, length);
    return id;
}

}  // namespace lumaret::layout
