/*
 * Updates a layered structure after node boxes have changed, without running the layout engine
 * again. The extents of the domains are computed from the current boxes first, and the bands and
 * channels are rebuilt from them. If a box differs from the stored snapshot, the structure is
 * turned into a refit request, with numeric ids written as names, and the refitter's routes
 * replace the edge chains. Edges that are aliases of another edge travel as links and afterwards
 * receive a copy of their representative's chain.
 */
#include "layout/pipeline/column_pass.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "layout/engines/dagre_request.hpp"
#include "layout/layout_input.hpp"

namespace diagram::layout {
namespace {

// Compares the floats exactly, so even the smallest shift or resize counts as a move.
bool same_box(const NodeBox& now, const NodeBox& then) {
    return now.x == then.x && now.y == then.y && now.width == then.width && now.height == then.height;
}

// Returns 0 for an edge that the graph does not hold.
std::uint32_t source_of(const DiagramGraph& graph, std::uint32_t edge) {
    const DiagramEdge* e = graph.find_edge(edge);
    return e != nullptr ? e->from : 0;
}

// An alias shares its representative's chain, so differing start nodes mean that it runs the other
// way. With an alias 5 to 2 and a representative 2 to 5, the starts 5 and 2 differ and the result
// is true. An unknown edge counts as not reversed.
bool drawn_reversed(const DiagramGraph& graph, std::uint32_t edge, std::uint32_t representative) {
    const DiagramEdge* a = graph.find_edge(edge);
    const DiagramEdge* b = graph.find_edge(representative);
    return a != nullptr && b != nullptr && a->from != b->from;
}

struct RankSpan {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

// Widens the span just enough to take in the rank. An unset span starts as that single rank, so no
// false 0 enters the range.
void add_rank(std::optional<RankSpan>& span, std::int32_t rank) {
    if (!span) span = RankSpan{rank, rank};
    else {
        span->lo = std::min(span->lo, rank);
        span->hi = std::max(span->hi, rank);
    }
}

}  // namespace

std::string refit_node_name(std::uint32_t id) { return std::to_string(id); }

// Domain 0 has an empty name and other domains use their decimal id, so 7 becomes "7". Node, band,
// domain and span entries must all use this function for their domains to match.
std::string refit_domain_name(std::uint32_t domain) { return domain == 0 ? std::string{} : std::to_string(domain); }

// Ranked nodes without a box are left out. Boxes come from the nodes argument, so the request
// holds current positions, while ranks and domains come from the structure.
void add_refit_nodes_and_edges(const LayeredStructure& structure, const NodeBoxMap& nodes, const DiagramGraph& graph,
                               const std::unordered_set<std::uint32_t>& moved, ::layout::ColumnRefitRequest& request) {
    // Ascending ids keep the refit independent of hash order.
    std::vector<std::uint32_t> ids;
    ids.reserve(structure.node_ranks.size());
    for (const auto& [id, entry] : structure.node_ranks) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (std::uint32_t id : ids) {
        auto box = nodes.find(id);
        if (box == nodes.end()) continue;
        const NodeRankEntry& entry = structure.node_ranks.at(id);
        const NodeBox& b = box->second;
        request.nodes.push_back({refit_node_name(id), refit_domain_name(entry.domain),
                                 static_cast<std::int32_t>(entry.component), entry.rank, b.x, b.y, b.width, b.height,
                                 moved.contains(id)});
    }
    for (const DiagramEdge& edge : graph.edges) {
        // Aliases are sent as links by column_pass, so listing them here would enter them twice.
        if (structure.aliases.contains(edge.id)) continue;
        // An edge without a recorded label size is sent with a zero size.
        float w = 0.0f;
        float h = 0.0f;
        if (auto it = structure.edge_label_sizes.find(edge.id); it != structure.edge_label_sizes.end()) {
            w = it->second.w;
            h = it->second.h;
        }
        request.edges.push_back(
            {static_cast<std::int32_t>(edge.id), refit_node_name(edge.from), refit_node_name(edge.to), w, h});
    }
}

void add_refit_bands_and_domains(const LayeredStructure& structure, const DomainExtents& extents,
                                 ::layout::ColumnRefitRequest& request) {
    for (const lumaret::router::RankBand& b : structure.bands) {
        request.bands.push_back({refit_domain_name(b.domain), static_cast<std::int32_t>(b.component), b.rank, b.lo, b.hi});
    }
    for (const DomainLink& d : structure.domains) {
        lumaret::router::Box box;  // a domain no boxed cluster formed has an empty box
        if (auto it = extents.rank_key_boxes.find(d.id); it != extents.rank_key_boxes.end()) box = it->second;
        request.domains.push_back({refit_domain_name(d.id), refit_domain_name(d.parent),
                                   static_cast<std::int32_t>(d.component_in_parent), d.rank_in_parent,
                                   ::layout::to_lumaret_direction(d.direction), box.x0, box.y0, box.x1, box.y1});
    }
}

// Sends the rank range and box of clusters that are not boxed. A cluster's range joins the ranks
// of its own members with those of its child clusters, so members at ranks 2 and 4 and an unboxed
// child spanning 3 to 6 give 2 to 6.
void add_refit_cluster_spans(const LayeredStructure& structure, const DomainExtents& extents,
                             ::layout::ColumnRefitRequest& request) {
    std::unordered_map<std::uint32_t, const DomainLink*> links;
    for (const DomainLink& d : structure.domains) links.try_emplace(d.id, &d);
    std::unordered_map<std::uint32_t, std::vector<const LayeredCluster*>> children;
    for (const LayeredCluster& c : structure.clusters) {
        if (c.parent) children[*c.parent].push_back(&c);
    }

    // Keyed by the address of the cluster inside structure.clusters, so later lookups must reach
    // the same element and not a copy.
    std::unordered_map<const LayeredCluster*, std::optional<RankSpan>> spans;
    // Children must come before their parents, because a parent reads the finished spans of its
    // unboxed children below.
    for (const LayeredCluster& c : order_clusters_deepest_first(structure)) {
        std::optional<RankSpan> span;
        for (std::uint32_t member : c.members) {
            auto it = structure.node_ranks.find(member);
            // A member in another domain or component is ignored, so that ranks from different
            // numberings are not mixed in one range.
            if (it != structure.node_ranks.end() && it->second.domain == c.domain && it->second.component == c.component) {
                add_rank(span, it->second.rank);
            }
        }
        if (auto kids = children.find(c.id); kids != children.end()) {
            for (const LayeredCluster* child : kids->second) {
                // A boxed child has a domain of its own and takes up one rank in the parent's
                // domain, so that rank is added and not the ranks inside the child.
                if (child->boxed) {
                    auto link = links.find(child->domain);
                    if (link != links.end() && link->second->parent == c.domain &&
                        link->second->component_in_parent == c.component) {
                        add_rank(span, link->second->rank_in_parent);
                    }
                } else {
                    auto known = spans.find(child);
                    if (known != spans.end() && known->second) {
                        // Adding both ends merges the child's whole range into this one.
                        add_rank(span, known->second->lo);
                        add_rank(span, known->second->hi);
                    }
                }
            }
        }
        // A cluster without any usable rank is stored with an empty span, which the loop below
        // drops.
        spans[&c] = span;
    }
    for (const LayeredCluster& c : structure.clusters) {
        if (c.boxed) continue;
        auto span = spans.find(&c);
        auto box = extents.cluster_boxes.find(c.id);
        if (span == spans.end() || !span->second || box == extents.cluster_boxes.end()) continue;
        const lumaret::router::Box& b = box->second;
        request.spans.push_back({refit_domain_name(c.domain), static_cast<std::int32_t>(c.component), span->second->lo,
                                 span->second->hi, b.x0, b.y0, b.x1, b.y1});
    }
}

// Works on a copy and returns it, leaving previous unchanged. Extents, bands and channels are
// renewed on every call, while the refitter runs only when something has moved.
LayeredStructure column_pass(const LayeredStructure& previous, const LayoutResult& layout, const DiagramGraph& graph,
                             const ColumnPassSpacing& spacing, const ::layout::IColumnRefitter& refitter,
                             ColumnPassStats* stats) {
    LayeredStructure result = previous;
    const DomainExtents extents = compute_domain_extents(result, layout.nodes);
    // Needs the extents computed just above, and must come before the request is built, since the
    // request copies the rebuilt bands.
    rebuild_bands_and_channels(layout.nodes, extents, result);

    std::unordered_set<std::uint32_t> moved;
    // A node that has since lost its box counts as moved and is enough to start a refit, although
    // it cannot appear among the request's nodes. A node that is absent from the snapshot is not
    // counted.
    for (const auto& [id, then] : previous.node_snapshot) {
        auto now = layout.nodes.find(id);
        if (now == layout.nodes.end() || !same_box(now->second, then)) moved.insert(id);
    }

    ColumnPassStats pass;
    if (!moved.empty()) {
        ::layout::ColumnRefitRequest request;
        request.direction = result.direction;
        add_refit_nodes_and_edges(result, layout.nodes, graph, moved, request);
        for (const auto& [edge, representative] : result.aliases) {
            const DiagramEdge* e = graph.find_edge(edge);
            request.links.push_back({static_cast<std::int32_t>(edge), refit_node_name(e != nullptr ? e->from : 0),
                                     refit_node_name(e != nullptr ? e->to : 0),
                                     static_cast<std::int32_t>(representative),
                                     drawn_reversed(graph, edge, representative)});
        }
        // Sorting by edge id makes the request independent of the order in which the aliases are
        // stored.
        std::sort(request.links.begin(), request.links.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        add_refit_bands_and_domains(result, extents, request);
        add_refit_cluster_spans(result, extents, request);
        request.nodesep = spacing.node_spacing;
        // Without router tuning the request is left without a router reserve.
        if (spacing.reserve) {
            const RouterTuning& t = *spacing.reserve;
            request.router_reserve = ::layout::RefitReserve{t.clearance, t.track_spacing, t.arrow_lead, t.corner_radius,
                                                            static_cast<float>(t.reserved)};
        }
        // Only chains of edges that are not aliases are sent. The aliases are filled in again from
        // their representatives after the refit.
        for (const auto& [edge, chain] : result.chains) {
            if (!result.aliases.contains(edge)) request.routes[static_cast<std::int32_t>(edge)] = chain;
        }

        lumaret::layout::ColumnRefitResult refit = refitter.refit(request);
        // A refit that refused its input moves nothing: the chains stay.
        if (!refit.invalidInput) {
            // An edge for which the refit returned no route ends up without a chain, so no route
            // fitted to the old boxes remains.
            result.chains.clear();
            for (auto& [edge, chain] : refit.routes) result.chains[static_cast<std::uint32_t>(edge)] = std::move(chain);
            // Must run after the refitted routes are stored, since it reads the representative's
            // new chain. An alias whose representative has no chain is passed over.
            for (const auto& [edge, representative] : result.aliases) {
                auto it = result.chains.find(representative);
                if (it == result.chains.end()) continue;
                // Reversing a copy leaves the representative's own points in order. A chain A, B,
                // C reaches an opposite alias as C, B, A.
                std::vector<glm::vec2> copy = it->second;
                if (source_of(graph, edge) != source_of(graph, representative)) std::reverse(copy.begin(), copy.end());
                result.chains[edge] = std::move(copy);
            }
        }

        // The counters are filled in even when the refit refused its input, so callers can tell a
        // refused run from one that was not needed.
        pass.ran = true;
        pass.invalid_input = refit.invalidInput;
        pass.missing_endpoint_edges = refit.missingEndpointEdges;
        pass.cross_domain_edges = refit.crossDomainEdges;
        pass.cross_component_edges = refit.crossComponentEdges;
        pass.cross_axis_edges = refit.crossAxisEdges;
        for (const auto& entry : refit.reserveEntries) {
            pass.moves.push_back({static_cast<std::uint32_t>(entry.edgeId), entry.coordinates});
        }
        pass.lane_passes = refit.lanePasses;
        pass.lanes_unsettled = refit.lanesUnsettled;
        pass.reserved_edges = refit.reservedEdges;
    }
    // Also written when nothing moved, which replaces figures left from an earlier call with the
    // defaults.
    if (stats != nullptr) *stats = std::move(pass);
    return result;
}

// Returns nullopt when the layout carries no layered structure, in which case stats is left
// untouched. Otherwise it prefers the spacing recorded with the layout, so that the refit uses the
// same distances as the layout itself.
std::optional<LayeredStructure> run_column_pass(const DiagramGraph& graph, const LayoutResult& layout,
                                                const ::layout::IColumnRefitter& refitter, ColumnPassStats* stats) {
    if (!layout.layered) return std::nullopt;
    ColumnPassSpacing spacing;
    if (layout.applied_spacing) {
        spacing.node_spacing = layout.applied_spacing->node_spacing;
        spacing.reserve = layout.applied_spacing->tuning;
    } else {
        // Without a recorded spacing the engines' default node spacing stands.
        spacing.node_spacing = ::layout::LayoutInput{}.node_spacing;
    }
    return column_pass(*layout.layered, layout, graph, spacing, refitter, stats);
}

}  // namespace diagram::layout
