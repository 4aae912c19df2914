/*
 * Reorders the replaceable slots to reduce edge crossings, then has them placed and the bends
 * collected. refitColumns lists the ranks that hold such slots, and sweepColumns passes over them
 * in alternating directions, keeping the best column order it meets. placeRuns must follow the
 * sweeps, since it works from the order they leave. With nothing to replace, both steps are
 * skipped.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lumaret/layout/column_refit/column_refit.hpp"
#include "lumaret/layout/order/cross_count.hpp"

namespace lumaret::layout::column_refit {

namespace {

// Four sweeps cover both directions under both tie orders.
constexpr std::int32_t kStaleSweeps = 4;

void moveSlots(ColumnModel& model, std::int32_t rank, bool odd, bool replaceFirst) {
    std::vector<ColumnEntry>& column = model.columns.at(rank);
    for (ColumnEntry& entry : column) {
        if (!entry.replace) continue;
        const EdgeChain& chain = model.chains.at(entry.chainIndex);
        // ids[chainPos] is the chain member one rank lower, ids[chainPos + 2]
        // the one a rank higher.
        const std::string& neighbour = chain.ids.at(odd ? entry.chainPos : entry.chainPos + 2);
        entry.pos = model.coordById.at(neighbour);
        // Stored at once, so the next rank visited in this sweep already reads the new value and
        // one sweep carries a position along the whole chain.
        model.coordById[entry.id] = entry.pos;
    }
    std::stable_sort(column.begin(), column.end(), [replaceFirst](const ColumnEntry& a, const ColumnEntry& b) {
        return entryLess(a, b, replaceFirst);
    });
}

}  // namespace

double ColumnModel::crossings(const Graph& graph) const {
    // Every link joins neighbouring ranks, so ranks without a column never
    // separate two linked layers and can be left out of the layering.
    std::vector<std::vector<std::string>> layering;
    layering.reserve(columns.size());
    for (const auto& [rank, column] : columns) {
        std::vector<std::string>& layer = layering.emplace_back();
        layer.reserve(column.size());
        for (const ColumnEntry& entry : column) layer.push_back(entry.id);
    }
    return order::countCrossings(graph, layering);
}

std::int32_t sweepColumns(ColumnModel& model, const Graph& graph) {
    double best = model.crossings(graph);
    // The starting order is a candidate too, and is restored if no sweep beats it.
    auto saved = model.columns;
    std::int32_t sweep = 0;
    std::int32_t stale = 0;
    while (true) {
        // The tie order flips after every two sweeps: 0 and 1 put fixed entries first, 2 and 3
        // replaceable ones.
        const bool replaceFirst = (sweep & 2) != 0;
        const bool odd = (sweep & 1) != 0;
        if (odd) {
            for (auto it = model.refitRanks.begin(); it != model.refitRanks.end(); ++it)
                moveSlots(model, *it, odd, replaceFirst);
        } else {
            for (auto it = model.refitRanks.rbegin(); it != model.refitRanks.rend(); ++it)
                moveSlots(model, *it, odd, replaceFirst);
        }
        ++sweep;
        const double count = model.crossings(graph);
        if (count < best) {
            saved = model.columns;
            best = count;
            // The improving sweep counts as the first of its cycle, so three more without a gain
            // end the search; at the start it takes four.
            stale = 1;
        } else if (++stale >= kStaleSweeps) {
            break;
        }
    }
    // Only the columns go back to the best state; coordById keeps the last sweep's values, which
    // placeRuns does not read.
    model.columns = std::move(saved);
    return sweep;
}

void refitColumns(const ColumnRefitInput& input, ColumnRefitResult& result) {
    ColumnModel model = buildColumnModel(input);
    model.refitRanks.clear();
    for (const auto& [rank, column] : model.columns) {
        if (std::any_of(column.begin(), column.end(), [](const ColumnEntry& e) { return e.replace; }))
            model.refitRanks.push_back(rank);
    }
    if (!model.refitRanks.empty()) {
        const Graph graph = buildRefitGraph(model);
        sweepColumns(model, graph);
        for (const std::int32_t rank : model.refitRanks) model.placeRuns(rank);
    }
    collectResult(result, model);
}

}  // namespace lumaret::layout::column_refit
