#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "lumaret/router/chain_routes.hpp"
#include "lumaret/router/channel_tracks.hpp"

// The results of one route call's costly steps, kept so that unchanged
// routes and channels are not worked out again: at most two entries per edge
// and per channel, the most recently used first. Not for use by two passes
// at once.
namespace lumaret::router {

struct TipConstraint {
    double tip = 0.0;
    double lead = 0.0;
    bool present = false;
};

struct ChannelKey {
    std::vector<ChannelSegment> segments;
    std::vector<TipConstraint> tips;  // one per segment

    // Doubles compare by value (a NaN never matches); tip and lead only
    // where present.
    bool operator==(const ChannelKey& other) const;
    // The same test against segments and tips held elsewhere.
    bool matches(std::span<const ChannelSegment* const> other_segments,
                 std::span<const TipConstraint> other_tips) const;
};

struct RouteMemo {
    struct ChannelEntry {
        ChannelKey key;
        ChannelSolution solution;
    };
    struct RouteEntry {
        std::vector<PointD> points;  // compared bit for bit
        std::vector<ExtractedSegment> segments;
    };

    std::vector<std::vector<ChannelEntry>> channel_solutions;  // by channel index
    std::unordered_map<std::uint32_t, std::vector<RouteEntry>> route_segments;  // by edge id
    ChainRouteCache chain_routes;

    // A hit moves its entry to the front. The answers point into the memo
    // and stay valid until the next store into the same list.
    const ChannelSolution* find_channel_solution(std::uint64_t channel, const ChannelKey& key);
    const ChannelSolution* find_channel_solution(std::uint64_t channel, std::span<const ChannelSegment* const> segments,
                                                 std::span<const TipConstraint> tips);
    const ChannelSolution& store_channel_solution(std::uint64_t channel, ChannelKey key, ChannelSolution solution);
    const std::vector<ExtractedSegment>* find_route_segments(std::uint32_t edge, const std::vector<PointD>& points);
    const std::vector<ExtractedSegment>& store_route_segments(std::uint32_t edge, std::vector<PointD> points,
                                                              std::vector<ExtractedSegment> segments);
};

}  // namespace lumaret::router
