/*
 * Stores a labelled graph, optionally with a parent for each node, in maps keyed by node id and by
 * a string built from an edge's endpoints and name. Beside the maps run OrderedIds lists that
 * remember insertion order, and each node has an adjacency record with its edge keys and its
 * neighbours, counted by parallel edges. The setEdge overloads meet in setEdgeWith and the
 * removeEdge overloads in removeEdgeByKey; these two must change the edge map, the key list and
 * both endpoints' records together. Lookups build the same key as writes, so an undirected edge is
 * found from either end.
 */
#include "lumaret/layout/graph.hpp"

#include <stdexcept>
#include <utility>

#include "lumaret/layout/id_order.hpp"

namespace lumaret::layout {

namespace {

// The root of the hierarchy and the name of unnamed edges: a single NUL.
const std::string& reservedId() {
    // The count constructor gives a string of length one; built from the literal alone it would
    // stop at the NUL and be empty.
    static const std::string id(1, '\0');
    return id;
}

}  // namespace

// Puts undirected endpoints in string order, so ("b", "a") and ("a", "b") both become v = "a", w =
// "b". The swap must match the one in edgeKey, or a stored object could not rebuild its own key.
EdgeObj makeEdgeObj(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) {
    EdgeObj e;
    if (!directed && v > w) {
        e.v = w;
        e.w = v;
    } else {
        e.v = v;
        e.w = w;
    }
    if (name && !name->empty()) e.name = *name;
    return e;
}

// Joins the ordered endpoints and the name with \x01. An undirected, unnamed edge from "b" to "a"
// gets "a", \x01, "b", \x01, NUL. A name equal to the reserved id therefore gives the same key as
// no name.
std::string edgeKey(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) {
    const bool swap = !directed && v > w;
    const std::string& first = swap ? w : v;
    const std::string& second = swap ? v : w;
    const std::string& tail = name ? *name : reservedId();
    std::string key;
    // The 2 is for the two separators.
    key.reserve(first.size() + second.size() + tail.size() + 2);
    key += first;
    key += '\x01';
    key += second;
    key += '\x01';
    key += tail;
    return key;
}

std::string edgeKey(bool directed, const EdgeObj& e) {
    return edgeKey(directed, e.v, e.w, e.name);
}

// ---------------------------------------------------------------- OrderedIds

namespace detail {

// Returns a position in slots_, or npos. The plain scan needs no check for dead slots, because
// erase leaves them behind only once the map is in use.
std::size_t OrderedIds::find(const std::string& id) const {
    if (indexed_) {
        const auto it = index_.find(id);
        return it == index_.end() ? npos : it->second;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == id) return i;
    return npos;
}

// The caller must know that id is absent: a second copy would take its own slot while the map kept
// pointing at the first.
void OrderedIds::append(const std::string& id) {
    slots_.push_back(id);
    ++live_;
    if (indexed_) {
        dead_.push_back(false);
        index_.emplace(id, slots_.size() - 1);
    } else if (live_ > kIndexFrom) {
        // The list has just outgrown kIndexFrom. Until now erase has closed each gap, so every
        // slot is live and its position can go straight into the map.
        dead_.assign(slots_.size(), false);
        index_.reserve(slots_.size());
        for (std::size_t i = 0; i < slots_.size(); ++i) index_.emplace(slots_[i], i);
        indexed_ = true;
    }
}

bool OrderedIds::erase(const std::string& id) {
    const std::size_t pos = find(id);
    if (pos == npos) return false;
    --live_;
    if (!indexed_) {
        // Later ids may shift down here because no map holds their positions yet.
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(pos));
        return true;
    }
    index_.erase(id);
    // With the map in use, the slot is only marked, so the positions stored for later ids stay
    // right.
    dead_[pos] = true;
    ++deadCount_;
    // Compacting waits for more than 32 dead slots that also outnumber the live ones, which
    // spreads its cost over many erases: 41 dead against 40 live triggers it, 40 against 40 does
    // not.
    if (deadCount_ > 32 && deadCount_ > live_) compact();
    return true;
}

// Slides the live ids down in order and rewrites their positions in the map. The write position
// never passes the read position, so no unread id is overwritten.
void OrderedIds::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (dead_[i]) continue;
        // Skipped when the id is already in place, since moving a string onto itself may lose its
        // content.
        if (out != i) slots_[out] = std::move(slots_[i]);
        index_[slots_[out]] = out;
        ++out;
    }
    slots_.resize(out);
    dead_.assign(out, false);
    deadCount_ = 0;
}

