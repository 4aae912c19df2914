/*
 * Decides how each edge of a layout enters the Graphviz input: between two nodes, through a
 * cluster, or not at all. plan_dot_edge_shapes makes that choice and collects the free nodes of
 * the groups it asks about; plan_dot_edges prepares its input and adds the ids to its result.
 * cluster_boundary_nodes finds where the graph inside a group begins and ends. IdSet answers the
 * membership questions; it stores pointers to the characters and no copies, so inserted strings
 * must outlive it unchanged.
 */
#include "layout/graphviz/dot_edges.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace layout {

// The capacity is a power of two, so that hash & mask can replace a remainder, and at least twice
// the expected count: 9 ids need 18 slots and get 32.
IdSet::IdSet(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.resize(capacity);
}

std::uint64_t IdSet::hash_of(std::string_view id) {
    // Eight bytes at a time, each word mixed in by a multiply.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    // Starting from the length separates ids whose packed bytes are equal, such as two that differ
    // only by a trailing zero byte.
    std::uint64_t h = id.size() * kMultiplier;
    const char* p = id.data();
    std::size_t left = id.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word = 0;
        // memcpy reads the word whatever its alignment. The value depends on the machine's byte
        // order, so hashes are not fit for storage.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kMultiplier;
        // A multiply carries influence upwards only; the shift brings it back to the low bits,
        // which pick the slot.
        h ^= h >> 29;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < left; ++k) word |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    }
    h *= kMultiplier;
    return h ^ (h >> 32);
}

// Hash and length come first because they rule out different ids cheaply, and equal lengths keep
// the loop within both strings.
bool IdSet::same(const Slot& slot, std::uint64_t hash, std::string_view id) {
    if (slot.hash != hash || slot.length != id.size()) return false;
    for (std::size_t k = 0; k < id.size(); ++k) {
        if (slot.data[k] != id[k]) return false;
    }
    return true;
}

// Doubles the table and places the entries anew. Stored hashes save reading the ids again, and as
// the ids are already distinct, the first free slot will do.
void IdSet::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.data) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].data) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

// The first value given for an id stays; inserting the id again does not replace it.
void IdSet::insert(std::string_view id, std::size_t value) {
    // A view of nothing still names the empty id; null marks a free slot.
    static constexpr char kEmpty[] = "";
    if (!id.data()) id = std::string_view(kEmpty, 0);
    // At most half the slots are in use, so a probe is sure to reach a free one and end. With 16
    // slots, the ninth insert finds 9 * 2 > 16 and doubles the table first.
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hash_of(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.data) {
            slot = {id.data(), id.size(), hash, value};
            ++size_;
            return;
        }
        if (same(slot, hash, id)) return;
    }
}

std::size_t IdSet::find(std::string_view id) const {
    const std::uint64_t hash = hash_of(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // insert takes the first free slot on this same path, so a free slot proves that the id is
        // absent. Clearing slots to remove entries would break this.
        if (!slot.data) return npos;
        if (same(slot, hash, id)) return slot.value;
    }
}

// Fills the map on the first question about a group and answers from it afterwards. A group
// without free members is stored with an empty list, so it is not searched again either.
bool ClusterLeafCache::has_free_leaf(const std::string& id) {
    const auto found = free_leaves_.find(id);
    if (found != free_leaves_.end()) return !found->second.empty();
    std::vector<std::string> leaves;
    for (auto& member : group_member_ids(id, index_)) {
        if (free_nodes_.contains(member)) leaves.push_back(std::move(member));
    }
    const bool any = !leaves.empty();
    free_leaves_.emplace(id, std::move(leaves));
    return any;
}

// The result points into input.nodes, so the input must outlive it.
IdSet free_node_ids(const LayoutInput& input, const std::unordered_set<std::string>& fixed) {
    IdSet free(input.nodes.size());
    for (const auto& node : input.nodes) {
        if (fixed.empty() || !fixed.count(node.id)) free.insert(node.id);
    }
    return free;
}

// Gives one record per edge, at the same index. A linked record implies that each of its cluster
// ends has a non-empty entry in leaves, which build_layout_dot uses later.
std::vector<DotEdgeShape> plan_dot_edge_shapes(const LayoutInput& input, const GroupIndex& index, const IdSet& free,
                                               FreeLeafMap& leaves) {
    ClusterLeafCache cache(leaves, index, free);
    std::vector<DotEdgeShape> result(input.edges.size());
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const auto& edge = input.edges[i];
        DotEdgeShape& record = result[i];
        // The flag alone is not enough: an end flagged as a group but missing from the index is
        // handled as a node id, and its edge may be omitted.
        const auto source_group = edge.source_is_group ? index.by_id.find(edge.source) : index.by_id.end();
        const auto target_group = edge.target_is_group ? index.by_id.find(edge.target) : index.by_id.end();
        const bool source_cluster = source_group != index.by_id.end();
        const bool target_cluster = target_group != index.by_id.end();

        if (!source_cluster && !target_cluster) {
            record.kind = free.contains(edge.source) && free.contains(edge.target) ? DotEdgeKind::direct
                                                                                     : DotEdgeKind::omitted;
            continue;
        }

        record.kind = DotEdgeKind::through_cluster;
        // Stays false when one end contains the other, since a group cannot come before or after
        // its own content, and when an end has nothing free to attach to.
        bool written = false;
        if (source_cluster && target_cluster) {
            const bool nested = group_is_or_within(*source_group->second, edge.target, index) ||
                                group_is_or_within(*target_group->second, edge.source, index);
            written = !nested && cache.has_free_leaf(edge.source) && cache.has_free_leaf(edge.target);
        } else if (source_cluster) {
            written = !group_contains_node(edge.source, edge.target, index) && cache.has_free_leaf(edge.source) &&
                      free.contains(edge.target);
        } else if (!group_contains_node(edge.target, edge.source, index)) {
            const bool source_free = free.contains(edge.source);
            // Asked even for a fixed source, so the target's leaves are cached either way.
            const bool target_leaf = cache.has_free_leaf(edge.target);
            written = source_free && target_leaf;
        }
        record.linked = written;
        record.tail_is_cluster = source_cluster;
        record.head_is_cluster = target_cluster;
    }
    return result;
}

