/*
 * Checks which subgraph each dummy node of a split edge is put into. A graph is built from a flat
 * list of nodes, edge_chains::run cuts the long edge into dummies, and assignChainParents then
 * gives those dummies parents. Walking the chain afterwards yields the parents in rank order. The
 * path search between two nodes is also tested by itself, with a postorder numbering made in the
 * test.
 */
#include "lumaret/layout/edges/chain_parents.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/edges/edge_chains.hpp"

namespace {

using namespace lumaret::layout;

// A leaf fills rank and a subgraph fills minRank and maxRank; an empty parent means the top level.
struct Node {
    std::string id;
    std::optional<int> rank;  // leaves
    std::string parent;
    std::optional<int> minRank;  // subgraphs
    std::optional<int> maxRank;
};

Node leaf(const char* id, int rank, const char* parent = "") { return {id, rank, parent, {}, {}}; }
Node sub(const char* id, std::optional<int> minRank = {}, std::optional<int> maxRank = {},
         const char* parent = "") {
    return {id, std::nullopt, parent, minRank, maxRank};
}

Graph build(const std::vector<Node>& nodes) {
    Graph g(GraphOptions{true, true, true});
    for (const Node& n : nodes) {
        NodeLabel label;
        label.rank = n.rank;
        label.minRank = n.minRank;
        label.maxRank = n.maxRank;
        g.setNode(n.id, label);
    }
    // Parents are set in a second pass, when each node already has its label, so a list may name a
    // child before its subgraph.
    for (const Node& n : nodes)
        if (!n.parent.empty()) g.setParent(n.id, n.parent);
    return g;
}

// Parent of each dummy by rank, and whether the label dummy kept its width.
struct Outcome {
    std::vector<std::string> parents;
    bool labelWidthKept;
};

Outcome chainFor(Graph& g, const std::string& v, const std::string& w, int labelRank) {
    EdgeLabel label;
    label.width = 30.0;
    label.labelRank = labelRank;
    g.setEdge(v, w, &label);
    // The chains must exist before parents are assigned, since run fills dummyChains. The edge has
    // to span at least two ranks, or at(0) below throws.
    edge_chains::run(g);
    assignChainParents(g);
    Outcome out{{}, false};
    std::string u = g.graphConst().dummyChains.at(0);
    while (u != w) {
        // A dummy at the top level has no parent and is recorded as an empty string.
        out.parents.push_back(g.parent(u).value_or(""));
        // The flag starts as false, so true proves both that a label dummy was found and that its
        // width is still 30.
        if (g.nodeConst(u)->dummy == "edge-label") out.labelWidthKept = g.nodeConst(u)->width == 30.0;
        u = g.adjacentNodes(u).at(0);
    }
    return out;
}

TEST(ChainParents, DummiesEnterTheSubgraphsTheEdgePassesThrough) {
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        const char* v;
        const char* w;
        int labelRank;
        std::vector<std::string> parents;
        bool labelWidthKept;
    };
    // The parents run from the rank after v to the rank before w. Leaving A (ranks 2 to 4) for
    // rank 8, the dummies on 3 and 4 stay in A and those on 5 to 7 are outside. When the other
    // end's rank lies within the subgraph's own range, as with A on 2 to 6 and w on 5, the whole
    // chain stays outside and the label dummy loses its width.
    const std::vector<Case> cases = {
        {"no subgraphs", {leaf("v", 0), leaf("w", 3)}, "v", "w", 1, {"", ""}, true},
        {"both ends in one subgraph", {sub("C", 0, 4), leaf("v", 0, "C"), leaf("w", 3, "C")}, "v",
         "w", 2, {"C", "C"}, true},
        {"leaving A down to a later rank", {sub("A", 2, 4), leaf("v", 2, "A"), leaf("w", 8)}, "v",
         "w", 6, {"A", "A", "", "", ""}, true},
        {"leaving A to a node beside it", {sub("A", 2, 6), leaf("v", 2, "A"), leaf("w", 5)}, "v",
         "w", 3, {"", ""}, false},
        {"entering B from above", {sub("B", 3, 6), leaf("v", 0), leaf("w", 6, "B")}, "v", "w", 2,
         {"", "", "B", "B", "B"}, true},
        {"entering B from beside it", {sub("B", 3, 6), leaf("v", 3), leaf("w", 6, "B")}, "v", "w",
         5, {"", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g = build(c.nodes);
        const Outcome got = chainFor(g, c.v, c.w, c.labelRank);
        EXPECT_EQ(got.parents, c.parents);
        EXPECT_EQ(got.labelWidthKept, c.labelWidthKept);
    }
}

TEST(ChainParents, SubgraphPathRunsUpThenDown) {
    Graph g = build({sub("A"), sub("A1", {}, {}, "A"), sub("B"), leaf("v", 0, "A1"),
                     leaf("w", 1, "B"), leaf("x", 0, "A")});
    PostorderMap post;
    std::int32_t counter = 0;
    auto visit = [&](auto& self, const std::string& id) -> void {
        const std::int32_t start = counter;
        for (const std::string& c : g.children(id)) self(self, c);
        // A node stores the counter from before its children and its own number after them, so its
        // range encloses those of its descendants. If A1 is visited first, v gets 0 to 0, A1 0 to
        // 1, x 2 to 2 and A 0 to 3.
        post[id] = {start, counter++};
    };
    for (const std::string& top : g.children()) visit(visit, top);

    const SubgraphPath across = subgraphPath(g, post, "v", "w");
    // The path lists the parents above v, the common ancestor once, then the way down to the
    // parent of w. The empty string is the root.
    EXPECT_EQ(across.path, (std::vector<std::string>{"A1", "A", "", "B"}));
    EXPECT_EQ(across.commonAncestor, "");
    const SubgraphPath inside = subgraphPath(g, post, "v", "x");
    EXPECT_EQ(inside.path, (std::vector<std::string>{"A1", "A"}));
    EXPECT_EQ(inside.commonAncestor, "A");
    EXPECT_THROW(subgraphPath(g, post, "v", "nope"), std::out_of_range);
}

TEST(ChainParents, SkipsChainsWhoseHeadIsGone) {
    Graph g = build({leaf("v", 0), leaf("w", 3)});
    g.setEdge("v", "w");
    edge_chains::run(g);
    // The unknown id goes in front, so the real chain is still to come when it is met.
    g.graph().dummyChains.insert(g.graph().dummyChains.begin(), "missing");
    EXPECT_NO_THROW(assignChainParents(g));
}

}  // namespace
