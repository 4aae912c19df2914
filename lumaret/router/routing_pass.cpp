/*
 * Routes the selected edges of a scene one after another, trying a straight shot, then a ladder
 * search, then A* over the lattice. Each polyline found must pass the route validator before it is
 * published. A rejected shot falls through to the ladder, but a rejected ladder or A* result ends
 * the edge without a route. Every edge handled gets a report, routed or not. The expansion budget
 * is shared by the whole pass, so earlier edges can use up what later ones would need.
 */
#include "lumaret/router/routing_pass.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "lumaret/router/astar.hpp"
#include "lumaret/router/fingerprint.hpp"
#include "lumaret/router/ladder_search.hpp"
#include "lumaret/router/obstacle_set.hpp"
#include "lumaret/router/route_validation.hpp"
#include "lumaret/router/straight_shot.hpp"

namespace lumaret::router {

SearchWeights search_weights(const Config& config) {
    // The third weight is a bend at seven eighths of the normal price: a bend weight of 8 gives 7.
    return {config.length_weight, config.bend_weight, 0.875f * config.bend_weight};
}

namespace {

std::uint64_t mix_route(std::uint64_t h, const EdgeRoute& route) {
    h = fnv_mix(h, route.edge);
    // Mixing in the point count marks where each route ends when several are chained into one
    // hash.
    h = fnv_mix(h, static_cast<std::uint64_t>(route.points.size()));
    for (const Point& p : route.points) {
        h = fnv_mix(h, p.x);
        h = fnv_mix(h, p.y);
    }
    return h;
}

// Sums horizontal and vertical distance, then rounds: (0, 0), (3, 0), (3, 4.6) gives 7.6 and so 8.
// Coordinates are widened to double before subtracting to avoid float rounding, and fewer than two
// points give 0.
std::uint64_t rounded_length(const std::vector<Point>& points) {
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::fabs(static_cast<double>(points[i].x) - points[i - 1].x) +
                  std::fabs(static_cast<double>(points[i].y) - points[i - 1].y);
    if (!(length < 1.8e19)) return 0;
    return static_cast<std::uint64_t>(std::llround(length));
}

// Holds what the edges of one pass share: indexes built once from the scene, search scratch,
// counters and the growing outcome. It keeps references to the context and the trace, so both must
// outlive it.
class RoutingPass {
public:
    RoutingPass(const RouteContext& context, std::uint64_t budget, RouteTrace& trace)
        : context_(context),
          scene_(context.scene()),
          config_(context.config()),
          trace_(trace),
          budget_(budget),
          nodes_(build_node_index(scene_)),
          obstacles_(build_obstacle_set(scene_)),
          validator_(scene_, obstacles_.index, config_, issues_),
          geometry_(&context.lattice()),
          weights_(search_weights(config_)),
          offsets_(tip_offsets(scene_, config_)) {}

    void route(const SceneEdge& edge);
    // Callable only on an rvalue because it moves the outcome away, so the pass must not be used
    // afterwards. The ladder counters reach the outcome only here.
    RouteOutcome finish() && {
        outcome_.ladder_shape_probes = ladder_stats_.candidates;
        outcome_.ladder_hits = ladder_stats_.found;
        outcome_.ladder_u_hits = ladder_stats_.u_found;
        return std::move(outcome_);
    }
    void reserve(std::size_t reports) { outcome_.reports.reserve(reports); }

private:
    bool accept(EdgeReport& report, const SceneEdge& edge, Candidate code, std::vector<Point> polyline);
    void record_failure(EdgeReport& report, RouteKind kind);
    void trace_search(const EdgeReport& report, std::uint64_t expansions, bool capped);

