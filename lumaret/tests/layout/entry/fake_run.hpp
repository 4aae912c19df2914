#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/run/layered_run.hpp"

// A stand-in for the staged layout: leaves in a row along x in node order,
// each on its own rank, compound nodes sized around their children and every
// edge given two bend points below its ends.
namespace lumaret::layout::testing {

struct FakeRunLog {
    int runs = 0;
    std::vector<double> nodeseps;
    std::vector<double> ranksesps;
    std::vector<std::vector<LayoutConstraint>> constraints;
};

inline LayoutRun fakeRun(FakeRunLog* log = nullptr) {
    return [log](Graph& graph, RouterStages*, const std::vector<LayoutConstraint>& constraints) {
        GraphLabel& label = graph.graph();
        if (log != nullptr) {
            ++log->runs;
            log->nodeseps.push_back(label.nodesep);
            log->ranksesps.push_back(label.ranksep);
            log->constraints.push_back(constraints);
        }
        double cursor = 0.0;
        double height = 0.0;
        std::int32_t rank = 0;
        for (const std::string& id : graph.nodes()) {
            if (!graph.children(id).empty()) continue;
            NodeLabel& node = *graph.node(id);
            node.x = cursor + node.width / 2.0;
            node.y = node.height / 2.0;
            node.rank = rank++;
            cursor += node.width + label.nodesep;
            height = std::max(height, node.height);
        }
        // Compound nodes, innermost first: the deepest ones have the fewest
        // compound descendants, so repeat until nothing changes.
        for (std::size_t pass = 0; pass < graph.nodes().size(); ++pass) {
            for (const std::string& id : graph.nodes()) {
                const std::vector<std::string> children = graph.children(id);
                if (children.empty()) continue;
                double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
                for (const std::string& child : children) {
                    const NodeLabel& c = *graph.nodeConst(child);
                    x0 = std::min(x0, c.x - c.width / 2.0);
                    y0 = std::min(y0, c.y - c.height / 2.0);
                    x1 = std::max(x1, c.x + c.width / 2.0);
                    y1 = std::max(y1, c.y + c.height / 2.0);
                }
                NodeLabel& node = *graph.node(id);
                node.width = x1 - x0;
                node.height = y1 - y0;
                node.x = (x0 + x1) / 2.0;
                node.y = (y0 + y1) / 2.0;
            }
        }
        for (const EdgeObj& edge : graph.edges()) {
            const NodeLabel& v = *graph.nodeConst(edge.v);
            const NodeLabel& w = *graph.nodeConst(edge.w);
            graph.edge(edge)->points = {{v.x, v.y}, {v.x, v.y + 100}, {w.x, w.y + 100}, {w.x, w.y}};
        }
        label.width = cursor > 0.0 ? cursor - label.nodesep : 0.0;
        label.height = height;
    };
}

}  // namespace lumaret::layout::testing
