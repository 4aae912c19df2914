/*
 * Turns short literals into graph nodes and edges, so that a test can state ids, ranks and orders
 * in one line. A node description passes through addNode into a full label, while placeLayering
 * takes a whole table of ids and calls addNode for those the graph lacks. Placement then writes
 * through the label pointer that the graph hands back, which is why the node must exist first.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Small builders for the layered stage tests.
namespace lumaret::layout::testing {

using Layering = std::vector<std::vector<std::string>>;

// The constructor is implicit so that a braced list such as {"a", 0, 2} converts in a call. An
// unset rank or order stays distinct from 0.
struct NodeSpec {
    NodeSpec(std::string id_, std::optional<std::int32_t> rank_ = std::nullopt,
             std::optional<std::int32_t> order_ = std::nullopt, double width_ = 0.0,
             std::string dummy_ = {})
        : id(std::move(id_)), rank(rank_), order(order_), width(width_), dummy(std::move(dummy_)) {}

    std::string id;
    std::optional<std::int32_t> rank;
    std::optional<std::int32_t> order;
    double width = 0.0;
    std::string dummy;
};

inline EdgeObj unnamed(const std::string& v, const std::string& w) { return {v, w, std::nullopt}; }

inline void addNode(Graph& g, const NodeSpec& spec) {
    NodeLabel label;
    label.rank = spec.rank;
    label.order = spec.order;
    label.width = spec.width;
    label.dummy = spec.dummy;
    g.setNode(spec.id, label);
}

inline void addEdge(Graph& g, const std::string& v, const std::string& w, double weight = 1.0,
                    const std::optional<std::string>& name = std::nullopt) {
    EdgeLabel label;
    label.weight = weight;
    g.setEdge(v, w, &label, name);
}

// Gives every node of the layering its rank (the layer index) and order.
inline void placeLayering(Graph& g, const Layering& layering, double width = 0.0) {
    for (std::size_t r = 0; r < layering.size(); ++r)
        for (std::size_t o = 0; o < layering[r].size(); ++o) {
            if (!g.hasNode(layering[r][o])) addNode(g, {layering[r][o]});
            NodeLabel& label = *g.node(layering[r][o]);
            label.rank = static_cast<std::int32_t>(r);
            label.order = static_cast<std::int32_t>(o);
            // Zero means no width was asked for, so nodes already in the graph keep theirs.
            if (width > 0.0) label.width = width;
        }
}

}  // namespace lumaret::layout::testing
