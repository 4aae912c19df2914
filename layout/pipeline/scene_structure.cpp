/*
 * Derives the layered structure's geometry from the current node boxes and packs it for the edge
 * router. Clusters are measured from the innermost outwards, which gives cluster boxes, domain
 * boxes and the extent of each component. From these extents and the node ranks come the bands,
 * one interval per rank, and the channels, the gaps between neighbouring bands.
 * build_scene_structure recomputes the extents but copies the stored bands and channels, so after
 * boxes move refresh_bands_and_channels has to run first if those are to match.
 */
#include "layout/pipeline/scene_structure.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace diagram::layout {
namespace {

using lumaret::router::Box;

Box router_box_of(const NodeBox& b) { return {b.x, b.y, b.x + b.width, b.y + b.height}; }

void extend(Box& into, const Box& box) {
    into.x0 = std::min(into.x0, box.x0);
    into.y0 = std::min(into.y0, box.y0);
    into.x1 = std::max(into.x1, box.x1);
    into.y1 = std::max(into.y1, box.y1);
}

// The first box for a key is stored whole. Merging it into a default box instead could stretch the
// extent to the origin.
template <typename Map, typename Key>
void extend_entry(Map& map, const Key& key, const Box& box) {
    auto [it, fresh] = map.try_emplace(key, box);
    if (!fresh) extend(it->second, box);
}

}  // namespace

// Depth is the number of parent links that can be followed: for A, B inside A, and C inside B the
// depths are 0, 1 and 2, so the order is C, B, A. The references point into structure.clusters,
// which must neither be resized nor destroyed while they are in use.
std::vector<std::reference_wrapper<const LayeredCluster>> order_clusters_deepest_first(
    const LayeredStructure& structure) {
    std::unordered_map<std::uint32_t, const LayeredCluster*> by_id;
    by_id.reserve(structure.clusters.size());
    // When an id is repeated, the parent walk uses the first cluster that has it.
    for (const LayeredCluster& c : structure.clusters) by_id.try_emplace(c.id, &c);

    // A walk longer than the cluster count has met a cycle.
    const std::size_t limit = structure.clusters.size();
    std::vector<std::pair<std::size_t, const LayeredCluster*>> ranked;
    ranked.reserve(structure.clusters.size());
    for (const LayeredCluster& c : structure.clusters) {
        std::size_t depth = 0;
        const LayeredCluster* at = &c;
        while (at->parent && depth < limit) {
            auto it = by_id.find(*at->parent);
            // A parent id that matches no cluster ends the walk, so such a cluster ranks as if
            // that link were absent.
            if (it == by_id.end()) break;
            ++depth;
            at = it->second;
        }
        ranked.emplace_back(depth, &c);
    }
    // Equal depths are ordered by id, and the stable sort leaves repeated ids in input order.
    // compute_domain_extents relies on this when it keeps the first box of an id.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->id < b.second->id;
    });
    std::vector<std::reference_wrapper<const LayeredCluster>> out;
    out.reserve(ranked.size());
    for (const auto& [depth, c] : ranked) out.emplace_back(*c);
    return out;
}

Box padded_box_min_width(const Box& box, glm::vec2 padding, float min_width) {
    Box out{box.x0 - padding.y, box.y0 - padding.x, box.x1 + padding.y, box.y1 + padding.y};
    const float width = out.x1 - out.x0;
    // The missing width is split evenly so that the padded box keeps its centre: a padded width of
    // 60 with min_width 100 moves each vertical side out by 20.
    if (width < min_width) {
        const float grow = (min_width - width) * 0.5f;
        out.x0 -= grow;
        out.x1 += grow;
    }
    return out;
}

