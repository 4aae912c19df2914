/*
 * Checks the frame sizes of subgraphs, the tests for content in them, and the walks up their
 * parent links. Each test builds a small graph and queries it directly. Ids and positions must not
 * be mixed up: add_subgraph returns an id, with 0 meaning no parent, while g.subgraphs is indexed
 * in the order of adding.
 */
#include "layout/routing/subgraph_hints.hpp"

#include <gtest/gtest.h>

#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramGraph;
using diagram::SubgraphKind;

LayoutConfig config() {
    LayoutConfig c;
    // With these two values an empty subgraph is 10 + 20 + 10 = 40 high: padding, label band,
    // padding.
    c.subgraph_padding = 10.0f;
    c.subgraph_label_band = 20.0f;
    return c;
}

TEST(SubgraphHints, Sizes) {
    EXPECT_EQ(default_node_size(config()), glm::vec2(160, 100));
    EXPECT_EQ(default_empty_subgraph_size(config()), glm::vec2(120, 40));
    LayoutConfig overridden = config();
    overridden.subgraph_padding_override = 16.0f;
    overridden.subgraph_top_padding = 6.0f;
    EXPECT_EQ(default_empty_subgraph_size(overridden), glm::vec2(120, 42));  // top 6 + 20, pad 16

    DiagramGraph g;
    add_subgraph(g, "S", {});
    SubgraphBounds bounds;
    bounds.content.max_x = 100;
    bounds.content.max_y = 50;
    bounds.found = true;
    // The content of 100 by 50 gains 10 on the left, right and bottom, but 10 + 20 on top, so y is
    // -30 and the height 30 + 50 + 10 = 90.
    EXPECT_EQ(box_around_bounds(bounds, config(), g.subgraphs[0]), (ui2::Rect{-10, -30, 120, 90}));
    g.subgraphs[0].min_width = 200;
    g.subgraphs[0].label_band_height = 40;
    // The padded width of 120 is 80 short of the minimum, split evenly, so x moves from -10 to
    // -50. The subgraph's own band of 40 replaces the configured 20: 50 + 50 + 10 = 110.
    EXPECT_EQ(box_around_bounds(bounds, config(), g.subgraphs[0]), (ui2::Rect{-50, -50, 200, 110}));
}

TEST(SubgraphHints, DepthAndDescentStopAfter32Steps) {
    DiagramGraph g;
    std::vector<std::uint32_t> chain;  // chain[0] outermost
    std::uint32_t parent = 0;
    for (int i = 0; i < 40; ++i) {
        parent = add_subgraph(g, "S" + std::to_string(i), {}, parent);
        chain.push_back(parent);
    }
    const std::uint32_t innermost = chain.back();
    // The innermost subgraph has 39 ancestors, yet the count ends at 32.
    EXPECT_EQ(subgraph_depth(g.subgraphs.back(), g.subgraphs), 32);
    EXPECT_EQ(subgraph_depth(g.subgraphs[0], g.subgraphs), 0);
    // chain[8] is 31 steps up and still found; chain[7], one step further, is out of reach.
    EXPECT_TRUE(is_same_or_descendant(innermost, chain[39 - 31], g.subgraphs));
    EXPECT_FALSE(is_same_or_descendant(innermost, chain[39 - 32], g.subgraphs));
    EXPECT_FALSE(is_same_or_descendant(innermost, chain[0], g.subgraphs));
    // Equal ids match even when no subgraph carries them.
    EXPECT_TRUE(is_same_or_descendant(0, 0, g.subgraphs));
    EXPECT_TRUE(is_same_or_descendant(777, 777, g.subgraphs));
    EXPECT_FALSE(is_same_or_descendant(0, innermost, g.subgraphs));
    EXPECT_FALSE(is_same_or_descendant(chain[0], innermost, g.subgraphs));

    // A cycle of parents ends too.
    DiagramGraph cycle;
    const std::uint32_t a = add_subgraph(cycle, "A", {});
    const std::uint32_t b = add_subgraph(cycle, "B", {}, a);
    // A can get its parent only now, since B's id did not exist when A was added.
    cycle.subgraphs[0].parent_id = b;
    EXPECT_EQ(subgraph_depth(cycle.subgraphs[0], cycle.subgraphs), 32);
    EXPECT_FALSE(is_same_or_descendant(a, 999, cycle.subgraphs));
}

TEST(SubgraphHints, ContentAndFraming) {
    DiagramGraph g;
    const std::uint32_t n = g.add_node(make_node("n"));
    const std::uint32_t with_member = add_subgraph(g, "M", {n});
    const std::uint32_t parent_only = add_subgraph(g, "P", {});
    add_subgraph(g, "Child", {}, parent_only);
    add_subgraph(g, "Empty", {});
    (void)with_member;
    EXPECT_TRUE(subgraph_has_content(g, g.subgraphs[0]));
    // P has no node of its own; a child subgraph naming it as parent is enough.
    EXPECT_TRUE(subgraph_has_content(g, g.subgraphs[1]));
    EXPECT_FALSE(subgraph_has_content(g, g.subgraphs[3]));

    g.subgraphs[0].framed = 1;
    EXPECT_TRUE(framed_content_without_size(g, g.subgraphs[0], false));
    EXPECT_FALSE(framed_content_without_size(g, g.subgraphs[0], true));
    // The same values passed two checks above, so the kind alone turns the result.
    g.subgraphs[0].kind = SubgraphKind::ConcurrencyLane;
    EXPECT_FALSE(framed_content_without_size(g, g.subgraphs[0], false));
    g.subgraphs[3].framed = 1;
    EXPECT_FALSE(framed_content_without_size(g, g.subgraphs[3], false));
}

}  // namespace
