/*
 * Turns edge ids into plans that say how each edge travels from band to band between its two
 * nodes. Lookup tables over the scene are built once per call. Each edge then passes a chain of
 * checks, and the first one that fails adds a refusal with its reason, so a requested id ends as
 * either one plan or one refusal. An accepted plan holds the channels crossed in travel order, the
 * cross position at each band in between, and the node sides where the route starts and ends.
 */
#include "lumaret/router/chain_plans.hpp"

#include <map>
#include <optional>
#include <unordered_map>

namespace lumaret::router {

namespace {

// Slack at both ends of a band when a chain point is tested against it.
constexpr double kEps = 1e-6;

// The bands and channels of one domain and component. Travel counts positions in bands, not ranks,
// so gaps between ranks do no harm: ranks 0, 2 and 5 take positions 0, 1 and 2.
struct BandGroup {
    std::vector<const RankBand*> bands;  // scene order; a band's position is its index
    std::unordered_map<std::int32_t, std::size_t> position_of_rank;
    // Keyed by the rank of the band before the channel; the value is the channel's low and high
    // bound.
    std::unordered_map<std::int32_t, std::pair<double, double>> channel_after;
};

// The pointers lead into the scene and its structure, so both must stay unchanged while the
// indexes are in use.
struct PlanIndexes {
    std::unordered_map<std::uint32_t, const SceneEdge*> edges;
    std::unordered_map<std::uint32_t, const NodeRank*> ranks;
    std::unordered_map<std::uint32_t, const std::vector<Point>*> chains;
    std::unordered_map<std::uint32_t, bool> domain_vertical;
    std::map<std::pair<std::uint32_t, std::uint32_t>, BandGroup> groups;
};

// emplace keeps the first entry for a repeated id; later ones are ignored.
PlanIndexes build_indexes(const Scene& scene, const SceneStructure& st) {
    PlanIndexes ix;
    for (const SceneEdge& e : scene.edges) ix.edges.emplace(e.id, &e);
    for (const NodeRank& r : st.ranks) ix.ranks.emplace(r.node, &r);
    for (const EdgeChain& c : st.chains) ix.chains.emplace(c.edge, &c.points);
    for (const StructureDomain& d : st.domains) ix.domain_vertical.emplace(d.id, d.vertical);
    for (const RankBand& b : st.bands) {
        BandGroup& g = ix.groups[{b.domain, b.component}];
        // The size is read before the push, so it is the index that the new band is about to get.
        g.position_of_rank.emplace(b.rank, g.bands.size());
        g.bands.push_back(&b);
    }
    // A channel can create a group that has no bands. Edges in such a group are refused later,
    // when their ranks have no position.
    for (const RankChannel& c : st.channels)
        ix.groups[{c.domain, c.component}].channel_after.emplace(c.after_rank, std::make_pair(double(c.lo), double(c.hi)));
    return ix;
}

}  // namespace

// Both result lists follow the order of the requested ids.
ChainPlanSet plan_chains(const Scene& scene, const std::vector<std::uint32_t>& edges) {
    ChainPlanSet out;
    if (!scene.structure) {
        // With no structure there is nothing to plan from; the refusals carry the reason none,
        // which sets them apart from failed checks.
        for (const std::uint32_t id : edges) out.refusals.push_back({id, ChainFailure::none});
        return out;
    }
    const SceneStructure& st = *scene.structure;
    const bool vertical = st.vertical;
    const PlanIndexes ix = build_indexes(scene, st);
    // The layer coordinate grows from rank to rank and the cross coordinate runs along a band; a
    // vertical structure has its layers in y.
    auto layer_of = [&](const Point& p) { return double(vertical ? p.y : p.x); };
    auto cross_of = [&](const Point& p) { return double(vertical ? p.x : p.y); };

    for (const std::uint32_t id : edges) {
        auto refuse = [&](ChainFailure reason) { out.refusals.push_back({id, reason}); };
        const auto edge_it = ix.edges.find(id);
        if (edge_it == ix.edges.end()) {
            refuse(ChainFailure::unknown_edge);
            continue;
        }
        const SceneEdge& edge = *edge_it->second;
        if (edge.src == edge.dst) {
            refuse(ChainFailure::same_node);
            continue;
        }
        const auto rs = ix.ranks.find(edge.src);
        const auto rt = ix.ranks.find(edge.dst);
        if (rs == ix.ranks.end() || rt == ix.ranks.end()) {
            refuse(ChainFailure::unranked);
            continue;
        }
        const NodeRank& source = *rs->second;
        const NodeRank& target = *rt->second;
        if (source.domain != target.domain) {
            refuse(ChainFailure::other_domain);
            continue;
        }
        const auto declared = ix.domain_vertical.find(source.domain);
        // A domain that is not declared passes; only a declared direction that differs from the
        // structure's is refused.
        if (declared != ix.domain_vertical.end() && declared->second != vertical) {
            refuse(ChainFailure::domain_direction);
            continue;
        }
        if (source.rank == target.rank) {
            refuse(ChainFailure::same_rank);
            continue;
        }
        const auto group_it = ix.groups.find({source.domain, source.component});
        if (group_it == ix.groups.end()) {
            refuse(ChainFailure::no_band_or_channel);
            continue;
        }
        const BandGroup& group = group_it->second;
        const auto pa = group.position_of_rank.find(source.rank);
        const auto pb = group.position_of_rank.find(target.rank);
        if (pa == group.position_of_rank.end() || pb == group.position_of_rank.end()) {
            refuse(ChainFailure::no_band_or_channel);
            continue;
        }
        // Signed, because the walk may go down by a step of -1.
        const auto a = static_cast<std::int64_t>(pa->second);
        const auto b = static_cast<std::int64_t>(pb->second);

        ChainPlan plan;
        plan.edge = id;
        plan.source = edge.src;
        plan.target = edge.dst;
        plan.domain = source.domain;
        plan.component = source.component;
        plan.step = a < b ? 1 : -1;
        bool refused = false;
        // One channel per step. From position 1 to 3 the channels after bands 1 and 2 are taken;
        // from 3 to 1, j is 2 and then 1, which gives the same channels in reverse.
        for (std::int64_t i = a; i != b; i += plan.step) {
            const std::int64_t j = plan.step > 0 ? i : i - 1;
            const auto channel = group.channel_after.find(group.bands[static_cast<std::size_t>(j)]->rank);
            if (channel == group.channel_after.end()) {
                refused = true;
                break;
            }
            plan.channel_spans.push_back(channel->second);
        }
        if (refused) {
            refuse(ChainFailure::no_band_or_channel);
            continue;
        }
        const auto chain_it = ix.chains.find(id);
        // Visits only the bands strictly between the ends, so crossings has one entry fewer than
        // channel_spans. Edges between neighbouring bands skip the loop and need no chain.
        for (std::int64_t i = a + plan.step; i != b; i += plan.step) {
            const RankBand& band = *group.bands[static_cast<std::size_t>(i)];
            const double lo = band.lo;
            const double hi = band.hi;
            std::optional<double> crossing;
            if (chain_it != ix.chains.end()) {
                for (const Point& p : *chain_it->second) {
                    const double v = layer_of(p);
                    // The first chain point on the band gives the crossing; later points on the
                    // same band are not looked at.
                    if (v >= lo - kEps && v <= hi + kEps) {
                        crossing = cross_of(p);
                        break;
                    }
                }
            }
            // An edge without a chain ends here too, once it has a band to cross.
            if (!crossing) {
                refused = true;
                break;
            }
            plan.crossings.push_back(*crossing);
        }
        if (refused) {
            refuse(ChainFailure::chain_misses_band);
            continue;
        }
        const bool forward = plan.step > 0;
        // The route leaves on the side that faces the travel direction and enters on the opposite
        // one.
        if (vertical) {
            plan.source_side = forward ? Side::Bottom : Side::Top;
            plan.target_side = forward ? Side::Top : Side::Bottom;
        } else {
            plan.source_side = forward ? Side::Right : Side::Left;
            plan.target_side = forward ? Side::Left : Side::Right;
        }
        plan.source_marker_len = edge.source_marker_len;
        out.plans.push_back(std::move(plan));
    }
    return out;
}

// Linear search. The pointer leads into plans and lasts only until that vector changes.
const ChainPlan* find_chain_plan(const std::vector<ChainPlan>& plans, std::uint32_t edge) {
    for (const ChainPlan& plan : plans)
        if (plan.edge == edge) return &plan;
    return nullptr;
}

}  // namespace lumaret::router
