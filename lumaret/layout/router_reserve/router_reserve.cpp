/*
 * Makes room in a layout for edge tracks, in steps that share the reserve settings. prepare widens
 * nodes, adjustX straightens long edges, and rankY spaces the ranks and stores the routes that
 * takeRoutes hands out, so takeRoutes has to come after rankY. Both adjustX and rankY read x from
 * the node labels, whereas adjustX writes its shifts only to the map it is given.
 */
#include "lumaret/layout/router_reserve/router_reserve.hpp"

#include <algorithm>
#include <utility>

#include "lumaret/layout/edges/lane_align.hpp"
#include "lumaret/layout/position/position_run.hpp"
#include "lumaret/layout/router_reserve/corridors.hpp"
#include "lumaret/layout/router_reserve/lane_input.hpp"
#include "lumaret/layout/router_reserve/rank_gaps.hpp"
#include "lumaret/layout/router_reserve/rank_index.hpp"

namespace lumaret::layout::router_reserve {

// Nodes with children are skipped. Three outgoing and five incoming edges at pitch 8 need (5 + 1)
// * 8 = 48, which leaves a pitch free at both sides. Width is only ever raised.
void widenLeafNodes(Graph& g, const RouterTrackReserve& reserve) {
    for (const std::string& v : g.nodes()) {
        if (!g.children(v).empty()) continue;
        NodeLabel* label = g.node(v);
        if (label == nullptr || !label->dummy.empty() || label->secondFlag) continue;
        const std::size_t n = std::max(g.outEdges(v).size(), g.inEdges(v).size());
        if (n == 0) continue;
        label->width = std::max(label->width, static_cast<double>(n + 1) * reserve.trackPitch);
    }
}

RouterReserve::RouterReserve(const RouterTrackReserve& reserve) : trackReserve_(reserve) {}

void RouterReserve::prepare(Graph& layoutGraph) { widenLeafNodes(layoutGraph, trackReserve_); }

void RouterReserve::adjustX(Graph& layerGraph, std::unordered_map<std::string, double>& x) {
    const LaneAlignInput input = buildLaneAlignInput(layerGraph, trackReserve_);
    const LaneAlignResult result = alignLongEdges(input);
    applyLaneShifts(input, result.shifts, x);
    lanePasses_ = result.passes;
    lanesUnsettled_ = result.unsettled;
    for (const LaneShift& shift : result.shifts) {
        ReserveEntry entry{shift.edgeId, {}};
        entry.coordinates.reserve(shift.laneCoords.size());
        // Stored as old minus new: a lane moved from 120 to 100 records 20. Entries accumulate
        // over calls, while the pass and unsettled values are overwritten.
        for (const double c : shift.laneCoords) entry.coordinates.push_back(c - shift.newCoord);
        reserveEntries_.push_back(std::move(entry));
    }
}

std::vector<double> RouterReserve::rankY(Graph& layerGraph, const std::vector<std::vector<std::string>>& layering,
                                         const std::vector<double>& defaultY) {
    // Built from the default y values, before any gap is added. It must come first because
    // rankGaps reads the edge ends in routes_.
    routes_ = buildRoutingStructure(layerGraph, layering, defaultY, makePortParams(trackReserve_));
    const std::vector<double> gaps = rankGaps(layerGraph, layering, routes_, trackReserve_);
    return position::rankYCoordinates(layerGraph, layering, gaps);
}

RouteRecord RouterReserve::takeRoutes() {
    RouteRecord out = std::move(routes_);
    // Leaves a fresh record behind, so a second call without a new rankY does not see moved-from
    // data.
    routes_ = RouteRecord{};
    return out;
}

}  // namespace lumaret::layout::router_reserve
