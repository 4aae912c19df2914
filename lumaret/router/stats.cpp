/*
 * Turns a routing result into named counters for the trace. collect_stats reads the route outcome
 * and its settle report without changing either, and emit_rejection sends those counters after one
 * drop event per scene edge. Both work from a finished result, so they belong after routing has
 * ended.
 */
#include "lumaret/router/stats.hpp"

#include <algorithm>

namespace lumaret::router {

// The failed count is the caller's, while the other values come from the result; lists are
// reported by their length.
RouterStats collect_stats(const RouteResult& result, std::uint64_t failed) {
    const RouteOutcome& o = result.outcome;
    const SettleReport& s = o.settle;
    RouterStats stats;
    set_stat(stats, "routes_published", o.routes.size());
    set_stat(stats, "routes_failed", failed);
    set_stat(stats, "straight_shots", o.straight_shots);
    set_stat(stats, "ladder_shape_probes", o.ladder_shape_probes);
    set_stat(stats, "ladder_hits", o.ladder_hits);
    set_stat(stats, "ladder_u_hits", o.ladder_u_hits);
    set_stat(stats, "candidates_rejected", o.candidates_rejected);
    set_stat(stats, "astar_searches", o.astar_searches);
    set_stat(stats, "astar_expansions", o.astar_expansions);
    set_stat(stats, "astar_cap_stops", o.astar_cap_stops);
    // The pass count is signed, so it is raised to 0 before the cast; -1 would otherwise become
    // 18446744073709551615.
    set_stat(stats, "settle_seat_builds", static_cast<std::uint64_t>(std::max(s.seat_passes, 0)));
    set_stat(stats, "settle_seat_violations", s.open_conflicts);
    set_stat(stats, "settle_windows_dropped_by_face", s.windows_dropped_by_face.size());
    set_stat(stats, "settle_windows_dropped_by_conflict", s.windows_dropped_by_conflict.size());
    set_stat(stats, "settle_seat_bounds", s.seat_bounds.size());
    set_stat(stats, "settle_seat_bounds_dropped", s.seat_bounds_dropped);
    set_stat(stats, "settle_overlap_pairs", s.overlap_count);
    set_stat(stats, "settle_tight_pairs", s.tight_count);
    set_stat(stats, "settle_crossing_pairs", s.crossed_pairs.size());
    set_stat(stats, "settle_side_l_candidates", s.variants.candidates);
    set_stat(stats, "settle_side_l_attempts", s.variants.tries);
    set_stat(stats, "settle_side_l_passes", s.variants.sweeps);
    set_stat(stats, "settle_side_l_accepted", s.variants.forced_edge_ids.size());
    stats.astar_expansions = o.astar_expansions;
    return stats;
}

void emit_rejection(const Scene& scene, DropCause cause, const RouteResult& result, RouteTrace& trace) {
    if (!trace.active()) return;
    for (const SceneEdge& edge : scene.edges) trace.emit({EdgeDroppedEvent{edge.id, cause}});
    // The whole scene counts as failed: with 5 edges, 5 drop events are followed by counters whose
    // routes_failed is 5.
    trace.emit({collect_stats(result, scene.edges.size())});
}

}  // namespace lumaret::router
