/*
 * Runs one routing request from checks to final status. The request, the config and the scene are
 * checked in that order, and the first failure sets the status, emits a rejection and returns
 * before any routing is done. A request that passes goes through run_routing, which builds the
 * context, routes the edges and, in full mode, settles the result. One RouteTrace is threaded
 * through all steps and gets its sink and labels only when the caller supplies a sink.
 */
#include "lumaret/router/route.hpp"

#include <utility>

#include "lumaret/router/fingerprint.hpp"
#include "lumaret/router/route_context.hpp"
#include "lumaret/router/routing_pass.hpp"
#include "lumaret/router/settle.hpp"
#include "lumaret/router/stats.hpp"
#include "lumaret/router/validation.hpp"

namespace lumaret::router {

// Settling needs the finished routes, so it comes last and its result is stored in the same
// outcome. The budget is taken by reference and handed on to route_edges.
RouteOutcome run_routing(const Scene& scene, const Config& config, RouteMode mode, std::uint64_t& expansion_budget,
                         const EdgeSelection& selection, RouteTrace& trace) {
    const RouteContext context = build_route_context(scene, config);
    RouteOutcome outcome = route_edges(context, selection, expansion_budget, trace);
    if (mode == RouteMode::Full) outcome.settle = settle_routes(scene, config, outcome, trace);
    return outcome;
}

namespace {

std::uint32_t count32(std::size_t n) { return static_cast<std::uint32_t>(n); }

}  // namespace

RouteResult route(const Scene& scene, const Config& config, const RouteRequest& request, TraceSink* sink) {
    const EdgeSelection selection = normalize_selection(request);

    RouteTrace trace;
    if (sink) {
        trace.sink = sink;
        trace.label = request.label;
        trace.scene_fingerprint = scene.fingerprint();
        trace.config_fingerprint = config.fingerprint();
        trace.mode = request.mode;
        // Counts distinct edges, since the selection has already lost its duplicates.
        const std::size_t to_route = selection.present ? selection.ids.size() : scene.edges.size();
        trace.emit({RequestEvent{request_fingerprint(scene, config, request, selection), count32(scene.nodes.size()),
                                 count32(to_route), request.expansion_budget}});
    }

    RouteResult result;
    result.status = RouteStatus::Incomplete;

    // Full mode works on the whole scene, so any selection is refused here, even an empty one.
    if (request.mode == RouteMode::Full && selection.present) {
        result.status = RouteStatus::InvalidRequest;
        emit_rejection(scene, DropCause::request_rejected, result, trace);
        return result;
    }

    result.config_issues = validate_config(config);
    if (!result.config_issues.empty()) {
        result.status = RouteStatus::InvalidConfig;
        emit_rejection(scene, DropCause::config_rejected, result, trace);
        return result;
    }

    result.scene_validation = validate_scene(scene);
    const SceneValidation& v = result.scene_validation;
    const bool rejected = !v.ok();
    // Emitted before the rejection test, so a trace shows the issue counts for good and bad scenes
    // alike.
    trace.emit({SceneValidatedEvent{static_cast<std::uint32_t>(v.duplicate_count),
                                    static_cast<std::uint32_t>(v.dangling_count),
                                    static_cast<std::uint32_t>(v.invalid_count), rejected ? 1u : 0u}});
    if (rejected) {
        result.status = RouteStatus::InvalidScene;
        emit_rejection(scene, DropCause::scene_rejected, result, trace);
        return result;
    }

    if (selection.present)
        trace.emit({SelectionEvent{request.trace_tag_a, request.trace_tag_b, count32(selection.ids.size()),
                                   count32(scene.edges.size())}});

    // A local copy, because run_routing takes the budget by mutable reference and the request is
    // const.
    std::uint64_t budget = request.expansion_budget;
    result.outcome = run_routing(scene, config, request.mode, budget, selection, trace);

    const std::size_t reports = result.outcome.reports.size();
    const std::size_t routes = result.outcome.routes.size();
    // Success means as many routes as reports: 10 reports with 9 routes give Incomplete, and the
    // difference of 1 goes into the stats.
    result.status = reports == routes ? RouteStatus::Succeeded : RouteStatus::Incomplete;
    if (trace.active()) trace.emit({collect_stats(result, reports - routes)});
    return result;
}

}  // namespace lumaret::router
