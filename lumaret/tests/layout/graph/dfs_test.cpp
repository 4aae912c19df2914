/*
 * Pins the visiting orders of the depth-first walks in alg: a node comes before its descendants in
 * preorder and after them in postorder, and several roots are walked one after another. The tests
 * also cover a missing root and a chain long enough to exhaust a recursive walk.
 */
#include "lumaret/layout/graph/dfs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DepthFirstOrders, DirectedGraphFollowsSuccessors) {
    Graph g(GraphOptions{true, false, false});
    g.setEdge("a", "b").setEdge("a", "c").setEdge("b", "c").setNode("d");
    EXPECT_THAT(alg::preorder(g, "a"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(alg::postorder(g, "a"), ElementsAre("c", "b", "a"));
    // Visited nodes are shared between roots. The walk from b takes c too, so a adds only itself,
    // and the second b adds nothing.
    EXPECT_THAT(alg::preorder(g, std::vector<std::string>{"b", "a", "b", "d"}),
                ElementsAre("b", "c", "a", "d"));
    EXPECT_THAT(alg::postorder(g, std::vector<std::string>{}), IsEmpty());
}

TEST(DepthFirstOrders, UndirectedGraphListsEveryNodeOnce) {
    Graph g(GraphOptions{false, false, false});
    g.setEdge("b", "a").setEdge("b", "c").setEdge("c", "a");
    const auto pre = alg::preorder(g, "c");
    const auto post = alg::postorder(g, "c");
    EXPECT_THAT(pre, ::testing::UnorderedElementsAre("a", "b", "c"));
    EXPECT_THAT(post, ::testing::UnorderedElementsAre("a", "b", "c"));
    // The order of the neighbours is left open here; only the root's place is fixed, first in
    // preorder and last in postorder.
    EXPECT_EQ(pre.front(), "c");
    EXPECT_EQ(post.back(), "c");
}

TEST(DepthFirstOrders, UnknownRootFailsAfterTheEarlierRoots) {
    Graph g(GraphOptions{true, false, false});
    g.setNode("a");
    try {
        alg::dfs(g, {"a", "zz"}, false);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Graph does not have node: zz");
    }
}

TEST(DepthFirstOrders, LongChainIsWalkedWithoutDeepRecursion) {
    Graph g(GraphOptions{true, false, false});
    std::vector<std::string> ids;
    for (int i = 0; i < 50000; ++i) ids.push_back("v" + std::to_string(i));
    g.setPath(ids);
    const auto post = alg::postorder(g, ids.front());
    ASSERT_EQ(post.size(), ids.size());
    // On a chain postorder is the path reversed, so the far end comes first and the root last.
    EXPECT_EQ(post.front(), ids.back());
    EXPECT_EQ(post.back(), ids.front());
}

}  // namespace
