/*
 * Exercises the two steps that come before coordinates are assigned: marking pairs of nodes whose
 * edges conflict, and joining nodes of neighbouring layers into vertical blocks. The conflict
 * tests build a small layering, mark it and compare the table as sorted pairs. The alignment tests
 * hand such a table, the layering and a neighbour function to alignVertically. It returns two
 * maps: root names the first node of a block, and align links the nodes of a block in a ring.
 */
#include "lumaret/layout/position/vertical_alignment.hpp"

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::position;
using namespace lumaret::layout::testing;

// The pairs of a table as "a-b" strings, sorted.
std::vector<std::string> pairs(const ConflictTable& table) {
    std::vector<std::string> out;
    for (const auto& [v, set] : table)
        for (const std::string& w : set) out.push_back(v + "-" + w);
    // The table's own iteration order is not relied on; sorting makes the result comparable with a
    // fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

using Strings = std::vector<std::string>;

TEST(ConflictTable, PairsAreUnordered) {
    ConflictTable table;
    insertConflict(table, "b", "a");
    // The pair was given as b, a but is filed under the smaller id. Lookups must order their two
    // ids the same way, which the next two checks confirm.
    EXPECT_EQ(table.count("a"), 1u);
    EXPECT_TRUE(containsConflict(table, "a", "b"));
    EXPECT_TRUE(containsConflict(table, "b", "a"));
    EXPECT_FALSE(containsConflict(table, "a", "c"));
    EXPECT_FALSE(containsConflict(table, "x", "y"));
}

TEST(MarkConflicts, FewerThanTwoLayersHaveNone) {
    Graph g(GraphOptions{true, true, false});
    placeLayering(g, {{"a", "b"}});
    EXPECT_TRUE(markType1Conflicts(g, {}).empty());
    EXPECT_TRUE(markType1Conflicts(g, {{"a", "b"}}).empty());
    EXPECT_TRUE(markType2Conflicts(g, {{"a", "b"}}).empty());
}

TEST(MarkConflicts, RealNodesAloneHaveNone) {
    Graph g(GraphOptions{true, true, false});
    const Layering layering = {{"a", "b", "c"}, {"x", "y"}};
    placeLayering(g, layering);
    addEdge(g, "c", "x");
    addEdge(g, "a", "y");
    addEdge(g, "b", "y");
    EXPECT_TRUE(markType1Conflicts(g, layering).empty());
    EXPECT_TRUE(markType2Conflicts(g, layering).empty());
}

TEST(MarkConflicts, EdgeCrossingAnInnerSegmentIsType1) {
    Graph g(GraphOptions{true, true, false});
    addNode(g, {"d1", 0, 1, 0, "edge"});
    addNode(g, {"d2", 1, 0, 0, "edge"});
    addNode(g, {"d3", 0, 2, 0, "edge"});
    addNode(g, {"d4", 1, 1, 0, "edge"});
    const Layering layering = {{"a", "d1", "d3"}, {"d2", "d4", "b"}};
    placeLayering(g, layering);
    // With a at 0 and b at 2, this edge starts left of d1 (1) and ends right of d2 (0), so it
    // crosses the inner segment d1->d2. Since a and b are real nodes, it is the edge that gets
    // marked, not the segment.
    addEdge(g, "a", "b");
    addEdge(g, "d1", "d2");
    addEdge(g, "d3", "d4");
    addEdge(g, "d3", "d2");  // between two dummies: never type 1
    EXPECT_EQ(pairs(markType1Conflicts(g, layering)), Strings{"a-b"});
}

TEST(MarkConflicts, InnerSegmentCrossingABorderSegmentIsType2) {
    Graph g(GraphOptions{true, true, false});
    addNode(g, {"dn0", 0, 0, 0, "edge"});
    addNode(g, {"bq", 0, 1, 0, "border"});
    addNode(g, {"dn2", 0, 2, 0, "edge"});
    addNode(g, {"s1", 1, 0, 0, "edge"});
    addNode(g, {"bs", 1, 1, 0, "border"});
    addNode(g, {"s2", 1, 2, 0, "edge"});
    addNode(g, {"real", 1, 3});
    // The border segment bq->bs runs from position 1 to 1. This edge goes from 2 to 0 and dn0->s2
    // from 0 to 2, so both cross it, one from either side.
    addEdge(g, "dn2", "s1");
    addEdge(g, "bq", "bs");
    addEdge(g, "dn0", "s2");
    addEdge(g, "dn0", "real");  // a real end is never type 2
    const Layering layering = {{"dn0", "bq", "dn2"}, {"s1", "bs", "s2", "real"}};
    EXPECT_EQ(pairs(markType2Conflicts(g, layering)), (Strings{"dn0-s2", "dn2-s1"}));
}

// One table row for alignVertically. Edges run from the upper to the lower layer, because the test
// looks up neighbours with predecessors.
struct AlignCase {
    const char* name;
    Layering layering;
    std::vector<std::pair<std::string, std::string>> edges;
    std::vector<std::pair<std::string, std::string>> conflicts;
    // Not a full list: a case names just the nodes whose root matters to it.
    std::vector<std::pair<std::string, std::string>> roots;  // node, expected root
};

TEST(AlignVertically, JoinsMediansWithoutCrossing) {
    // With three neighbours the single median is b. With four the medians are b and c, tried in
    // that order, so marking b-x as a conflict moves x to c. In the crossing case x joins b at
    // position 1, after which y may not join a at position 0.
    const AlignCase cases[] = {
        {"odd count: the middle one",
         {{"a", "b", "c"}, {"x"}}, {{"a", "x"}, {"b", "x"}, {"c", "x"}}, {}, {{"x", "b"}, {"a", "a"}}},
        {"even count: lower median first",
         {{"a", "b", "c", "d"}, {"x"}}, {{"a", "x"}, {"b", "x"}, {"c", "x"}, {"d", "x"}}, {},
         {{"x", "b"}}},
        {"even count: upper median when the lower conflicts",
         {{"a", "b", "c", "d"}, {"x"}}, {{"a", "x"}, {"b", "x"}, {"c", "x"}, {"d", "x"}},
         {{"b", "x"}}, {{"x", "c"}}},
        {"one upper node joins at most one",
         {{"a"}, {"x", "y"}}, {{"a", "x"}, {"a", "y"}}, {}, {{"x", "a"}, {"y", "y"}}},
        {"joins never cross",
         {{"a", "b"}, {"x", "y"}}, {{"b", "x"}, {"a", "y"}}, {}, {{"x", "b"}, {"y", "y"}}},
        {"blocks run through layers",
         {{"a"}, {"b"}, {"c"}}, {{"a", "b"}, {"b", "c"}}, {}, {{"b", "a"}, {"c", "a"}}},
        {"no neighbours: a block of its own", {{"a"}, {"x"}}, {}, {}, {{"x", "x"}}},
    };
    for (const AlignCase& c : cases) {
        Graph g(GraphOptions{true, true, false});
        placeLayering(g, c.layering);
        for (const auto& [v, w] : c.edges) addEdge(g, v, w);
        ConflictTable conflicts;
        for (const auto& [v, w] : c.conflicts) insertConflict(conflicts, v, w);
        // Predecessors as neighbours make a node join one in the layer above, so the root of a
        // block is its topmost node.
        const BlockAlignment blocks = alignVertically(
            g, c.layering, conflicts, [&g](const std::string& v) { return g.predecessors(v); });
        for (const auto& [v, root] : c.roots) EXPECT_EQ(blocks.root.at(v), root) << c.name << " " << v;
        // Following align from any root walks its block and comes back.
        for (const auto& [v, root] : blocks.root) {
            std::string at = blocks.align.at(root);
            // The limit of 10 steps keeps a broken ring from hanging the test. The longest block
            // in the table has three nodes, so a sound ring closes well before that.
            int steps = 0;
            while (at != root && steps++ < 10) at = blocks.align.at(at);
            EXPECT_EQ(at, root) << c.name;
        }
    }
}

TEST(AlignVertically, UnknownNeighboursAreSkipped) {
    Graph g(GraphOptions{true, true, false});
    const Layering layering = {{"a"}, {"x"}};
    placeLayering(g, layering);
    const BlockAlignment blocks = alignVertically(g, layering, {}, [](const std::string& v) {
        return v == "x" ? Strings{"ghost", "a", "ghost2"} : Strings{};
    });
    // Sorted: a, then the unknown ids; the median is an unknown one.
    EXPECT_EQ(blocks.root.at("x"), "x");
}

}  // namespace