// Returns a copy in insertion order, which lets removeNode change the list while it walks the
// result.
std::vector<std::string> OrderedIds::list() const {
    std::vector<std::string> out;
    out.reserve(live_);
    forEach([&](const std::string& id) { out.push_back(id); });
    return out;
}

}  // namespace detail

// ------------------------------------------------------------ construction

Graph::Graph(GraphOptions options)
    : options_(options),
      nodeLabelFn_([](const std::string&) { return NodeLabel{}; }),
      edgeLabelFn_([](const std::string&, const std::string&, const std::optional<std::string>&) {
          return EdgeLabel{};
      }) {
    if (options_.compound) children_[reservedId()];
}

Graph& Graph::setGraph(const GraphLabel& label) {
    label_ = label;
    return *this;
}

Graph& Graph::setDefaultNodeLabel(const NodeLabel& label) {
    // The lambda owns its copy, so the caller's label need not outlive the call.
    nodeLabelFn_ = [copy = label](const std::string&) { return copy; };
    return *this;
}

Graph& Graph::setDefaultEdgeLabel(const EdgeLabel& label) {
    edgeLabelFn_ = [copy = label](const std::string&, const std::string&,
                                  const std::optional<std::string>&) { return copy; };
    return *this;
}

Graph& Graph::setDefaultNodeLabelFn(NodeLabelFn fn) {
    nodeLabelFn_ = std::move(fn);
    return *this;
}

Graph& Graph::setDefaultEdgeLabelFn(EdgeLabelFn fn) {
    edgeLabelFn_ = std::move(fn);
    return *this;
}

// ------------------------------------------------------------------- nodes

std::vector<std::string> Graph::nodes() const { return sortIds(nodeList_.list()); }

NodeLabel* Graph::node(const std::string& v) {
    const auto it = nodes_.find(v);
    return it == nodes_.end() ? nullptr : &it->second;
}

const NodeLabel* Graph::nodeConst(const std::string& v) const {
    const auto it = nodes_.find(v);
    return it == nodes_.end() ? nullptr : &it->second;
}

// A node that already exists keeps its label, and the default label function is not called for it.
Graph& Graph::setNode(const std::string& v) {
    if (hasNode(v)) return *this;
    return setNode(v, nodeLabelFn_(v));
}

// Replaces the label of a known node. A new node is entered in the map, the ordered list, the
// hierarchy and the adjacency table.
Graph& Graph::setNode(const std::string& v, const NodeLabel& label) {
    if (const auto it = nodes_.find(v); it != nodes_.end()) {
        // The caller may pass the very label stored here, for instance through node(v); that needs
        // no assignment.
        if (&it->second != &label) it->second = label;
        return *this;
    }
    const std::string id = v;  // v may live in a label that a rehash moves
    nodes_.emplace(id, label);
    nodeList_.append(id);
    if (options_.compound) {
        // A new node starts under the root, with an empty child list of its own; setParent moves
        // it later.
        parents_[id] = reservedId();
        children_[id];
        children_[reservedId()].append(id);
    }
    adjacency_[id];
    return *this;
}

Graph& Graph::setNodes(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) setNode(id);
    return *this;
}

Graph& Graph::setNodes(const std::vector<std::string>& ids, const NodeLabel& label) {
    for (const std::string& id : ids) setNode(id, label);
    return *this;
}

// Takes the node out of the hierarchy first and then drops its edges. An unknown id changes
// nothing.
Graph& Graph::removeNode(const std::string& id) {
    if (!hasNode(id)) return *this;
    // The argument may refer to a string that the erasures below destroy.
    const std::string v = id;
    nodes_.erase(v);
    nodeList_.erase(v);
    if (options_.compound) {
        if (const auto p = parents_.find(v); p != parents_.end()) {
            if (const auto list = children_.find(p->second); list != children_.end())
                list->second.erase(v);
            parents_.erase(p);
        }
        if (const auto own = children_.find(v); own != children_.end()) {
            // Walks a copy, because setParent erases the child from this same list.
            for (const std::string& child : own->second.list()) setParent(child);
            children_.erase(v);
        }
    }
    const auto adj = adjacency_.find(v);
    if (adj != adjacency_.end()) {
        // These are copies too, as removeEdgeByKey edits both lists. A self-loop is in both, and
        // its second removal finds no key and returns.
        for (const std::string& key : adj->second.inKeys.list()) removeEdgeByKey(key);
        for (const std::string& key : adj->second.outKeys.list()) removeEdgeByKey(key);
        adjacency_.erase(adj);
    }
    return *this;
}

