#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// A ranked leaf graph with x coordinates, as the router reserve's hooks see
// it: rows of ids per rank and each rank's centre y.
namespace lumaret::layout::router_reserve::testing {

struct PlacedGraph {
    Graph g{GraphOptions{true, true, false}};
    std::vector<std::vector<std::string>> rows;
    std::vector<double> rankY;

    explicit PlacedGraph(std::vector<double> ys, double ranksep = 50) : rows(ys.size()), rankY(std::move(ys)) {
        GraphLabel label;
        label.ranksep = ranksep;
        g.setGraph(label);
    }

    NodeLabel& node(const std::string& id, std::size_t rank, double x, double width = 40, double height = 20,
                    const std::string& dummy = "") {
        NodeLabel n;
        n.x = x;
        n.y = rankY[rank];
        n.width = width;
        n.height = height;
        n.rank = static_cast<std::int32_t>(rank);
        n.order = static_cast<std::int32_t>(rows[rank].size());
        n.dummy = dummy;
        g.setNode(id, n);
        rows[rank].push_back(id);
        return *g.node(id);
    }

    // A dummy of the edge's chain, carrying the edge and its label.
    NodeLabel& dummy(const std::string& id, std::size_t rank, double x, const EdgeObj& edge, const EdgeLabel& label,
                     const std::string& kind = "edge") {
        NodeLabel& n = node(id, rank, x, 0, 0, kind);
        n.edgeObj = edge;
        n.edgeLabel = label;
        return n;
    }

    // The path v -> ... -> w of unit edges under one name.
    void path(const std::vector<std::string>& ids, const std::string& name, const EdgeLabel& label = {}) {
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) g.setEdge(ids[i], ids[i + 1], &label, name);
    }
};

}  // namespace lumaret::layout::router_reserve::testing
