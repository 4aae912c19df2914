/*
 * Adds a dummy node of kind "border", setting rank and order only for a rank of zero or more; a
 * negative rank leaves both at their defaults.
 */
#include "lumaret/layout/graph/dummy_nodes.hpp"

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout {

std::string insertBorderNode(Graph& g, const std::string& prefix, std::int32_t rank,
                             std::int32_t order) {
    NodeLabel label;
    if (rank >= 0) {
        label.rank = rank;
        label.order = order;
    }
    return insertDummyNode(g, "border", label, prefix);
}

}  // namespace lumaret::layout
