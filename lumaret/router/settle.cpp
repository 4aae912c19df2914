/*
 * Seats the chains of a scene on the sides of their nodes, then rewrites the routes and edge
 * reports to match. The seating may first be improved by sweeps that force other sides on one edge
 * at a time and keep a trial only if it is accepted. The final seating replaces the contents of
 * outcome.routes, and overlaps and crossings are measured on those published routes. Edges that
 * could not be planned or seated are counted by failure class along the way.
 */
#include "lumaret/router/settle.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "lumaret/router/fingerprint.hpp"

namespace lumaret::router {

namespace {

// The edge pointer may be null when no report exists for the edge; the class is counted all the
// same. A code at or beyond kPlanClassCount is stored on the edge but left out of class_counts,
// which it would overrun.
void count_class(SettleReport& report, EdgeReport* edge, ChainFailure code) {
    const auto value = std::uint8_t(code);
    if (edge != nullptr) {
        edge->plan_class = value;
        edge->unplanned = 1;
    }
    if (value < kPlanClassCount) ++report.class_counts[value];
}

// The edge, the point count and then x before y for each point are mixed in that order. Changing
// the order gives different fingerprints for unchanged routes.
std::uint64_t route_fingerprint(const EdgeRoute& route) {
    std::uint64_t h = fnv_mix(kFnvOffsetBasis, route.edge);
    h = fnv_mix(h, std::uint64_t(route.points.size()));
    for (const Point& p : route.points) {
        h = fnv_mix(h, p.x);
        h = fnv_mix(h, p.y);
    }
    return h;
}

std::uint32_t max_side_load(const SeatLayout& layout, bool axis) {
    std::uint32_t most = 0;
    for (const SeatGroup& g : layout.groups)
        if (is_horizontal_side(g.side) != axis) most = std::max(most, std::uint32_t(g.seats.size()));
    return most;
}

}  // namespace

// A greedy search: the first accepted option of an edge becomes part of the baseline that later
// trials are judged against. The seating is taken by value and handed back, changed or not, with
// the report.
VariantSweepOutcome run_variant_sweeps(const SeatingContext& context, SeatingResult current) {
    VariantSweepReport report;
    SideOptionList forced;
    const bool axis = context.scene.structure ? context.scene.structure->vertical : true;
    RouteEvaluation evaluation = evaluate_seating(current, context.config);
    // The evaluation and index must describe the current seating together, because each trial is
    // evaluated as a difference from them.
    SegmentIndex index = build_segment_index(evaluation.segments);

    std::vector<VariantCandidate> candidates;
    {
        const SideScanIndex scan = build_side_scan_index(context.scene.nodes, context.config);
        for (const EdgeSegments& entry : evaluation.segments) {
            if (entry.segments.size() <= 2) continue;
            // The lookup needs current.seated in ascending order. Candidates are chosen once, from
            // the starting seating, and are not gathered again after an improvement.
            if (!std::binary_search(current.seated.begin(), current.seated.end(), entry.edge)) continue;
            const ChainPlan* plan = find_chain_plan(context.workspace.plans, entry.edge);
            if (plan == nullptr) continue;
            std::vector<SideOption> options = side_variant_options(scan, *plan, context.config);
            if (!options.empty()) candidates.push_back({entry.edge, std::move(options), 0});
        }
    }
    report.candidates = std::uint32_t(candidates.size());

    const std::uint32_t rounds = std::min(context.config.improve_rounds, kMaxImproveRounds);
    for (std::uint32_t r = 0; r < rounds; ++r) {
        ++report.sweeps;
        bool improved = false;
        for (VariantCandidate& c : candidates) {
            // An edge with an accepted option is not tried again. This keeps forced to one option
            // per chain, which matters because insert_side_option does not replace an existing
            // entry.
            if (c.done) continue;
            for (const SideOption& o : c.options) {
                // The trial starts as a copy, so a rejected option leaves forced untouched.
                SideOptionList trial = forced;
                insert_side_option(trial, o);
                SeatingResult seated = seat_chains(context, trial);
                RouteEvaluation next = evaluate_seating_incremental(evaluation, index, seated, context.config);
                const VariantVerdict v = judge_variant(seated, next, evaluation.counts, c.edge_id, axis,
                                                       context.config);
                ++report.tries;
                ++report.verdict_counts[std::uint8_t(v)];
                // The crossing counts before and after the trial are recorded for rejected options
                // too; chain_length and leg stay 0 unless the option is accepted.
                VariantDecision d{c.edge_id,      std::uint8_t(o.variant),     std::int32_t(o.source_side),
                                  std::int32_t(o.target_side), r, std::uint8_t(v), evaluation.counts.crossings,
                                  next.counts.crossings, 0, 0.0};
                if (v != VariantVerdict::accepted) {
                    report.decisions.push_back(d);
                    continue;
                }
                if (const ChainPlan* p = find_chain_plan(context.workspace.plans, c.edge_id))
                    d.chain_length = std::uint32_t(p->crossings.size());
                d.leg = round_tenths(
                    std::min(std::fabs(o.source_end.seat_position - o.target_end.seat_position), 1e9));
                report.decisions.push_back(d);
                current = std::move(seated);
                evaluation = std::move(next);
                // The index has to be rebuilt from the new evaluation before the next trial, or it
                // would describe the replaced seating.
                index = build_segment_index(evaluation.segments);
                forced = std::move(trial);
                c.done = 1;
                improved = true;
                break;
            }
        }
        // Without an acceptance the baseline is unchanged, so another sweep would repeat the same
        // trials.
        if (!improved) break;
    }

    // Options are kept sorted by chain id, so the ids are listed in ascending order.
    for (const SideOption& o : forced) report.forced_edge_ids.push_back(o.chain_id);
    report.max_side_load = max_side_load(current.layout, axis);
    return {std::move(current), std::move(report)};
}

SettleReport settle_routes(const Scene& scene, const Config& config, RouteOutcome& outcome, RouteTrace& trace) {
    SettleReport report;
    std::unordered_map<std::uint32_t, EdgeReport*> by_edge;
    // These pointers lead into outcome.reports, so that vector must not grow or shrink while the
    // function runs. If an edge occurs twice, the first report is the one found.
    for (EdgeReport& r : outcome.reports) by_edge.try_emplace(r.edge, &r);
    auto report_of = [&](std::uint32_t edge) -> EdgeReport* {
        const auto it = by_edge.find(edge);
        return it == by_edge.end() ? nullptr : it->second;
    };

    // The workspace is built from the incoming routes, so this must come before outcome.routes is
    // cleared.
    SeatingWorkspace workspace = build_seating_workspace(scene, config, outcome.reports, outcome.routes);
    for (const ChainRefusal& refusal : workspace.unplanned)
        count_class(report, report_of(refusal.edge), refusal.reason);
    // Without a structure there is nothing to seat against: the incoming routes stay in place and
    // all count as unseated.
    if (!scene.structure) {
        report.unseated = std::uint32_t(outcome.routes.size());
        return report;
    }

    const SeatingContext context(workspace, scene, config);
    SeatingResult seating = seat_chains(context, {});
    if (config.improve_seats != 0) {
        VariantSweepOutcome swept = run_variant_sweeps(context, std::move(seating));
        seating = std::move(swept.seating);
        report.variants = std::move(swept.report);
    }
    // Counted only after the sweeps, so the refusals belong to the seating that was kept and not
    // to one that was replaced.
    for (const ChainRefusal& refusal : seating.unseatable)
        count_class(report, report_of(refusal.edge), refusal.reason);

    report.lanes = std::move(seating.lanes);
    report.lane_total = seating.lane_total;
    report.seat_passes = seating.seat_passes;
    report.rejected_seat_routes = seating.rejected_seat_routes;
    report.open_conflicts = std::uint32_t(seating.open_conflicts.size());

    // Routes are published again in the order of outcome.reports; an edge without an outcome gets
    // none.
    outcome.routes.clear();
    for (EdgeReport& r : outcome.reports) {
        const auto found = seating.outcomes.find(r.edge);
        if (found == seating.outcomes.end()) {
            r.seat_state = 0;
            // Edges refused earlier already carry unplanned and a class, so the drop event is
            // emitted only for the others.
            if (r.unplanned == 0 && trace.active())
                trace.emit(TraceEvent{EdgeDroppedEvent{r.edge, DropCause::route_rejected}});
            continue;
        }
        r.seat_state = found->second.state;
        // State 1 is seated and clears an earlier unplanned mark. Any other state counts as
        // unseated, yet its polyline is still published.
        if (r.seat_state == 1) {
            r.unplanned = 0;
            ++report.seated;
        } else {
            ++report.unseated;
        }
        EdgeRoute route{r.edge, found->second.polyline};
        // The fingerprint must be taken before the route is moved into the list.
        if (trace.active()) trace.emit(TraceEvent{RoutePublishedEvent{r.edge, route_fingerprint(route)}});
        outcome.routes.push_back(std::move(route));
    }

    for (const ChainPlan& p : seating.plans) {
        EdgeReport* r = report_of(p.edge);
        if (r == nullptr || r->seat_state != 1) continue;
        const std::optional<double> s = seating.seat_table.position(p.edge, SeatEnd::Source);
        const std::optional<double> t = seating.seat_table.position(p.edge, SeatEnd::Target);
        // An end without a seat position keeps the tip already in the report.
        if (s) r->source_tip = {p.source, p.source_side, float(*s)};
        if (t) r->target_tip = {p.target, p.target_side, float(*t)};
    }

    report.seat_table = seating.seat_table.entries;
    report.windows_dropped_by_face.assign(seating.memory.windows_dropped_by_face.begin(),
                                          seating.memory.windows_dropped_by_face.end());
    report.windows_dropped_by_conflict.assign(seating.memory.lanes.exhausted_edges.begin(),
                                              seating.memory.lanes.exhausted_edges.end());
    for (const auto& [key, range] : seating.memory.lanes.seat_ranges)
        report.seat_bounds.push_back({key.first, SeatEnd(key.second), range.lo, range.hi});
    report.seat_bounds_dropped = seating.memory.seat_bounds_dropped;

    // Built from the published routes, so dropped edges add no overlaps or crossings.
    const EdgeSegmentTable table = segments_by_edge_f(outcome.routes);
    ProximityReport proximity = proximity_pairs(table, config);
    report.overlap_pairs = std::move(proximity.overlap_pairs);
    report.overlap_count = proximity.overlap_count;
    report.tight_count = proximity.tight_count;
    report.crossed_pairs = crossing_pairs(table);
    return report;
}

}  // namespace lumaret::router
