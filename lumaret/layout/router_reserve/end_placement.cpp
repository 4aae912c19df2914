/*
 * Turns the wanted x of edge ends into final positions along their node sides. placeSpaced solves
 * one side: values near the goals, in order and a gap apart. placeSideEnds applies it side by side
 * and, where corridors make a side impossible, gives one up and reports the pass as not done.
 * placeEdgeEnds repeats such passes until one succeeds, then pulls the two ends of a corridor edge
 * towards a common x, which may take further passes, and rounds at the very end.
 */
#include "lumaret/layout/router_reserve/end_placement.hpp"

#include <algorithm>
#include <cmath>

#include "lumaret/layout/edges/lane_align.hpp"

namespace lumaret::layout::router_reserve {

namespace {

constexpr double kEps = 0.000001;

}  // namespace

// Finds the ordered values with the least weighted squared distance to the goals, then fits them
// to the bounds. Goals 0 and 0 with d = 10 and equal weights give -5 and 5 before the bounds
// apply. Empty weights count as 1 each.
SpacedPlacement placeSpaced(const std::vector<double>& goals, const std::vector<double>& lower,
                            const std::vector<double>& upper, const std::vector<double>& weights, double d) {
    SpacedPlacement out;
    const std::size_t n = goals.size();
    if (n == 0) return out;

    // The lowest and highest value each item can take once its neighbours' gaps and bounds are
    // respected.
    std::vector<double> earliest(n), latest(n);
    earliest[0] = lower[0];
    for (std::size_t i = 1; i < n; ++i) earliest[i] = std::max(earliest[i - 1] + d, lower[i]);
    latest[n - 1] = upper[n - 1];
    // The decrement inside the test runs i from n - 2 down to 0 without wrapping the unsigned
    // index.
    for (std::size_t i = n - 1; i-- > 0;) latest[i] = std::min(latest[i + 1] - d, upper[i]);
    // With bounds 0..5 for two items and d = 10, earliest is 0, 10 and latest is -5, 5, so no
    // placement exists. The negated test counts NaN as infeasible too.
    for (std::size_t i = 0; i < n; ++i)
        if (!(earliest[i] <= latest[i] + kEps)) out.feasible = false;

    // Pool adjacent violators over the goals with the gaps taken out.
    struct Block {
        // Sum of weight times shifted goal, so that two blocks merge by plain addition.
        double sum;
        double weight;
        std::size_t count;
        double mean() const { return sum / weight; }
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        // Taking i * d off turns "at least d apart" into "not decreasing", which is what the
        // pooling enforces.
        const double y = goals[i] - static_cast<double>(i) * d;
        blocks.push_back({w * y, w, 1});
        // A loop, because a merge can lower the mean below that of the block before it.
        while (blocks.size() >= 2 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
            const Block top = blocks.back();
            blocks.pop_back();
            blocks.back().sum += top.sum;
            blocks.back().weight += top.weight;
            blocks.back().count += top.count;
        }
    }

    out.values.resize(n);
    std::size_t i = 0;
    for (const Block& block : blocks) {
        for (std::size_t k = 0; k < block.count; ++k, ++i) {
            const double v = block.mean() + static_cast<double>(i) * d;
            double p = 0.0;
            if (out.feasible) {
                p = std::min(latest[i], std::max(earliest[i], v));
                // Keeps the gap to the value just placed, even if clamping or rounding ate into
                // it.
                if (i > 0) p = std::max(p, out.values[i - 1] + d);
            } else {
                // Without a feasible placement each value is merely held to its own bounds and the
                // gap is not enforced.
                p = std::min(upper[i], std::max(lower[i], v));
            }
            out.values[i] = p;
        }
    }
    return out;
}

// Changes constraints only when a side fails, and then returns at once with done false; the
// remaining sides are not placed, so the caller has to run another pass.
SidePass placeSideEnds(const RouteRecord& layout, std::vector<EndConstraint>& constraints,
                       const std::unordered_map<std::int32_t, std::size_t>& entryOfEdge, const PortParams& params) {
    SidePass pass;
    pass.positions.assign(layout.ends.size(), 0.0);
    for (const NodeSide& side : layout.sides) {
        const std::size_t n = side.ends.size();
        if (n == 0) continue;
        const double width = side.hi - side.lo;
        // For a width of 30 and 3 ends the margin is at most 30 / 6 = 5; the gap is then at most
        // (30 - 10) / 2 = 10. Apart from rounding, n ends at this gap fit between lo and hi, so it
        // takes corridors to make a side infeasible. The max below avoids dividing by zero for a
        // single end.
        const double margin = std::min(width / (2.0 * static_cast<double>(n)), params.side_margin);
        const double gap =
            std::min((width - 2.0 * margin) / static_cast<double>(std::max<std::size_t>(n - 1, 1)), params.track_spacing);
        const double lo = side.lo + margin;
        const double hi = side.hi - margin;

        std::vector<double> goals, lower, upper, weights;
        bool anyCorridor = false;
        for (const std::size_t e : side.ends) {
            const EdgeEnd& end = layout.ends[e];
            const EndConstraint& constraint = constraints[e];
            // A pinned coordinate outside the usable part of the side cannot be met and gets no
            // extra weight on that account.
            const bool pinnedInside = end.pinned && lo - kEps <= end.coord && end.coord <= hi + kEps;
            weights.push_back(pinnedInside || constraint.corridor ? params.pinned_weight : 1.0);
            double u = lo, v = hi;
            if (constraint.corridor) {
                anyCorridor = true;
                const double cu = std::max(constraint.corridor->lo, lo);
                const double cv = std::min(constraint.corridor->hi, hi);
                // A corridor that misses the usable part of the side is ignored here, and the end
                // may go anywhere on it.
                if (cu <= cv) {
                    u = cu;
                    v = cv;
                }
            }
            lower.push_back(u);
            upper.push_back(v);
            goals.push_back(std::min(v, std::max(u, constraint.target)));
        }
        const SpacedPlacement placed = placeSpaced(goals, lower, upper, weights, gap);

        if (!placed.feasible && anyCorridor) {
            // side.ends.size() stands for "none found"; anyCorridor guarantees that the loop
            // replaces it. Of equally narrow corridors the first is chosen.
            std::size_t narrowest = side.ends.size();
            for (std::size_t k = 0; k < side.ends.size(); ++k) {
                const std::optional<Corridor>& c = constraints[side.ends[k]].corridor;
                if (!c) continue;
                if (narrowest == side.ends.size() ||
                    c->hi - c->lo < constraints[side.ends[narrowest]].corridor->hi -
                                        constraints[side.ends[narrowest]].corridor->lo)
                    narrowest = k;
            }
            const std::size_t own = side.ends[narrowest];
            const auto release = [&](std::size_t e) {
                // Undoes any alignment target, returning the end to the x it first asked for.
                constraints[e].target = layout.ends[e].coord;
                constraints[e].corridor.reset();
            };
            // The chosen end always loses its corridor, so that every failing
            // pass makes progress even where two edges share a number.
            release(own);
            // A corridor is meant for a straight line, so the other end of the edge must lose it
            // as well.
            if (const auto entry = entryOfEdge.find(layout.ends[own].edge); entry != entryOfEdge.end()) {
                const auto [a, b] = layout.edge_ends[entry->second];
                release(a);
                release(b);
            }
            pass.done = false;
            return pass;
        }
        for (std::size_t k = 0; k < n; ++k) pass.positions[side.ends[k]] = placed.values[k];
    }
    pass.done = true;
    return pass;
}

std::vector<double> placeEdgeEnds(const RouteRecord& layout, const PortParams& params) {
    if (layout.ends.empty()) return {};
    std::vector<EndConstraint> constraints(layout.ends.size());
    std::unordered_map<std::int32_t, std::size_t> entryOfEdge;
    for (std::size_t i = 0; i < layout.edge_ends.size(); ++i) {
        const auto [a, b] = layout.edge_ends[i];
        // If an edge number occurs twice, the first entry is kept.
        entryOfEdge.try_emplace(layout.ends[a].edge, i);
        const std::optional<Corridor> corridor = i < layout.corridors.size() ? layout.corridors[i] : std::nullopt;
        constraints[a] = {corridor, layout.ends[a].coord};
        constraints[b] = {corridor, layout.ends[b].coord};
    }

    // Each failing pass drops at least one corridor, so at most one pass more
    // than there are ends can run.
    const auto settle = [&] {
        SidePass pass;
        for (std::size_t round = 0; round <= layout.ends.size(); ++round) {
            pass = placeSideEnds(layout, constraints, entryOfEdge, params);
            if (pass.done) break;
        }
        return pass.positions;
    };
    std::vector<double> positions = settle();

    // The corridors released by settle stay released, so later rounds work with those that are
    // left.
    for (std::int32_t round = 0; round < params.align_rounds; ++round) {
        if (layout.edge_ends.empty()) break;
        bool changed = false;
        for (const auto& [a, b] : layout.edge_ends) {
            if (!constraints[a].corridor) continue;
            if (std::abs(positions[a] - positions[b]) <= kEps) continue;
            const Corridor c = *constraints[a].corridor;
            // Both ends aim for their midpoint, held inside the corridor: positions 10 and 14 give
            // 12, or 11 if the corridor ends there.
            const double t = std::min(c.hi, std::max(c.lo, (positions[a] + positions[b]) / 2.0));
            if (!changed && (t != constraints[a].target || t != constraints[b].target)) changed = true;
            constraints[a].target = t;
            constraints[b].target = t;
        }
        // Same targets would give the same positions again, so more rounds are pointless.
        if (!changed) break;
        positions = settle();
    }

    // Rounded last, so that the comparisons above work on full precision.
    for (double& p : positions) p = roundToHundredths(p);
    return positions;
}

}  // namespace lumaret::layout::router_reserve
