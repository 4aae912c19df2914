/*
 * Finds the channel in which each segment of a route runs. build_channel_index prepares a search
 * order with the channels of the most deeply nested domains first, together with the extents of
 * domains and components. extract_channel_segments then walks a route, picks a channel for each
 * segment that runs along one, and records its range, its pins and whether it must stay put. The
 * index stores positions in the scene's channel list, so it must be used with the scene it was
 * built from.
 */
#include <algorithm>
#include <cmath>
#include <tuple>

#include "lumaret/router/channel_tracks.hpp"

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

// The track is the position across a channel, the run the position along it. With a vertical
// structure channels extend in x, so the track is y.
double track_of(bool vertical, const PointD& p) { return vertical ? p.y : p.x; }
double run_of(bool vertical, const PointD& p) { return vertical ? p.x : p.y; }

// The number of domains met walking up from the domain to the top level; a
// dangling parent ends the walk, and no walk takes more steps than there
// are domains (a cycle).
std::uint64_t domain_depth(const std::unordered_map<std::uint32_t, std::uint32_t>& parents, std::uint32_t domain) {
    // For domain 5 inside 2 inside the top level 0 the result is 2; the top level itself has depth
    // 0.
    std::uint64_t depth = 0;
    std::uint32_t at = domain;
    while (at != 0 && depth < parents.size()) {
        const auto it = parents.find(at);
        if (it == parents.end()) break;
        ++depth;
        at = it->second;
    }
    return depth;
}

// The clearance widens the extent at both ends: with 0 to 100 and a clearance of 8, a run from -8
// to 108 still fits.
bool run_contains(bool vertical, const Box& extent, double lo, double hi, double clearance) {
    const double min = vertical ? extent.x0 : extent.y0;
    const double max = vertical ? extent.x1 : extent.y1;
    return lo >= min - clearance && hi <= max + clearance;
}

}  // namespace

ChannelIndex build_channel_index(const Scene& scene) {
    ChannelIndex index;
    if (!scene.structure) return index;
    const SceneStructure& st = *scene.structure;

    std::unordered_map<std::uint32_t, std::uint32_t> parents;
    for (const StructureDomain& d : st.domains) {
        parents.emplace(d.id, d.parent);
        index.domain_extents.emplace(d.id, d.extent);
    }

    // Depths are worked out once here, as the sort compares each channel many times.
    std::vector<std::uint64_t> depth(st.channels.size());
    index.order.resize(st.channels.size());
    for (std::size_t i = 0; i < st.channels.size(); ++i) {
        depth[i] = domain_depth(parents, st.channels[i].domain);
        index.order[i] = i;
    }
    std::sort(index.order.begin(), index.order.end(), [&](std::uint64_t a, std::uint64_t b) {
        const RankChannel& ca = st.channels[a];
        const RankChannel& cb = st.channels[b];
        // The depths are swapped between the two sides, which sorts deeper domains first while the
        // rest ascends. The index as last key leaves no ties, so the order does not depend on the
        // sort algorithm.
        return std::make_tuple(depth[b], ca.domain, ca.component, a) < std::make_tuple(depth[a], cb.domain, cb.component, b);
    });

    for (const ComponentExtent& e : st.component_extents) {
        // Tells belongs whether a domain has several components and so needs the component check.
        ++index.component_count[e.domain];
        index.component_extents.emplace(std::make_pair(e.domain, e.component), e.extent);
    }
    return index;
}

