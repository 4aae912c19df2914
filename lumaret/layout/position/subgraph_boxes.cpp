/*
 * Gives a subgraph whose four sides all have a border node a box spanning those nodes, then
 * deletes the border nodes, so it has to run once they have their coordinates.
 */
#include "lumaret/layout/position/subgraph_boxes.hpp"

#include <cmath>
#include <vector>

namespace lumaret::layout {

// Picks the node with the highest rank. An empty map, or one with no rank above -1, gives an empty
// id.
std::string lastBorderNode(const std::unordered_map<std::int32_t, std::string>& borders) {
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
    // A subgraph without a top border finds no box, unless some node has
    // the empty id.
    const bool emptyIdTaken = g.hasNode("");
    std::vector<std::string> borders;
    g.forEachNode([&](const std::string& v, NodeLabel& label) {
        if (label.dummy == "border") borders.push_back(v);
        if (label.borderTop.empty() && !emptyIdTaken) return;
        if (!g.hasChildren(v)) return;
        NodeLabel* node = &label;
        const NodeLabel* top = g.nodeConst(node->borderTop);
        const NodeLabel* bottom = g.nodeConst(node->borderBottom);
        if (!top || !bottom) return;
        const NodeLabel* left = g.nodeConst(lastBorderNode(node->borderLeft));
        const NodeLabel* right = g.nodeConst(lastBorderNode(node->borderRight));
        if (!left || !right) return;
        node->width = std::abs(right->x - left->x);
        node->height = std::abs(bottom->y - top->y);
        node->x = left->x + node->width * 0.5;
        node->y = top->y + node->height * 0.5;
    });
    // Removal waits until the walk has ended: the boxes read the border nodes' positions, and the
    // walk is still going over the nodes.
    for (const std::string& v : borders) g.removeNode(v);
}

}  // namespace lumaret::layout
