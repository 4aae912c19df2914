#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "diagram/graph.hpp"
#include "layout/engine_kind.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/elk_clients.hpp"
#include "layout/engines/elk_server_engine.hpp"
#include "layout/engines/fallback_engine.hpp"
#include "layout/engines/fixed_position_router.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/engines/layout_engine.hpp"

namespace app::pipeline {

// An ELK answer obtained earlier, read instead of asking the server.
struct PreloadedElkAnswer {
    std::string body;
    std::int32_t status = 200;
};

using ElkEngineFactory =
    std::function<std::unique_ptr<layout::ILayoutEngine>(layout::LayoutEngineKind, const layout::ElkServerConfig&)>;
using EngineFactory = std::function<std::unique_ptr<layout::ILayoutEngine>(layout::LayoutEngineKind)>;

// What a layout asks the provider for.
struct EngineRequest {
    layout::LayoutEngineKind kind = layout::LayoutEngineKind::dagre;
    // Replaces a failed ELK engine, and an ELK kind the ELK hook makes nothing for.
    layout::LayoutEngineKind fallback_kind = layout::LayoutEngineKind::dagre;
    std::string elk_url;
    std::int32_t elk_timeout_ms = 5000;  // 0 or less means 5000
    layout::ElkOptions elk_options;
    layout::DagreParameters dagre_parameters;
    // The diagram's graph, for the activity tile engine; it must outlive the
    // engine. Null when the caller has none.
    const diagram::DiagramGraph* graph = nullptr;
    std::optional<PreloadedElkAnswer> preloaded_answer;
    // The ELK answer is awaited elsewhere: new ELK engines report pending and send nothing.
    bool elk_answer_pending = false;
    // Makes ELK engines itself; a null result falls back to fallback_kind.
    ElkEngineFactory elk_engine_factory;
    // Replaces the provider's own engine making for every kind; a null
    // result leaves the kind to the provider.
    EngineFactory engine_factory;
};

// The engines of one layout. Move-only; the wrapper goes first, since it
// points at the other two.
class EngineSelection {
public:
    EngineSelection() = default;
    EngineSelection(EngineSelection&& other) noexcept;
    EngineSelection& operator=(EngineSelection&& other) noexcept;
    ~EngineSelection();

    // The engine to call: the wrapper when there is one, else the primary.
    const layout::ILayoutEngine* engine_ptr() const { return engine; }
    const layout::FallbackLayoutEngine* fallback_wrapper() const { return wrapper.get(); }

    std::unique_ptr<layout::ILayoutEngine> primary;
    std::unique_ptr<layout::ILayoutEngine> fallback;  // ELK kinds through engine_for only
    std::unique_ptr<layout::FallbackLayoutEngine> wrapper;
    const layout::ILayoutEngine* engine = nullptr;
};

// Which engine drew a layout, filled after the run.
struct EngineReport {
    std::string engine;     // the engine whose result was used
    std::string requested;  // the engine asked for
    bool used_fallback = false;
    bool pending = false;   // the primary's answer is still to come

    // called: the engine of the selection that was run.
    void record(const EngineSelection& selection, const layout::ILayoutEngine& called);
};

class IEngineProvider {
public:
    virtual ~IEngineProvider() = default;
    // ELK kinds come wrapped with the fallback kind's engine.
    virtual EngineSelection engine_for(const EngineRequest& request) = 0;
    // The requested kind's engine alone: a failed ELK run reaches the caller.
    virtual EngineSelection engine_without_fallback(const EngineRequest& request) = 0;
    // The Graphviz router for the graphviz kind while Graphviz can route
    // between fixed nodes, else null. Belongs to the provider.
    virtual const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind kind) = 0;
};

// One per process, shared by the UI thread and background builds: the ELK
// health record and the route-only probe answer are locked.
class DefaultEngineProvider final : public IEngineProvider {
public:
    // layered: the in-house layered layout every Dagre engine runs; must not be
    // empty. A null runner means Graphviz in process.
    explicit DefaultEngineProvider(layout::LayeredLayoutEntry layered = layout::default_layered_entry(),
                                   std::unique_ptr<layout::IGraphvizRunner> runner = nullptr);

    EngineSelection engine_for(const EngineRequest& request) override;
    EngineSelection engine_without_fallback(const EngineRequest& request) override;
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind kind) override;

private:
    struct RouteOnlyProbe {
        bool runner_available = false;
        bool route_only = false;
    };

    layout::LayeredLayoutEntry layered_;
    layout::GraphvizEngine graphviz_;
    std::mutex probe_mutex_;
    std::optional<RouteOnlyProbe> route_only_cache_;
    layout::ElkServerHealth elk_health_;
};

// The settings of the ELK engine of an ELK kind.
layout::ElkServerConfig elk_config_for(const EngineRequest& request, layout::LayoutEngineKind kind);

// One new engine of the kind: the request's hooks first, then an ELK server
// engine behind the health gate for ELK kinds, else one that runs in process.
std::unique_ptr<layout::ILayoutEngine> make_engine(const EngineRequest& request, layout::LayoutEngineKind kind,
                                                   layout::ElkServerHealth& health,
                                                   const layout::LayeredLayoutEntry& layered);

// Graphviz for the graphviz kind; the activity tile engine over the graph for
// the activity tile kind; "dagre" for every other kind (the grid-band and
// self-routing kinds included) and for unknown values.
std::unique_ptr<layout::ILayoutEngine> make_local_engine(layout::LayoutEngineKind kind,
                                                         const layout::DagreParameters& parameters,
                                                         const layout::LayeredLayoutEntry& layered,
                                                         const diagram::DiagramGraph* graph = nullptr);

}  // namespace app::pipeline
