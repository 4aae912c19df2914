/*
 * Checks the weighted mean position of a node's in-edge tails, and the cases where no mean exists.
 * Results come back in the order of the ids asked for, one entry per id.
 */
#include "lumaret/layout/order/barycenter.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

TEST(Barycenter, WeightedMeanOfOrderedTails) {
    Graph g(GraphOptions{true, false, true});
    addNode(g, {"f0", 0, 0});
    addNode(g, {"f3", 0, 3});
    addNode(g, {"unordered", 0});
    addNode(g, {"lonely", 1});
    addEdge(g, "f0", "v", 1);
    addEdge(g, "f3", "v", 2);
    addEdge(g, "unordered", "v", 5);  // no order: left out of both sums
    addEdge(g, "f3", "w", 4);

    // For v the sum is 0 * 1 + 3 * 2 = 6 over weight 3, giving 2. For w it is 3 * 4 over 4, giving
    // 3.
    const std::vector<order::BarycenterEntry> expected = {
        {"v", 2.0, 3.0}, {"lonely", std::nullopt, std::nullopt}, {"w", 3.0, 4.0}};
    EXPECT_EQ(order::barycenter(g, {"v", "lonely", "w"}), expected);
    EXPECT_TRUE(order::barycenter(g, {}).empty());
}

TEST(Barycenter, NothingCountedMeansNoBarycenter) {
    Graph g(GraphOptions{true, false, true});
    addNode(g, {"unordered", 0});
    addNode(g, {"f1", 0, 1});
    addNode(g, {"f2", 0, 2});
    addEdge(g, "unordered", "v");
    addEdge(g, "f1", "zero", 0.0);
    // Weights 1 and -1 add to 0 while the weighted orders add to -1, so a division would give an
    // infinity instead of a position.
    addEdge(g, "f1", "cancel", 1.0);
    addEdge(g, "f2", "cancel", -1.0);
    for (const auto& entry : order::barycenter(g, {"v", "zero", "cancel"})) {
        EXPECT_FALSE(entry.barycenter.has_value()) << entry.v;
        EXPECT_FALSE(entry.weight.has_value()) << entry.v;
    }
}

}  // namespace
