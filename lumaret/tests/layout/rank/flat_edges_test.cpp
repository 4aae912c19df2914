#include "lumaret/layout/rank/flat_edges.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace lumaret::layout;

TEST(FlatEdges, TakesOutEveryEdgeThatDoesNotRunDown) {
    Graph g(GraphOptions{true, true, true});
    const std::vector<std::pair<const char*, int>> nodes = {{"a", 0}, {"b", 0}, {"c", 1}, {"d", 0}};
    for (const auto& [id, rank] : nodes) {
        NodeLabel label;
        label.rank = rank;
        g.setNode(id, label);
    }
    g.setNode("s");  // unranked subgraph node
    struct E { const char* v; const char* w; int minlen; double width; double height; bool reversed; };
    const std::vector<E> edges = {
        {"a", "c", 1, 0, 0, false},            // runs down: stays
        {"c", "a", 1, 0, 0, false},            // runs up: removed, no record
        {"a", "b", 1, 0, 0, false},            // flat with minlen: removed, no record
        {"a", "d", 0, 40, 0, false},           // flat: record without size
        {"b", "d", 0, 30, 8, true},            // reversed: record turned round
        {"d", "a", 0, NAN, 5, false},          // NaN width: no size
        {"s", "a", 0, 0, 0, false},            // unranked end: stays
    };
    for (const E& e : edges) {
        EdgeLabel label;
        label.minlen = e.minlen;
        label.width = e.width;
        label.height = e.height;
        label.reversed = e.reversed;
        g.setEdge(e.v, e.w, &label);
    }
    const std::vector<OrderConstraint> got = extractFlatEdges(g);
    EXPECT_EQ(got, (std::vector<OrderConstraint>{
                       {"a", "d", 0, 0}, {"d", "b", 30, 8}, {"d", "a", 0, 0}}));
    EXPECT_EQ(g.edgeCount(), 2);
    EXPECT_TRUE(g.hasEdge("a", "c"));
    EXPECT_TRUE(g.hasEdge("s", "a"));
}

}  // namespace
