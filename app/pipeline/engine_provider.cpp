/*
 * Builds layout engines for a request and hands them out as an EngineSelection that owns them. For
 * an ELK kind the selection also holds a second, fallback engine and a wrapper that joins the two;
 * otherwise the primary engine is used directly. make_engine tries the request's factory hooks
 * before the built-in engines. After a layout, EngineReport::record notes which engine did the
 * work.
 */
#include "app/pipeline/engine_provider.hpp"

#include <stdexcept>
#include <utility>

#include "layout/activity/activity_tile_engine.hpp"

namespace app::pipeline {

namespace {

constexpr std::int32_t kDefaultElkTimeoutMs = 5000;

// An answer already at hand comes first, then the mark that one is still awaited; only without
// either is a client made that can contact the server. That one gets the address of the shared
// health record, so what is learnt about the server carries over from one engine to the next.
std::unique_ptr<layout::IElkHttpClient> elk_client_for(const EngineRequest& request, const layout::ElkServerConfig& config,
                                                       layout::ElkServerHealth& health) {
    if (request.preloaded_answer) {
        return std::make_unique<layout::PreloadedElkClient>(request.preloaded_answer->status,
                                                            request.preloaded_answer->body);
    }
    if (request.elk_answer_pending) return std::make_unique<layout::PendingElkClient>();
    return std::make_unique<layout::HealthGatedElkClient>(std::make_unique<layout::ElkHttpClientImpl>(config.timeout_ms),
                                                          &health);
}

}  // namespace

EngineSelection::EngineSelection(EngineSelection&& other) noexcept = default;

// The wrapper was built on raw pointers to primary and fallback, so the old wrapper has to go
// before the engines it points to are replaced. The engine pointer stays valid across the move
// because the objects themselves stay where they are on the heap.
EngineSelection& EngineSelection::operator=(EngineSelection&& other) noexcept {
    if (this == &other) return *this;
    wrapper.reset();
    fallback = std::move(other.fallback);
    primary = std::move(other.primary);
    wrapper = std::move(other.wrapper);
    engine = std::exchange(other.engine, nullptr);
    return *this;
}

EngineSelection::~EngineSelection() = default;

// With a wrapper, the names come from it and the called engine is ignored, since the wrapper knows
// whether the primary or the fallback answered. The names are copied, so the report can outlive
// the engines.
void EngineReport::record(const EngineSelection& selection, const layout::ILayoutEngine& called) {
    if (const layout::FallbackLayoutEngine* wrapper = selection.fallback_wrapper()) {
        engine = std::string(wrapper->active_name());
        requested = std::string(wrapper->primary_engine()->name());
        used_fallback = wrapper->used_fallback();
        pending = wrapper->pending();
        return;
    }
    engine = std::string(called.name());
    requested = engine;
    used_fallback = false;
}

DefaultEngineProvider::DefaultEngineProvider(layout::LayeredLayoutEntry layered,
                                             std::unique_ptr<layout::IGraphvizRunner> runner)
    : layered_(std::move(layered)), graphviz_(std::move(runner)) {
    // Fails at construction rather than at the first layout, since the default local engine is
    // built on this entry.
    if (!layered_) throw std::invalid_argument("engine provider needs the layered layout");
}

EngineSelection DefaultEngineProvider::engine_for(const EngineRequest& request) {
    EngineSelection selection = engine_without_fallback(request);
    // The requested kind decides, not what the hooks made of it.
    if (!layout::engine_is_elk(request.kind)) return selection;
    // Built by the same function as the primary, so the factory hooks can replace the fallback
    // too.
    selection.fallback = make_engine(request, request.fallback_kind, elk_health_, layered_);
    selection.wrapper = std::make_unique<layout::FallbackLayoutEngine>(selection.primary.get(), selection.fallback.get());
    selection.engine = selection.wrapper.get();
    return selection;
}

// Shares the health record and the hooks with engine_for, but leaves the wrapper empty; a failure
// of the engine then reaches the caller directly.
EngineSelection DefaultEngineProvider::engine_without_fallback(const EngineRequest& request) {
    EngineSelection selection;
    selection.primary = make_engine(request, request.kind, elk_health_, layered_);
    selection.engine = selection.primary.get();
    return selection;
}

// Only graphviz can offer such a router. The returned pointer refers to a member of this provider
// and must not be used after it is gone.
const layout::IFixedPositionRouter* DefaultEngineProvider::fixed_position_router(layout::LayoutEngineKind kind) {
    if (kind != layout::LayoutEngineKind::graphviz) return nullptr;
    // Held through the probe, so that two threads asking first probe once.
    std::lock_guard lock(probe_mutex_);
    const bool available = graphviz_.runner_available();
    // The probe is kept until the runner's availability changes. If graphviz turns up after a
    // first probe without it, the next call probes again.
    if (!route_only_cache_ || route_only_cache_->runner_available != available) {
        route_only_cache_ = RouteOnlyProbe{available, graphviz_.probe_route_only()};
    }
    return route_only_cache_->route_only ? &graphviz_ : nullptr;
}

// The algorithm comes from kind, not from request.kind, because the two differ when the fallback
// engine is built.
layout::ElkServerConfig elk_config_for(const EngineRequest& request, layout::LayoutEngineKind kind) {
    layout::ElkServerConfig config;
    config.url = request.elk_url;
    config.algorithm = std::string(layout::engine_elk_algorithm(kind));
    // A time-out of 0 or less would let a silent server hold the layout forever.
    config.timeout_ms = request.elk_timeout_ms > 0 ? request.elk_timeout_ms : kDefaultElkTimeoutMs;
    config.options = request.elk_options;
    return config;
}

// The general factory is asked first, then the ELK factory for ELK kinds, then the built-in
// engines. A hook that returns null declines and passes the request on.
std::unique_ptr<layout::ILayoutEngine> make_engine(const EngineRequest& request, layout::LayoutEngineKind kind,
                                                   layout::ElkServerHealth& health,
                                                   const layout::LayeredLayoutEntry& layered) {
    if (request.engine_factory) {
        if (auto engine = request.engine_factory(kind)) return engine;
    }
    if (layout::engine_is_elk(kind) && request.elk_engine_factory) {
        if (auto engine = request.elk_engine_factory(kind, elk_config_for(request, kind))) return engine;
        // When an ELK factory is installed but declines, the fallback kind is built in place of an
        // engine for the requested kind.
        kind = request.fallback_kind;
    }
    if (layout::engine_is_elk(kind)) {
        layout::ElkServerConfig config = elk_config_for(request, kind);
        // The client reads its time-out from config, so it has to be made before config is moved
        // into the engine.
        auto client = elk_client_for(request, config, health);
        return std::make_unique<layout::ElkServerEngine>(std::move(config), std::move(client));
    }
    return make_local_engine(kind, request.dagre_parameters, layered, request.graph);
}

// Dagre takes every kind but the two named here, so an unexpected kind still gets a working
// engine. Only the activity engine uses graph.
std::unique_ptr<layout::ILayoutEngine> make_local_engine(layout::LayoutEngineKind kind,
                                                         const layout::DagreParameters& parameters,
                                                         const layout::LayeredLayoutEntry& layered,
                                                         const diagram::DiagramGraph* graph) {
    if (kind == layout::LayoutEngineKind::graphviz) return std::make_unique<layout::GraphvizEngine>();
    if (kind == layout::LayoutEngineKind::activity_tile) return std::make_unique<diagram::layout::ActivityTileEngine>(graph);
    return std::make_unique<layout::DagreEngine>(parameters, layered);
}

}  // namespace app::pipeline
