#include <algorithm>
#include <unordered_set>

#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/route_memo.hpp"

namespace lumaret::router {

namespace {

double track_of(int vertical, const PointD& p) { return vertical ? p.y : p.x; }
void set_track(int vertical, PointD& p, double value) { (vertical ? p.y : p.x) = value; }

void normalise_route(RoutePath& route) {
    if (!is_normal_polyline(route.points)) route.points = normalize_polyline(route.points);
}

void fill_tip_table(TrackPassContext& context) {
    const Config& config = context.config;
    std::unordered_map<std::uint32_t, double> leads;
    for (const SceneEdge& edge : context.scene.edges) {
        const float lead = marker_lead(config.arrow_lead, edge.source_marker_len, config.corner_radius);
        if (lead > 0.0f) leads.emplace(edge.id, lead);
    }
    for (const RoutePath& route : context.routes) {
        if (route.points.size() < 2) continue;
        const auto it = leads.find(route.edge);
        if (it == leads.end()) continue;
        context.tips.emplace(route.edge, TipLead{track_of(context.vertical, route.points.front()), it->second});
    }
}

// Channel segments by channel, in route order within each channel.
std::map<std::uint64_t, std::vector<ChannelSegment>> collect_segments(TrackPassContext& context,
                                                                      const std::vector<bool>& takes_part) {
    std::map<std::uint64_t, std::vector<ChannelSegment>> by_channel;
    for (std::size_t r = 0; r < context.routes.size(); ++r) {
        if (!takes_part[r]) continue;
        const RoutePath& route = context.routes[r];
        if (context.memo != nullptr) {
            const std::vector<ExtractedSegment>* found = context.memo->find_route_segments(route.edge, route.points);
            if (found == nullptr) {
                found = &context.memo->store_route_segments(
                    route.edge, route.points,
                    extract_channel_segments(route.edge, route.points, context.scene, context.channels,
                                             context.config));
            }
            for (const ExtractedSegment& e : *found) by_channel[e.channel].push_back(e.segment);
        } else {
            for (ExtractedSegment& e :
                 extract_channel_segments(route.edge, route.points, context.scene, context.channels, context.config))
                by_channel[e.channel].push_back(std::move(e.segment));
        }
    }
    return by_channel;
}

void solve_channels(TrackPassContext& context, std::map<std::uint64_t, std::vector<ChannelSegment>>& by_channel) {
    for (auto& [channel, segments] : by_channel) {
        if (context.memo == nullptr) {
            context.add_channel_solution(solve_channel(context, channel, segments));
            continue;
        }
        ChannelKey key;
        key.tips.reserve(segments.size());
        for (const ChannelSegment& s : segments) {
            TipConstraint tip;
            if (s.segment == 1) {
                const auto it = context.tips.find(s.edge);
                if (it != context.tips.end()) tip = {it->second.tip, it->second.lead, true};
            }
            key.tips.push_back(tip);
        }
        key.segments = std::move(segments);
        if (const ChannelSolution* found = context.memo->find_channel_solution(channel, key)) {
            context.add_channel_solution(*found);
        } else {
            ChannelSolution solution = solve_channel(context, channel, key.segments);
            context.add_channel_solution(context.memo->store_channel_solution(channel, std::move(key), std::move(solution)));
        }
    }
}

// A move is written only into the route its segments came from and only
// onto points that route has.
void apply_moves(TrackPassContext& context, const std::vector<bool>& takes_part) {
    auto key = [](const TrackMove& m) { return std::make_pair(m.edge, m.segment); };
    std::stable_sort(context.moves.begin(), context.moves.end(),
                     [&](const TrackMove& a, const TrackMove& b) { return key(a) < key(b); });
    for (std::size_t r = 0; r < context.routes.size(); ++r) {
        RoutePath& route = context.routes[r];
        if (takes_part[r]) {
            auto it = std::lower_bound(context.moves.begin(), context.moves.end(), std::make_pair(route.edge, 0u),
                                       [&](const TrackMove& m, const auto& k) { return key(m) < k; });
            for (; it != context.moves.end() && it->edge == route.edge; ++it) {
                const std::size_t k = it->segment;
                if (k + 1 >= route.points.size()) break;
                set_track(context.vertical, route.points[k], it->coordinate);
                set_track(context.vertical, route.points[k + 1], it->coordinate);
            }
        }
        normalise_route(route);
    }
}

}  // namespace

float marker_lead(float arrow_lead, float marker_length, float corner_radius) {
    if (!(marker_length > 0.0f)) return 0.0f;
    return std::max(marker_length + 4.0f, arrow_lead) + std::max(corner_radius, 0.0f);
}

void TrackPassContext::add_channel_solution(const ChannelSolution& solution) {
    moves.insert(moves.end(), solution.moves.begin(), solution.moves.end());
    moved += static_cast<std::uint32_t>(std::max(solution.report.moved, 0));
    reports.push_back(solution.report);
}

TrackPassResult assign_channel_tracks(std::vector<RoutePath> routes, const Scene& scene,
                                      const ObstacleSet& obstacles, const Config& config, RouteMemo* memo) {
    TrackPassResult result;
    if (!scene.structure) {
        for (RoutePath& route : routes) normalise_route(route);
        result.routes = std::move(routes);
        return result;
    }

    TrackPassContext context(scene, config, obstacles);
    context.vertical = scene.structure->vertical ? 1 : 0;
    context.memo = memo;
    context.routes = std::move(routes);

    // The first route of an edge id takes part; repeats are only normalised.
    std::vector<bool> takes_part(context.routes.size(), false);
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t r = 0; r < context.routes.size(); ++r) takes_part[r] = seen.insert(context.routes[r].edge).second;

    fill_tip_table(context);
    context.channels = build_channel_index(scene);
    auto by_channel = collect_segments(context, takes_part);
    solve_channels(context, by_channel);
    apply_moves(context, takes_part);

    result.routes = std::move(context.routes);
    result.reports = std::move(context.reports);
    result.moved = context.moved;
    return result;
}

}  // namespace lumaret::router
