/*
 * Checks the steps by which node overrides and an engine's placement are combined. Pinned nodes
 * with a stored position are collected as locked, left out of the engine's input and put at their
 * stored place in the output; the other overrides then adjust boxes the engine made. Each step is
 * tested alone on hand-made data, so the later tests pass in a locked set directly instead of
 * collecting it.
 */
#include "layout/engines/node_overrides.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::moved_to;
using layout::testing::node;
using layout::testing::resized_to;

// a, b, c in a chain; b in a group with c; a pair and a constraint on b.
LayoutInput chain() {
    LayoutInput in;
    in.nodes = {node("a"), node("b", 20, 30), node("c")};
    in.edges = {edge("a", "b"), edge("b", "c"), edge("a", "c"), edge("c", "a")};
    in.groups = {group("g", {"b", "c"}), group("only-b", {"b"})};
    in.node_pairs = {{"a", "b"}, {"a", "c"}};
    in.rank_constraints = {{"b", "c", layout::RankConstraintKind::before}};
    // The index is filled by hand and must match the order of the nodes, because a later test
    // expects the reduced input to carry an equal one when nothing is locked.
    for (std::size_t i = 0; i < in.nodes.size(); ++i) in.node_index[in.nodes[i].id] = i;
    return in;
}

TEST(NodeOverrides, OnlyPinnedOverridesWithAPositionOfInputNodesLock) {
    const auto in = chain();
    LayoutNodeOverride pinned_without_position;
    pinned_without_position.pinned = true;
    // Each entry tests one condition: a meets them all, b has no position, c is not pinned, and
    // ghost is not a node of the input.
    const NodeOverrideMap overrides{
        {"a", moved_to({1, 1}, true)},
        {"b", pinned_without_position},
        {"c", moved_to({3, 3}, false)},
        {"ghost", moved_to({4, 4}, true)},
    };
    EXPECT_EQ(collect_locked_nodes(in, overrides), (LockedNodes{"a"}));
}

TEST(NodeOverrides, ReducedInputDropsLockedNodesAndWhatTouchesThem) {
    const auto in = chain();
    const auto reduced = input_without_locked_nodes(in, {"b"});
    const auto& out = reduced.input;
    ASSERT_EQ(out.nodes.size(), 2u);
    EXPECT_EQ(out.nodes[0].id, "a");
    EXPECT_EQ(out.nodes[1].id, "c");
    ASSERT_EQ(out.edges.size(), 2u);
    EXPECT_EQ(out.edges[0].target, "c");
    EXPECT_EQ(out.edges[1].source, "c");
    // For each edge that stays, this holds its index in the full input, so that a result for a
    // reduced edge can be traced back. Edges 0 and 1 touch b and go, so reduced edges 0 and 1 come
    // from 2 and 3.
    EXPECT_EQ(reduced.edge_origin, (std::vector<std::size_t>{2, 3}));
    // Groups stay, even when empty; their locked members go.
    ASSERT_EQ(out.groups.size(), 2u);
    EXPECT_EQ(out.groups[0].members, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(out.groups[1].members.empty());
    ASSERT_EQ(out.node_pairs.size(), 1u);
    EXPECT_EQ(out.node_pairs[0].second, "c");
    // Unlike edges and node pairs, the constraint between b and c stays although b is gone, so the
    // reduced input may name an id that is not among its nodes.
    EXPECT_EQ(out.rank_constraints.size(), 1u);
    // The index follows the nodes that stay.
    EXPECT_EQ(out.node_index, (std::unordered_map<std::string, std::size_t>{{"a", 0}, {"c", 1}}));
    EXPECT_EQ(out.layer_spacing, in.layer_spacing);
}

TEST(NodeOverrides, NothingLockedKeepsTheInputWhole) {
    const auto in = chain();
    const auto reduced = input_without_locked_nodes(in, {});
    EXPECT_EQ(reduced.input.nodes.size(), 3u);
    EXPECT_EQ(reduced.input.edges.size(), 4u);
    EXPECT_EQ(reduced.edge_origin, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(reduced.input.node_pairs.size(), 2u);
    EXPECT_EQ(reduced.input.node_index, in.node_index);
}

TEST(NodeOverrides, LockedNodesTakeTheirStoredPlace) {
    const auto in = chain();
    LayoutNodeOverride resized = moved_to({7, 8}, true);
    resized.size = {1, 2};
    resized.has_size = true;
    const NodeOverrideMap overrides{{"a", moved_to({5, 6}, true)}, {"b", resized}};
    LayoutOutput out;
    out.nodes["a"] = NodeBox{{100, 100}, {99, 99}};
    // The box already there for a is replaced, not merged. An id without an override gets no box
    // at all.
    place_locked_nodes(out, in, overrides, {"a", "b", "missing-override"});
    EXPECT_EQ(out.nodes.at("a"), (NodeBox{{5, 6}, {10, 10}}));  // the input size
    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{7, 8}, {1, 2}}));    // the override size
    EXPECT_EQ(out.nodes.count("missing-override"), 0u);
}

TEST(NodeOverrides, OtherOverridesAdjustOnlyBoxesTheEngineMade) {
    LayoutOutput out;
    out.nodes["a"] = NodeBox{{1, 1}, {10, 10}};
    out.nodes["b"] = NodeBox{{2, 2}, {10, 10}};
    out.nodes["c"] = NodeBox{{3, 3}, {10, 10}};
    out.nodes["d"] = NodeBox{{4, 4}, {10, 10}};
    const NodeOverrideMap overrides{
        {"a", moved_to({50, 50})},
        {"b", resized_to({5, 6})},
        {"c", LayoutNodeOverride{{70, 70}, {70, 70}, false, false, true}},  // neither flag
        {"d", moved_to({60, 60}, true)},                                    // locked: left alone
        {"nobody", moved_to({9, 9})},
    };
    // Position and size apply independently: a moves but keeps 10 by 10, while b shrinks to 5 by 6
    // and stays at (2, 2).
    apply_node_overrides(out, overrides, {"d"});
    EXPECT_EQ(out.nodes.at("a"), (NodeBox{{50, 50}, {10, 10}}));
    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{2, 2}, {5, 6}}));
    EXPECT_EQ(out.nodes.at("c"), (NodeBox{{3, 3}, {10, 10}}));
    EXPECT_EQ(out.nodes.at("d"), (NodeBox{{4, 4}, {10, 10}}));
    EXPECT_EQ(out.nodes.count("nobody"), 0u);
}

TEST(NodeOverrides, LaterDuplicateNodeSizeWins) {
    LayoutInput in;
    in.nodes = {node("a", 1, 1), node("b", 2, 2), node("a", 3, 3)};
    const auto sizes = node_sizes_by_id(in);
    EXPECT_EQ(sizes.at("a"), glm::vec2(3, 3));
    EXPECT_EQ(sizes.at("b"), glm::vec2(2, 2));
}

}  // namespace