// Planning needs a map even when the caller passes none, hence the local one. Omitted edges and
// cluster edges without a link keep the default tail, head and cluster_link.
std::vector<DotEdge> plan_dot_edges(const LayoutInput& input, const std::unordered_set<std::string>& fixed,
                                    FreeLeafMap* leaves) {
    const GroupIndex index = build_group_index(input.groups);
    const IdSet free = free_node_ids(input, fixed);
    FreeLeafMap local;
    const auto shapes = plan_dot_edge_shapes(input, index, free, leaves ? *leaves : local);
    std::vector<DotEdge> result(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& edge = input.edges[i];
        const DotEdgeShape& shape = shapes[i];
        DotEdge& record = result[i];
        record.kind = shape.kind;
        if (shape.kind == DotEdgeKind::direct) {
            record.tail = edge.source;
            record.head = edge.target;
        }
        if (shape.linked) {
            record.cluster_link = DotClusterLink{edge.source, edge.target, shape.tail_is_cluster, shape.head_is_cluster};
        }
    }
    return result;
}

// Cycles are folded into components first, because a cycle has no node without incoming edges. For
// a -> b, b -> c, c -> b the components are {a} and {b, c}, so a is the source and both b and c
// are sinks. A leaf with no edges to other leaves is both.
ClusterBoundary cluster_boundary_nodes(const std::vector<std::string>& leaves, const std::vector<LayoutEdge>& edges) {
    const std::size_t n = leaves.size();
    IdSet position(n);
    for (std::size_t p = 0; p < n; ++p) position.insert(leaves[p], p);
    std::vector<std::vector<std::size_t>> adjacent(n);
    for (const auto& edge : edges) {
        if (edge.source == edge.target) continue;
        // Edges with an end outside the leaves say nothing about the order within, so they are
        // dropped.
        const std::size_t from = position.find(edge.source);
        if (from == IdSet::npos) continue;
        const std::size_t to = position.find(edge.target);
        if (to == IdSet::npos) continue;
        adjacent[from].push_back(to);
    }

    // Strongly connected components, iteratively (chains can be long).
    constexpr std::size_t unset = std::numeric_limits<std::size_t>::max();
    // order is the discovery number, and low the smallest one found reachable among nodes still on
    // scc_stack. When the two are equal at the end, the node is the root of a component.
    std::vector<std::size_t> order(n, unset);
    std::vector<std::size_t> low(n, 0);
    std::vector<std::size_t> component(n, unset);
    std::vector<bool> on_stack(n, false);
    std::vector<std::size_t> scc_stack;
    // Takes the place of recursion: each pair is a node and the index of its next edge to follow.
    std::vector<std::pair<std::size_t, std::size_t>> call;
    std::size_t counter = 0;
    std::size_t components = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (order[start] != unset) continue;
        call.push_back({start, 0});
        order[start] = low[start] = counter++;
        scc_stack.push_back(start);
        on_stack[start] = true;
        while (!call.empty()) {
            // These references point into call, and the push_back below can invalidate them, so
            // nothing may read them between that push and the next round.
            auto& [v, next] = call.back();
            if (next < adjacent[v].size()) {
                const std::size_t w = adjacent[v][next++];
                if (order[w] == unset) {
                    order[w] = low[w] = counter++;
                    scc_stack.push_back(w);
                    on_stack[w] = true;
                    call.push_back({w, 0});
                } else if (on_stack[w]) {
                    // A target no longer on the stack belongs to a finished component and must not
                    // lower this value.
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            // Copied because pop_back destroys the pair that v refers to.
            const std::size_t done = v;
            if (low[done] == order[done]) {
                std::size_t w = unset;
                // What lies above the root on the stack was reached from it and can reach it back,
                // so together they are one component.
                do {
                    w = scc_stack.back();
                    scc_stack.pop_back();
                    on_stack[w] = false;
                    component[w] = components;
                } while (w != done);
                ++components;
            }
            call.pop_back();
            if (!call.empty()) {
                const std::size_t parent = call.back().first;
                // A recursive version would do this on return from the child.
                low[parent] = std::min(low[parent], low[done]);
            }
        }
    }

    std::vector<bool> has_in(components, false);
    std::vector<bool> has_out(components, false);
    for (std::size_t p = 0; p < n; ++p) {
        for (const std::size_t q : adjacent[p]) {
            // Edges inside a component do not stop it from being a source or a sink.
            if (component[p] == component[q]) continue;
            has_out[component[p]] = true;
            has_in[component[q]] = true;
        }
    }
    ClusterBoundary boundary;
    for (const auto& id : leaves) {
        const std::size_t c = component[position.find(id)];
        if (!has_in[c]) boundary.sources.push_back(id);
        if (!has_out[c]) boundary.sinks.push_back(id);
    }
    return boundary;
}

}  // namespace layout
