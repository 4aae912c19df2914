#include "lumaret/layout/order/order_run.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/order/cross_count.hpp"
#include "lumaret/layout/order/initial_order.hpp"
#include "lumaret/layout/order/layer_graph.hpp"
#include "lumaret/layout/order/sort_subgraph.hpp"
#include "lumaret/layout/order/subgraph_constraints.hpp"
#include "order_sweep.hpp"

namespace lumaret::layout::order {

namespace {

void writeOrders(Graph& g, const Layering& layering) {
    for (const std::vector<std::string>& layer : layering)
        for (std::size_t i = 0; i < layer.size(); ++i)
            if (NodeLabel* label = g.node(layer[i])) label->order = static_cast<std::int32_t>(i);
}

// The root ids the layer graphs would take, drawn from g's counter all the
// same so that the ids made after the ordering do not change.
void drawRootIds(Graph& g, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        std::string root;
        do {
            root = g.uniqueId("_root");
        } while (g.hasNode(root));
    }
}

}  // namespace

void sweepLayerGraphs(Graph& g, std::vector<Graph>& layers, bool biasRight, const SiblingPair* pairs,
                      std::size_t count) {
    Graph constraints(GraphOptions{true, false, false});
    for (std::size_t i = 0; i < count; ++i) constraints.setEdge(pairs[i].first, pairs[i].second);
    for (Graph& layer : layers) {
        for (const std::string& v : layer.nodeIds()) {
            const NodeLabel* source = g.nodeConst(v);
            if (source != nullptr && source->order) layer.node(v)->order = source->order;
        }
        const SortResult sorted = sortSubgraph(layer, layer.graphConst().root, constraints, biasRight);
        for (std::size_t i = 0; i < sorted.vs.size(); ++i) {
            const auto order = static_cast<std::int32_t>(i);
            if (NodeLabel* label = layer.node(sorted.vs[i])) label->order = order;
            if (NodeLabel* label = g.node(sorted.vs[i])) label->order = order;
        }
        addSubgraphConstraints(layer, constraints, sorted.vs);
    }
}

int sweepUntilSettled(const std::function<double(int sweep)>& sweepAndCount,
                      const std::function<void(int sweep, double count)>& keep) {
    double best = std::numeric_limits<double>::infinity();
    int sinceBest = 0;
    int sweep = 0;
    while (true) {
        const double count = sweepAndCount(sweep);
        if (count < best) {
            best = count;
            sinceBest = 1;
            keep(sweep, count);
        } else if (++sinceBest >= 4) {
            return sweep + 1;
        }
        ++sweep;
    }
}

void run(Graph& g, const OrderConstraint* constraints, std::size_t count) {
    const std::int32_t top = highestRank(g);
    std::vector<std::int32_t> downRanks;
    std::vector<std::int32_t> upRanks;
    for (std::int32_t r = 1; r <= top; ++r) downRanks.push_back(r);
    for (std::int32_t r = top - 1; r >= 0; --r) upRanks.push_back(r);
    // The sweeps over node indices give the orders of the sweeps over layer
    // graphs at a fraction of the time. Layer shapes the indices cannot hold
    // (a member on a rank its parent does not span, a border id that names
    // no node), which the layered run never makes, take the layer graphs.
    std::optional<dense::Sweeper> sweeper = dense::Sweeper::build(g, downRanks, upRanks);
    std::vector<Graph> down;
    std::vector<Graph> up;
    if (sweeper) {
        drawRootIds(g, downRanks.size() + upRanks.size());
    } else {
        down = buildLayerGraphs(g, downRanks, Relationship::InEdges);
        up = buildLayerGraphs(g, upRanks, Relationship::OutEdges);
    }

    const std::vector<SiblingPair> pairs = liftOrderConstraints(g, constraints, count);
    Layering layering = initialOrder(g);
    alignWithPairs(g, layering, pairs);
    writeOrders(g, layering);

    Layering best;
    if (sweeper) {
        best = sweeper->sweep(pairs);
        sweeper.reset();
    } else {
        sweepUntilSettled(
            [&](int sweep) {
                sweepLayerGraphs(g, sweep % 2 == 1 ? down : up, (sweep & 2) != 0, pairs.data(), pairs.size());
                layering = rankRows(g);
                return countCrossings(g, layering);
            },
            [&](int, double) { best = layering; });
    }

    placeLoneNodes(g, best, pairs);
    writeOrders(g, best);
}

}  // namespace lumaret::layout::order
