/*
 * Builds and runs the steps that bring edge routes up to date while nodes are dragged. A
 * DragRoutingContext either carries a ready pipeline or is turned into one: a node reroute, a
 * single router step, or a fixed list of steps. The steps share one RoutingInput, change the
 * routes in its result and report a StepStatus. Single router steps may be wrapped in a rate
 * limiter and then in a carry-over step. The limiter keeps its timestamp outside the pipeline,
 * through a pointer, so the limit can hold across pipelines that are rebuilt between calls.
 */
#include "layout/pipeline/routing_pipeline.hpp"

#include <chrono>
#include <utility>

#include "diagram/layout/layout_config.hpp"
#include "layout/engines/fixed_position_router.hpp"
#include "layout/pipeline/bar_struts.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "layout/pipeline/moved_node_routes.hpp"
#include "layout/pipeline/node_avoidance.hpp"
#include "layout/pipeline/port_ordering.hpp"
#include "layout/pipeline/terminal_spread_step.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/fixed_position_routing.hpp"
#include "layout/routing/route_carry_over.hpp"

namespace diagram::layout {

// The steady clock does not jump when the system time is changed. Its epoch is arbitrary, so only
// differences between two readings have a meaning.
std::int64_t steady_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A ready pipeline is returned as it is and storage stays untouched; otherwise the result refers
// to storage, which must outlive the use of the reference.
const RoutingPipeline& DragRoutingContext::resolve_pipeline(RoutingPipeline& storage) const {
    if (pipeline != nullptr) return *pipeline;
    storage = build_routing_pipeline(*this);
    return storage;
}

FixedPositionRoutingStep::FixedPositionRoutingStep(const ::layout::IFixedPositionRouter* router, std::uint8_t option,
                                                   std::uint8_t* status_out)
    : router_(router), option_(option), status_out_(status_out) {}

StepStatus FixedPositionRoutingStep::run(RoutingInput& input) {
    // This test comes before the null checks, so an input without moved nodes reports Skipped even
    // when no router is set.
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (router_ == nullptr || input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    const FixedRouteOutcome outcome =
        route_with_fixed_positions(*input.graph, *input.result, *router_, option_ != 0, input.loop_size);
    // Written only after the router has been run; on a Skipped or Failed return above, the
    // caller's byte keeps its old value.
    if (status_out_ != nullptr) *status_out_ = static_cast<std::uint8_t>(outcome);
    return fixed_route_step_status(outcome);
}

InjectedRouterStep::InjectedRouterStep(IEdgeRouter* router, std::uint8_t option_a, std::uint8_t option_b)
    : router_(router), option_a_(option_a), option_b_(option_b) {}

StepStatus InjectedRouterStep::run(RoutingInput& input) {
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (router_ == nullptr || input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    const bool ok = router_->reroute_edges(*input.graph, *input.result, input.moved_nodes(), option_a_ != 0,
                                           option_b_ != 0);
    return ok ? StepStatus::Applied : StepStatus::Failed;
}

RateLimitedRoutingStep::RateLimitedRoutingStep(std::unique_ptr<IPipelineStep> inner, std::int64_t* last_routed_at,
                                               float min_interval_s, SteadyNanos clock)
    : inner_(std::move(inner)),
      last_routed_at_(last_routed_at),
      min_interval_s_(min_interval_s),
      clock_(clock ? std::move(clock) : SteadyNanos(steady_now_ns)) {}

StepStatus RateLimitedRoutingStep::run(RoutingInput& input) {
    if (!inner_) return StepStatus::Failed;
    // The negated comparison also catches a NaN interval. Without a usable interval or a place to
    // keep the timestamp, the inner step runs on each call.
    if (!(min_interval_s_ > 0.0f) || last_routed_at_ == nullptr) return inner_->run(input);
    const std::int64_t now = clock_();
    // A stored 0 means nothing has been routed yet, so the first call is let through. Later, with
    // an interval of 0.05 s, a call 30,000,000 ns after the last one gives 0.03 s and is
    // throttled, while one after 60,000,000 ns runs.
    if (*last_routed_at_ != 0) {
        const float elapsed_s = static_cast<float>(now - *last_routed_at_) / 1e9f;
        if (min_interval_s_ > elapsed_s) return StepStatus::Throttled;
    }
    const StepStatus status = inner_->run(input);
    // Only an applied run starts a new interval, so a skipped or failed one can be retried at
    // once. The time stored was read before the inner step ran, so the step's own duration counts
    // towards the interval.
    if (status == StepStatus::Applied) *last_routed_at_ = now;
    return status;
}

FunctionPipelineStep::FunctionPipelineStep(Fn fn) : fn_(std::move(fn)) {}

StepStatus FunctionPipelineStep::run(RoutingInput& input) { return fn_ ? fn_(input) : StepStatus::Failed; }

std::unique_ptr<IPipelineStep> make_function_step(FunctionPipelineStep::Fn fn) {
    return std::make_unique<FunctionPipelineStep>(std::move(fn));
}

// The order of wrapping matters: the limiter goes on first and becomes the inner step of the
// carry-over step, so the carry-over logic stays outside the throttle.
std::unique_ptr<IPipelineStep> wrap_router_step(std::unique_ptr<IPipelineStep> step,
                                                const DragRoutingContext& context) {
    if (context.min_interval_s > 0.0f && context.last_routed_at != nullptr) {
        step = std::make_unique<RateLimitedRoutingStep>(std::move(step), context.last_routed_at,
                                                        context.min_interval_s);
    }
    if (context.carry_over != nullptr) {
        step = std::make_unique<RouteCarryOverStep>(std::move(step), *context.carry_over);
    }
    return step;
}

// The steps work on the same result in turn, so their order is part of the behaviour:
// TerminalSpreadStep edits routes that are already there and therefore follows the reroute step.
RoutingPipeline build_step_list_pipeline(const LayoutConfig& config) {
    RoutingPipeline pipeline;
    pipeline.reserve(5);
    pipeline.push_back(std::make_unique<LegacyRerouteStep>(config.loop_size));
    pipeline.push_back(std::make_unique<TerminalSpreadStep>(0));
    pipeline.push_back(std::make_unique<PortOrderingStep>());
    pipeline.push_back(std::make_unique<NodeAvoidanceStep>());
    pipeline.push_back(std::make_unique<BarEdgeStrutStep>());
    return pipeline;
}

RoutingPipeline build_routing_pipeline(const DragRoutingContext& context) {
    RoutingPipeline pipeline;
    // Node reroute takes precedence over mode. Neither this branch nor the Steps mode goes through
    // wrap_router_step, so the rate limit and the carry-over do not apply to them.
    if (context.use_node_reroute) {
        const NodeIdSet* nodes = context.reroute_nodes;
        // The lambda holds the bare pointer, so the node set must live as long as the pipeline.
        // With a null pointer, the moved nodes of the input given at run time are used instead.
        pipeline.push_back(make_function_step([nodes](RoutingInput& input) {
            const NodeIdSet& set = nodes != nullptr ? *nodes : input.moved_nodes();
            if (set.empty()) return StepStatus::Skipped;
            if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
            // Without a base layout, previous and the layout being updated are the same object.
            const LayoutResult& previous = input.base != nullptr ? *input.base : *input.result;
            update_routes_of_moved_nodes(*input.graph, previous, *input.result, set, input.loop_size);
            return StepStatus::Applied;
        }));
        return pipeline;
    }
    switch (context.mode) {
        case DragRoutingMode::FixedPosition:
            pipeline.push_back(wrap_router_step(
                std::make_unique<FixedPositionRoutingStep>(context.fixed_router, context.router_option,
                                                           context.fixed_status_out),
                context));
            break;
        case DragRoutingMode::Steps:
            pipeline = build_step_list_pipeline(context.config != nullptr ? *context.config : LayoutConfig{});
            break;
        case DragRoutingMode::Injected:
        default:
            pipeline.push_back(wrap_router_step(
                std::make_unique<InjectedRouterStep>(context.router, context.injected_option, context.router_option),
                context));
            break;
    }
    return pipeline;
}

}  // namespace diagram::layout
