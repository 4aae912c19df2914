/*
 * Separates nodes fixed by an override from those left to the engine, and merges both afterwards.
 * Locked nodes leave the engine's input together with their edges, group memberships and node
 * pairs, and get their boxes once the engine is done. The remaining overrides then adjust boxes
 * that the engine produced. Both merging steps need the same locked set, so that an override is
 * handled by just one of them.
 */
#include "layout/engines/node_overrides.hpp"

#include <algorithm>

namespace layout {

LockedNodes collect_locked_nodes(const LayoutInput& input, const NodeOverrideMap& overrides) {
    LockedNodes locked;
    if (overrides.empty()) return locked;
    std::unordered_set<std::string> ids;
    ids.reserve(input.nodes.size());
    for (const auto& node : input.nodes) ids.insert(node.id);
    for (const auto& [id, override_] : overrides) {
        // A position without the pin does not lock: the engine still lays the node out, and
        // apply_node_overrides moves it later. Ids that name no node of the input are dropped, so
        // the locked count can be compared with the node count.
        if (override_.has_position && override_.pinned && ids.count(id)) locked.insert(id);
    }
    return locked;
}

ReducedLayoutInput input_without_locked_nodes(const LayoutInput& input, const LockedNodes& locked) {
    ReducedLayoutInput reduced{input, {}};
    if (locked.empty()) {
        reduced.edge_origin.resize(input.edges.size());
        // Nothing was removed, so each edge maps to itself.
        for (std::size_t i = 0; i < input.edges.size(); ++i) reduced.edge_origin[i] = i;
        return reduced;
    }
    const auto is_locked = [&locked](const std::string& id) { return locked.count(id) != 0; };
    LayoutInput& out = reduced.input;

    std::erase_if(out.nodes, [&](const LayoutNode& n) { return is_locked(n.id); });

    out.edges.clear();
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const auto& edge = input.edges[i];
        // With edges a-b, b-c, c-d and a locked, b-c and c-d remain and edge_origin is {1, 2},
        // which leads results back to the caller's list.
        if (is_locked(edge.source) || is_locked(edge.target)) continue;
        out.edges.push_back(edge);
        reduced.edge_origin.push_back(i);
    }

    // A group stays even when its last member goes, so parent ids that refer to it still resolve.
    for (auto& group : out.groups) std::erase_if(group.members, is_locked);
    std::erase_if(out.node_pairs, [&](const LayoutPair& p) { return is_locked(p.first) || is_locked(p.second); });

    // Positions move when nodes go: the index is built again for what stays.
    out.node_index.clear();
    for (std::size_t i = 0; i < out.nodes.size(); ++i) out.node_index[out.nodes[i].id] = i;
    return reduced;
}

std::unordered_map<std::string, glm::vec2> node_sizes_by_id(const LayoutInput& input) {
    std::unordered_map<std::string, glm::vec2> sizes;
    sizes.reserve(input.nodes.size());
    for (const auto& node : input.nodes) sizes[node.id] = node.size;
    return sizes;
}

void place_locked_nodes(LayoutOutput& output, const LayoutInput& input, const NodeOverrideMap& overrides,
                        const LockedNodes& locked) {
    if (locked.empty()) return;
    const auto sizes = node_sizes_by_id(input);
    for (const auto& id : locked) {
        const auto found = overrides.find(id);
        if (found == overrides.end()) continue;
        const auto& override_ = found->second;
        // Creates the box when the output has none, as is the case when the engine never saw the
        // node.
        auto& box = output.nodes[id];
        box.position = override_.position;
        if (override_.has_size) {
            box.size = override_.size;
        } else {
            const auto size = sizes.find(id);
            // Ids from collect_locked_nodes are in the input and have a size; zero only covers a
            // locked set that names other ids.
            box.size = size == sizes.end() ? glm::vec2(0.0f) : size->second;
        }
    }
}

void apply_node_overrides(LayoutOutput& output, const NodeOverrideMap& overrides, const LockedNodes& locked) {
    for (const auto& [id, override_] : overrides) {
        if (locked.count(id)) continue;
        const auto box = output.nodes.find(id);
        // Looked up without inserting, so an override for a node that got no box does not create
        // one.
        if (box == output.nodes.end()) continue;
        if (override_.has_position) box->second.position = override_.position;
        if (override_.has_size) box->second.size = override_.size;
    }
}

}  // namespace layout
