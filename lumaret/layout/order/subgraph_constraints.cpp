/*
 * Turns the sorted nodes of a layer into constraints between sibling subgraphs: each node climbs
 * its parents until a level where the subgraph differs from the last one seen there, and the
 * earlier one is then bound to come first.
 */
#include "lumaret/layout/order/subgraph_constraints.hpp"

#include <optional>
#include <unordered_map>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout::order {

void addSubgraphConstraints(const Graph& layer, Graph& constraints,
                            const std::vector<std::string>& sorted) {
    std::unordered_map<std::string, std::string> lastChild;  // parent to its last child seen
    std::string lastTop;
    for (const std::string& v : sorted) {
        std::optional<std::string> child = layer.parent(v);
        // Parent links of a graph never form a cycle, so the climb ends.
        while (child) {
            const std::optional<std::string> parent = layer.parent(*child);
            std::string previous;
            if (parent) {
                std::string& slot = lastChild[*parent];
                previous = slot;
                slot = *child;
            } else {
                previous = lastTop;
                lastTop = *child;
            }
            if (!previous.empty() && previous != *child) {
                // An edge that would close a cycle is dropped, so constraints already present win
                // over the new one.
                if (!hasPath(constraints, *child, previous)) constraints.setEdge(previous, *child);
                break;
            }
            child = parent;
        }
    }
}

}  // namespace lumaret::layout::order
