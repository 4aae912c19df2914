/*
 * Decides how edges are routed while nodes are dragged and when the drag is committed.
 * prepare_drag_routing takes the engine kind, asks whether the injected router may serve it, and
 * otherwise turns to the engine provider for a fixed position router. It writes the router, the
 * mode and any rate limit into the DragRoutingContext, and builds the routing pipeline last from
 * the filled context. The small functions before it hold the single decisions.
 */
#include "app/pipeline/drag_routing.hpp"

#include "app/app_state.hpp"
#include "app/pipeline/layout_context.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/routing_options.hpp"

namespace app::pipeline {

// Either side is enough: the engine's own routing options or the user's setting.
bool live_drag_routing_enabled(layout::LayoutEngineKind kind, const LayoutSettings& settings) {
    return diagram::layout::routing_options_for_engine(kind).live_drag_routing || settings.libavoid_drag_live_route;
}

// An engine marked as unthrottled wins over the setting. For the others an interval of 0 or less
// means no limit.
bool drag_route_rate_limited(layout::LayoutEngineKind kind, const LayoutSettings& settings) {
    if (diagram::layout::routing_options_for_engine(kind).unthrottled_drag_routing) return false;
    return settings.libavoid_drag_route_interval_ms > 0;
}

// A missing provider gives no router, which callers use to switch fixed position routing off.
const layout::IFixedPositionRouter* fixed_router_of(IEngineProvider* provider, layout::LayoutEngineKind kind) {
    return provider ? provider->fixed_position_router(kind) : nullptr;
}

// The two kinds of router are not mixed. If the injected router is allowed but edge_router is
// null, the choice stays at its defaults and the provider is not asked.
DragRouterChoice choose_drag_router(bool injected_allowed, diagram::layout::IEdgeRouter* edge_router,
                                    IEngineProvider* provider, layout::LayoutEngineKind kind) {
    if (!injected_allowed) return fixed_router_choice(provider, kind);
    DragRouterChoice choice;
    if (edge_router != nullptr) {
        choice.edge_router = edge_router;
        choice.injected = true;
        choice.mode = diagram::layout::DragRoutingMode::Injected;
    }
    return choice;
}

// The mode changes only together with the router, so FixedPosition is never reported without a
// router to go with it.
DragRouterChoice fixed_router_choice(IEngineProvider* provider, layout::LayoutEngineKind kind) {
    DragRouterChoice choice;
    if (const layout::IFixedPositionRouter* router = fixed_router_of(provider, kind)) {
        choice.fixed_router = router;
        choice.mode = diagram::layout::DragRoutingMode::FixedPosition;
    }
    return choice;
}

}  // namespace app::pipeline

namespace app::pipeline {

namespace {

// Bit k lets engine kind k (1 to 8) use the injected router; bit 0 kinds 0
// and 9. The same for every diagram type.
constexpr std::uint16_t kDragRouterMask = 0x0001;

}  // namespace

// Kinds outside 1 to 8 share bit 0. Kind 9 maps to bit 0, and 0x0001 >> 0 & 1 is 1, so it is
// allowed; kind 4 gives 0x0001 >> 4 & 1, which is 0, so it is not. The shift binds tighter than
// the &.
bool injected_drag_router_allowed(diagram::DiagramType, layout::LayoutEngineKind kind) noexcept {
    const int k = static_cast<int>(kind);
    const int bit = k >= 1 && k <= 8 ? k : 0;
    return (kDragRouterMask >> bit & 1) != 0;
}

}  // namespace app::pipeline

namespace app {

void AppState::prepare_drag_routing(diagram::DiagramType type, const diagram::DiagramGraph& graph,
                                    const diagram::layout::LayoutResult& result, bool commit,
                                    diagram::layout::DragRoutingContext& context) {
    const LayoutSettings& layout_settings = settings.layout;
    // The engine selected last wins over the setting for the type, so that the drag follows the
    // engine behind the current drawing.
    const layout::LayoutEngineKind kind =
        engine_selection_cache.engaged ? engine_selection_cache.engine_kind : layout_settings.engine_for(type);
    const bool allowed = pipeline::injected_drag_router_allowed(type, kind);
    const bool live = !commit;

    diagram::layout::IEdgeRouter* edge_router = nullptr;
    if (allowed) {
        if (commit || pipeline::live_drag_routing_enabled(kind, layout_settings)) {
            // Without a layout context there is no session to route with, and edge_router stays
            // null.
            if (layout_context) {
                const diagram::layout::LayoutConfig config =
                    context.config != nullptr ? *context.config : diagram::layout::LayoutConfig{};
                edge_router = layout_context->ensure_router_session(
                    graph, result, config, diagram::layout::router_options_for(type, kind));
            }
        } else {
            // A live drag without live routing moves only the dragged nodes' edges.
            context.use_node_reroute = true;
            // The context may come back from an earlier call, so nodes of a former selection must
            // go first.
            context.own_nodes.clear();
            for (const std::string& name : canvas.selection.nodes) {
                // A selected name that the graph does not know is skipped.
                if (const diagram::DiagramNode* node = graph.find_node_by_name(name)) context.own_nodes.insert(node->id);
            }
            context.reroute_nodes = &context.own_nodes;
        }
    }

    pipeline::IEngineProvider* provider = nullptr;
    // During a live drag the provider is held back unless the graphviz setting asks for live
    // routes. On commit it is offered regardless of that setting.
    if (commit || layout_settings.graphviz_drag_live_route) provider = layout_services.engine_provider.get();
    const pipeline::DragRouterChoice choice = pipeline::choose_drag_router(allowed, edge_router, provider, kind);
    context.router = choice.edge_router;
    context.fixed_router = choice.fixed_router;
    context.mode = choice.mode;

    if (layout_context) {
        context.carry_over = layout_context->carry_over();
        std::int32_t interval_ms = 0;
        // The limit for a fixed position router applies to live moves only, so a commit is not
        // held up by it.
        if (choice.mode == diagram::layout::DragRoutingMode::FixedPosition && live &&
            layout_settings.graphviz_drag_live_route) {
            interval_ms = layout_settings.graphviz_drag_route_interval_ms;
        } else if (choice.mode == diagram::layout::DragRoutingMode::Injected &&
                   pipeline::drag_route_rate_limited(kind, layout_settings)) {
            interval_ms = layout_settings.libavoid_drag_route_interval_ms;
        }
        if (interval_ms > 0) {
            // The settings count in milliseconds and the context in seconds: 40 becomes 0.04. With
            // no interval both fields keep the values they came with.
            context.min_interval_s = static_cast<float>(interval_ms) / 1000.0f;
            context.last_routed_at = layout_context->last_live_route_ns();
        }
    }
    // Built last, because it reads the context filled in above.
    context.own_pipeline = diagram::layout::build_routing_pipeline(context);
    // Points into the context itself, as reroute_nodes does, so copying or moving the context
    // after this call would leave the pointers aimed at the old object.
    context.pipeline = &context.own_pipeline;
}

}  // namespace app