    // Members are initialised in the order declared here, so scene_ and config_ must stay ahead of
    // the indexes built from them, and obstacles_ and issues_ ahead of validator_, which is given
    // both.
    const RouteContext& context_;
    const Scene& scene_;
    const Config& config_;
    RouteTrace& trace_;
    // Zero means the pass has no limit.
    std::uint64_t budget_;
    NodeIndex nodes_;
    ObstacleSet obstacles_;
    std::vector<RouteIssue> issues_;
    RouteValidator validator_;
    LatticeLadderGeometry geometry_;
    std::optional<LatticeSearchSpace> space_;
    SearchScratch scratch_;
    SearchWeights weights_;
    TipOffsets offsets_;
    LadderStats ladder_stats_;
    std::uint64_t candidate_ordinal_ = 0;
    std::uint64_t used_expansions_ = 0;
    RouteOutcome outcome_;
};

// Turns a candidate into a route, validates it and either publishes or rejects it. Setting the
// kind in the report is left to the caller. The ordinal counts all candidates of the pass,
// accepted or not, and links a rejection event to the measurement before it.
bool RoutingPass::accept(EdgeReport& report, const SceneEdge& edge, Candidate code, std::vector<Point> polyline) {
    const std::uint64_t ordinal = candidate_ordinal_++;
    // Guarding on an active trace spares the walk over all points when nothing records the event.
    if (trace_.active())
        trace_.emit({CandidateMeasuredEvent{ordinal, edge.id, code, rounded_length(polyline)}});
    EdgeRoute route{edge.id, std::move(polyline)};
    // The validator only appends to this shared list, so without the clear an earlier rejection
    // would make this candidate fail too.
    issues_.clear();
    validator_.check_route(route, edge);
    if (issues_.empty()) {
        if (trace_.active()) trace_.emit({RoutePublishedEvent{edge.id, route_fingerprint(route)}});
        outcome_.routes.push_back(std::move(route));
        return true;
    }
    ++outcome_.candidates_rejected;
    // A rejected shot leaves its issues in the report even if a later candidate is accepted; a
    // later rejection replaces them.
    report.route_issues = issues_;
    trace_.emit({CandidateRejectedEvent{ordinal, edge.id}});
    return false;
}

void RoutingPass::record_failure(EdgeReport& report, RouteKind kind) {
    trace_.emit({EdgeDroppedEvent{report.edge, drop_cause_of(kind)}});
    report.kind = kind;
}

void RoutingPass::trace_search(const EdgeReport& report, std::uint64_t expansions, bool capped) {
    trace_.emit({SearchFinishedEvent{report.edge, expansions, report.ladder_probes, static_cast<std::uint8_t>(capped ? 1 : 0)}});
}

void RoutingPass::route(const SceneEdge& edge) {
    // Added before anything can fail, so dropped edges are reported too. The reference stays valid
    // because no other report is added during this call.
    EdgeReport& report = outcome_.reports.emplace_back();
    report.edge = edge.id;
    // These sides remain only if the edge turns out to be unseated; otherwise both tips are
    // overwritten below.
    report.source_tip.side = Side::Top;
    report.target_tip.side = Side::Top;

    const RefinedSeats& seats = context_.refined_seats();
    const auto s = seats.source_ends.find(edge.id);
    const auto t = seats.target_ends.find(edge.id);
    // The box is null both when the edge has no seat and when its seat names a node outside the
    // index, so one test covers either case.
    const Box* source_box = s != seats.source_ends.end() ? nodes_.find(s->second.node) : nullptr;
    const Box* target_box = t != seats.target_ends.end() ? nodes_.find(t->second.node) : nullptr;
    if (!source_box || !target_box) {
        record_failure(report, RouteKind::unseated);
        return;
    }
    const EndSeat& ss = s->second;
    const EndSeat& ts = t->second;
    report.source_tip = {ss.node, ss.side, ss.position};
    report.target_tip = {ts.node, ts.side, ts.position};

    const Point source_seat = tip_point(*source_box, ss, 0.0f);
    const Point target_seat = tip_point(*target_box, ts, 0.0f);
    const EdgeRequest request{ss.node,     ts.node,         ss.side,         ts.side,          source_seat,
                              target_seat, offsets_.source, offsets_.target, config_.clearance};
    const ShotResult shot = straight_shot(request, scene_.nodes);
    if (shot.ok) {
        // Counted before validation, so this total includes shots that are then rejected.
        ++outcome_.straight_shots;
        const Point inner[] = {shot.first, shot.second};
        if (accept(report, edge, Candidate::shot, assemble_polyline(inner, source_seat, target_seat))) {
            report.kind = RouteKind::shot;
            return;
        }
    }

    // The searches run between these offset tips, while the seats taken at offset 0 are handed to
    // assemble_polyline with the path found.
    const Point source_tip = tip_point(*source_box, ss, offsets_.source);
    const Point target_tip = tip_point(*target_box, ts, offsets_.target);
    const Point tips[] = {source_tip, target_tip};
    const ApproachGuard guard =
        build_approach_guard(ss.side, ts.side, *target_box, tips, config_.clearance, offsets_.target);
    // The spans point into tips, which must stay alive until the A* request below has used them as
    // well.
    const LadderRequest ladder{std::span(&tips[0], 1), std::span(&tips[1], 1), guard};
    const std::uint64_t probes_before = ladder_stats_.candidates;
    const LadderResult found = ladder_search(geometry_, ladder, ladder_stats_);
    // The statistics add up over the pass, so the difference is this edge's share: 40 before and
    // 52 after gives 12.
    report.ladder_probes = ladder_stats_.candidates - probes_before;
    if (found.found) {
        trace_search(report, 0, false);
        // Recorded before validation, so the report keeps the ladder's shape even when the route
        // is rejected.
        report.ladder_cells = found.cells;
        report.ladder_cell_count = found.cell_count;
        report.ladder_bends = static_cast<std::int32_t>(found.bends);
        report.ladder_length = found.length;
        report.ladder_found = 1;
        const std::vector<Point> inner = ladder_polyline(geometry_, found);
        if (accept(report, edge, Candidate::ladder, assemble_polyline(inner, source_seat, target_seat)))
            report.kind = RouteKind::ladder;
        else
            record_failure(report, RouteKind::rejected);
        return;
    }
    // These two reasons end the edge at once; after any other ladder failure A* still gets its
    // turn.
    if (found.reason == LadderReason::no_tips || found.reason == LadderReason::tips_coincide) {
        trace_search(report, 0, false);
        record_failure(report,
                       found.reason == LadderReason::no_tips ? RouteKind::no_tips : RouteKind::tips_coincide);
        return;
    }

    // Built for the first edge that gets this far and then kept, so a pass solved by shots and
    // ladders never builds it.
    if (!space_) space_.emplace(&context_.lattice());
    SearchResult result;
    // Once the budget is spent, the remaining edges that need A* are reported as capped without
    // starting a search.
    if (budget_ != 0 && used_expansions_ >= budget_) {
        ++outcome_.astar_cap_stops;
        result.reason = FailureReason::cap_reached;
    } else {
        ++outcome_.astar_searches;
        // In this branch the remainder is at least 1, so the search receives 0 only when the pass
        // has no budget. With a budget of 1000 and 940 used, it receives 60.
        SearchRequest search{ladder.sources, ladder.targets, guard, weights_.length_weight, weights_.bend_weight,
                             weights_.soft_bend_cost, budget_ != 0 ? budget_ - used_expansions_ : 0};
        result = astar_search(*space_, search, scratch_);
        used_expansions_ += result.expansions;
        outcome_.astar_expansions += result.expansions;
        if (result.reason == FailureReason::cap_reached) ++outcome_.astar_cap_stops;
    }
    trace_search(report, result.expansions, result.reason == FailureReason::cap_reached);
    if (result.reason != FailureReason::none) {
        report.search_expansions = result.expansions;
        // Stands for any failure reason that the switch does not name.
        RouteKind kind = RouteKind::astar_no_route;
        switch (result.reason) {
            case FailureReason::no_tips: kind = RouteKind::no_tips; break;
            case FailureReason::tips_coincide: kind = RouteKind::tips_coincide; break;
            case FailureReason::cap_reached: kind = RouteKind::search_capped; break;
            default: break;
        }
        record_failure(report, kind);
        return;
    }
    if (accept(report, edge, Candidate::astar, assemble_polyline(result.path, source_seat, target_seat)))
        report.kind = RouteKind::astar;
    else
        record_failure(report, RouteKind::rejected);
}

}  // namespace

std::uint64_t route_fingerprint(const EdgeRoute& route) { return mix_route(kFnvOffsetBasis, route); }

std::uint64_t routes_fingerprint(const std::vector<EdgeRoute>& routes) {
    // The routes are mixed in list order, so the same routes in another order generally give
    // another value.
    std::uint64_t h = fnv_mix(kFnvOffsetBasis, static_cast<std::uint64_t>(routes.size()));
    for (const EdgeRoute& route : routes) h = mix_route(h, route);
    return h;
}

RouteOutcome route_edges(const RouteContext& context, const EdgeSelection& selection, std::uint64_t expansion_budget,
                         RouteTrace& trace) {
    RoutingPass pass(context, expansion_budget, trace);
    const Scene& scene = context.scene();
    pass.reserve(selection.present ? selection.ids.size() : scene.edges.size());
    // Edges run in scene order, whatever the order of the selected ids, which decides who gets the
    // shared budget first. A selected id that no scene edge carries produces no report.
    for (const SceneEdge& edge : scene.edges)
        if (selection.admits(edge.id)) pass.route(edge);
    return std::move(pass).finish();
}

}  // namespace lumaret::router