// Segments that lie in no channel are left out, so the result can be shorter than the route.
std::vector<ExtractedSegment> extract_channel_segments(std::uint32_t edge, const std::vector<PointD>& points,
                                                       const Scene& scene, const ChannelIndex& index,
                                                       const Config& config) {
    std::vector<ExtractedSegment> out;
    if (!scene.structure || points.size() < 2) return out;
    const SceneStructure& st = *scene.structure;
    const bool vertical = st.vertical;
    const double margin = config.channel_edge_margin;
    const double clearance = config.clearance;
    const std::size_t n = points.size();

    // Strict at both ends: with bounds 100 and 140 and a margin of 4, only positions between 104
    // and 136 count. A channel no wider than twice the margin holds nothing.
    auto holds = [&](const RankChannel& c, double coordinate) {
        return double(c.lo) + margin < coordinate && coordinate < double(c.hi) - margin;
    };
    auto belongs = [&](const RankChannel& c, double lo, double hi) {
        // Domain 0 is the top level and has no extent to fit into. For other domains a missing
        // extent means no match.
        if (c.domain != 0) {
            const auto d = index.domain_extents.find(c.domain);
            if (d == index.domain_extents.end() || !run_contains(vertical, d->second, lo, hi, clearance))
                return false;
        }
        const auto count = index.component_count.find(c.domain);
        // A single component needs no check of its own, since there is no other one to confuse it
        // with.
        if (count != index.component_count.end() && count->second >= 2) {
            const auto e = index.component_extents.find({c.domain, c.component});
            if (e == index.component_extents.end() || !run_contains(vertical, e->second, lo, hi, clearance))
                return false;
        }
        return true;
    };

    for (std::size_t k = 0; k + 1 < n; ++k) {
        const PointD& p = points[k];
        const PointD& q = points[k + 1];
        // Keeps segments that stay on one track and have some length. The negated form also drops
        // coordinates that are NaN.
        if (!(std::fabs(track_of(vertical, p) - track_of(vertical, q)) <= kEps) ||
            !(std::fabs(run_of(vertical, p) - run_of(vertical, q)) > kEps))
            continue;
        const double coordinate = track_of(vertical, p);
        const double lo = std::min(run_of(vertical, p), run_of(vertical, q));
        const double hi = std::max(run_of(vertical, p), run_of(vertical, q));

        std::optional<std::uint64_t> chosen;
        // The first match wins, so a nested channel is preferred to an outer one at the same
        // coordinate.
        for (const std::uint64_t c : index.order) {
            if (c >= st.channels.size()) continue;
            if (holds(st.channels[c], coordinate) && belongs(st.channels[c], lo, hi)) {
                chosen = c;
                break;
            }
        }
        // If no extent fits, the coordinate alone decides, now in the scene's own order.
        if (!chosen) {
            for (std::uint64_t c = 0; c < st.channels.size(); ++c) {
                if (holds(st.channels[c], coordinate)) {
                    chosen = c;
                    break;
                }
            }
        }
        if (!chosen) continue;
        const RankChannel& channel = st.channels[*chosen];

        ChannelSegment segment{edge, static_cast<std::uint32_t>(k), coordinate, lo, hi, {}, false};
        // The first and last segments end at a node, so moving them would pull the route off its
        // seat.
        if (k == 0 || k + 2 >= n) {
            segment.pinned = true;
        } else {
            // Each pin records where a neighbour joins and whether it comes from the lower (0) or
            // the higher (1) side. With the segment at 120, a neighbour from 80 gives 0 and one
            // from 160 gives 1.
            const double far_before = track_of(vertical, points[k - 1]);
            const double far_after = track_of(vertical, points[k + 2]);
            segment.pins.push_back({run_of(vertical, p), std::uint8_t(far_before < coordinate ? 0 : 1)});
            segment.pins.push_back({run_of(vertical, q), std::uint8_t(far_after < coordinate ? 0 : 1)});
            auto inside = [&](double far) { return double(channel.lo) + kEps < far && far < double(channel.hi) - kEps; };
            // A neighbour that ends inside this same channel makes the segment part of a jog
            // within it, so it is held in place.
            segment.pinned = inside(far_before) || inside(far_after);
        }
        out.push_back({*chosen, std::move(segment)});
    }
    return out;
}

}  // namespace lumaret::router
