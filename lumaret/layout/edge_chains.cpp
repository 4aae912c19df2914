/*
 * Replaces an edge spanning several ranks by a chain of dummy nodes, one on each rank in between,
 * and later folds such chains back into single edges. splitEdge leaves the first dummy of a chain
 * in dummyChains, and every dummy carries the edge and its label, so undo can rebuild the edge
 * from the chain alone. Ranks must be set before run, as value() throws on an empty one, and undo
 * reads x and y, so positions have to be assigned in between.
 */
#include "lumaret/layout/edge_chains.hpp"

#include <string>

#include "lumaret/layout/layered_helpers.hpp"

namespace lumaret::layout::edge_chains {

void run(Graph& g) {
    g.graph().dummyChains.clear();
    for (const EdgeObj& e : g.edges()) splitEdge(g, e);
}

void splitEdge(Graph& g, const EdgeObj& e) {
    const std::int32_t vRank = g.nodeConst(e.v)->rank.value();
    const std::int32_t wRank = g.nodeConst(e.w)->rank.value();
    const EdgeLabel* found = g.edgeConst(e);
    // An edge needs a whole rank between its ends: from 2 to 3 it stays, from 2 to 5 it gets
    // dummies on 3 and 4.
    if (!found || vRank + 1 >= wRank) return;

    // Copied before removeEdge, since found points at the graph's own label.
    const EdgeLabel label = *found;
    g.removeEdge(e);

    EdgeLabel link;
    link.weight = label.weight;
    EdgeLabel stored = label;
    stored.points.clear();

    std::string prev = e.v;
    for (std::int32_t i = vRank + 1; i < wRank; ++i) {
        NodeLabel node;
        node.rank = i;
        node.edgeObj = e;
        node.edgeLabel = stored;
        const std::string dummy = insertDummyNode(g, "edge", node, "_d");
        if (label.labelRank && *label.labelRank == i) {
            NodeLabel* d = g.node(dummy);
            d->width = label.width;
            d->height = label.height;
            d->dummy = "edge-label";
            d->labelpos = label.labelpos;
        }
        g.setEdge(prev, dummy, &link, e.name);
        if (i == vRank + 1) g.graph().dummyChains.push_back(dummy);
        prev = dummy;
    }
    g.setEdge(prev, e.w, &link, e.name);
}

void undo(Graph& g) {
    for (const std::string& head : g.graphConst().dummyChains) {
        const NodeLabel* first = g.nodeConst(head);
        if (!first || !first->edgeObj || !first->edgeLabel) continue;
        const EdgeObj edge = *first->edgeObj;
        EdgeLabel restored = *first->edgeLabel;
        restored.points.clear();
        g.setEdge(edge, &restored);

        std::string u = head;
        while (true) {
            const NodeLabel* node = g.nodeConst(u);
            if (!node || node->dummy.empty()) break;
            // Successors and label are read before removeNode, which takes the node and its links
            // away.
            const std::vector<std::string> next = g.adjacentNodes(u);
            const NodeLabel noted = *node;
            g.removeNode(u);
            if (EdgeLabel* label = g.edge(edge)) {
                label->points.push_back({noted.x, noted.y});
                if (noted.dummy == "edge-label") {
                    label->x = noted.x;
                    label->y = noted.y;
                    label->width = noted.width;
                    label->height = noted.height;
                    label->positioned = true;
                }
            }
            if (next.empty()) break;
            u = next.front();
        }
    }
}

}  // namespace lumaret::layout::edge_chains
