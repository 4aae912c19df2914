/*
 * Refits edge routes column by column and turns the solved coordinates back into 2D points.
 * refitColumns rejects non-finite input, indexes the scene and sorts out the edges that no column
 * can take. It then builds and solves one problem per column, and with a router reserve lets the
 * lane alignment adjust the bends before they become points. The columns share one result.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "lumaret/layout/column_refit/column_refit_entry.hpp"

namespace lumaret::layout {

namespace {

bool finite(double v) { return std::isfinite(v); }

bool finite(float v) { return std::isfinite(v); }

}  // namespace

// One NaN or infinity among the numbers tested here fails the whole input, since it would spread
// through the sums and upset the comparisons further on.
bool ColumnRefitInput::isFinite() const {
    if (!finite(nodesep)) return false;
    if (routerReserve && (!finite(routerReserve->trackMargin) || !finite(routerReserve->trackPitch))) return false;
    for (const ColumnNode& n : nodes)
        if (!finite(n.x) || !finite(n.y) || !finite(n.width) || !finite(n.height)) return false;
    for (const ColumnEdge& e : edges)
        if (!finite(e.labelWidth) || !finite(e.labelHeight)) return false;
    for (const ColumnBand& b : bands)
        if (!finite(b.lo) || !finite(b.hi)) return false;
    for (const ColumnDomain& d : domains)
        if (!finite(d.x0) || !finite(d.y0) || !finite(d.x1) || !finite(d.y1)) return false;
    for (const ColumnSpan& s : spans)
        if (!finite(s.x0) || !finite(s.y0) || !finite(s.x1) || !finite(s.y1)) return false;
    for (const auto& [id, points] : routes)
        for (const glm::vec2& p : points)
            if (!finite(p.x) || !finite(p.y)) return false;
    return true;
}

ColumnRefitResult refitColumns(const ColumnRefitInput& input) {
    ColumnRefitResult result;
    if (!input.isFinite()) {
        result.invalidInput = true;
        return result;
    }
    ColumnModel model;
    buildSceneIndex(model, input);
    const bool horizontal = model.isHorizontal();

    // An edge lands in the first group that fits, so one that crosses both domain and component
    // counts as cross-domain. Edges that fit no group are left to the column loop.
    for (const ColumnEdge* edge : model.edgesById()) {
        const ColumnNode* v = model.findNode(edge->v);
        const ColumnNode* w = model.findNode(edge->w);
        if (v == nullptr || w == nullptr) {
            ++result.missingEndpointEdges;
        } else if (v->domain != w->domain) {
            ++result.crossDomainEdges;
        } else if (v->component != w->component) {
            ++result.crossComponentEdges;
        } else if (model.domainAxisDiffers(ColumnKey{v->domain, v->component})) {
            ++result.crossAxisEdges;
            // The column loop skips these columns, so an existing route is carried over unchanged.
            if (const auto route = input.routes.find(edge->id); route != input.routes.end())
                result.routes[edge->id] = route->second;
        }
    }

    std::set<ColumnKey> columns;
    for (const ColumnNode* node : model.nodes) columns.insert(ColumnKey{node->domain, node->component});

    for (const ColumnKey& column : columns) {
        if (model.domainAxisDiffers(column)) continue;
        const column_refit::ColumnRefitInput problem = buildColumnProblem(model, column);
        column_refit::ColumnRefitResult fit;
        column_refit::refitColumns(problem, fit);
        ColumnBands bands;
        collectComponentBands(bands, input, column);

        // Has to come before the routes are built, because the shifts overwrite bend coordinates
        // that the loop below reads.
        if (input.routerReserve && !fit.reroutedEdges.empty()) {
            const LaneAlignInput request = buildColumnReserveRequest(model, column, problem, fit, bands);
            const LaneAlignResult reserved = alignLongEdges(request);
            // The pass count is the highest of the columns, while a single unsettled column marks
            // the whole result.
            result.lanePasses = std::max(result.lanePasses, reserved.passes);
            result.lanesUnsettled = result.lanesUnsettled || reserved.unsettled;
            result.reservedEdges.insert(result.reservedEdges.end(), fit.reroutedEdges.begin(),
                                        fit.reroutedEdges.end());
            for (const LaneShift& shift : reserved.shifts) {
                // A shift puts all bends of the edge on one coordinate, and the entry keeps the
                // lanes as offsets from it: newCoord 100 with lanes at 88 and 112 gives -12 and
                // 12.
                for (double& c : fit.bendCoordinates.at(shift.edgeId)) c = shift.newCoord;
                ReserveEntry entry{shift.edgeId, {}};
                entry.coordinates.reserve(shift.laneCoords.size());
                for (const double c : shift.laneCoords) entry.coordinates.push_back(c - shift.newCoord);
                result.reserveEntries.push_back(std::move(entry));
            }
        }

        for (const auto& [id, coords] : fit.bendCoordinates) {
            const ColumnEdge& edge = model.edgeAt(id);
            const std::int32_t rv = model.findNode(edge.v)->rank;
            const std::int32_t rw = model.findNode(edge.w)->rank;
            // Bend 0 belongs to the rank just above the lower end, and the sum is done in 64 bits
            // so that it cannot overflow. For rv = 5 and rw = 2, two bends take ranks 3 and 4.
            const std::int64_t first = static_cast<std::int64_t>(std::min(rv, rw)) + 1;
            std::vector<glm::vec2> route;
            route.reserve(coords.size());
            for (std::size_t i = 0; i < coords.size(); ++i) {
                const auto along = static_cast<float>(
                    bands.positionOfRank(static_cast<std::int32_t>(first + static_cast<std::int64_t>(i))));
                const auto cross = static_cast<float>(coords[i]);
                route.push_back(horizontal ? glm::vec2{along, cross} : glm::vec2{cross, along});
            }
            // Bends are stored by rising rank, so a route from a higher to a lower rank is flipped
            // to run from v to w.
            if (rv > rw) std::reverse(route.begin(), route.end());
            result.routes[id] = std::move(route);
        }
    }

    // Entries were added column by column; sorting puts those of all columns in edge id order.
    std::sort(result.reserveEntries.begin(), result.reserveEntries.end(),
              [](const ReserveEntry& a, const ReserveEntry& b) { return a.edgeId < b.edgeId; });
    std::sort(result.reservedEdges.begin(), result.reservedEdges.end());
    return result;
}

}  // namespace lumaret::layout
