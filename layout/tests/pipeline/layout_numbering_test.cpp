#include "layout/pipeline/layout_numbering.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LayoutNumbering, NodesEdgesAndIdIndex) {
    ::layout::LayoutInput input;
    for (const char* name : {"a", "b", "a"}) {
        ::layout::LayoutNode node;
        node.id = name;
        input.nodes.push_back(node);
    }
    const auto ids = diagram::layout::number_layout_nodes(input);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids.at("a"), 3u);
    EXPECT_EQ(ids.at("b"), 2u);

    EXPECT_EQ(diagram::layout::sequential_edge_slots(3), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(diagram::layout::sequential_edge_slots(0).empty());

    const auto index = diagram::layout::index_sequential_ids(3);
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.at(1), 0u);
    EXPECT_EQ(index.at(3), 2u);
    EXPECT_FALSE(index.contains(0));
}

}  // namespace
