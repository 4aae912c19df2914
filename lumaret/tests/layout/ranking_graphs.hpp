#pragma once

#include <random>
#include <string>

#include "lumaret/layout/cycles/acyclic.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/rank/nesting_graph.hpp"

namespace lumaret::layout::test_graphs {

struct GraphShape {
    int nodes = 30;
    int edges = 60;
    bool acyclic = true;   // edges follow a hidden node order
    bool connected = true; // a path along the hidden order joins every node
    int maxMinlen = 2;     // minlen drawn from 0..maxMinlen
    int maxWeight = 3;     // weight drawn from 1..maxWeight
};

// A directed multigraph drawn with a fixed seed; node ids are listed in an
// order unrelated to the edges' direction.
inline Graph randomGraph(const GraphShape& shape, unsigned seed) {
    std::mt19937 rng(seed);
    Graph g(GraphOptions{true, true, false});
    std::vector<int> hidden(shape.nodes);
    for (int i = 0; i < shape.nodes; ++i) hidden[i] = i;
    std::shuffle(hidden.begin(), hidden.end(), rng);
    auto id = [](int i) { return (i % 3 == 0 ? std::string("n") : std::string()) + std::to_string(i); };
    for (int i = 0; i < shape.nodes; ++i) g.setNode(id(i));
    std::uniform_int_distribution<int> pick(0, shape.nodes - 1);
    std::uniform_int_distribution<int> minlen(0, shape.maxMinlen);
    std::uniform_int_distribution<int> weight(1, shape.maxWeight);
    auto add = [&](int a, int b) {
        if (shape.acyclic && hidden[a] > hidden[b]) std::swap(a, b);
        EdgeLabel label;
        label.minlen = minlen(rng);
        label.weight = weight(rng);
        g.setEdge(id(a), id(b), &label, g.uniqueId("e"));
    };
    int made = 0;
    if (shape.connected) {
        std::vector<int> byHidden(shape.nodes);
        for (int i = 0; i < shape.nodes; ++i) byHidden[hidden[i]] = i;
        for (int k = 1; k < shape.nodes && made < shape.edges; ++k, ++made) {
            std::uniform_int_distribution<int> earlier(0, k - 1);
            add(byHidden[earlier(rng)], byHidden[k]);
        }
    }
    while (made < shape.edges) {
        const int a = pick(rng);
        const int b = pick(rng);
        if (a == b && shape.acyclic) continue;
        add(a, b);
        ++made;
    }
    return g;
}

struct ClusteredShape {
    int nodes = 40;
    int edges = 60;     // random edges; they may close cycles
    int clusters = 4;   // nested at random; 0 leaves the graph flat
    bool fractionalWeights = false;  // weights such as 0.1 whose sums round
};

// A ranking graph as the layered run hands it over: a compound multigraph
// with nested clusters, made acyclic and joined through the nesting graph,
// then its leaves. Minlen 1 to 3 before the nesting factor scales it.
inline Graph clusteredRankingGraph(const ClusteredShape& shape, unsigned seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static constexpr double kWeights[] = {1, 2, 3, 1, 0.5, 0.1, 1.7, 0.3};
    Graph g(GraphOptions{true, true, true});
    auto id = [](int i) { return (i % 4 == 0 ? std::string("v") : std::string()) + std::to_string(i); };
    for (int i = 0; i < shape.nodes; ++i) g.setNode(id(i));
    for (int k = 0; k < shape.edges; ++k) {
        const int a = pick(shape.nodes);
        // Mostly near and forward, as in drawn diagrams.
        const int b = pick(4) == 0 ? pick(shape.nodes) : std::min(shape.nodes - 1, a + 1 + pick(8));
        if (a == b) continue;
        EdgeLabel label;
        label.minlen = 1 + pick(3);
        label.weight = kWeights[pick(shape.fractionalWeights ? 8 : 4)];
        g.setEdge(id(a), id(b), &label, g.uniqueId("e"));
    }
    for (int k = 0; k < shape.clusters; ++k) {
        const std::string cluster = "c" + std::to_string(k);
        g.setNode(cluster);
        if (k > 0 && pick(2)) g.setParent(cluster, "c" + std::to_string(pick(k)));
    }
    if (shape.clusters > 0)
        for (int i = 0; i < shape.nodes; ++i)
            if (pick(3) == 0) g.setParent(id(i), "c" + std::to_string(pick(shape.clusters)));
    acyclic::run(g);
    nesting_graph::run(g);
    return copyLeafGraph(g);
}

}  // namespace lumaret::layout::test_graphs
