/*
 * Prepares edge ends for placement on the top and bottom sides of nodes. findStraightCorridor
 * looks for a range of x where a vertical line joins the two boxes of a chain without coming too
 * close to an obstacle. collectEdgeEnds then takes those corridors, indexed like the chains,
 * derives a wanted x for both ends and groups the ends by node side, sorted from left to right.
 */
#include "lumaret/layout/router_reserve/corridors.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <utility>

#include "lumaret/layout/router_reserve/rank_index.hpp"

namespace lumaret::layout::router_reserve {

PortParams makePortParams(const RouterTrackReserve& reserve) {
    PortParams params;
    params.track_spacing = reserve.trackPitch;
    params.clearance = reserve.trackMargin;
    return params;
}

// Samples x across the overlap of the two boxes and returns the widest run of free samples. The
// bounds are themselves tested samples, so a corridor may have zero width.
std::optional<Corridor> findStraightCorridor(const EdgeChain& chain, const std::vector<RankedBox>& obstacles,
                                             const PortParams& params) {
    constexpr double kEps = 0.000001;
    // A chain with lanes already has its x positions and is not a candidate for one straight line.
    if (!chain.laneX.empty()) return std::nullopt;
    const double c = params.clearance - params.clearance_epsilon;
    const double m = params.side_margin;
    const double start = std::max(chain.fromBox.xSpan.lo, chain.toBox.xSpan.lo) + m;
    const double end = std::min(chain.fromBox.xSpan.hi, chain.toBox.xSpan.hi) - m;
    const double ya = chain.fromAtBottom ? chain.fromBox.ySpan.hi : chain.fromBox.ySpan.lo;
    const double yb = chain.toAtBottom ? chain.toBox.ySpan.hi : chain.toBox.ySpan.lo;
    const double ylo = std::min(ya, yb);
    const double yhi = std::max(ya, yb);
    // NaN and infinite bounds would break the scan; start beyond end means the boxes, less their
    // margins, do not overlap.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(c) || start > end + kEps) return std::nullopt;

    std::vector<const RankedBox*> candidates;
    for (const RankedBox& box : obstacles) {
        if (box.id == chain.from || box.id == chain.to) continue;
        // Only boxes whose height range, widened by c, meets the stretch between the two sides can
        // block the line.
        if (ylo < box.ySpan.hi + c - kEps && yhi > box.ySpan.lo - c + kEps) candidates.push_back(&box);
    }

    // A step that is not positive, or one that would take more samples than
    // the cap, is widened so that the scan always ends.
    double step = params.scan_step;
    const double cappedStep = (end - start) / kMaxCorridorSamples;
    // Written as a negation so that a NaN step is caught too. The floor of kEps keeps the step
    // positive when start equals end.
    if (!(step > 0.0) || step < cappedStep) step = std::max(cappedStep, kEps);

    std::optional<Corridor> best;
    std::optional<Corridor> run;
    const auto closeRun = [&] {
        // The strict comparison keeps the leftmost of equally wide runs.
        if (run && (!best || run->hi - run->lo > best->hi - best->lo)) best = run;
        run.reset();
    };
    for (double x = start; x <= end + kEps; x += step) {
        const bool blocked = std::any_of(candidates.begin(), candidates.end(), [&](const RankedBox* box) {
            return x > box->xSpan.lo - c + kEps && x < box->xSpan.hi + c - kEps;
        });
        if (blocked) continue;
        // A blocked sample does not end the run itself; it leaves the next free one too far away.
        // With step 2, free at 0 and 2, blocked at 4 and free at 6, the distance 4 exceeds 2 and a
        // new run starts.
        if (run && x - run->hi <= step + kEps) {
            run->hi = x;
        } else {
            closeRun();
            run = Corridor{x, x};
        }
    }
    closeRun();
    return best;
}

RouteRecord collectEdgeEnds(const std::vector<EdgeChain>& chains, const std::vector<std::optional<Corridor>>& corridors) {
    std::vector<std::size_t> order(chains.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Chains with the same edge number keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chains[a].edgeId < chains[b].edgeId; });

    RouteRecord layout;
    std::map<std::pair<std::string, bool>, std::size_t> sideOf;
    const auto addEnd = [&](const EdgeChain& chain, bool atFrom) {
        const NodeExtent& own = atFrom ? chain.fromBox : chain.toBox;
        const NodeExtent& other = atFrom ? chain.toBox : chain.fromBox;
        // Found from the address, so addEnd must be given an element of chains, never a copy.
        const std::size_t i = static_cast<std::size_t>(&chain - chains.data());
        double coord = 0.0;
        // The end aims for its lane if there is one, else for the middle of the corridor (4 for
        // 2..6), else for the centre of the other box.
        if (!chain.laneX.empty()) {
            coord = atFrom ? chain.laneX.front() : chain.laneX.back();
        } else if (i < corridors.size() && corridors[i]) {
            coord = (corridors[i]->lo + corridors[i]->hi) / 2.0;
        } else {
            coord = (other.xSpan.lo + other.xSpan.hi) / 2.0;
        }
        const std::string& node = atFrom ? chain.from : chain.to;
        const bool bottom = atFrom ? chain.fromAtBottom : chain.toAtBottom;
        // A new side gets the index it is about to take in layout.sides, so the push must follow
        // at once.
        const auto [side, added] = sideOf.try_emplace({node, bottom}, layout.sides.size());
        if (added) layout.sides.push_back({node, bottom, own.xSpan.lo, own.xSpan.hi, {}});
        const std::size_t index = layout.ends.size();
        layout.sides[side->second].ends.push_back(index);
        layout.ends.push_back({chain.edgeId, atFrom, node, bottom, coord, !chain.laneX.empty()});
        return index;
    };
    for (const std::size_t i : order) {
        const std::size_t a = addEnd(chains[i], true);
        const std::size_t b = addEnd(chains[i], false);
        layout.edge_ends.emplace_back(a, b);
        // Reordered along with edge_ends, so that entry i of both lists belongs to the same edge.
        layout.corridors.push_back(i < corridors.size() ? corridors[i] : std::nullopt);
    }
    // A NaN coordinate sorts last, so that the order stays strict.
    const auto key = [](double coord) { return std::isnan(coord) ? HUGE_VAL : coord; };
    for (NodeSide& side : layout.sides) {
        std::sort(side.ends.begin(), side.ends.end(), [&](std::size_t a, std::size_t b) {
            const EdgeEnd& ea = layout.ends[a];
            const EdgeEnd& eb = layout.ends[b];
            if (key(ea.coord) != key(eb.coord)) return key(ea.coord) < key(eb.coord);
            if (ea.edge != eb.edge) return ea.edge < eb.edge;
            // When an edge has both ends on one side at the same x, its to-end comes first.
            return !ea.at_from && eb.at_from;
        });
    }
    return layout;
}

}  // namespace lumaret::layout::router_reserve
