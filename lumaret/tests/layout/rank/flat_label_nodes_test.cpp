/*
 * Checks how labels on flat edges become nodes of their own. insertFlatLabelNodes takes a list of
 * order constraints; one with a label box is split in two around a new dummy node that carries the
 * size, while the others pass through. The new node needs a rank and a parent, so the tests use
 * nested subgraphs and look at where it lands.
 */
#include "lumaret/layout/rank/flat_label_nodes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using Constraints = std::vector<OrderConstraint>;

// outer holds inner and t; inner holds a and b; top is at the top level.
Graph nestedGraph() {
    Graph g(GraphOptions{true, true, true});
    for (const char* v : {"a", "b", "t", "top"}) {
        NodeLabel label;
        label.rank = 2;
        g.setNode(v, label);
    }
    // inner and outer are not set beforehand; setParent adds them, without a rank. That is why the
    // graph counts six nodes.
    g.setParent("a", std::string("inner"));
    g.setParent("b", std::string("inner"));
    g.setParent("inner", std::string("outer"));
    g.setParent("t", std::string("outer"));
    return g;
}

TEST(InsertFlatLabelNodes, UnlabelledConstraintsPassInOrder) {
    Graph g = nestedGraph();
    // A constraint needs both a width and a height above zero to count as labelled, so neither 0
    // by 5 nor -1 by 3 gets a node.
    const Constraints in = {{"a", "b", 0, 0}, {"t", "a", 0, 5}, {"b", "top", -1, 3}};
    EXPECT_EQ(insertFlatLabelNodes(g, in), in);
    EXPECT_EQ(g.nodeCount(), 6);
}

TEST(InsertFlatLabelNodes, ALabelGetsANodeUnderTheNearestSubgraphHoldingBothEnds) {
    struct Case {
        const char* first;
        const char* second;
        std::optional<std::string> parent;
    };
    const std::vector<Case> cases = {
        {"a", "b", "inner"},
        {"a", "t", "outer"},
        {"t", "b", "outer"},
        {"a", "top", std::nullopt},
        {"top", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " -> " + c.second);
        Graph g = nestedGraph();
        const Constraints out = insertFlatLabelNodes(g, {{c.first, c.second, 30, 12}});
        const std::string d = "_fl1";
        // The box of 30 by 12 has moved to the node, so both halves carry size zero. The order
        // first, label, second is kept.
        EXPECT_EQ(out, (Constraints{{c.first, d, 0, 0}, {d, c.second, 0, 0}}));
        const NodeLabel& label = *g.nodeConst(d);
        EXPECT_EQ(label.dummy, "flat-label");
        EXPECT_EQ(label.width, 30);
        EXPECT_EQ(label.height, 12);
        EXPECT_EQ(label.rank, 2);
        EXPECT_EQ(g.parent(d), c.parent);
        EXPECT_TRUE(g.nodeEdges(d).empty());
    }
}

TEST(InsertFlatLabelNodes, MixedListKeepsItsOrder) {
    Graph g = nestedGraph();
    const Constraints out = insertFlatLabelNodes(g, {{"t", "top", 0, 0}, {"a", "b", 8, 8}, {"b", "t", 0, 0}});
    // The two halves stand where the split constraint stood, not at the end of the list.
    EXPECT_EQ(out, (Constraints{{"t", "top", 0, 0}, {"a", "_fl1", 0, 0}, {"_fl1", "b", 0, 0}, {"b", "t", 0, 0}}));
}

}  // namespace
