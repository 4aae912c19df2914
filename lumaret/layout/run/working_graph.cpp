/*
 * Separates the caller's graph from the one the layout alters. makeWorkingGraph copies sizes,
 * spacing and label settings in, and writeBackLayout carries positions, points and the total size
 * out. Both match nodes by id and edges by key, so helper nodes added during the layout stay
 * behind.
 */
#include "lumaret/layout/run/working_graph.hpp"

#include <string>
#include <utility>

namespace lumaret::layout {

Graph makeWorkingGraph(const Graph& input) {
    Graph g(GraphOptions{true, true, true});
    const GraphLabel& in = input.graphConst();
    GraphLabel label;
    label.nodesep = in.nodesep;
    label.edgesep = in.edgesep;
    label.ranksep = in.ranksep;
    label.marginx = in.marginx;
    label.marginy = in.marginy;
    label.rankdir = in.rankdir;
    label.ranker = in.ranker;
    label.acyclicer = in.acyclicer;
    label.align = in.align;
    g.setGraph(label);

    input.forEachNode([&](const std::string& v, const NodeLabel& from) {
        // Fields are picked one by one so that positions and ranks of an earlier layout do not
        // leak into this one.
        NodeLabel node;
        node.width = from.width;
        node.height = from.height;
        node.secondFlag = from.secondFlag;
        node.isGroup = from.isGroup;
        node.insetTop = from.insetTop;
        node.insetSide = from.insetSide;
        g.setNode(v, std::move(node));
        if (const std::optional<std::string> parent = input.parent(v)) g.setParent(v, parent);
    });

    input.forEachEdge([&g](const EdgeObj& e, const EdgeLabel& from) {
        EdgeLabel edge;
        edge.minlen = from.minlen;
        edge.weight = from.weight;
        edge.width = from.width;
        edge.height = from.height;
        edge.labelpos = from.labelpos;
        edge.labeloffset = from.labeloffset;
        g.setEdge(e, &edge);
    });
    return g;
}

void writeBackLayout(Graph& input, const Graph& working, bool hadRouterStages) {
    input.forEachNode([&](const std::string& v, NodeLabel& label) {
        NodeLabel* in = &label;
        const NodeLabel* lay = working.nodeConst(v);
        // A node the layout no longer has keeps what the input held.
        if (!lay) return;
        in->x = lay->x;
        in->y = lay->y;
        if (lay->rank) in->rank = lay->rank;
        // In a plain run a leaf keeps the caller's size; only nodes with children take the
        // computed one. With router stages every node found takes it.
        if (hadRouterStages || working.hasChildren(v)) {
            in->width = lay->width;
            in->height = lay->height;
        }
    });
    input.forEachEdge([&working](const EdgeObj& e, EdgeLabel& in) {
        const EdgeLabel* lay = working.edgeConst(e);
        if (!lay) return;
        in.points = lay->points;
        // Points are replaced even by an empty list, but x and y only when the label was placed.
        if (lay->positioned) {
            in.x = lay->x;
            in.y = lay->y;
        }
    });
    input.graph().width = working.graphConst().width;
    input.graph().height = working.graphConst().height;
}

}  // namespace lumaret::layout
