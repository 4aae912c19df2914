#include "lumaret/layout/position/position_run.hpp"

#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/position/position_x.hpp"
#include "position_index.hpp"

namespace lumaret::layout::position {

namespace {

void applyX(Graph& g, const Coordinates& xs) {
    for (const auto& [v, x] : xs)
        if (NodeLabel* label = g.node(v)) label->x = x;
}

}  // namespace

std::vector<double> rankYCoordinates(const Graph& g, const std::vector<std::vector<std::string>>& layering,
                                     const std::vector<double>& gaps) {
    std::vector<double> ys;
    ys.reserve(layering.size());
    double y = 0.0;
    for (std::size_t i = 0; i < layering.size(); ++i) {
        double h = 0.0;
        for (const std::string& v : layering[i])
            if (const NodeLabel* label = g.nodeConst(v); label && label->height > h) h = label->height;
        ys.push_back(y + h * 0.5);
        y = (h + g.graphConst().ranksep + (i < gaps.size() ? gaps[i] : 0.0)) + y;
    }
    return ys;
}

namespace {

// The placement of g itself, by index instead of through a map of ids.
void placeInPlace(Graph& g) {
    const std::vector<std::vector<std::string>> layering = rankRows(g);
    dense::PlacementIndex index(g, layering);
    const std::vector<double> xs = dense::layeringX(index);
    for (std::size_t v = 0; v < xs.size(); ++v) g.slotLabel(index.slot(static_cast<int>(v))).x = xs[v];
    const std::vector<double> ys = rankYCoordinates(g, layering, std::vector<double>(layering.size(), 0.0));
    for (std::size_t i = 0; i < index.layers().size(); ++i)
        for (const int v : index.layers()[i]) g.slotLabel(index.slot(v)).y = ys[i];
}

// Places the leaf graph and writes the centres back into g.
void place(Graph& g, Graph& leaf, RouterStages* stages) {
    Coordinates xs = positionX(leaf);
    applyX(leaf, xs);
    if (stages != nullptr) {
        stages->adjustX(leaf, xs);
        applyX(leaf, xs);
    }

    const std::vector<std::vector<std::string>> layering = rankRows(leaf);
    std::vector<double> ys = rankYCoordinates(leaf, layering, std::vector<double>(layering.size(), 0.0));
    if (stages != nullptr) {
        // The stages' centres replace the default ones; a short list leaves
        // the remaining ranks where they were.
        const std::vector<double> reserved = stages->rankY(leaf, layering, ys);
        for (std::size_t i = 0; i < ys.size() && i < reserved.size(); ++i) ys[i] = reserved[i];
    }

    for (std::size_t i = 0; i < layering.size(); ++i)
        for (const std::string& v : layering[i])
            if (NodeLabel* label = leaf.node(v)) label->y = ys[i];
    for (const auto& [v, x] : xs)
        if (NodeLabel* label = g.node(v)) label->x = x;
    for (const std::string& v : leaf.nodeIds())
        if (NodeLabel* label = g.node(v)) label->y = leaf.nodeConst(v)->y;
}

// Whether the placement of g itself is that of its leaf copy: the nodes
// with children, which the copy drops or keeps with a default label, are
// in no rank and at the end of no edge.
bool placesAsLeafCopy(const Graph& g) {
    if (!g.isDirected()) return false;
    if (g.leavesOnly()) return true;
    if (g.hasNode(std::string(1, '\0'))) return false;
    std::vector<char> parent(static_cast<std::size_t>(g.slotCount()), 0);
    for (const std::string& v : g.nodeIds()) {
        if (!g.hasChildren(v)) continue;
        const std::int32_t slot = g.nodeSlot(v);
        if (g.slotLabel(slot).rank) return false;
        parent[static_cast<std::size_t>(slot)] = 1;
    }
    bool touched = false;
    g.forEachEdgeOfSlots([&](std::int32_t tail, std::int32_t head, const EdgeLabel&) {
        touched = touched || parent[static_cast<std::size_t>(tail)] || parent[static_cast<std::size_t>(head)];
    });
    return !touched;
}

}  // namespace

void run(Graph& g, RouterStages* stages) {
    // Without hooks to hand it to, the leaf copy is only made where placing
    // g itself would differ.
    if (stages == nullptr && placesAsLeafCopy(g)) {
        placeInPlace(g);
        return;
    }
    Graph leaf = copyLeafGraph(g);
    place(g, leaf, stages);
}

}  // namespace lumaret::layout::position