// Works in two passes. The first sizes the clusters, children before parents, so that a parent
// encloses the already padded boxes of its children. The second merges nodes, unboxed clusters and
// domain boxes into the component each belongs to, and needs the finished boxes of the first.
DomainExtents compute_domain_extents(const LayeredStructure& structure, const NodeBoxMap& nodes) {
    DomainExtents extents;
    std::unordered_map<std::uint32_t, std::vector<const LayeredCluster*>> children;
    for (const LayeredCluster& c : structure.clusters) {
        if (c.parent) children[*c.parent].push_back(&c);
    }

    for (const LayeredCluster& c : order_clusters_deepest_first(structure)) {
        std::optional<Box> box;
        auto add = [&box](const Box& b) {
            if (box) extend(*box, b);
            else box = b;
        };
        for (std::uint32_t member : c.members) {
            if (auto it = nodes.find(member); it != nodes.end()) add(router_box_of(it->second));
        }
        if (auto kids = children.find(c.id); kids != children.end()) {
            for (const LayeredCluster* child : kids->second) {
                // A cluster that names itself as its parent must not count as its own child. In a
                // longer cycle, a child whose box is not ready yet is simply not found.
                if (child == &c) continue;
                if (auto it = extents.cluster_boxes.find(child->id); it != extents.cluster_boxes.end()) add(it->second);
            }
        }
        // A cluster with no placed member and no measured child gets no box at all, so its padding
        // and minimum width do not create one.
        if (!box) continue;
        const Box padded = padded_box_min_width(*box, c.insets, c.min_width);
        if (!extents.cluster_boxes.try_emplace(c.id, padded).second) continue;  // a repeated id keeps its first box
        // If several boxed clusters name the same domain, the first one measured, and so the
        // deepest, supplies the domain's box.
        if (c.boxed) extents.rank_key_boxes.try_emplace(c.domain, padded);
    }

    for (const auto& [node, entry] : structure.node_ranks) {
        if (auto it = nodes.find(node); it != nodes.end()) {
            extend_entry(extents.component_extents, std::pair{entry.domain, entry.component},
                         router_box_of(it->second));
        }
    }
    for (const LayeredCluster& c : structure.clusters) {
        // A boxed cluster does not widen a component of the domain it forms. Its padded box counts
        // one level up, through the domain links below.
        if (c.boxed) continue;
        if (auto it = extents.cluster_boxes.find(c.id); it != extents.cluster_boxes.end()) {
            extend_entry(extents.component_extents, std::pair{c.domain, c.component}, it->second);
        }
    }
    for (const DomainLink& d : structure.domains) {
        if (auto it = extents.rank_key_boxes.find(d.id); it != extents.rank_key_boxes.end()) {
            extend_entry(extents.component_extents, std::pair{d.parent, d.component_in_parent}, it->second);
        }
    }
    return extents;
}

// Ranks and chains are written only for ids found in scene.nodes and scene.edges, in the order of
// those lists, so the scene must be filled and sorted before this call. Edges in loops or
// frame_edges get no chain here.
lumaret::router::SceneStructure build_scene_structure(const LayeredStructure& structure, const NodeBoxMap& nodes,
                                                      const lumaret::router::Scene& scene) {
    lumaret::router::SceneStructure out;
    out.vertical = is_vertical(structure.direction);
    const DomainExtents extents = compute_domain_extents(structure, nodes);

    out.domains.reserve(structure.domains.size());
    for (const DomainLink& d : structure.domains) {
        lumaret::router::StructureDomain domain{d.id, d.parent, d.component_in_parent, d.rank_in_parent,
                                                is_vertical(d.direction), {}};
        // A domain that no boxed cluster formed keeps an empty extent.
        if (auto it = extents.rank_key_boxes.find(d.id); it != extents.rank_key_boxes.end()) domain.extent = it->second;
        out.domains.push_back(domain);
    }
    for (const auto& [key, box] : extents.component_extents) out.component_extents.push_back({key.first, key.second, box});
    for (const lumaret::router::SceneNode& node : scene.nodes) {
        if (auto it = structure.node_ranks.find(node.id); it != structure.node_ranks.end()) {
            out.ranks.push_back({node.id, it->second.domain, it->second.component, it->second.rank});
        }
    }
    for (const lumaret::router::SceneEdge& edge : scene.edges) {
        if (auto it = structure.chains.find(edge.id); it != structure.chains.end()) {
            lumaret::router::EdgeChain chain{edge.id, {}};
            chain.points.reserve(it->second.size());
            for (glm::vec2 p : it->second) chain.points.push_back({p.x, p.y});
            out.chains.push_back(std::move(chain));
        }
    }
    out.bands = structure.bands;
    out.channels = structure.channels;
    return out;
}