// ------------------------------------------------------------------- edges

std::vector<EdgeObj> Graph::edges() const {
    // The edges come out in insertion order. A key in edgeKeys_ with no entry in edges_ would make
    // at() throw, so the two must stay in step.
    std::vector<EdgeObj> out;
    out.reserve(edges_.size());
    edgeKeys_.forEach([&](const std::string& key) { out.push_back(edges_.at(key).obj); });
    return out;
}

bool Graph::hasEdge(const std::string& v, const std::string& w) const {
    return hasEdge(v, w, std::nullopt);
}

// Unknown endpoints need no check of their own: no stored key contains them.
bool Graph::hasEdge(const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) const {
    return edges_.count(edgeKey(options_.directed, v, w, name)) != 0;
}

bool Graph::hasEdge(const EdgeObj& e) const { return hasEdge(e.v, e.w, e.name); }

EdgeLabel* Graph::edge(const std::string& v, const std::string& w) {
    return edge(v, w, std::nullopt);
}

EdgeLabel* Graph::edge(const std::string& v, const std::string& w,
                       const std::optional<std::string>& name) {
    const auto it = edges_.find(edgeKey(options_.directed, v, w, name));
    return it == edges_.end() ? nullptr : &it->second.label;
}

EdgeLabel* Graph::edge(const EdgeObj& e) { return edge(e.v, e.w, e.name); }

const EdgeLabel* Graph::edgeConst(const std::string& v, const std::string& w) const {
    return edgeConst(v, w, std::nullopt);
}

const EdgeLabel* Graph::edgeConst(const std::string& v, const std::string& w,
                                  const std::optional<std::string>& name) const {
    const auto it = edges_.find(edgeKey(options_.directed, v, w, name));
    return it == edges_.end() ? nullptr : &it->second.label;
}

const EdgeLabel* Graph::edgeConst(const EdgeObj& e) const { return edgeConst(e.v, e.w, e.name); }

// Without a label argument an existing edge is left as it is, and a new one takes its label from
// edgeLabelFn_.
Graph& Graph::setEdge(const std::string& v, const std::string& w) {
    return setEdgeWith(v, w, nullptr, std::nullopt, false);
}

// Here a null label counts as given: it resets an existing edge to an empty label and bypasses the
// default function for a new one.
Graph& Graph::setEdge(const std::string& v, const std::string& w, const EdgeLabel* label) {
    return setEdgeWith(v, w, label, std::nullopt, true);
}

Graph& Graph::setEdge(const std::string& v, const std::string& w, const EdgeLabel* label,
                      const std::optional<std::string>& name) {
    return setEdgeWith(v, w, label, name, true);
}

Graph& Graph::setEdge(const EdgeObj& e) { return setEdgeWith(e.v, e.w, nullptr, e.name, false); }

Graph& Graph::setEdge(const EdgeObj& e, const EdgeLabel* label) {
    return setEdgeWith(e.v, e.w, label, e.name, true);
}

Graph& Graph::setEdgeWith(const std::string& v, const std::string& w, const EdgeLabel* label,
                          const std::optional<std::string>& name, bool labelGiven) {
    // An empty name would be stored under a key that its EdgeObj, which has
    // no name, cannot rebuild.
    if (name && name->empty()) throw std::runtime_error("Cannot set an edge with an empty name");
    const std::string key = edgeKey(options_.directed, v, w, name);
    // The lookup comes before the multigraph check, so an edge that exists can be relabelled under
    // any name that leads to its key.
    if (const auto it = edges_.find(key); it != edges_.end()) {
        if (labelGiven) {
            if (!label) it->second.label = EdgeLabel{};
            else if (label != &it->second.label) it->second.label = *label;
        }
        return *this;
    }
    if (name && !options_.multigraph)
        throw std::runtime_error("Cannot set a named edge when isMultigraph = false");

    // Missing endpoints are created with default labels; existing ones keep theirs.
    setNode(v);
    setNode(w);
    // Copies first: v, w, name or the label may live inside this graph.
    StoredEdge stored{makeEdgeObj(options_.directed, v, w, name), EdgeLabel{}};
    if (labelGiven) {
        if (label) stored.label = *label;
    } else {
        stored.label = edgeLabelFn_(v, w, name);
    }
    // Taken from the stored object, which has the endpoints in key order, and before it is moved
    // into the map.
    const std::string tail = stored.obj.v;
    const std::string head = stored.obj.w;
    edges_.emplace(key, std::move(stored));
    edgeKeys_.append(key);

    // setNode has made both records, so neither lookup inserts one. For a self-loop they are the
    // same record.
    Adjacency& out = adjacency_[tail];
    Adjacency& in = adjacency_[head];
    // A neighbour is listed at its first edge only. Edges "x" and "y" from a to b give a count of
    // 2 for b but one entry in successors.
    if (++out.successorCounts[head] == 1) out.successors.append(head);
    if (++in.predecessorCounts[tail] == 1) in.predecessors.append(tail);
    in.inKeys.append(key);
    out.outKeys.append(key);
    return *this;
}

