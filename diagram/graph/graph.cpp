/*
 * Holds the records of a diagram: nodes, edges and subgraphs live in vectors, and hash indexes sit
 * beside them. Node and edge ids map to vector positions, while node and subgraph names map to
 * ids, so a lookup by name goes from name to id to record. The add and remove methods keep the
 * indexes in step with the vectors; code that edits the vectors directly has to call
 * rebuild_indexes afterwards. Find methods return pointers into the vectors, which adding or
 * removing records can invalidate.
 */
#include "diagram/graph.hpp"

#include "diagram/label_text_format.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace diagram {

// Growing the record vectors must move records, not copy their details.
static_assert(std::is_nothrow_move_constructible_v<DiagramNode>);
static_assert(std::is_nothrow_move_constructible_v<DiagramEdge>);
static_assert(std::is_nothrow_move_constructible_v<DiagramSubgraph>);

DiagramNode::DiagramNode(const DiagramNode&) = default;
// The assertions above depend on this noexcept: without it std::vector would copy the records when
// it grows, since it moves copyable elements only if the move cannot throw.
DiagramNode::DiagramNode(DiagramNode&&) noexcept = default;
DiagramNode& DiagramNode::operator=(const DiagramNode&) = default;
DiagramNode& DiagramNode::operator=(DiagramNode&&) noexcept = default;
DiagramNode::~DiagramNode() = default;

DiagramEdge::DiagramEdge(const DiagramEdge&) = default;
DiagramEdge::DiagramEdge(DiagramEdge&&) noexcept = default;
DiagramEdge& DiagramEdge::operator=(const DiagramEdge&) = default;
DiagramEdge& DiagramEdge::operator=(DiagramEdge&&) noexcept = default;
DiagramEdge::~DiagramEdge() = default;

DiagramSubgraph::DiagramSubgraph(const DiagramSubgraph&) = default;
DiagramSubgraph::DiagramSubgraph(DiagramSubgraph&&) noexcept = default;
DiagramSubgraph& DiagramSubgraph::operator=(const DiagramSubgraph&) = default;
DiagramSubgraph& DiagramSubgraph::operator=(DiagramSubgraph&&) noexcept = default;
DiagramSubgraph::~DiagramSubgraph() = default;

// Index values are ids and positions, not addresses, so after a memberwise copy they refer to the
// vectors of the copy.
DiagramGraph::DiagramGraph(const DiagramGraph&) = default;
DiagramGraph::DiagramGraph(DiagramGraph&&) noexcept = default;
DiagramGraph& DiagramGraph::operator=(const DiagramGraph&) = default;
DiagramGraph& DiagramGraph::operator=(DiagramGraph&&) noexcept = default;
DiagramGraph::~DiagramGraph() = default;

std::string_view subgraph_kind_name(SubgraphKind kind) noexcept {
    switch (kind) {
        case SubgraphKind::Plain: return "";
        case SubgraphKind::ConcurrencyLane: return "concurrency-lane";
        case SubgraphKind::OrthogonalCategory: return "orthogonal-category";
    }
    // Reached only by a value outside the enumerators, for example one cast from a stored number.
    return "";
}

// Matches exactly and case-sensitively; an unknown name is not reported but becomes Plain.
SubgraphKind parse_subgraph_kind(std::string_view name) noexcept {
    if (name == "concurrency-lane") return SubgraphKind::ConcurrencyLane;
    if (name == "orthogonal-category") return SubgraphKind::OrthogonalCategory;
    return SubgraphKind::Plain;
}

// A markdown edge gives MermaidEr whatever the default is; the default matters only for other
// edges, and then passes through collapse_text_format.
LabelTextFormat DiagramEdge::effective_text_format(LabelTextFormat default_format) const noexcept {
    return is_markdown ? LabelTextFormat::MermaidEr : collapse_text_format(default_format);
}

// Overwrites any id the caller put in the record and returns the new one. The argument is moved
// from, so its contents should not be read afterwards.
std::uint32_t DiagramGraph::add_node(DiagramNode&& node) {
    const std::uint32_t id = next_node_id++;
    node.id = id;
    nodes.push_back(std::move(node));
    const DiagramNode& added = nodes.back();
    node_index.insert_or_assign(id, nodes.size() - 1);
    // The name is read from the stored record because the argument has already been moved from.
    // With duplicate names the newest node takes the entry; older ones stay reachable by id.
    if (!added.name.empty()) node_name_index.insert_or_assign(added.name, id);
    return id;
}

std::uint32_t DiagramGraph::add_edge(DiagramEdge&& edge) {
    const std::uint32_t id = next_edge_id++;
    edge.id = id;
    edges.push_back(std::move(edge));
    edge_index[id] = edges.size() - 1;
    return id;
}

std::uint32_t DiagramGraph::add_subgraph(DiagramSubgraph&& subgraph) {
    const std::uint32_t id = next_subgraph_id++;
    subgraph.id = id;
    // The name has to be indexed before the push_back below moves it out of the argument. A
    // repeated name is redirected to the new subgraph, as with nodes.
    if (!subgraph.name.empty()) {
        auto it = subgraph_name_index.find(std::string_view(subgraph.name));
        if (it != subgraph_name_index.end()) {
            it->second = id;
        } else {
            subgraph_name_index.emplace(subgraph.name, id);
        }
    }
    subgraphs.push_back(std::move(subgraph));
    return id;
}

