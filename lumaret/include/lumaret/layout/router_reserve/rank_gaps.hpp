#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// Room for the router's horizontal tracks: how many tracks the edges that
// cross between two consecutive ranks with real nodes need, and how much
// space to add below the upper rank for them.
namespace lumaret::layout::router_reserve {

// The horizontal run one edge needs in a channel.
struct TrackSegment {
    double startX = 0.0;  // where it comes down out of the upper rank
    double endX = 0.0;    // where it goes on into the lower rank
    std::uint64_t tieRank = 0;  // position among the channel's segments by edge id
};

// The vertical runs that cross the other's track, plus 16 when a's end and
// b's start come closer than one pitch, for a on a track above b.
double crossingCost(const TrackSegment& a, const TrackSegment& b, double pitch);

// The tracks the channel's segments need; 0 for none.
std::size_t countTracks(const std::vector<TrackSegment>& segments, double pitch);

// The clear space each end of an edge keeps from its node: 0 when the base
// is 0 or less (or any value is not finite).
double endClearance(const RouterTrackReserve& reserve);

// The extra space below each rank, one value per row.
std::vector<double> rankGaps(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                             const RouteRecord& structure, const RouterTrackReserve& reserve);

}  // namespace lumaret::layout::router_reserve