Graph& Graph::removeEdge(const std::string& v, const std::string& w) {
    return removeEdge(v, w, std::nullopt);
}

Graph& Graph::removeEdge(const std::string& v, const std::string& w,
                         const std::optional<std::string>& name) {
    return removeEdgeByKey(edgeKey(options_.directed, v, w, name));
}

Graph& Graph::removeEdge(const EdgeObj& e) { return removeEdge(e.v, e.w, e.name); }

// Undoes what setEdgeWith recorded, apart from the endpoints, which stay in the graph even without
// edges. An unknown key is ignored.
Graph& Graph::removeEdgeByKey(const std::string& keyRef) {
    const auto it = edges_.find(keyRef);
    if (it == edges_.end()) return *this;
    // Key and endpoints are copied because the entry that holds them is about to go.
    const std::string key = keyRef;
    const std::string tail = it->second.obj.v;
    const std::string head = it->second.obj.w;
    edges_.erase(it);
    edgeKeys_.erase(key);

    Adjacency& out = adjacency_[tail];
    Adjacency& in = adjacency_[head];
    if (const auto c = in.predecessorCounts.find(tail); c != in.predecessorCounts.end()) {
        // The neighbour leaves the list with its last parallel edge; with two edges the first
        // removal only lowers the count to 1.
        if (--c->second <= 0) {
            in.predecessorCounts.erase(c);
            in.predecessors.erase(tail);
        }
    }
    if (const auto c = out.successorCounts.find(head); c != out.successorCounts.end()) {
        if (--c->second <= 0) {
            out.successorCounts.erase(c);
            out.successors.erase(head);
        }
    }
    in.inKeys.erase(key);
    out.outKeys.erase(key);
    return *this;
}

// --------------------------------------------------------------- hierarchy

Graph& Graph::setParent(const std::string& id, const std::optional<std::string>& parentId) {
    if (!options_.compound) throw std::runtime_error("Cannot set parent in a non-compound graph");
    const std::string v = id;
    std::string p = reservedId();
    if (parentId) {
        p = *parentId;
        // Climbs from the proposed parent to the root before anything is changed, so a refusal
        // leaves the graph as it was. If b is already under a, putting a under b visits b, then a,
        // and throws. A node proposed as its own parent fails at the first step.
        for (std::optional<std::string> step = p; step; step = parent(*step)) {
            if (*step == v)
                throw std::runtime_error("Setting " + p + " as parent of " + v +
                                         " would create a cycle");
        }
        setNode(p);
    }
    setNode(v);
    // A node created just above is already listed under the root, so it has to be detached as
    // well.
    if (const auto old = parents_.find(v); old != parents_.end()) {
        if (const auto list = children_.find(old->second); list != children_.end())
            list->second.erase(v);
    }
    parents_[v] = p;
    // This may be the list v was just erased from; v then moves to its end.
    detail::OrderedIds& siblings = children_[p];
    if (!siblings.contains(v)) siblings.append(v);
    return *this;
}

// Gives no value for an unknown node, for a node directly under the root, and in a graph without a
// hierarchy.
std::optional<std::string> Graph::parent(const std::string& v) const {
    if (!options_.compound) return std::nullopt;
    const auto it = parents_.find(v);
    if (it == parents_.end() || it->second == reservedId()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Graph::children(const std::optional<std::string>& v) const {
    // No id and the reserved id both mean the root. Without a hierarchy the root has all nodes as
    // children and other ids have none.
    const bool root = !v || *v == reservedId();
    if (!options_.compound) return root ? nodes() : std::vector<std::string>{};
    const auto it = children_.find(root ? reservedId() : *v);
    if (it == children_.end()) return {};
    return sortIds(it->second.list());
}

}  // namespace lumaret::layout