// Id 0 means no node. The bounds check catches a position past the end, but not one that points at
// a different node after a direct reorder, which is why rebuild_indexes must follow such edits.
const DiagramNode* DiagramGraph::find_node(std::uint32_t id) const noexcept {
    if (id == 0) return nullptr;
    auto it = node_index.find(id);
    if (it == node_index.end() || it->second >= nodes.size()) return nullptr;
    return &nodes[it->second];
}

DiagramNode* DiagramGraph::find_node_mut(std::uint32_t id) noexcept {
    // The cast only removes the constness that std::as_const added to this non-const object, so
    // both variants share one lookup.
    return const_cast<DiagramNode*>(std::as_const(*this).find_node(id));
}

const DiagramEdge* DiagramGraph::find_edge(std::uint32_t id) const noexcept {
    if (id == 0) return nullptr;
    auto it = edge_index.find(id);
    if (it == edge_index.end() || it->second >= edges.size()) return nullptr;
    return &edges[it->second];
}

DiagramEdge* DiagramGraph::find_edge_mut(std::uint32_t id) noexcept {
    return const_cast<DiagramEdge*>(std::as_const(*this).find_edge(id));
}

const DiagramNode* DiagramGraph::find_node_by_name(std::string_view name) const noexcept {
    if (name.empty()) return nullptr;
    auto it = node_name_index.find(name);
    if (it == node_name_index.end()) return nullptr;
    // Names lead to ids rather than positions, so remove_node can shift positions without touching
    // the entries of other names.
    return find_node(it->second);
}

DiagramNode* DiagramGraph::find_node_by_name_mut(std::string_view name) noexcept {
    return const_cast<DiagramNode*>(std::as_const(*this).find_node_by_name(name));
}

// Subgraphs have no index from id to position, so this is a linear scan; walks up the parent chain
// pay for it at every step.
const DiagramSubgraph* DiagramGraph::find_subgraph(std::uint32_t id) const noexcept {
    for (const DiagramSubgraph& s : subgraphs) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

DiagramSubgraph* DiagramGraph::find_subgraph_mut(std::uint32_t id) noexcept {
    return const_cast<DiagramSubgraph*>(std::as_const(*this).find_subgraph(id));
}

const DiagramSubgraph* DiagramGraph::find_subgraph_by_name(std::string_view name) const noexcept {
    if (name.empty()) return nullptr;
    auto it = subgraph_name_index.find(name);
    if (it == subgraph_name_index.end()) return nullptr;
    return find_subgraph(it->second);
}

DiagramSubgraph* DiagramGraph::find_subgraph_by_name_mut(std::string_view name) noexcept {
    return const_cast<DiagramSubgraph*>(std::as_const(*this).find_subgraph_by_name(name));
}

bool DiagramGraph::has_subgraph_named(std::string_view name) const noexcept {
    if (name.empty()) return false;
    // Consults the index alone, so it reflects subgraphs added directly to the vector only after
    // rebuild_indexes.
    return subgraph_name_index.find(name) != subgraph_name_index.end();
}

// Changes only the child's parent_id; members lists stay as they are. Parent 0 skips the walk and
// makes the child top-level. Example: if subgraph 2 has parent 1, making 2 the parent of 1 walks
// from 2 to 1, meets the child and returns false.
bool DiagramGraph::set_subgraph_parent(std::uint32_t child_id, std::uint32_t parent_id) {
    if (child_id == parent_id) return false;
    DiagramSubgraph* child = find_subgraph_mut(child_id);
    if (child == nullptr) return false;
    // Refuse a parent that lies below the child. Parent links read from
    // documents may already loop elsewhere, so the walk is bounded.
    std::uint32_t at = parent_id;
    // The bound allows one visit more than there are subgraphs, so a walk that uses it up has been
    // round a loop without meeting the child, and the new link does not close another.
    for (std::size_t steps = 0; at != 0 && steps <= subgraphs.size(); ++steps) {
        if (at == child_id) return false;
        const DiagramSubgraph* up = find_subgraph(at);
        if (up == nullptr) break;
        at = up->parent_id;
    }
    child->parent_id = parent_id;
    return true;
}

// Gives 0 for an empty name, or for a subgraph that is unframed or a concurrency lane, 1 when no
// subgraph has the name, and 2 for a framed one.
int DiagramGraph::subgraph_frame_state(std::string_view name) const noexcept {
    if (name.empty()) return 0;
    const DiagramSubgraph* s = find_subgraph_by_name(name);
    if (s == nullptr) return 1;
    if (s->framed == 0 || s->kind == SubgraphKind::ConcurrencyLane) return 0;
    return 2;
}

bool DiagramGraph::has_bar_node() const noexcept {
    // Tests for Bar alone; a ForkJoin node does not count, although shape_size_rule gives both the
    // same size.
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const DiagramNode& n) { return n.shape == model::NodeShape::Bar; });
}

