/*
 * Runs a table of entry lists and ordering constraints through the conflict resolver and compares
 * the blocks that come out. A constraint (a, b) wants a before b; where the barycenters do not
 * already agree, the two fuse into one block that later sorting moves as a unit. The expected
 * lists are order sensitive, both inside a block and between blocks.
 */
#include "lumaret/layout/order/constraint_conflicts.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;
using order::BarycenterEntry;
using order::ResolvedEntry;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each pair becomes an edge from the node that must come first; setEdge also brings the two nodes
// into the graph.
Graph constraints(const Pairs& pairs) {
    Graph cg(GraphOptions{true, false, false});
    for (const auto& [a, b] : pairs) cg.setEdge(a, b);
    return cg;
}

constexpr auto none = std::nullopt;

struct Case {
    const char* name;
    std::vector<BarycenterEntry> entries;
    Pairs pairs;
    // Each row reads: ids in the block, i, barycenter, weight. A fused block takes the smallest i
    // of its parts.
    std::vector<ResolvedEntry> expected;
};

TEST(ResolveConstraintConflicts, WorkedCases) {
    // A fused barycenter is the weighted mean. For a at 2 and b at 1, both of weight 1, it is (2 +
    // 1) / 2 = 1.5 with weight 2. The chain gives (3 + 2 + 1) / 3 = 2 with weight 3. A part
    // without a barycenter adds nothing, so a alone leaves b's 3 and weight 1 unchanged.
    const Case cases[] = {
        {"no constraints: reverse input order",
         {{"a", 1.0, 1.0}, {"b", none, none}, {"c", 0.5, 2.0}},
         {},
         {{{"c"}, 2, 0.5, 2.0}, {{"b"}, 1, none, none}, {{"a"}, 0, 1.0, 1.0}}},
        {"contradicted constraint fuses",
         {{"a", 2.0, 1.0}, {"b", 1.0, 1.0}},
         {{"a", "b"}},
         {{{"a", "b"}, 0, 1.5, 2.0}}},
        {"agreeing constraint keeps both",
         {{"a", 1.0, 1.0}, {"b", 2.0, 1.0}},
         {{"a", "b"}},
         {{{"a"}, 0, 1.0, 1.0}, {{"b"}, 1, 2.0, 1.0}}},
        {"equal barycenters fuse",
         {{"a", 1.0, 1.0}, {"b", 1.0, 3.0}},
         {{"a", "b"}},
         {{{"a", "b"}, 0, 1.0, 4.0}}},
        {"missing barycenter fuses",
         {{"a", none, none}, {"b", 3.0, 1.0}},
         {{"a", "b"}},
         {{{"a", "b"}, 0, 3.0, 1.0}}},
        {"neither side weighted",
         {{"a", none, none}, {"b", none, none}},
         {{"b", "a"}},
         {{{"b", "a"}, 0, none, none}}},
        {"constraint outside the entries",
         {{"a", 2.0, 1.0}, {"b", 1.0, 1.0}},
         {{"a", "zz"}, {"zz", "b"}},
         {{{"b"}, 1, 1.0, 1.0}, {{"a"}, 0, 2.0, 1.0}}},
        {"chain folds into one block",
         {{"a", 3.0, 1.0}, {"b", 2.0, 1.0}, {"c", 1.0, 1.0}},
         {{"a", "b"}, {"b", "c"}},
         {{{"a", "b", "c"}, 0, 2.0, 3.0}}},
        {"constraint cycle loses no node",
         {{"a", 1.0, 1.0}, {"b", 2.0, 1.0}, {"free", 0.0, 1.0}},
         {{"a", "b"}, {"b", "a"}},
         {{{"free"}, 2, 0.0, 1.0}, {{"a"}, 0, 1.0, 1.0}, {{"b"}, 1, 2.0, 1.0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order::resolveConstraintConflicts(c.entries, constraints(c.pairs)), c.expected)
            << c.name;
}

}  // namespace
