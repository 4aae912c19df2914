#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph_labels.hpp"

namespace lumaret::layout {

struct GraphOptions {
    bool directed = true;
    bool multigraph = false;
    bool compound = false;
};

// The key an edge is stored under: v, 0x01, w, 0x01, then the name or, for
// an unnamed edge, a NUL. Undirected ends are put in byte order first.
std::string edgeKey(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name = std::nullopt);
std::string edgeKey(bool directed, const EdgeObj& e);

namespace detail {

// Distinct ids in the order they were appended. Removal keeps the order of
// the rest; long lists get an index so that lookups and removals stay cheap.
class OrderedIds {
public:
    bool contains(const std::string& id) const { return find(id) != npos; }
    void append(const std::string& id);  // id must not be in the list
    bool erase(const std::string& id);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    std::vector<std::string> list() const;

    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!indexed_ || !dead_[i]) f(slots_[i]);
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t kIndexFrom = 16;
    std::size_t find(const std::string& id) const;
    void compact();

    std::vector<std::string> slots_;
    std::vector<bool> dead_;  // only once indexed; unindexed lists erase in place
    std::unordered_map<std::string, std::size_t> index_;
    bool indexed_ = false;
    std::size_t live_ = 0;
    std::size_t deadCount_ = 0;
};

}  // namespace detail

// The string-keyed compound multigraph every layered layout stage works on.
// Node id lists come out in sortIds order; edge lists in the order the edges
// were added. Label pointers stay valid until their node or edge is removed.
class Graph {
public:
    using NodeLabelFn = std::function<NodeLabel(const std::string&)>;
    using EdgeLabelFn = std::function<EdgeLabel(const std::string&, const std::string&,
                                                const std::optional<std::string>&)>;

    explicit Graph(GraphOptions options);

    bool isDirected() const { return options_.directed; }
    bool isMultigraph() const { return options_.multigraph; }
    bool isCompound() const { return options_.compound; }

    GraphLabel& graph() { return label_; }
    const GraphLabel& graphConst() const { return label_; }
    Graph& setGraph(const GraphLabel& label);
    Graph& setDefaultNodeLabel(const NodeLabel& label);
    Graph& setDefaultEdgeLabel(const EdgeLabel& label);
    Graph& setDefaultNodeLabelFn(NodeLabelFn fn);
    Graph& setDefaultEdgeLabelFn(EdgeLabelFn fn);

    // Nodes
    std::int32_t nodeCount() const { return static_cast<std::int32_t>(nodes_.size()); }
    std::vector<std::string> nodes() const;
    bool hasNode(const std::string& v) const { return nodes_.count(v) != 0; }
    NodeLabel* node(const std::string& v);
    const NodeLabel* nodeConst(const std::string& v) const;
    Graph& setNode(const std::string& v);
    Graph& setNode(const std::string& v, const NodeLabel& label);
    Graph& setNodes(const std::vector<std::string>& ids);
    Graph& setNodes(const std::vector<std::string>& ids, const NodeLabel& label);
    Graph& removeNode(const std::string& v);

    // Edges. A present name must not be empty, and only a multigraph takes
    // named edges. A label pointer of null stores the EdgeLabel defaults.
    std::int32_t edgeCount() const { return static_cast<std::int32_t>(edges_.size()); }
    std::vector<EdgeObj> edges() const;
    bool hasEdge(const std::string& v, const std::string& w) const;
    bool hasEdge(const std::string& v, const std::string& w,
                 const std::optional<std::string>& name) const;
    bool hasEdge(const EdgeObj& e) const;
    EdgeLabel* edge(const std::string& v, const std::string& w);
    EdgeLabel* edge(const std::string& v, const std::string& w,
                    const std::optional<std::string>& name);
    EdgeLabel* edge(const EdgeObj& e);
    const EdgeLabel* edgeConst(const std::string& v, const std::string& w) const;
    const EdgeLabel* edgeConst(const std::string& v, const std::string& w,
                               const std::optional<std::string>& name) const;
    const EdgeLabel* edgeConst(const EdgeObj& e) const;
    Graph& setEdge(const std::string& v, const std::string& w);
    Graph& setEdge(const std::string& v, const std::string& w, const EdgeLabel* label);
    Graph& setEdge(const std::string& v, const std::string& w, const EdgeLabel* label,
                   const std::optional<std::string>& name);
    Graph& setEdge(const EdgeObj& e);
    Graph& setEdge(const EdgeObj& e, const EdgeLabel* label);
    Graph& removeEdge(const std::string& v, const std::string& w);
    Graph& removeEdge(const std::string& v, const std::string& w,
                      const std::optional<std::string>& name);
    Graph& removeEdge(const EdgeObj& e);

    // Hierarchy (compound graphs). No parent means the root.
    Graph& setParent(const std::string& v,
                     const std::optional<std::string>& parent = std::nullopt);
    std::optional<std::string> parent(const std::string& v) const;
    std::vector<std::string> children(const std::optional<std::string>& v = std::nullopt) const;

    // Queries
    std::vector<std::string> sources() const;
    std::vector<std::string> sinks() const;
    std::vector<std::string> predecessors(const std::string& v) const;
    std::vector<std::string> adjacentNodes(const std::string& v) const;
    std::vector<std::string> neighbors(const std::string& v) const;
    bool isLeaf(const std::string& v) const;
    std::vector<EdgeObj> inEdges(const std::string& v) const;
    std::vector<EdgeObj> inEdges(const std::string& v, const std::string& u) const;
    std::vector<EdgeObj> outEdges(const std::string& v) const;
    std::vector<EdgeObj> outEdges(const std::string& v, const std::string& w) const;
    std::vector<EdgeObj> nodeEdges(const std::string& v) const;
    std::vector<EdgeObj> nodeEdges(const std::string& v, const std::string& other) const;

    // A new graph with the nodes the predicate keeps, the edges between them,
    // and each kept node under its nearest kept ancestor.
    Graph filterNodes(const std::function<bool(const std::string&)>& keep) const;
    Graph& setPath(const std::vector<std::string>& ids);
    Graph& setPath(const std::vector<std::string>& ids, const EdgeLabel* label);
    // The prefix followed by the next number of this graph's counter.
    std::string uniqueId(const std::string& prefix);

private:
    struct StoredEdge {
        EdgeObj obj;
        EdgeLabel label;
    };
    struct Adjacency {
        detail::OrderedIds inKeys;
        detail::OrderedIds outKeys;
        detail::OrderedIds predecessors;
        detail::OrderedIds successors;
        std::unordered_map<std::string, std::int32_t> predecessorCounts;
        std::unordered_map<std::string, std::int32_t> successorCounts;
    };

    Graph& setEdgeWith(const std::string& v, const std::string& w, const EdgeLabel* label,
                       const std::optional<std::string>& name, bool labelGiven);
    Graph& removeEdgeByKey(const std::string& key);
    std::vector<EdgeObj> edgesOf(const std::string& v, bool incoming) const;

    GraphOptions options_;
    GraphLabel label_;
    NodeLabelFn nodeLabelFn_;
    EdgeLabelFn edgeLabelFn_;
    std::unordered_map<std::string, NodeLabel> nodes_;
    std::unordered_map<std::string, std::string> parents_;
    std::unordered_map<std::string, detail::OrderedIds> children_;
    std::unordered_map<std::string, Adjacency> adjacency_;
    std::unordered_map<std::string, StoredEdge> edges_;
    detail::OrderedIds nodeList_;
    detail::OrderedIds edgeKeys_;
    std::uint32_t idCounter_ = 0;
};

}  // namespace lumaret::layout
