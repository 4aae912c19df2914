/*
 * Builds the graph of rank-to-rank links on which crossings are counted, and reads the final bends
 * back out of the model. Rerouted chains take their bends from placed, so placeRuns must have
 * covered their ranks before collectResult runs; other chains return their stored coordinates
 * unchanged.
 */
#include <cstddef>
#include <string>

#include "lumaret/layout/column_refit/column_refit.hpp"

namespace lumaret::layout::column_refit {

Graph buildRefitGraph(const ColumnModel& model) {
    Graph g(GraphOptions{true, true, false});
    for (const auto& [rank, column] : model.columns)
        for (const ColumnEntry& entry : column) g.setNode(entry.id);
    EdgeLabel link;
    link.minlen = 1;
    link.weight = 1.0;
    link.labelpos = "r";
    link.labeloffset = 10.0;
    for (const EdgeChain& chain : model.chains) {
        // Key and step name a link, as in 7:0 and 7:1, so links of different edges never share a
        // name.
        const std::string key = std::to_string(chain.edge->key) + ':';
        for (std::size_t j = 0; j + 1 < chain.ids.size(); ++j)
            g.setEdge(chain.ids[j], chain.ids[j + 1], &link, key + std::to_string(j));
    }
    return g;
}

void collectResult(ColumnRefitResult& result, const ColumnModel& model) {
    result = ColumnRefitResult{};
    for (const EdgeChain& chain : model.chains) {
        const std::size_t count = chain.ids.size();
        // Two ids are just the ends, so the edge has no bends to report.
        if (count <= 2) continue;
        std::vector<double> coords;
        coords.reserve(count - 2);
        for (std::size_t k = 0; k + 2 < count; ++k)
            coords.push_back(chain.replace ? model.placed.at(chain.ids[k + 1])
                                           : chain.edge->coordinates.at(k));
        result.bendCoordinates[chain.edge->key] = std::move(coords);
        if (chain.replace) result.reroutedEdges.push_back(chain.edge->key);
    }
}

}  // namespace lumaret::layout::column_refit
