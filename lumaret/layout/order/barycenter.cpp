/*
 * Gives each movable node the weighted mean of its in-neighbours' orders, keeping the sequence in
 * which the nodes were passed in.
 */
#include "lumaret/layout/order/barycenter.hpp"

namespace lumaret::layout::order {

std::vector<BarycenterEntry> barycenter(const Graph& g, const std::vector<std::string>& movable) {
    std::vector<BarycenterEntry> out;
    out.reserve(movable.size());
    for (const std::string& v : movable) {
        BarycenterEntry entry{v, std::nullopt, std::nullopt};
        double sum = 0.0;
        double total = 0.0;
        g.forEachInEdge(v, [&](const EdgeObj& e, const EdgeLabel& edge) {
            const NodeLabel* tail = g.nodeConst(e.v);
            if (!tail || !tail->order) return;
            total += edge.weight;
            sum += *tail->order * edge.weight;
        });
        // Both fields stay empty when no tail has an order or the weights sum to zero. Tails at
        // orders 1 and 4 with weights 3 and 1 give 7 / 4 = 1.75.
        if (total != 0.0) {
            entry.barycenter = sum / total;
            entry.weight = total;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace lumaret::layout::order
