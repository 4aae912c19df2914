#pragma once

#include <functional>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Weighted greedy feedback arc set: peels sinks and sources off a merged
// copy of the graph and, when none is left, the node whose outgoing weight
// most exceeds its incoming weight, counting its in-edges as feedback.
namespace lumaret::layout::greedy_fas {

using WeightFn = std::function<double(const EdgeObj&)>;

// Every edge weighs 1.
std::vector<EdgeObj> greedyFAS(const Graph& g);
// The input edges to turn around, every parallel edge of a chosen pair
// included. Weights are whole and non-negative in practice; for the buckets
// fractional parts are dropped, negative weights count 0 and weights above
// 1024 count 1024.
std::vector<EdgeObj> greedyFAS(const Graph& g, const WeightFn& weightFn);

}  // namespace lumaret::layout::greedy_fas
