#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "layout/pipeline/pipeline_step.hpp"

namespace layout {
class IFixedPositionRouter;
}

namespace diagram::layout {

class IEdgeRouter;
struct LayoutConfig;

// What the drag handler knows when it asks for a routing pipeline. Nothing
// is owned but the two storage members.
struct DragRoutingContext {
    IEdgeRouter* router = nullptr;                              // Injected mode
    const ::layout::IFixedPositionRouter* fixed_router = nullptr;  // FixedPosition mode
    std::uint8_t injected_option = 0;  // first option of the injected router: route every edge
    DragRoutingMode mode = DragRoutingMode::Steps;
    const LayoutConfig* config = nullptr;  // null: the default configuration
    bool use_node_reroute = false;         // move routes with their nodes instead of routing
    const NodeIdSet* reroute_nodes = nullptr;  // null: the input's moved nodes
    const RoutingPipeline* pipeline = nullptr;  // prebuilt; used as is when set
    std::int64_t* last_routed_at = nullptr;     // steady-clock ns of the last applied run, 0 never
    float min_interval_s = 0.0f;                // 0 or less: no rate limit
    LayoutResult* carry_over = nullptr;         // last good routes, kept across drag events
    std::uint8_t router_option = 0;             // second option of either router
    std::uint8_t* fixed_status_out = nullptr;   // raw outcome of the fixed-position router

    RoutingPipeline own_pipeline;
    NodeIdSet own_nodes;

    // The prebuilt pipeline, or one built into storage.
    const RoutingPipeline& resolve_pipeline(RoutingPipeline& storage) const;
};

// Steady-clock nanoseconds.
using SteadyNanos = std::function<std::int64_t()>;
std::int64_t steady_now_ns();

// Routes through the fixed-position router when a node moved; option is its
// quiet flag.
class FixedPositionRoutingStep final : public IPipelineStep {
public:
    FixedPositionRoutingStep(const ::layout::IFixedPositionRouter* router, std::uint8_t option,
                             std::uint8_t* status_out);
    StepStatus run(RoutingInput& input) override;

private:
    const ::layout::IFixedPositionRouter* router_;
    std::uint8_t option_;
    std::uint8_t* status_out_;
};

// Re-routes the moved nodes' edges through a live edge router session;
// option_a asks for every edge, option_b for an incremental pass.
class InjectedRouterStep final : public IPipelineStep {
public:
    InjectedRouterStep(IEdgeRouter* router, std::uint8_t option_a, std::uint8_t option_b);
    StepStatus run(RoutingInput& input) override;

private:
    IEdgeRouter* router_;
    std::uint8_t option_a_;
    std::uint8_t option_b_;
};

// Runs the inner step at most once per interval: a run sooner than that after
// the last applied one is Throttled. Only an applied run restarts the interval.
class RateLimitedRoutingStep final : public IPipelineStep {
public:
    RateLimitedRoutingStep(std::unique_ptr<IPipelineStep> inner, std::int64_t* last_routed_at, float min_interval_s,
                           SteadyNanos clock = steady_now_ns);
    StepStatus run(RoutingInput& input) override;

private:
    std::unique_ptr<IPipelineStep> inner_;
    std::int64_t* last_routed_at_;
    float min_interval_s_;
    SteadyNanos clock_;
};

// A step made of a function; an empty one fails.
class FunctionPipelineStep final : public IPipelineStep {
public:
    using Fn = std::function<StepStatus(RoutingInput&)>;
    explicit FunctionPipelineStep(Fn fn);
    StepStatus run(RoutingInput& input) override;

private:
    Fn fn_;
};

std::unique_ptr<IPipelineStep> make_function_step(FunctionPipelineStep::Fn fn);

// The step inside a rate limit (when the context has a positive interval and
// a time slot) inside a carry-over (when it has a store).
std::unique_ptr<IPipelineStep> wrap_router_step(std::unique_ptr<IPipelineStep> step,
                                                const DragRoutingContext& context);

// Reroute, terminal spread, port ordering, node avoidance, bar struts.
RoutingPipeline build_step_list_pipeline(const LayoutConfig& config);

RoutingPipeline build_routing_pipeline(const DragRoutingContext& context);

}  // namespace diagram::layout
