#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/order_constraints.hpp"

// The ordering stage of the layered layout: alternating barycentre sweeps
// over the layer graphs, keeping the layering with the fewest weighted
// crossings.
namespace lumaret::layout::order {

// Sets every ranked node's order within its rank. Each constraint keeps its
// first node (and what lies inside it) left of its second.
void run(Graph& g, const OrderConstraint* constraints, std::size_t count);

// One sweep: sorts each layer graph in turn against the orders its fixed
// neighbours hold now and writes the new orders into both graphs. The pairs
// seed the constraint graph of the sweep; the order sibling subgraphs take
// in one layer is kept by the later layers.
void sweepLayerGraphs(Graph& g, std::vector<Graph>& layers, bool biasRight, const SiblingPair* pairs,
                      std::size_t count);

// The sweep loop: sweep k (0, 1, 2, ...) runs and returns its count; keep is
// called whenever a count is strictly below every earlier one. The loop
// ends at the third sweep in a row that lowers nothing (the fourth when the
// first lowers nothing either). Returns the number of sweeps run.
int sweepUntilSettled(const std::function<double(int sweep)>& sweepAndCount,
                      const std::function<void(int sweep, double count)>& keep);

}  // namespace lumaret::layout::order
