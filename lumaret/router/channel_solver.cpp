/*
 * Spreads the movable segments of one channel over evenly spaced tracks. Pinned segments are set
 * aside, assign_tracks gives the others track numbers, and these become coordinates centred in the
 * channel. Each move is then tested against the obstacles and the lead of the route's tip. The
 * accepted moves are returned with a report and are not applied here.
 */
#include <algorithm>
#include <cmath>

#include "lumaret/router/box_grid.hpp"
#include "lumaret/router/channel_tracks.hpp"

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

}  // namespace

// An unknown channel or a scene without structure gives an empty solution.
ChannelSolution solve_channel(const TrackPassContext& context, std::uint64_t channel,
                              const std::vector<ChannelSegment>& segments) {
    ChannelSolution solution;
    if (!context.scene.structure || channel >= context.scene.structure->channels.size()) return solution;
    const RankChannel& c = context.scene.structure->channels[channel];
    const Config& config = context.config;
    const double lo = c.lo;
    const double hi = c.hi;
    const double clearance = config.clearance;

    // Keeps the input order; assignment.tracks is read by the position in this list.
    std::vector<ChannelSegment> movable;
    for (const ChannelSegment& s : segments)
        if (!s.pinned) movable.push_back(s);
    const TrackAssignment assignment = assign_tracks(movable, config);
    const std::uint64_t n = assignment.track_count;

    double spacing = config.track_spacing;
    std::vector<double> ladder;
    if (n >= 2) {
        // With bounds 100 and 140, a clearance of 8 and a spacing of 10, three tracks have 24
        // units, keep 10 and land on 110, 120, 130. Four tracks shrink to 8 and land on 108 to
        // 132.
        const double avail = (hi - clearance) - (lo + clearance);
        // With no room left the spacing is 0 and the tracks share the middle.
        spacing = avail > 0.0 ? std::min(avail / double(n - 1), config.track_spacing) : 0.0;
        const double start = ((lo + clearance) + (hi - clearance)) * 0.5 - double(n - 1) * spacing * 0.5;
        ladder.reserve(n);
        for (std::uint64_t i = 0; i < n; ++i) ladder.push_back(round_hundredths(start + double(i) * spacing));
    }

    ChannelReport& report = solution.report;
    report.domain = c.domain;
    report.component = c.component;
    report.after_rank = c.after_rank;
    report.width = round_tenths(hi - lo);
    report.segments = static_cast<std::int32_t>(segments.size());
    report.pinned = static_cast<std::int32_t>(segments.size() - movable.size());
    report.tracks = static_cast<std::uint32_t>(n);
    report.spacing = round_hundredths(spacing);
    report.compressed = n >= 2 && config.track_spacing - kEps > spacing;
    report.order_conflicts = assignment.order_conflicts;
    // The report is already filled in, so channels with nothing to spread are reported too.
    if (n < 2) return solution;

    const double margin = double(config.clearance) - config.clearance_slack;
    const int along = context.vertical ? 1 : 0;
    const int across = 1 - along;
    const ObstacleSet& obstacles = context.obstacles;
    auto blocked = [&](int axis, double coordinate, double from, double to) {
        const SegmentTest test{axis, coordinate, from, to, margin, &obstacles.rectangles};
        return obstacles.index.blocks_segment(segment_box(axis, coordinate, from, to, margin), test);
    };

    for (std::size_t i = 0; i < movable.size(); ++i) {
        const ChannelSegment& s = movable[i];
        const double w = ladder[assignment.tracks[i]];
        // Already on its track: counted neither as moved nor as rejected.
        if (std::fabs(w - s.coordinate) < kEps) continue;
        bool reject = false;
        // Segment 1 follows the first leg, so moving it changes that leg's length. With the tip at
        // 100 and a lead of 12, a track at 110 is refused.
        if (s.segment == 1) {
            const TipLead* tip = context.tips.find(s.edge);
            if (tip != nullptr && tip->lead > std::fabs(w - tip->tip) + kEps) reject = true;
        }
        if (!reject) reject = blocked(along, w, s.lo, s.hi);
        if (!reject) {
            // The neighbours grow or shrink by the stretch between the old and new track, so only
            // that part is tested.
            const double from = std::min(s.coordinate, w);
            const double to = std::max(s.coordinate, w);
            for (const SegmentPin& pin : s.pins) {
                if (blocked(across, pin.position, from, to)) {
                    reject = true;
                    break;
                }
            }
        }
        // Each segment is decided alone; a rejected one keeps its coordinate while others may
        // still move.
        if (reject) {
            ++report.rejected;
            continue;
        }
        solution.moves.push_back({s.edge, s.segment, w});
        ++report.moved;
    }
    return solution;
}

}  // namespace lumaret::router
