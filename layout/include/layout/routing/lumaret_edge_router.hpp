#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/pipeline/column_pass.hpp"
#include "layout/pipeline/router_scene.hpp"
#include "layout/routing/column_refitter.hpp"
#include "layout/routing/edge_router.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/records.hpp"

namespace diagram::layout {

// Timings in milliseconds and counters of one routing pass.
struct LumaretPassStatistics {
    double scene_ms = 0.0;
    double router_ms = 0.0;
    double total_ms = 0.0;
    bool incremental = false;
    lumaret::router::RouteStatus status = lumaret::router::RouteStatus::Succeeded;
    std::uint64_t requested_edges = 0;  // handed to the router
    std::uint64_t routed_edges = 0;     // routes it returned
    std::uint64_t failed_edges = 0;
    std::uint64_t fallbacks = 0;
    std::uint64_t straight_shots = 0;
    std::uint64_t astar_searches = 0;
    std::uint64_t astar_expansions = 0;
    std::uint64_t frame_edges = 0;
    std::uint64_t loops = 0;
    bool column_pass_ran = false;
    std::int32_t column_pass_lane_passes = 0;
    std::uint64_t column_pass_moves = 0;
};

// The edge router of the self-routing layered engine over the in-house
// orthogonal router. route_all only captures the layout; write_routes and
// reroute_edges route, the latter re-routing only the edges a drag disturbed
// when the previous pass can be reused. Edges the router leaves out or
// fails get geometric routes; an edge with a port that it fails gets none.
class LumaretEdgeRouter final : public IEdgeRouter {
public:
    struct RouteRecord {
        std::uint32_t edge = 0;
        std::vector<glm::vec2> points;
    };

    // The refitter is not owned and must outlive the router; null skips the
    // column pass.
    LumaretEdgeRouter(std::uint64_t search_budget, bool budget_enabled, const RouterSelection& selection,
                      const ::layout::IColumnRefitter* column_refitter);

    void route_all(const DiagramGraph& graph, const LayoutResult& result, const LayoutConfig& config) override;
    bool reroute_edges(const DiagramGraph& graph, LayoutResult& result,
                       const std::unordered_set<std::uint32_t>& moved_nodes, bool all_edges,
                       bool incremental) override;
    bool has_session() const override { return live_; }
    bool write_routes(const DiagramGraph& graph, LayoutResult& result) override;

    std::uint64_t search_budget() const noexcept { return search_budget_; }
    bool budget_enabled() const noexcept { return budget_enabled_; }
    const LumaretPassStatistics& last_pass_statistics() const noexcept { return last_pass_statistics_; }
    const lumaret::router::Config& config() const noexcept { return config_; }
    const ::layout::IColumnRefitter* column_refitter() const noexcept { return column_refitter_; }
    // The graph has the topology the session was opened with.
    bool matches(const DiagramGraph& graph) const;

private:
    struct Cache {
        lumaret::router::Scene scene;
        std::vector<RouteRecord> routes;  // one per scene edge, in scene order
    };

    void full_pass(const DiagramGraph& graph, const LayoutResult& boxes, LayoutResult& destination);
    void incremental_pass(const DiagramGraph& graph, LayoutResult& result);
    void run_router(const lumaret::router::Scene& scene, const lumaret::router::RouteRequest& request,
                    std::vector<RouteRecord>& routes, LumaretPassStatistics& stats) const;
    void write_pass_routes(const DiagramGraph& graph, const LayoutResult& boxes, LayoutResult& destination) const;

    std::uint64_t search_budget_ = 0;
    bool budget_enabled_ = true;
    float type_spacing_ = 0.0f;
    const ::layout::IColumnRefitter* column_refitter_ = nullptr;
    lumaret::router::Config config_;
    LayoutConfig layout_config_;
    LayoutResult layout_;
    GraphTopologyKey fingerprint_;
    bool live_ = false;
    bool has_bar_node_ = false;
    std::optional<Cache> cache_;
    LumaretPassStatistics last_pass_statistics_;
};

// Fewer than two points, or all on the first.
bool route_is_usable(const std::vector<glm::vec2>& points);

}  // namespace diagram::layout
