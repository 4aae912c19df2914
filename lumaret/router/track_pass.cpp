/*
 * Moves route segments inside the channels of a structured scene onto solved tracks.
 * assign_channel_tracks fills one context that the helpers share: the tip table and the channel
 * index come first, then segments are gathered by channel, each channel is solved, and the moves
 * are written back into the routes. A memo, when given, lets routes and channels reuse earlier
 * results. Scenes without structure only have their routes normalised.
 */
#include <algorithm>

#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/route_memo.hpp"

namespace lumaret::router {

namespace {

// With vertical set, a track is a y value, so a move changes y and leaves x alone.
double track_of(int vertical, const PointD& p) { return vertical ? p.y : p.x; }
void set_track(int vertical, PointD& p, double value) { (vertical ? p.y : p.x) = value; }

void normalise_route(RoutePath& route) {
    if (!is_normal_polyline(route.points)) route.points = normalize_polyline(route.points);
}

// Sorts by id and keeps the first entry of each id.
template <typename Value>
void keep_first_of_each_id(std::vector<std::pair<std::uint32_t, Value>>& entries) {
    // The sort has to be stable, since unique keeps the front entry of each run and that must be
    // the earliest one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  entries.end());
}

// Pairs the first point of each route with the lead its source marker needs. It has to run before
// any move is applied, and edges whose lead is 0 get no entry.
void fill_tip_table(TrackPassContext& context) {
    const Config& config = context.config;
    std::vector<std::pair<std::uint32_t, double>> leads;
    leads.reserve(context.scene.edges.size());
    for (const SceneEdge& edge : context.scene.edges) {
        const float lead = marker_lead(config.arrow_lead, edge.source_marker_len, config.corner_radius);
        if (lead > 0.0f) leads.emplace_back(edge.id, lead);
    }
    keep_first_of_each_id(leads);
    std::vector<std::pair<std::uint32_t, TipLead>> tips;
    tips.reserve(context.routes.size());
    for (const RoutePath& route : context.routes) {
        if (route.points.size() < 2) continue;
        const auto it = std::lower_bound(leads.begin(), leads.end(), route.edge,
                                         [](const auto& entry, std::uint32_t id) { return entry.first < id; });
        if (it == leads.end() || it->first != route.edge) continue;
        tips.emplace_back(route.edge, TipLead{track_of(context.vertical, route.points.front()), it->second});
    }
    context.tips.assign(std::move(tips));
}

using ChannelRef = std::pair<std::uint64_t, const ChannelSegment*>;

// Channel segments by ascending channel, in route order within each
// channel. They point into the memo, or into `owned` without one.
std::vector<ChannelRef> collect_segments(TrackPassContext& context, const std::vector<bool>& takes_part,
                                         std::vector<std::vector<ExtractedSegment>>& owned) {
    // The pointers stay good while owned grows, because moving an inner vector keeps its buffer.
    // With a memo, stored entries must stay in place until the channels are solved.
    std::vector<ChannelRef> refs;
    for (std::size_t r = 0; r < context.routes.size(); ++r) {
        if (!takes_part[r]) continue;
        const RoutePath& route = context.routes[r];
        const std::vector<ExtractedSegment>* found = nullptr;
        if (context.memo != nullptr) {
            found = context.memo->find_route_segments(route.edge, route.points);
            if (found == nullptr) {
                found = &context.memo->store_route_segments(
                    route.edge, route.points,
                    extract_channel_segments(route.edge, route.points, context.scene, context.channels,
                                             context.config));
            }
        } else {
            found = &owned.emplace_back(
                extract_channel_segments(route.edge, route.points, context.scene, context.channels, context.config));
        }
        for (const ExtractedSegment& e : *found) refs.emplace_back(e.channel, &e.segment);
    }
    std::stable_sort(refs.begin(), refs.end(), [](const ChannelRef& x, const ChannelRef& y) { return x.first < y.first; });
    return refs;
}

void solve_channels(TrackPassContext& context, const std::vector<ChannelRef>& refs) {
    std::vector<const ChannelSegment*> run;
    std::vector<TipConstraint> tips;
    // refs is sorted by channel, so each pass takes one run of equal channels: 2, 2, 5 gives a run
    // of two and a run of one.
    for (std::size_t begin = 0, end = 0; begin < refs.size(); begin = end) {
        const std::uint64_t channel = refs[begin].first;
        run.clear();
        for (end = begin; end < refs.size() && refs[end].first == channel; ++end) run.push_back(refs[end].second);
        const auto copy_run = [&] {
            std::vector<ChannelSegment> segments;
            segments.reserve(run.size());
            for (const ChannelSegment* s : run) segments.push_back(*s);
            return segments;
        };
        if (context.memo == nullptr) {
            context.add_channel_solution(solve_channel(context, channel, copy_run()));
            continue;
        }
        tips.clear();
        for (const ChannelSegment* s : run) {
            TipConstraint tip;
            // Segment 1 joins points 1 and 2, so moving it changes the length of the first leg,
            // which the source lead limits. Other segments get a default tip, which keeps tips and
            // run the same length.
            if (s->segment == 1) {
                if (const TipLead* lead = context.tips.find(s->edge)) tip = {lead->tip, lead->lead, true};
            }
            tips.push_back(tip);
        }
        // The tips are part of the lookup, so that equal segments with a different lead can be
        // told apart.
        if (const ChannelSolution* found = context.memo->find_channel_solution(channel, run, tips)) {
            context.add_channel_solution(*found);
        } else {
            ChannelKey key{copy_run(), tips};
            // The solver reads key.segments, so the key may be moved into the memo only
            // afterwards.
            ChannelSolution solution = solve_channel(context, channel, key.segments);
            context.add_channel_solution(context.memo->store_channel_solution(channel, std::move(key), std::move(solution)));
        }
    }
}

// A move is written only into the route its segments came from and only
// onto points that route has.
void apply_moves(TrackPassContext& context, const std::vector<bool>& takes_part) {
    // Sorting by edge and segment lets one binary search find a route's first move. Equal keys
    // keep the order in which the channels added them, so the later one is written last and wins.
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
                // Later moves of this edge have segment numbers at least as high, so none of them
                // would fit either.
                if (k + 1 >= route.points.size()) break;
                // Both ends take the same value, which keeps the segment straight: moving segment
                // 2 to 40 sets points 2 and 3.
                set_track(context.vertical, route.points[k], it->coordinate);
                set_track(context.vertical, route.points[k + 1], it->coordinate);
            }
        }
        // Has to follow the moves, because their segment numbers count the points as they were
        // before normalising.
        normalise_route(route);
    }
}

}  // namespace

