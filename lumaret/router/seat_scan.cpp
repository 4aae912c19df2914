/*
 * Seats edges by repeated solving and turns the final routes into one outcome per edge.
 * seat_chains prepares plans, layout and extents once; each seating_pass then solves the seats,
 * routes the edges, assigns tracks and lists the segments that still conflict. Conflict resolution
 * works on the lane memory that the next solve is given, which links one pass to the next. The
 * final routes are validated through a small cache, and a route that fails gives way to the edge's
 * prior route if there is one.
 */
#include <algorithm>

#include "lumaret/router/route_validation.hpp"
#include "lumaret/router/seating.hpp"

namespace lumaret::router {

namespace {

// A scene without structure counts as vertical, the same default that collect_seats uses.
bool vertical_of(const Scene& scene) { return scene.structure ? scene.structure->vertical : true; }

// Records the range of both end boxes across the flow: x for a vertical layout, y for a horizontal
// one. Plans with an unknown node are left out, so the result can be shorter than plans.
std::vector<EdgeEndSpans> plan_extents(const Scene& scene, const std::vector<ChainPlan>& plans) {
    const NodeIndex nodes = build_node_index(scene);
    const bool vertical = vertical_of(scene);
    std::vector<EdgeEndSpans> out;
    out.reserve(plans.size());
    for (const ChainPlan& plan : plans) {
        const Box* s = nodes.find(plan.source);
        const Box* t = nodes.find(plan.target);
        if (s == nullptr || t == nullptr) continue;
        out.push_back({plan.edge, vertical ? s->x0 : s->y0, vertical ? s->x1 : s->y1, vertical ? t->x0 : t->y0,
                       vertical ? t->x1 : t->y1});
    }
    // The conflict resolution looks extents up by edge.
    std::stable_sort(out.begin(), out.end(),
                     [](const EdgeEndSpans& a, const EdgeEndSpans& b) { return a.edge < b.edge; });
    return out;
}

}  // namespace

void seating_pass(const SeatingContext& context, SeatingResult& result) {
    result.seat_table = solve_seats(result.layout, result.memory, context.config);
    // The last pass's routes lend their point storage to this one's.
    std::vector<RoutePath> spare = std::move(result.routes);
    // The routes in spare are used here and again by reuse_route below, so spare has to outlive
    // both steps.
    ChainRouteSet built = route_chains(context.scene, context.obstacles, result.plans, result.seat_table.entries,
                                       result.options, context.config, &context.memo.chain_routes, &spare);
    result.unseatable = std::move(built.refusals);
    result.seated.clear();
    for (const RoutePath& route : built.routes) result.seated.push_back(route.edge);
    // seat_chains looks edges up here with binary_search, which needs sorted input.
    std::sort(result.seated.begin(), result.seated.end());

    std::vector<RoutePath> assembled;
    assembled.reserve(context.edge_order.size());
    // One forward walk merges new and prior routes, which needs built.routes in the order of
    // edge_order. With edges 2, 5, 8 and new routes for 2 and 8, edge 5 takes its prior route, or
    // is left out if it has none.
    std::size_t cursor = 0;
    for (const std::uint32_t edge : context.edge_order) {
        if (cursor < built.routes.size() && built.routes[cursor].edge == edge) {
            assembled.push_back(std::move(built.routes[cursor]));
            ++cursor;
        } else if (const auto prior = context.prior_routes.find(edge); prior != context.prior_routes.end()) {
            assembled.push_back(reuse_route(&spare, edge, prior->second));
        }
    }
    TrackPassResult finished =
        assign_channel_tracks(std::move(assembled), context.scene, context.obstacles, context.config, &context.memo);
    result.routes = std::move(finished.routes);
    result.lanes = std::move(finished.reports);
    result.lane_total = std::int32_t(finished.moved);

    const int along_ranks = vertical_of(context.scene) ? 1 : 0;
    // Conflicts are looked for after track assignment, since that step can still move segments.
    const std::vector<SegmentRef> refs = collect_segment_refs(result.routes, result.seated, along_ranks);
    result.open_conflicts = find_segment_conflicts(refs, context.config.seat_close_distance);
}

SeatingResult seat_chains(const SeatingContext& context, SideOptionList options) {
    SeatingResult result;
    result.options = std::move(options);
    result.plans = context.workspace.plans;
    // Options go into the plans first, because collect_seats reads the sides and crossings from
    // them.
    apply_side_options(result.plans, result.options);
    result.layout = collect_seats(context.scene, result.plans, context.windows, result.options);
    const std::vector<EdgeEndSpans> extents = plan_extents(context.scene, result.plans);

    seating_pass(context, result);
    result.seat_passes = 1;
    const std::uint32_t rounds = std::min(context.config.seat_rounds, kMaxSeatRounds);
    while (!result.open_conflicts.empty()) {
        // The first pass counts as a round: a limit of 3 allows two repeats, and 0 or 1 allows
        // none. In the last round conflicts are still worked on, but no pass follows, so
        // open_conflicts keeps describing the routes in the result.
        const bool last = std::uint32_t(result.seat_passes) >= rounds;
        bool resolved = false;
        for (const SegmentConflict& conflict : result.open_conflicts)
            if (resolve_segment_conflict(conflict, extents, result.memory.lanes, result.conflict_moves,
                                         context.config)
                    .moved)
                resolved = true;
        if (!resolved || last) break;
        seating_pass(context, result);
        ++result.seat_passes;
    }

    for (const RoutePath& route : result.routes) {
        const bool seated = std::binary_search(result.seated.begin(), result.seated.end(), route.edge);
        // Only a verdict of 1 keeps the new route. A rejected edge gets its prior points marked as
        // not seated, or no outcome at all if it has no prior route.
        if (check_route_cached(context.workspace.checks, route, context.scene, context.obstacles, context.config) ==
            1) {
            result.outcomes.try_emplace(route.edge, SeatOutcome{std::uint8_t(seated ? 1 : 0),
                                                                to_float_points(route.points)});
            continue;
        }
        ++result.rejected_seat_routes;
        if (const auto prior = context.prior_routes.find(route.edge); prior != context.prior_routes.end())
            result.outcomes.try_emplace(route.edge, SeatOutcome{0, to_float_points(prior->second)});
    }
    return result;
}

// Remembers the last two verdicts per edge, newest first. Checking A, B, A, C leaves C and A,
// because the repeated A moved ahead of B. Entries are matched by points alone, so one cache must
// serve a single combination of scene, obstacles and config.
std::uint8_t check_route_cached(RouteCheckCache& cache, const RoutePath& route, const Scene& scene,
                                const ObstacleSet& obstacles, const Config& config) {
    std::vector<RouteCheckCache::Entry>& list = cache.entries[route.edge];
    const auto hit = std::find_if(list.begin(), list.end(),
                                  [&](const RouteCheckCache::Entry& e) { return same_points(e.points, route.points); });
    if (hit != list.end()) {
        std::rotate(list.begin(), hit, hit + 1);
        return list.front().verdict;
    }
    // Validation sees the points narrowed to float, the same form that seat_chains puts into the
    // outcomes.
    const EdgeRoute narrowed{route.edge, to_float_points(route.points)};
    const std::uint8_t verdict = validate_route(narrowed, scene, obstacles.index, config).empty() ? 1 : 0;
    if (list.size() >= 2) list.pop_back();
    list.insert(list.begin(), RouteCheckCache::Entry{route.points, verdict});
    return verdict;
}

}  // namespace lumaret::router
