/*
 * Converts layered layout data keyed by names into a LayeredStructure keyed by numeric ids.
 * Domains are numbered first, because node ranks and clusters refer to those numbers, and entries
 * whose names cannot be resolved are left out. Nodes, frames, edge chains and label sizes follow,
 * and bands and channels are refreshed last from the given node boxes.
 */
#include "layout/pipeline/layered_adoption.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace diagram::layout {

// Keeps a domain if it has a group id, lies on the parent chain of a ranked node, and has no
// dropped ancestor. Appends the kept ones to the structure and returns their numbers by name.
std::unordered_map<std::string, std::uint32_t> number_layered_domains(const ::layout::LayeredData& data,
                                                                       const StringIdMap& group_ids,
                                                                       LayeredStructure& structure) {
    std::unordered_map<std::string, const ::layout::LayeredDomain*> by_name;
    // If an id is repeated, the first record counts; the candidates below follow the same rule.
    for (const ::layout::LayeredDomain& d : data.domains) by_name.try_emplace(d.id, &d);

    // Each name is entered once, so a cycle of parents ends the walk.
    std::unordered_set<std::string> reached;
    for (const auto& [node, rank] : data.node_ranks) {
        auto dom = data.node_domains.find(node);
        if (dom == data.node_domains.end()) continue;
        const std::string* name = &dom->second;
        // Stopping at a name already entered loses nothing, since its ancestors were followed when
        // it was first reached.
        while (!name->empty() && reached.insert(*name).second) {
            auto it = by_name.find(*name);
            if (it == by_name.end()) break;  // a name without a record ends the chain
            name = &it->second->parent;
        }
    }

    std::map<std::string, std::pair<const ::layout::LayeredDomain*, std::uint32_t>> candidates;
    for (const ::layout::LayeredDomain& d : data.domains) {
        auto group = group_ids.find(d.id);
        if (group == group_ids.end() || !reached.contains(d.id)) continue;
        candidates.try_emplace(d.id, &d, group->second);
    }
    // One pass is not enough, because the map visits names in order and a child may come before
    // its parent. If a has parent b, and b has a parent that is no candidate, the first pass drops
    // b and the second drops a. Afterwards each named parent is itself a candidate, which the at()
    // lookup for parents relies on.
    for (bool removed = true; removed;) {
        removed = false;
        for (auto it = candidates.begin(); it != candidates.end();) {
            const std::string& parent = it->second.first->parent;
            if (!parent.empty() && !candidates.contains(parent)) {
                it = candidates.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }

    std::vector<std::pair<const ::layout::LayeredDomain*, std::uint32_t>> kept;
    kept.reserve(candidates.size());
    for (const auto& [name, entry] : candidates) kept.push_back(entry);
    // Orders by group id. The sort is stable over the map's name order, so ties also come out the
    // same on each run.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    std::unordered_map<std::string, std::uint32_t> numbers;
    // The empty name stands for the root, number 0. Kept domains start at 1: groups 7 and 3 become
    // numbers 2 and 1.
    numbers.emplace(std::string{}, 0u);
    for (std::size_t i = 0; i < kept.size(); ++i) numbers.emplace(kept[i].first->id, static_cast<std::uint32_t>(i + 1));
    // A separate loop after numbering, since a parent can have a higher number than its child.
    for (const auto& [domain, group] : kept) {
        const std::uint32_t parent = domain->parent.empty() ? 0u : numbers.at(domain->parent);
        structure.domains.push_back({numbers.at(domain->id), parent,
                                     static_cast<std::uint32_t>(domain->component_in_parent), domain->rank_in_parent,
                                     group, domain->direction});
    }
    return numbers;
}

LayeredStructure build_layered_structure(const ::layout::LayeredData& data, const StringIdMap& node_ids,
                                         const std::vector<std::uint32_t>& edge_slots, const StringIdMap& group_ids,
                                         const DiagramGraph& graph, const NodeBoxMap& node_boxes) {
    LayeredStructure structure;
    structure.direction = graph.direction;
    const auto numbers = number_layered_domains(data, group_ids, structure);
    // An empty result marks a dropped domain, which must stay distinct from 0, the root.
    auto domain_number = [&numbers](const std::string& name) -> std::optional<std::uint32_t> {
        auto it = numbers.find(name);
        if (it == numbers.end()) return std::nullopt;
        return it->second;
    };

    structure.node_ranks.reserve(data.node_ranks.size());
    for (const auto& [name, rank] : data.node_ranks) {
        auto id = node_ids.find(name);
        if (id == node_ids.end()) continue;
        auto dom = data.node_domains.find(name);
        // A node without a domain entry belongs to the root, whereas a node in a dropped domain
        // gets no rank at all.
        const std::optional<std::uint32_t> domain = domain_number(dom == data.node_domains.end() ? std::string{} : dom->second);
        if (!domain) continue;
        auto comp = data.node_components.find(name);
        const auto component = comp == data.node_components.end() ? 0u : static_cast<std::uint32_t>(comp->second);
        structure.node_ranks[id->second] = {*domain, component, rank};
    }

    for (const ::layout::LayeredFrame& frame : data.frames) {
        auto id = group_ids.find(frame.id);
        const std::optional<std::uint32_t> domain = domain_number(frame.domain);
        if (id == group_ids.end() || !domain) continue;
        LayeredCluster cluster;
        cluster.id = id->second;
        // A parent that is not a known group leaves the field unset; the cluster itself is still
        // kept.
        if (frame.parent) {
            if (auto parent = group_ids.find(*frame.parent); parent != group_ids.end()) cluster.parent = parent->second;
        }
        cluster.boxed = frame.boxed;
        cluster.domain = *domain;
        cluster.component = static_cast<std::uint32_t>(frame.component);
        cluster.insets = frame.insets;
        cluster.min_width = frame.min_width;
        for (const std::string& member : frame.members) {
            if (auto m = node_ids.find(member); m != node_ids.end()) cluster.members.push_back(m->second);
        }
        // Members and clusters are sorted by id so that their order does not depend on the
        // input's.
        std::sort(cluster.members.begin(), cluster.members.end());
        structure.clusters.push_back(std::move(cluster));
    }
    std::sort(structure.clusters.begin(), structure.clusters.end(),
              [](const LayeredCluster& a, const LayeredCluster& b) { return a.id < b.id; });

    for (const auto& [name, box] : data.node_boxes) {
        auto id = node_ids.find(name);
        // Relies on the ranks filled above: a box is recorded just for nodes that received one.
        if (id == node_ids.end() || !structure.node_ranks.contains(id->second)) continue;
        structure.node_snapshot[id->second] = {box.position.x, box.position.y, box.size.x, box.size.y, 0};
    }

    // Paths and slots are matched by index, so the shorter list sets the limit. Empty paths leave
    // no entry.
    const std::size_t chains = std::min(data.edge_paths.size(), edge_slots.size());
    for (std::size_t i = 0; i < chains; ++i) {
        if (!data.edge_paths[i].empty()) structure.chains[edge_slots[i]] = data.edge_paths[i];
    }
    const std::size_t labels = std::min(data.edge_label_sizes.size(), edge_slots.size());
    for (std::size_t i = 0; i < labels; ++i) {
        const glm::vec2 size = data.edge_label_sizes[i];
        // A size must be positive on both axes; other edges simply have no label entry.
        if (size.x > 0.0f && size.y > 0.0f) structure.edge_label_sizes[edge_slots[i]] = {size.x, size.y};
    }

    // Comes last so that it is handed the filled structure. It gets the caller's boxes, while the
    // snapshot above holds those from the layered data.
    refresh_bands_and_channels(node_boxes, structure);
    return structure;
}

}  // namespace diagram::layout