std::unordered_map<std::string, std::uint32_t> DiagramGraph::build_subgraph_name_map() const {
    std::unordered_map<std::string, std::uint32_t> map;
    map.reserve(std::max<std::size_t>(subgraphs.size(), 1));
    for (const DiagramSubgraph& s : subgraphs) {
        // Later subgraphs overwrite earlier ones of the same name, which matches the rule of
        // subgraph_name_index.
        if (!s.name.empty()) map[s.name] = s.id;
    }
    return map;
}

// Returns the first anchor that resolves, in the note's own order. Unlike attach_notes it does not
// skip an anchor that names the note itself.
const DiagramNode* DiagramGraph::note_anchor_node(const DiagramNode& note) const noexcept {
    for (const std::string& anchor : note.note_anchors()) {
        if (const DiagramNode* n = find_node_by_name(anchor)) return n;
    }
    return nullptr;
}

// Yields at most one link per note, to its first anchor that names another node. With anchors X
// and A, where X is unknown, the note is linked to A; a note with no usable anchor gets no link.
std::vector<NoteAnchorLink> DiagramGraph::attach_notes() const {
    std::vector<NoteAnchorLink> links;
    for (const DiagramNode& node : nodes) {
        if (!node.is_note()) continue;
        for (const std::string& anchor : node.note_anchors()) {
            const DiagramNode* target = find_node_by_name(anchor);
            if (target == nullptr || target->id == node.id) continue;
            links.push_back({node.id, target->id});
            break;
        }
    }
    return links;
}

// Removes the node alone: its edges stay until remove_edges_of_node or remove_edges_of_nodes is
// called. Returns false for an unknown id and then changes nothing.
bool DiagramGraph::remove_node(std::uint32_t id) {
    auto it = node_index.find(id);
    if (it == node_index.end() || it->second >= nodes.size()) return false;
    const std::size_t pos = it->second;
    // Copied because the erase below destroys the record, while the name is still needed to repair
    // the name index.
    const std::string name = nodes[pos].name;
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(pos));
    node_index.erase(it);
    // Erasing shifts each later node down by one, so only positions from pos onward are rewritten.
    // Removing the first of nodes 1, 2, 3 moves 2 to position 0 and 3 to position 1.
    for (std::size_t p = pos; p < nodes.size(); ++p) node_index[nodes[p].id] = p;
    if (!name.empty()) {
        // Only an entry that named the removed node changes: it falls back to
        // the newest remaining node of that name, so that node stays findable.
        auto entry = node_name_index.find(std::string_view(name));
        if (entry != node_name_index.end() && entry->second == id) {
            // Searching from the back finds the newest node, the same one rebuild_indexes would
            // choose. If nodes 1 and 3 share a name, removing 3 hands the entry to 1.
            auto survivor = std::find_if(nodes.rbegin(), nodes.rend(),
                                         [&](const DiagramNode& n) { return n.name == name; });
            if (survivor != nodes.rend()) {
                entry->second = survivor->id;
            } else {
                node_name_index.erase(entry);
            }
        }
    }
    return true;
}

bool DiagramGraph::remove_edge(std::uint32_t id) {
    auto it = edge_index.find(id);
    if (it == edge_index.end() || it->second >= edges.size()) return false;
    const std::size_t pos = it->second;
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(pos));
    edge_index.erase(it);
    for (std::size_t p = pos; p < edges.size(); ++p) edge_index[edges[p].id] = p;
    return true;
}

// Drops edges that touch the node at either end, then rebuilds the index once, instead of
// renumbering after each edge as repeated remove_edge calls would.
void DiagramGraph::remove_edges_of_node(std::uint32_t id) {
    std::erase_if(edges, [id](const DiagramEdge& e) { return e.from == id || e.to == id; });
    rebuild_edge_index();
}

void DiagramGraph::remove_edges_of_nodes(const std::unordered_set<std::uint32_t>& ids) {
    if (!ids.empty()) {
        std::erase_if(edges, [&ids](const DiagramEdge& e) {
            return ids.count(e.from) != 0 || ids.count(e.to) != 0;
        });
    }
    // Runs even for an empty id set, so the edge index is fresh after every call.
    rebuild_edge_index();
}

void DiagramGraph::rebuild_edge_index() {
    edge_index.clear();
    for (std::size_t p = 0; p < edges.size(); ++p) edge_index[edges[p].id] = p;
}

// Walks front to back so that the last record of a repeated name wins, as in the add methods. The
// next-id counters are not touched, so code that fills the vectors itself has to keep them ahead
// of the ids in use.
void DiagramGraph::rebuild_indexes() {
    node_index.clear();
    node_name_index.clear();
    subgraph_name_index.clear();
    for (std::size_t p = 0; p < nodes.size(); ++p) {
        const DiagramNode& n = nodes[p];
        node_index[n.id] = p;
        if (!n.name.empty()) node_name_index[n.name] = n.id;
    }
    rebuild_edge_index();
    for (const DiagramSubgraph& s : subgraphs) {
        if (!s.name.empty()) subgraph_name_index[s.name] = s.id;
    }
}

}  // namespace diagram