// A marker length of 10, an arrow lead of 12 and a corner radius of 6 give 14 + 6 = 20. A length
// of 0, below 0 or NaN means no lead.
float marker_lead(float arrow_lead, float marker_length, float corner_radius) {
    if (!(marker_length > 0.0f)) return 0.0f;
    return std::max(marker_length + 4.0f, arrow_lead) + std::max(corner_radius, 0.0f);
}

void TipTable::assign(std::vector<std::pair<std::uint32_t, TipLead>> entries) {
    keep_first_of_each_id(entries);
    entries_ = std::move(entries);
}

// Relies on the sort done by assign. The pointer leads into the table, so it must not be kept past
// the next assign.
const TipLead* TipTable::find(std::uint32_t edge) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), edge,
                                     [](const auto& entry, std::uint32_t id) { return entry.first < id; });
    return it != entries_.end() && it->first == edge ? &it->second : nullptr;
}

// Only gathers the moves; apply_moves writes them once the channels have been solved. A negative
// moved count adds 0.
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
    std::vector<std::uint32_t> ids;
    ids.reserve(context.routes.size());
    for (const RoutePath& route : context.routes) ids.push_back(route.edge);
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) == ids.end()) {
        takes_part.assign(context.routes.size(), true);
    } else {
        std::vector<std::pair<std::uint32_t, std::size_t>> firsts;
        firsts.reserve(context.routes.size());
        // Edge ids 4, 7, 4 make routes 0 and 1 take part and leave route 2 out.
        for (std::size_t r = 0; r < context.routes.size(); ++r) firsts.emplace_back(context.routes[r].edge, r);
        keep_first_of_each_id(firsts);
        for (const auto& entry : firsts) takes_part[entry.second] = true;
    }

    fill_tip_table(context);
    context.channels = build_channel_index(scene);
    // Declared out here so that it outlives the pointers solve_channels works on.
    std::vector<std::vector<ExtractedSegment>> owned;
    solve_channels(context, collect_segments(context, takes_part, owned));
    apply_moves(context, takes_part);

    result.routes = std::move(context.routes);
    result.reports = std::move(context.reports);
    result.moved = context.moved;
    return result;
}

}  // namespace lumaret::router
