#pragma once

#include <random>
#include <string>

#include "lumaret/layout/graph.hpp"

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

}  // namespace lumaret::layout::test_graphs
