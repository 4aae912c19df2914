#include "lumaret/layout/horizontal_compaction.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace lumaret::layout::position {
namespace {

using SepFn = std::function<double(const Graph&, const std::string&, const std::string&)>;

// +1 for a label side starting with r or R, -1 for l or L, else 0.
int labelSide(const NodeLabel& label) {
    if (label.labelpos.empty()) return 0;
    switch (std::tolower(static_cast<unsigned char>(label.labelpos.front()))) {
        case 'l':
            return -1;
        case 'r':
            return 1;
        default:
            return 0;
    }
}

SepFn makeSepFn(double nodesep, double edgesep, bool reverseSep) {
    return [nodesep, edgesep, reverseSep](const Graph& g, const std::string& v,
                                          const std::string& w) {
        const NodeLabel& vl = *g.nodeConst(v);
        const NodeLabel& wl = *g.nodeConst(w);
        double sum = 0.0;
        sum += vl.width * 0.5;
        if (const int side = labelSide(vl); side != 0) {
            const double delta = side * (vl.width * 0.5);
            if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
        }
        sum += (vl.dummy.empty() ? nodesep : edgesep) * 0.5;
        sum += (wl.dummy.empty() ? nodesep : edgesep) * 0.5;
        sum += wl.width * 0.5;
        if (const int side = labelSide(wl); side != 0) {
            const double delta = -side * (wl.width * 0.5);
            if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
        }
        return sum;
    };
}

}  // namespace

void sweepBlockGraph(const Graph& blockGraph, const std::function<void(const std::string&)>& step,
                     const std::function<std::vector<std::string>(const std::string&)>& neighbours) {
    std::vector<std::string> stack = blockGraph.nodes();
    std::unordered_set<std::string> visited;
    while (!stack.empty()) {
        std::string elem = std::move(stack.back());
        stack.pop_back();
        if (visited.count(elem)) {
            step(elem);
            continue;
        }
        visited.insert(elem);
        std::vector<std::string> next = neighbours(elem);
        stack.push_back(std::move(elem));
        for (std::string& n : next) stack.push_back(std::move(n));
    }
}

std::unordered_map<std::string, double> horizontalCompaction(
    const Graph& g, const std::vector<std::vector<std::string>>& layering,
    const std::unordered_map<std::string, std::string>& root,
    const std::unordered_map<std::string, std::string>& align, bool reverseSep) {
    std::unordered_map<std::string, double> xs;
    Graph blocks(GraphOptions{true, false, false});
    const SepFn sep = makeSepFn(g.graphConst().nodesep, g.graphConst().edgesep, reverseSep);

    for (const auto& layer : layering) {
        const std::string* left = nullptr;
        for (const std::string& v : layer) {
            const auto rv = root.find(v);
            if (rv == root.end()) continue;
            blocks.setNode(rv->second);
            if (left) {
                if (const auto ru = root.find(*left); ru != root.end()) {
                    const EdgeLabel* previous = blocks.edgeConst(ru->second, rv->second);
                    EdgeLabel label;
                    label.weight = std::max(previous ? previous->weight : 0.0, sep(g, v, *left));
                    blocks.setEdge(ru->second, rv->second, &label);
                }
            }
            left = &v;
        }
    }

    const std::string protectedBorder = reverseSep ? "borderLeft" : "borderRight";
    sweepBlockGraph(
        blocks,
        [&](const std::string& b) {
            double x = 0.0;
            for (const EdgeObj& e : blocks.inEdges(b))
                x = std::max(x, xs.at(e.v) + blocks.edgeConst(e)->weight);
            xs[b] = x;
        },
        [&](const std::string& b) { return blocks.predecessors(b); });
    sweepBlockGraph(
        blocks,
        [&](const std::string& b) {
            double m = std::numeric_limits<double>::infinity();
            for (const EdgeObj& e : blocks.outEdges(b))
                m = std::min(m, xs.at(e.w) - blocks.edgeConst(e)->weight);
            const NodeLabel* label = g.nodeConst(b);
            if (label && !(m > std::numeric_limits<double>::max()) &&
                label->borderType != protectedBorder)
                xs[b] = std::max(xs[b], m);
        },
        [&](const std::string& b) { return blocks.adjacentNodes(b); });

    for (const auto& [v, next] : align) {
        (void)next;
        if (const auto rv = root.find(v); rv != root.end()) xs[v] = xs.at(rv->second);
    }
    return xs;
}

}  // namespace lumaret::layout::position
