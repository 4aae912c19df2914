/*
 * Checks the weighted crossing count of a layering, first on small worked cases and then against a
 * plain pairwise count. Two edges between neighbouring layers cross when their ends lie in
 * opposite order, and such a pair adds the product of its weights. Graph and layering are built
 * together through placeLayering, so the order on each label agrees with the position in the
 * table. The generated part uses fixed seeds, and a failure prints the seed that caused it.
 */
#include "lumaret/layout/order/cross_count.hpp"

#include <random>

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

struct Edge {
    const char* v;
    const char* w;
    double weight;
};

struct Case {
    const char* name;
    Layering layering;
    std::vector<Edge> edges;
    double crossings;
};

TEST(CountCrossings, WorkedCases) {
    // In "weighted" the single crossing adds 2 * 3 = 6. In "two pairs" the upper layers add 1 * 1
    // and the lower ones 2 * 2, together 5. Edges that meet in a node, as in "shared ends", do not
    // cross there.
    const Case cases[] = {
        {"no layers", {}, {}, 0},
        {"one layer", {{"a", "b"}}, {}, 0},
        {"one crossing", {{"a", "b"}, {"c", "d"}}, {{"a", "d", 1}, {"b", "c", 1}}, 1},
        {"weighted", {{"a", "b"}, {"c", "d"}}, {{"a", "d", 2}, {"b", "c", 3}}, 6},
        {"parallel", {{"a", "b"}, {"c", "d"}}, {{"a", "c", 1}, {"b", "d", 1}}, 0},
        {"reversed three",
         {{"a", "b", "c"}, {"x", "y", "z"}},
         {{"a", "z", 1}, {"b", "y", 1}, {"c", "x", 1}},
         3},
        {"shared ends", {{"a", "b"}, {"c", "d"}}, {{"a", "c", 1}, {"a", "d", 1}, {"b", "d", 1}}, 0},
        {"skips a layer", {{"a", "b"}, {"c"}, {"d"}}, {{"a", "d", 1}, {"b", "c", 1}}, 0},
        {"empty south", {{"a", "b"}, {}}, {}, 0},
        {"two pairs", {{"a", "b"}, {"c", "d"}, {"e", "f"}},
         {{"a", "d", 1}, {"b", "c", 1}, {"c", "f", 2}, {"d", "e", 2}}, 5},
    };
    for (const Case& c : cases) {
        Graph g(GraphOptions{true, true, false});
        // Nodes are placed before the edges arrive, so each edge joins ends that already have rank
        // and order.
        placeLayering(g, c.layering);
        for (const Edge& e : c.edges) addEdge(g, e.v, e.w, e.weight);
        EXPECT_EQ(order::countCrossings(g, c.layering), c.crossings) << c.name;
    }
}

TEST(CountCrossings, ParallelEdgesCountEach) {
    Graph g(GraphOptions{true, true, false});
    const Layering layering = {{"a", "b"}, {"c", "d"}};
    placeLayering(g, layering);
    // The names keep the two edges apart; without them the second call would address the same
    // edge. Each crosses b -> c, so the total is 1 * 2 + 1 * 2 = 4.
    addEdge(g, "a", "d", 1, "first");
    addEdge(g, "a", "d", 1, "second");
    addEdge(g, "b", "c", 2);
    EXPECT_EQ(order::countCrossings(g, layering), 4);
}

// Reference count that compares each pair of edges directly. It is quadratic in the edges of a
// layer pair, which is fine at the sizes generated below.
double bruteForce(const Graph& g, const Layering& layering) {
    double total = 0;
    for (std::size_t i = 1; i < layering.size(); ++i) {
        // An edge reduced to its positions in the upper and the lower layer.
        struct Seg {
            std::size_t from, to;
            double weight;
        };
        std::vector<Seg> segs;
        // An edge whose head is not in the very next layer finds no match in the innermost loop
        // and so drops out.
        for (std::size_t a = 0; a < layering[i - 1].size(); ++a)
            for (const EdgeObj& e : g.outEdges(layering[i - 1][a]))
                for (std::size_t b = 0; b < layering[i].size(); ++b)
                    if (layering[i][b] == e.w) segs.push_back({a, b, g.edgeConst(e)->weight});
        // Starting t after s visits a pair once. The comparisons are strict, so edges sharing an
        // end at either side add nothing.
        for (std::size_t s = 0; s < segs.size(); ++s)
            for (std::size_t t = s + 1; t < segs.size(); ++t)
                if ((segs[s].from < segs[t].from && segs[s].to > segs[t].to) ||
                    (segs[t].from < segs[s].from && segs[t].to > segs[s].to))
                    total += segs[s].weight * segs[t].weight;
    }
    return total;
}

TEST(CountCrossings, MatchesBruteForceOnGeneratedWeightedLayers) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        // Gives 2 to 5 layers.
        const int layers = 2 + static_cast<int>(rng() % 4);
        Layering layering(static_cast<std::size_t>(layers));
        int next = 0;
        for (auto& layer : layering) {
            const int size = static_cast<int>(rng() % 12);  // empty layers too
            // One running number across the layers keeps ids unique, so a node has a single
            // position.
            for (int k = 0; k < size; ++k) layer.push_back("n" + std::to_string(next++));
        }
        Graph g(GraphOptions{true, true, false});
        placeLayering(g, layering);
        for (int r = 0; r + 1 < layers; ++r) {
            const auto& north = layering[static_cast<std::size_t>(r)];
            const auto& south = layering[static_cast<std::size_t>(r + 1)];
            // Picking an end takes a remainder by the layer size, which must not be zero.
            if (north.empty() || south.empty()) continue;
            const int edges = static_cast<int>(rng() % 30);
            for (int k = 0; k < edges; ++k) {
                // Integer weights keep the sums exact whatever their order.
                addEdge(g, north[rng() % north.size()], south[rng() % south.size()],
                        1.0 + static_cast<double>(rng() % 5), "e" + std::to_string(k));
            }
            // A few edges that skip a layer must not count.
            if (r + 2 < layers && !layering[static_cast<std::size_t>(r + 2)].empty())
                addEdge(g, north.front(), layering[static_cast<std::size_t>(r + 2)].back(), 3.0,
                        "skip");
        }
        EXPECT_EQ(order::countCrossings(g, layering), bruteForce(g, layering)) << "seed " << seed;
    }
}

}  // namespace
