#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/run/layered_run.hpp"

// The plug-in of the layered layout that keeps room free for the orthogonal
// edge router: wider nodes for one port per edge end, straight long edges,
// and rank gaps wide enough for the horizontal tracks.
namespace lumaret::layout::router_reserve {

// Every real leaf at least (n + 1) pitches wide, n the larger of its in- and
// out-degree; nodes with children, dummies and marked nodes keep their width.
void widenLeafNodes(Graph& g, const RouterTrackReserve& reserve);

// One layout run's reserve: its hooks run once each, in order, and what they
// recorded is read after the run.
class RouterReserve final : public RouterStages {
public:
    explicit RouterReserve(const RouterTrackReserve& reserve);

    void prepare(Graph& layoutGraph) override;
    void adjustX(Graph& layerGraph, std::unordered_map<std::string, double>& x) override;
    std::vector<double> rankY(Graph& layerGraph, const std::vector<std::vector<std::string>>& layering,
                              const std::vector<double>& defaultY) override;

    const RouterTrackReserve& trackReserve() const { return trackReserve_; }
    // One entry per moved lane: its coordinates before the move minus after.
    const std::vector<ReserveEntry>& reserveEntries() const { return reserveEntries_; }
    std::int32_t lanePasses() const { return lanePasses_; }  // passes of the lane alignment
    bool lanesUnsettled() const { return lanesUnsettled_; }  // it stopped at its pass limit
    const RouteRecord& routes() const { return routes_; }
    // Moves the routes out, leaving four empty lists.
    RouteRecord takeRoutes();

private:
    RouterTrackReserve trackReserve_;
    std::vector<ReserveEntry> reserveEntries_;
    std::int32_t lanePasses_ = 0;
    bool lanesUnsettled_ = false;
    RouteRecord routes_;
};

}  // namespace lumaret::layout::router_reserve