// Replaces all bands and channels with ones measured from the given boxes. Extents must have been
// computed from the same boxes, since the intervals mix node boxes with domain boxes.
void rebuild_bands_and_channels(const NodeBoxMap& nodes, const DomainExtents& extents, LayeredStructure& structure) {
    const bool y_axis = is_vertical(structure.direction);
    std::set<std::uint32_t> cross_axis;
    for (const DomainLink& d : structure.domains) {
        // Ranks of such a domain advance along the other axis, so their intervals could not be
        // compared here. What it contains gets no bands, but its own box can still count in its
        // parent's rank.
        if (is_vertical(d.direction) != y_axis) cross_axis.insert(d.id);
    }

    using Key = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;
    std::map<Key, std::pair<float, float>> intervals;
    // Grows the interval of one rank to cover another box: spans 0 to 40 and 10 to 60 under the
    // same key become 0 to 60.
    auto merge = [&intervals](const Key& key, float lo, float hi) {
        auto [it, fresh] = intervals.try_emplace(key, lo, hi);
        if (!fresh) {
            it->second.first = std::min(it->second.first, lo);
            it->second.second = std::max(it->second.second, hi);
        }
    };
    for (const auto& [node, entry] : structure.node_ranks) {
        if (cross_axis.contains(entry.domain)) continue;
        auto it = nodes.find(node);
        if (it == nodes.end()) continue;
        const NodeBox& b = it->second;
        if (y_axis) merge({entry.domain, entry.component, entry.rank}, b.y, b.y + b.height);
        else merge({entry.domain, entry.component, entry.rank}, b.x, b.x + b.width);
    }
    for (const DomainLink& d : structure.domains) {
        if (cross_axis.contains(d.parent)) continue;
        auto it = extents.rank_key_boxes.find(d.id);
        if (it == extents.rank_key_boxes.end()) continue;
        const Box& b = it->second;
        if (y_axis) merge({d.parent, d.component_in_parent, d.rank_in_parent}, b.y0, b.y1);
        else merge({d.parent, d.component_in_parent, d.rank_in_parent}, b.x0, b.x1);
    }

    structure.bands.clear();
    structure.bands.reserve(intervals.size());
    for (const auto& [key, span] : intervals) {
        structure.bands.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), span.first, span.second});
    }
    // Bands of one component are ordered by where they start, not by rank number, because the
    // channel loop takes list neighbours as neighbours in space. That also works when ranks run
    // towards smaller coordinates.
    std::stable_sort(structure.bands.begin(), structure.bands.end(),
                     [](const lumaret::router::RankBand& a, const lumaret::router::RankBand& b) {
                         if (a.domain != b.domain) return a.domain < b.domain;
                         if (a.component != b.component) return a.component < b.component;
                         if (a.lo < b.lo) return true;
                         if (b.lo < a.lo) return false;
                         return a.rank < b.rank;
                     });

    structure.channels.clear();
    for (std::size_t i = 1; i < structure.bands.size(); ++i) {
        const lumaret::router::RankBand& prev = structure.bands[i - 1];
        const lumaret::router::RankBand& band = structure.bands[i];
        if (prev.domain != band.domain || prev.component != band.component) continue;
        // Touching or overlapping bands leave no room for a channel.
        if (band.lo <= prev.hi) continue;
        // A channel carries the rank of the band before it: rank 0 from 0 to 40 followed by rank 1
        // from 90 to 130 gives a channel of rank 0 from 40 to 90.
        structure.channels.push_back({band.domain, band.component, prev.rank, prev.hi, band.lo});
    }
}

void refresh_bands_and_channels(const NodeBoxMap& nodes, LayeredStructure& structure) {
    const DomainExtents extents = compute_domain_extents(structure, nodes);
    rebuild_bands_and_channels(nodes, extents, structure);
}

}  // namespace diagram::layout
