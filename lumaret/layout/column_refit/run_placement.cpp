/*
 * Gives the replaceable slots of one column their final coordinates without changing the column's
 * order or its fixed entries. placeRuns handles each unbroken run of such slots on its own,
 * bounded by the fixed entries around it or by the input's limits. It clamps each slot's wish to
 * those bounds, then restores the gaps between slots, and writes the outcome to placed.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "lumaret/layout/column_refit/column_refit.hpp"

namespace lumaret::layout::column_refit {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Where the slot would like to be: its stored coordinate when it lies
// strictly between the fences, else the straight line between its ends.
double wish(const ColumnModel& model, const ColumnEntry& slot, std::int32_t rank, double lowFence,
            double highFence) {
    const EdgeChain& chain = model.chains.at(slot.chainIndex);
    if (chain.usesCoordinates) {
        const double c = chain.edge->coordinates.at(slot.chainPos);
        // The fences are the centres of the fixed neighbours, so a stored coordinate on or beyond
        // one would put the slot on the wrong side and is dropped.
        if (lowFence < c && c < highFence) return c;
    }
    const RefitNode& from = *chain.from;
    const RefitNode& to = *chain.to;
    const double along = static_cast<double>(static_cast<std::int64_t>(rank) - from.rank) /
                         static_cast<double>(static_cast<std::int64_t>(to.rank) - from.rank);
    return from.center + along * (to.center - from.center);
}

}  // namespace

void ColumnModel::placeRuns(std::int32_t rank) {
    const std::vector<ColumnEntry>& column = columns.at(rank);
    const ColumnRefitInput& in = *input;
    std::size_t i = 0;
    while (i < column.size()) {
        if (!column[i].replace) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < column.size() && column[i].replace) ++i;
        const std::size_t n = i - first;  // the run is column[first .. i)
        const ColumnEntry* prev = first > 0 ? &column[first - 1] : nullptr;
        const ColumnEntry* next = i < column.size() ? &column[i] : nullptr;
        const ColumnEntry& s0 = column[first];
        const ColumnEntry& sn = column[i - 1];

        // The bounds are for centres: lo for the first slot of the run, hi for the last. With
        // fixed entries at 100 and 200 and gaps of 30, they are 130 and 170.
        const double lo = prev ? prev->pos + entryGap(*prev, s0, in) : in.lowerLimit + s0.size * 0.5;
        const double hi = next ? next->pos - entryGap(sn, *next, in) : in.upperLimit - sn.size * 0.5;
        const double lowFence = prev ? prev->pos : -kInf;
        const double highFence = next ? next->pos : kInf;

        std::vector<double> gaps(n > 0 ? n - 1 : 0);
        // A single slot leaves this at 0, so the even spread, which divides by n - 1, is reached
        // only with two slots or more.
        double gapSum = 0.0;
        for (std::size_t m = 0; m + 1 < n; ++m) {
            gaps[m] = entryGap(column[first + m], column[first + m + 1], in);
            gapSum += gaps[m];
        }

        std::vector<double> p(n, (lo + hi) * 0.5);
        if (lo > hi) {
            // No room between the neighbours: the run shares one coordinate.
        } else if (gapSum > hi - lo) {
            // Too little room for the full gaps: spread evenly.
            for (std::size_t m = 0; m < n; ++m)
                p[m] = lo + static_cast<double>(m) * (hi - lo) / static_cast<double>(n - 1);
        } else {
            for (std::size_t m = 0; m < n; ++m)
                p[m] = std::min(hi, std::max(lo, wish(*this, column[first + m], rank, lowFence, highFence)));
            // Left to right, each slot is pushed clear of the one before it, which may carry the
            // last ones past hi.
            for (std::size_t m = 1; m < n; ++m) p[m] = std::max(p[m], p[m - 1] + gaps[m - 1]);
            // Pins the last slot to hi and pushes back to the left. With hi 170, a gap of 10 and
            // both wishes at 165, the first pass gives 165 and 175, this one 160 and 170. The gaps
            // fit between lo and hi here, so the first slot is not forced below lo.
            if (p[n - 1] > hi) {
                p[n - 1] = hi;
                for (std::size_t m = n - 1; m-- > 0;) p[m] = std::min(p[m], p[m + 1] - gaps[m]);
            }
        }
        for (std::size_t m = 0; m < n; ++m) placed[column[first + m].id] = p[m];
    }
}

}  // namespace lumaret::layout::column_refit
