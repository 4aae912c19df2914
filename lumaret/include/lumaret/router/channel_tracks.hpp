#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/obstacle_set.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/segments.hpp"

// The channel track pass: the route segments that run along a channel
// between two rank bands are ordered across it, given evenly spaced tracks
// and moved onto them where no obstacle and no source lead forbids it.
//
// The track coordinate of a point is its y when the structure's ranks follow
// one another top to bottom and its x otherwise; the run coordinate is the
// other one. A channel's lo and hi are track coordinates.
namespace lumaret::router {

struct RouteMemo;

// The working form of one route.
struct RoutePath {
    std::uint32_t edge = 0;
    std::vector<PointD> points;

    bool operator==(const RoutePath&) const = default;
};

// Where a perpendicular leg meets a channel segment.
struct SegmentPin {
    double position = 0.0;  // the leg's run coordinate
    std::uint8_t side = 0;  // 1: the leg leaves towards the channel's hi, 0: towards lo

    bool operator==(const SegmentPin&) const = default;
};

struct ChannelSegment {
    std::uint32_t edge = 0;
    std::uint32_t segment = 0;  // joins points segment and segment + 1
    double coordinate = 0.0;    // track coordinate
    double lo = 0.0;            // run extent
    double hi = 0.0;
    std::vector<SegmentPin> pins;  // one per leg, at most two
    bool pinned = false;           // must not move

    // What placing a on a track nearer lo than b costs: legs that cross the
    // other segment, and legs that would run side by side.
    static std::uint64_t crossing_cost(const ChannelSegment& a, const ChannelSegment& b, const Config& config);

    // Doubles compare by value, so a NaN never matches.
    bool operator==(const ChannelSegment&) const = default;
};

struct ExtractedSegment {
    std::uint64_t channel = 0;  // position in the structure's channel list
    ChannelSegment segment;

    bool operator==(const ExtractedSegment&) const = default;
};

struct TrackMove {
    std::uint32_t edge = 0;
    std::uint32_t segment = 0;
    double coordinate = 0.0;

    bool operator==(const TrackMove&) const = default;
};

// The source end of an edge with a marker: its first bend keeps the lead
// from the tip across the channel.
struct TipLead {
    double tip = 0.0;
    double lead = 0.0;

    bool operator==(const TipLead&) const = default;
};

// Tip leads by edge id; of entries with one id the first given is kept.
class TipTable {
public:
    void assign(std::vector<std::pair<std::uint32_t, TipLead>> entries);
    const TipLead* find(std::uint32_t edge) const;

private:
    std::vector<std::pair<std::uint32_t, TipLead>> entries_;  // ascending by id
};

struct ChannelReport {
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t after_rank = 0;
    double width = 0.0;  // tenths
    std::int32_t segments = 0;
    std::int32_t pinned = 0;
    std::uint32_t tracks = 0;
    double spacing = 0.0;  // hundredths
    bool compressed = false;  // narrower than the configured spacing needs
    std::int32_t moved = 0;
    std::int32_t rejected = 0;
    std::uint32_t order_conflicts = 0;

    bool operator==(const ChannelReport&) const = default;
};

struct ChannelSolution {
    ChannelReport report;
    std::vector<TrackMove> moves;  // in the order accepted

    bool operator==(const ChannelSolution&) const = default;
};

struct TrackPassResult {
    std::vector<RoutePath> routes;        // in the order received
    std::vector<ChannelReport> reports;   // by ascending channel index
    std::uint32_t moved = 0;

    bool operator==(const TrackPassResult&) const = default;
};

// The order in which channels are tried (deepest domain first) and the
// component extents that decide whether a segment belongs to a channel.
struct ChannelIndex {
    std::vector<std::uint64_t> order;
    std::unordered_map<std::uint32_t, std::uint64_t> component_count;  // by domain
    std::map<std::pair<std::uint32_t, std::uint32_t>, Box> component_extents;
    std::unordered_map<std::uint32_t, Box> domain_extents;  // the first domain of an id wins
};

// The straight run a source marker needs before the first bend: 0 without
// a marker, else max(marker + 4, arrow lead) + max(corner radius, 0).
float marker_lead(float arrow_lead, float marker_length, float corner_radius);

ChannelIndex build_channel_index(const Scene& scene);
// The segments of one route that run along a channel, in segment order.
std::vector<ExtractedSegment> extract_channel_segments(std::uint32_t edge, const std::vector<PointD>& points,
                                                       const Scene& scene, const ChannelIndex& index,
                                                       const Config& config);

struct TrackAssignment {
    std::vector<std::uint64_t> tracks;  // per segment position; track 0 lies nearest lo
    std::uint64_t track_count = 0;
    std::uint32_t order_conflicts = 0;

    bool operator==(const TrackAssignment&) const = default;
};

// Pairs (i, j), i < j, whose run spans come within the track spacing.
std::vector<std::pair<std::uint64_t, std::uint64_t>> overlapping_segment_pairs(
    const std::vector<ChannelSegment>& segments, const Config& config);
// Segment positions across the channel, nearest lo first.
std::vector<std::uint64_t> order_channel_segments(const std::vector<ChannelSegment>& segments,
                                                  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& pairs,
                                                  const Config& config);
TrackAssignment assign_tracks(const std::vector<ChannelSegment>& segments, const Config& config);

// The working context of one track pass.
struct TrackPassContext {
    const Scene& scene;
    const Config& config;
    int vertical = 1;  // the structure's direction
    ChannelIndex channels;
    const ObstacleSet& obstacles;
    RouteMemo* memo = nullptr;
    std::vector<TrackMove> moves;
    TipTable tips;
    std::vector<RoutePath> routes;
    std::vector<ChannelReport> reports;
    std::uint32_t moved = 0;

    TrackPassContext(const Scene& s, const Config& c, const ObstacleSet& o) : scene(s), config(c), obstacles(o) {}

    void add_channel_solution(const ChannelSolution& solution);
};

ChannelSolution solve_channel(const TrackPassContext& context, std::uint64_t channel,
                              const std::vector<ChannelSegment>& segments);

// Takes the routes over and returns them with their channel segments on
// tracks, every polyline in normal form. Of routes that share an edge id only
// the first takes part; the others are only normalised. The memo may be null.
TrackPassResult assign_channel_tracks(std::vector<RoutePath> routes, const Scene& scene,
                                      const ObstacleSet& obstacles, const Config& config, RouteMemo* memo);

}  // namespace lumaret::router
