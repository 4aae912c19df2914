/*
 * Exercises the functions that turn ordering constraints between nodes into pairs of siblings and
 * apply those pairs to the rows of a layering. liftOrderConstraints yields the pairs;
 * alignWithPairs then reorders rows in place until they agree, and placeLoneNodes moves nodes that
 * have no edges next to their partner. The tables run over small graphs built by compound, and
 * each row streams its name into the expectation so that a failure can be traced to it.
 */
#include "lumaret/layout/order/order_constraints.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace lumaret::layout::order {
namespace {

using Row = std::vector<std::string>;

// Nodes on rank 0; "child:parent" puts child inside parent.
Graph compound(const std::vector<std::string>& specs) {
    Graph g(GraphOptions{true, true, true});
    for (const std::string& spec : specs) {
        const auto colon = spec.find(':');
        // Without a colon, find returns npos and substr(0, npos) yields the whole string, so a
        // plain "x" becomes a node with no parent.
        const std::string v = spec.substr(0, colon);
        testing::addNode(g, {v, 0});
        if (colon != std::string::npos) {
            const std::string p = spec.substr(colon + 1);
            // A parent may be named before its own spec is read, as S is in {"x:S", "S:T"}, so it
            // is created here without a rank if it is not known yet.
            if (!g.hasNode(p)) g.setNode(p);
            g.setParent(v, p);
        }
    }
    return g;
}

TEST(OrderConstraints, AncestorPathAndWithin) {
    const Graph g = compound({"x:S", "S:T"});
    EXPECT_EQ(ancestorPath(g, "x"), (Row{"x", "S", "T"}));
    EXPECT_EQ(ancestorPath(g, "T"), (Row{"T"}));
    EXPECT_TRUE(isWithin(g, "x", "T"));
    EXPECT_TRUE(isWithin(g, "S", "S"));
    EXPECT_FALSE(isWithin(g, "T", "S"));
}

TEST(OrderConstraints, Lifting) {
    struct Case {
        const char* name;
        std::vector<OrderConstraint> constraints;
        std::vector<SiblingPair> pairs;
    };
    // T holds X, Y and r; X holds p and Y holds q; x, y and z stand at the top. A constraint is
    // lifted to the two ancestors that share a parent: r and q meet in T, giving r against Y,
    // while x and p meet only at the top, giving x against T.
    const Graph g = compound({"x", "y", "z", "p:X", "q:Y", "X:T", "Y:T", "r:T"});
    const std::vector<Case> cases = {
        {"opposite pair dropped", {{"x", "y"}, {"y", "x"}}, {{"x", "y"}}},
        {"cycle closer dropped", {{"x", "y"}, {"y", "z"}, {"z", "x"}}, {{"x", "y"}, {"y", "z"}}},
        {"lifted to sibling subgraphs", {{"p", "q"}}, {{"X", "Y"}}},
        {"lifted on one side", {{"r", "q"}}, {{"r", "Y"}}},
        {"top-level against subgraph member", {{"x", "p"}}, {{"x", "T"}}},
        {"node inside the other", {{"p", "X"}, {"T", "q"}}, {}},
        {"node against itself", {{"x", "x"}}, {}},
        {"duplicates kept", {{"p", "q"}, {"X", "q"}}, {{"X", "Y"}, {"X", "Y"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(liftOrderConstraints(g, c.constraints.data(), c.constraints.size()), c.pairs) << c.name;
    }
}

TEST(OrderConstraints, InitialFixUp) {
    struct Case {
        const char* name;
        Row layer;
        std::vector<SiblingPair> pairs;
        Row expected;
    };
    const Graph g = compound({"a1:A", "a2:A", "b1:B", "b2:B", "c", "d", "e"});
    // In the first case A's last member a2 stands at index 4, so b1 and b2, both left of it, move
    // behind it in their old order. In the chain case the first pass turns e, d, c into e, c, d,
    // and the second reaches c, d, e.
    const std::vector<Case> cases = {
        {"members of B move right of A's last", {"b1", "a1", "c", "b2", "a2", "d"}, {{"A", "B"}},
         {"a1", "c", "a2", "b1", "b2", "d"}},
        {"already in order", {"a1", "b1", "a2", "c"}, {{"A", "c"}}, {"a1", "b1", "a2", "c"}},
        {"first absent", {"b1", "c"}, {{"A", "B"}}, {"b1", "c"}},
        {"chain of pairs settles over passes", {"e", "d", "c"}, {{"d", "e"}, {"c", "d"}}, {"c", "d", "e"}},
    };
    for (const Case& c : cases) {
        Layering layering{c.layer};
        alignWithPairs(g, layering, c.pairs);
        EXPECT_EQ(layering.front(), c.expected) << c.name;
    }
}

TEST(OrderConstraints, PassesStopAfterOneMoreThanThePairs) {
    // Contradicting pairs (no lifting would keep both) swap the two forever;
    // the bound ends it after two passes.
    const Graph g = compound({"a", "b"});
    Layering layering{{"b", "a"}};
    alignWithPairs(g, layering, {{"a", "b"}, {"b", "a"}});
    // Contradicting pairs leave no right order to expect, so the check is that the call returns
    // and loses no node.
    EXPECT_EQ(layering.front().size(), 2u);
}

TEST(OrderConstraints, LoneNodes) {
    struct Case {
        const char* name;
        Row layer;
        std::vector<SiblingPair> pairs;
        Row expected;
    };
    const std::vector<Case> cases = {
        {"second lands after the partner's last member", {"L", "p1", "y", "p2", "z"}, {{"P", "L"}},
         {"p1", "y", "p2", "L", "z"}},
        {"first lands before the partner's first member", {"p1", "y", "L", "p2", "z"}, {{"L", "P"}},
         {"L", "p1", "y", "p2", "z"}},
        {"both lone: only the second moves", {"L", "y", "M"}, {{"M", "L"}}, {"y", "M", "L"}},
        {"partner absent from the rank", {"L", "y"}, {{"Q", "L"}}, {"L", "y"}},
        {"in two pairs: not lone", {"L", "p1", "y"}, {{"P", "L"}, {"P", "L"}}, {"L", "p1", "y"}},
        {"with an edge: not lone", {"E", "p1", "y"}, {{"P", "E"}}, {"E", "p1", "y"}},
    };
    for (const Case& c : cases) {
        // The edge from f to E gives E a neighbour, which rules it out as lone; L and M have none.
        // q stays out of the rows, so its parent Q has no member there.
        Graph g = compound({"L", "M", "y", "z", "E", "f", "p1:P", "p2:P", "q:Q"});
        testing::addEdge(g, "f", "E");
        Layering layering{c.layer};
        placeLoneNodes(g, layering, c.pairs);
        EXPECT_EQ(layering.front(), c.expected) << c.name;
    }
}

TEST(OrderConstraints, LoneNodeOutsideTheLayeringStays) {
    Graph g = compound({"p1:P"});
    // L has no edges and one pair, yet appears in no row, and "missing" is not even a node of the
    // graph; neither may be inserted.
    testing::addNode(g, {"L", 3});
    Layering layering{{"p1"}};
    placeLoneNodes(g, layering, {{"P", "L"}, {"P", "missing"}});
    EXPECT_EQ(layering, (Layering{{"p1"}}));
}

}  // namespace
}  // namespace lumaret::layout::order
