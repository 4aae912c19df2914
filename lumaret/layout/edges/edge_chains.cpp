/*
 * Splits long edges into chains of dummy nodes, one dummy per rank between the ends, and joins the
 * chains again once the dummies have positions. run collects the long edges and hands them to
 * splitEdge, which adds the head of each chain to dummyChains; undo starts from those heads and
 * follows successors up to the first node that is no dummy. Along a chain the code goes by slot
 * numbers and uses names only for heads and edges. Ranks must be set before run, since value()
 * throws on an empty one.
 */
#include "lumaret/layout/edges/edge_chains.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout::edge_chains {

void run(Graph& g) {
    g.graph().dummyChains.clear();
    // Splitting one edge leaves the others as they are: the long ones are
    // listed once.
    std::vector<EdgeObj> longEdges;
    g.forEachEdgeWithEnds([&](const EdgeObj& e, const EdgeLabel&, const NodeLabel& v, const NodeLabel& w) {
        if (v.rank.value() + 1 < w.rank.value()) longEdges.push_back(e);
    });
    for (const EdgeObj& e : longEdges) splitEdge(g, e);
}

void splitEdge(Graph& g, const EdgeObj& e) {
    const std::int32_t vRank = g.nodeConst(e.v)->rank.value();
    const std::int32_t wRank = g.nodeConst(e.w)->rank.value();
    if (vRank + 1 >= wRank) return;
    // The rank test comes first, so a short edge stays in the graph with its label untouched.
    std::optional<EdgeLabel> taken = g.takeEdge(e);
    if (!taken) return;
    EdgeLabel label = std::move(*taken);
    label.points.clear();

    EdgeLabel link;
    link.weight = label.weight;

    std::int32_t prev = g.nodeSlot(e.v);
    const std::int32_t last = g.nodeSlot(e.w);
    for (std::int32_t i = vRank + 1; i < wRank; ++i) {
        // Every dummy carries the edge and its label without points.
        const bool labelled = label.labelRank && *label.labelRank == i;
        const std::int32_t dummy = insertDummySlot(g, labelled ? "edge-label" : "edge", "_d");
        NodeLabel& node = g.slotLabel(dummy);
        node.rank = i;
        node.edgeObj = e;
        node.edgeLabel = label;
        if (labelled) {
            // The dummy on labelRank takes the label's size, so the layout can keep room for it
            // there.
            node.width = label.width;
            node.height = label.height;
            node.labelpos = label.labelpos;
        }
        g.setEdgeOfSlots(prev, dummy, &link, e.name);
        if (i == vRank + 1) g.graph().dummyChains.push_back(g.slotId(dummy));
        prev = dummy;
    }
    // The test above guarantees at least one dummy, so prev is the last dummy here, not e.v.
    g.setEdgeOfSlots(prev, last, &link, e.name);
}

void undo(Graph& g) {
    for (const std::string& head : g.graphConst().dummyChains) {
        const NodeLabel* first = g.nodeConst(head);
        if (!first || !first->edgeObj || !first->edgeLabel) continue;
        const EdgeObj edge = *first->edgeObj;
        EdgeLabel restored = *first->edgeLabel;
        restored.points.clear();
        g.setEdge(edge, &restored);
        // Valid until one of the edge's ends is removed.
        EdgeLabel* label = g.edge(edge);

        std::int32_t u = g.nodeSlot(head);
        while (u >= 0 && g.slotLive(u)) {
            const NodeLabel* node = &g.slotLabel(u);
            if (node->dummy.empty()) break;
            // A chain node has one successor; the general list only where
            // it has more.
            std::int32_t next = -1;
            bool found = false;
            bool several = false;
            // Parallel links to the same successor do not count as several.
            g.forEachOutEdgeOfSlot(u, [&](std::int32_t w, const EdgeLabel&) {
                if (!found) next = w;
                else if (w != next) several = true;
                found = true;
            });
            if (several) next = g.nodeSlot(g.adjacentNodes(g.slotId(u)).front());
            // Read out before the removal, as node points into the slot that is about to go.
            const Point centre{node->x, node->y};
            const double width = node->width;
            const double height = node->height;
            const bool labelled = node->dummy == "edge-label";
            g.removeNodeSlot(u);
            const std::string& id = g.slotId(u);
            // Removing one of the edge's own ends takes the edge with it, so the old pointer must
            // not be used.
            if (id == edge.v || id == edge.w) label = g.edge(edge);
            if (label != nullptr) {
                label->points.push_back(centre);
                if (labelled) {
                    label->x = centre.x;
                    label->y = centre.y;
                    label->width = width;
                    label->height = height;
                    label->positioned = true;
                }
            }
            if (!found) break;
            u = next;
        }
    }
}

}  // namespace lumaret::layout::edge_chains
