#include "lumaret/layout/position_run.hpp"

#include "lumaret/layout/graph_helpers.hpp"
#include "lumaret/layout/layered_helpers.hpp"
#include "lumaret/layout/position_x.hpp"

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

// Places the leaf graph and writes the centres back into g; leaf may be g.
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
    if (&leaf == &g) return;
    for (const auto& [v, x] : xs)
        if (NodeLabel* label = g.node(v)) label->x = x;
    for (const std::string& v : leaf.nodeIds())
        if (NodeLabel* label = g.node(v)) label->y = leaf.nodeConst(v)->y;
}

}  // namespace

void run(Graph& g, RouterStages* stages) {
    // Without hooks to hand it to, a leaf copy that would keep every node
    // and edge is not made.
    if (stages == nullptr && g.isDirected() && g.leavesOnly()) {
        place(g, g, nullptr);
        return;
    }
    Graph leaf = copyLeafGraph(g);
    place(g, leaf, stages);
}

}  // namespace lumaret::layout::position
