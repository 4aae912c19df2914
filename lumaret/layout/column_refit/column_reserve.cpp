/*
 * Translates a solved column into a lane alignment request in which ranks are replaced by band
 * positions. orderBands makes that numbering, and buildColumnReserveRequest applies it to nodes,
 * child domains, the lanes an edge passes, label obstacles and frames. Extents across the flow
 * come before those along it. The problem and the fit must belong to the same column, since bends
 * are looked up by the problem's edge keys and by rank.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "lumaret/layout/column_refit/column_refit_entry.hpp"

namespace lumaret::layout {

// Sorts the bands by where they lie, not by rank. With rank 0 at 40..50 and rank 1 at 0..10, rank
// 1 gets position 0 and rank 0 gets position 1.
BandOrder orderBands(const ColumnBands& bands) {
    std::vector<const ColumnBand*> sorted;
    sorted.reserve(bands.bandByRank.size());
    for (const auto& [rank, band] : bands.bandByRank) sorted.push_back(&band);
    // By rank within equal lo: the map hands them over in rank order already.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ColumnBand* a, const ColumnBand* b) { return a->lo < b->lo; });
    BandOrder order;
    for (const ColumnBand* band : sorted) {
        // Read before the interval is appended, so it is the index that interval will take.
        order.position.emplace(band->rank, static_cast<std::int32_t>(order.intervals.size()));
        order.intervals.emplace_back(band->lo, band->hi);
        order.ranks.push_back(band->rank);
    }
    return order;
}

LaneAlignInput buildColumnReserveRequest(const ColumnModel& model, const ColumnKey& column,
                                         const column_refit::ColumnRefitInput& problem,
                                         const column_refit::ColumnRefitResult& fit, const ColumnBands& bands) {
    const bool horizontal = model.isHorizontal();
    const ColumnRefitInput& input = *model.input;
    LaneAlignInput request;
    const RouterTrackReserve reserve = input.routerReserve.value_or(RouterTrackReserve{});
    initLaneAlignParams(request.params, problem.nodeSpacing, problem.edgeSpacing, reserve.trackMargin,
                        reserve.trackPitch);

    const BandOrder order = orderBands(bands);
    for (const auto& [lo, hi] : order.intervals) request.bands.push_back({lo, hi});
    // A rank without a band gives -1; nodes and child domains are passed on even so.
    const auto bandOf = [&](std::int32_t rank) {
        const auto it = order.position.find(rank);
        return it == order.position.end() ? -1 : it->second;
    };

    for (const ColumnNode* node : model.nodesInColumn(column)) {
        const double x0 = node->x, x1 = static_cast<double>(node->x) + node->width;
        const double y0 = node->y, y1 = static_cast<double>(node->y) + node->height;
        request.nodes.push_back(horizontal ? LaneNode{node->id, bandOf(node->rank), y0, y1, x0, x1}
                                           : LaneNode{node->id, bandOf(node->rank), x0, x1, y0, y1});
    }
    for (const ColumnDomain* domain : model.domainsInColumn(column)) {
        const std::string id = domainItemId(domain->id);
        request.nodes.push_back(
            horizontal ? LaneNode{id, bandOf(domain->rank), domain->y0, domain->y1, domain->x0, domain->x1}
                       : LaneNode{id, bandOf(domain->rank), domain->x0, domain->x1, domain->y0, domain->y1});
    }

    const std::set<std::int32_t> reserved(fit.reroutedEdges.begin(), fit.reroutedEdges.end());
    std::set<std::int32_t> problemEdges;
    for (const column_refit::RefitEdge& pe : problem.edges) {
        problemEdges.insert(pe.key);
        const ColumnEdge& e = model.edgeAt(pe.key);
        const ColumnNode* v = model.findNode(e.v);
        const ColumnNode* w = model.findNode(e.w);
        LaneEdge out{pe.key, e.v, e.w, pe.key, {}, reserved.count(pe.key) != 0};
        const auto coords = fit.bendCoordinates.find(pe.key);
        if (v != nullptr && w != nullptr && coords != fit.bendCoordinates.end()) {
            const std::int32_t minRank = std::min(v->rank, w->rank);
            const std::int32_t maxRank = std::max(v->rank, w->rank);
            // Bends start one rank above the lower end: with minRank 2, rank 3 is index 0. The end
            // ranks and those beyond them have no bend and would make at throw, so callers test
            // the range first.
            const auto coordAt = [&](std::int32_t rank) {
                return coords->second.at(static_cast<std::size_t>(static_cast<std::int64_t>(rank) - minRank - 1));
            };
            const std::int32_t pv = bandOf(v->rank);
            const std::int32_t pw = bandOf(w->rank);
            // Ends in neighbouring positions have no band between them, so the edge gets no lanes.
            // Otherwise the loop steps from v towards w, and the lanes come out in that order.
            if (pv >= 0 && pw >= 0 && std::abs(static_cast<std::int64_t>(pv) - pw) > 1) {
                const std::int32_t step = pv < pw ? 1 : -1;
                for (std::int32_t k = pv + step; k != pw; k += step) {
                    const std::int32_t r = order.ranks[static_cast<std::size_t>(k)];
                    // Position order can differ from rank order, so a band between the ends may
                    // have a rank the edge does not pass.
                    if (minRank < r && r < maxRank) out.laneCoords.push_back(coordAt(r));
                }
            }
            if (pe.labelSpan > 0) {
                const std::int32_t mid = column_refit::midRank(minRank, maxRank);
                // Handles a middle rank without a band, whose place along the flow has to be
                // estimated from the bands around it.
                if (minRank < mid && mid < maxRank && bandOf(mid) < 0) {
                    const double c = bands.positionOfRank(mid);
                    // Ends as the number of bands centred before the label, less one: centres 5
                    // and 45 with the label at 25 give 0. At -1 no band comes before it and no
                    // obstacle is added.
                    std::int32_t n = -1;
                    for (const auto& [lo, hi] : order.intervals)
                        if ((lo + hi) * 0.5 < c) ++n;
                    if (n >= 0) request.obstacles.push_back({pe.key, -1, n, coordAt(mid), 0.5 * pe.labelSpan});
                }
            }
        }
        request.edges.push_back(std::move(out));
    }

    for (const ColumnLink& link : input.links) {
        // A link is taken when its edge belongs to this column. It enters twice, as an edge
        // without lanes and as a link naming that edge.
        if (problemEdges.count(link.edge) == 0) continue;
        request.edges.push_back({link.id, link.v, link.w, link.id, {}, false});
        request.links.push_back({link.id, link.id, link.edge, link.flag});
    }

    // Without bands there is no position at which a frame could start or end.
    if (!order.ranks.empty()) {
        const auto cross = [&](float x0, float y0, float x1, float y1) {
            return horizontal ? std::pair<double, double>{y0, y1} : std::pair<double, double>{x0, x1};
        };
        for (const ColumnSpan& span : input.spans) {
            if (span.domain != column.domain || span.component != column.component) continue;
            std::int32_t first = -1, last = -1;
            // Looks for the first and last position whose rank lies in the span. With bands of
            // ranks 0, 3 and 5 in that order, a span from 2 to 6 covers positions 1 to 2; a span
            // that meets no band gets no frame.
            for (std::size_t k = 0; k < order.ranks.size(); ++k) {
                const std::int32_t r = order.ranks[k];
                if (r < span.firstRank || r > span.lastRank) continue;
                if (first < 0) first = static_cast<std::int32_t>(k);
                last = static_cast<std::int32_t>(k);
            }
            if (first < 0) continue;
            const auto [lo, hi] = cross(span.x0, span.y0, span.x1, span.y1);
            request.frames.push_back({lo, hi, first, last});
        }
        // The column's own domain frames all bands, from position 0 to the last.
        if (const ColumnDomain* own = model.findDomain(column.domain)) {
            const auto [lo, hi] = cross(own->x0, own->y0, own->x1, own->y1);
            request.frames.push_back({lo, hi, 0, static_cast<std::int32_t>(order.ranks.size()) - 1});
        }
    }
    return request;
}

}  // namespace lumaret::layout
