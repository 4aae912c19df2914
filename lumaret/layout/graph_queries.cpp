/*
 * Answers questions about a graph kept in maps keyed by strings, and builds filtered copies of it.
 * adjacency_ gives, for a node id, its neighbours and the keys of its incoming and outgoing edges;
 * edges_ turns such a key into the stored edge. A node without an adjacency entry is treated as
 * having no edges. Neighbour ids are returned in sortIds order, while edges keep the order of
 * their key lists. The edge queries are built on edgesOf, and filterNodes fills its copy with
 * nodes, then edges, then parents.
 */
#include <functional>
#include <string>
#include <unordered_set>

#include "lumaret/layout/graph.hpp"
#include "lumaret/layout/id_order.hpp"

namespace lumaret::layout {

std::vector<std::string> Graph::sources() const {
    std::vector<std::string> out;
    for (const std::string& v : nodes()) {
        const auto it = adjacency_.find(v);
        // A node with no adjacency entry has no incoming edges either, so it is a source, and by
        // the same test in sinks also a sink.
        if (it == adjacency_.end() || it->second.inKeys.empty()) out.push_back(v);
    }
    return out;
}

std::vector<std::string> Graph::sinks() const {
    std::vector<std::string> out;
    for (const std::string& v : nodes()) {
        const auto it = adjacency_.find(v);
        if (it == adjacency_.end() || it->second.outKeys.empty()) out.push_back(v);
    }
    return out;
}

// An unknown id and a node without predecessors both give an empty list; callers that must tell
// them apart need hasNode.
std::vector<std::string> Graph::predecessors(const std::string& v) const {
    const auto it = adjacency_.find(v);
    if (it == adjacency_.end()) return {};
    return sortIds(it->second.predecessors.list());
}

std::vector<std::string> Graph::adjacentNodes(const std::string& v) const {
    const auto it = adjacency_.find(v);
    if (it == adjacency_.end()) return {};
    return sortIds(it->second.successors.list());
}

std::vector<std::string> Graph::neighbors(const std::string& v) const {
    if (!hasNode(v)) return {};
    std::vector<std::string> out = predecessors(v);
    // Seeded with the predecessors, so a node on both sides is listed once, at its place among
    // them.
    std::unordered_set<std::string> seen(out.begin(), out.end());
    for (std::string& w : adjacentNodes(v))
        if (seen.insert(w).second) out.push_back(std::move(w));
    return out;
}

// Direction decides the meaning: undirected graphs ask for no neighbours, directed ones for no
// successors. An id the graph does not know passes both tests.
bool Graph::isLeaf(const std::string& v) const {
    if (!options_.directed) return neighbors(v).empty();
    const auto it = adjacency_.find(v);
    return it == adjacency_.end() || it->second.successors.empty();
}

std::vector<EdgeObj> Graph::edgesOf(const std::string& v, bool incoming) const {
    std::vector<EdgeObj> out;
    const auto it = adjacency_.find(v);
    if (it == adjacency_.end()) return out;
    const detail::OrderedIds& keys = incoming ? it->second.inKeys : it->second.outKeys;
    out.reserve(keys.size());
    keys.forEach([&](const std::string& key) {
        // A key that has no entry in edges_ is skipped, so the result can be shorter than the size
        // reserved.
        if (const auto e = edges_.find(key); e != edges_.end()) out.push_back(e->second.obj);
    });
    return out;
}

std::vector<EdgeObj> Graph::inEdges(const std::string& v) const { return edgesOf(v, true); }

std::vector<EdgeObj> Graph::inEdges(const std::string& v, const std::string& u) const {
    std::vector<EdgeObj> out;
    // edgesOf returns copies, so moving out of them leaves the stored edges untouched.
    for (EdgeObj& e : edgesOf(v, true))
        if (e.v == u) out.push_back(std::move(e));
    return out;
}

std::vector<EdgeObj> Graph::outEdges(const std::string& v) const { return edgesOf(v, false); }

std::vector<EdgeObj> Graph::outEdges(const std::string& v, const std::string& w) const {
    std::vector<EdgeObj> out;
    for (EdgeObj& e : edgesOf(v, false))
        if (e.w == w) out.push_back(std::move(e));
    return out;
}

std::vector<EdgeObj> Graph::nodeEdges(const std::string& v) const {
    std::vector<EdgeObj> out = inEdges(v);
    for (EdgeObj& e : outEdges(v)) out.push_back(std::move(e));
    return out;
}

// Edges coming from other are listed first, then those going to it.
std::vector<EdgeObj> Graph::nodeEdges(const std::string& v, const std::string& other) const {
    std::vector<EdgeObj> out = inEdges(v, other);
    for (EdgeObj& e : outEdges(v, other)) out.push_back(std::move(e));
    return out;
}

// An empty function is refused before any copying starts. Kept nodes and edges take their labels
// along, and edges their names too.
Graph Graph::filterNodes(const std::function<bool(const std::string&)>& keep) const {
    if (!keep) throw std::bad_function_call();
    Graph copy(options_);
    copy.setGraph(label_);
    nodeList_.forEach([&](const std::string& v) {
        // at() throws if an id in nodeList_ has no entry in nodes_, so the two must be kept in
        // step; the same goes for edgeKeys_ and edges_ below.
        if (keep(v)) copy.setNode(v, nodes_.at(v));
    });
    edgeKeys_.forEach([&](const std::string& key) {
        const StoredEdge& e = edges_.at(key);
        // Needs the nodes in place first, since an edge is kept when the copy holds both its ends.
        if (copy.hasNode(e.obj.v) && copy.hasNode(e.obj.w))
            copy.setEdge(e.obj.v, e.obj.w, &e.label, e.obj.name);
    });
    if (options_.compound) {
        // Each kept node goes under its nearest kept ancestor; the memo holds
        // the answer found at the end of each walk up.
        std::unordered_map<std::string, std::optional<std::string>> memo;
        // Walks up through the parents in the source graph until one is in the copy or the top is
        // passed. If x and y both sit under a dropped p whose parent q is kept, the walk from x
        // stores p -> q and the walk from y reads it.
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
        for (const std::string& v : sortIds(copy.nodeList_.list())) copy.setParent(v, findParent(v));
    }
    return copy;
}

// Links neighbours in the list, so n ids set n - 1 edges; with fewer than two ids the graph stays
// as it was.
Graph& Graph::setPath(const std::vector<std::string>& ids) {
    for (std::size_t i = 1; i < ids.size(); ++i) setEdge(ids[i - 1], ids[i]);
    return *this;
}

// The same label pointer goes to setEdge for each pair of ids.
Graph& Graph::setPath(const std::vector<std::string>& ids, const EdgeLabel* label) {
    for (std::size_t i = 1; i < ids.size(); ++i) setEdge(ids[i - 1], ids[i], label);
    return *this;
}

// Counting up first makes the number differ from the previous call's, whatever the prefix.
// Existing node ids are not consulted, which is why insertDummyNode tests the result and asks
// again.
std::string Graph::uniqueId(const std::string& prefix) {
    ++idCounter_;
    return prefix + std::to_string(static_cast<std::int32_t>(idCounter_));
}

}  // namespace lumaret::layout
