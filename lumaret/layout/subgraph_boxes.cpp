/*
 * Turns border node positions into a centred box for each subgraph whose borders are all found,
 * then deletes the border nodes.
 */
#include "lumaret/layout/subgraph_boxes.hpp"

#include <cmath>
#include <vector>

namespace lumaret::layout {

std::string lastBorderNode(const std::unordered_map<std::int32_t, std::string>& borders) {
    // Starting at -1 passes over negative ranks, and an empty map yields an empty id.
    std::int32_t best = -1;
    std::string id;
    for (const auto& [rank, node] : borders) {
        if (rank > best) {
            best = rank;
            id = node;
        }
    }
    return id;
}

void fitSubgraphsToBorders(Graph& g) {
    const std::vector<std::string> ids = g.nodes();
    for (const std::string& v : ids) {
        if (!g.hasNode(v) || !g.hasChildren(v)) continue;
        NodeLabel* node = g.node(v);
        const NodeLabel* top = g.nodeConst(node->borderTop);
        const NodeLabel* bottom = g.nodeConst(node->borderBottom);
        if (!top || !bottom) continue;
        const NodeLabel* left = g.nodeConst(lastBorderNode(node->borderLeft));
        const NodeLabel* right = g.nodeConst(lastBorderNode(node->borderRight));
        if (!left || !right) continue;
        node->width = std::abs(right->x - left->x);
        node->height = std::abs(bottom->y - top->y);
        // Left 10 and right 110 give a width of 100 and a centre of 60.
        node->x = left->x + node->width * 0.5;
        node->y = top->y + node->height * 0.5;
    }
    // Removal waits until the boxes are measured and walks the copied ids, since it changes the
    // graph's node set.
    for (const std::string& v : ids) {
        const NodeLabel* node = g.nodeConst(v);
        if (node && node->dummy == "border") g.removeNode(v);
    }
}

}  // namespace lumaret::layout
