/*
 * Checks the lookups over nested groups. build_group_index links ids to groups and parents to
 * children, and the queries walk down it to collect members and subgroups or up it to test
 * containment. The walks must end on duplicate ids and parent cycles, and must cope with very deep
 * nesting.
 */
#include "layout/graphviz/group_queries.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::group;
using Ids = std::vector<std::string>;

TEST(GroupQueries, MembersAndSubgroupsArePreOrder) {
    const std::vector<LayoutGroup> groups = {
        group("outer", {"a"}), group("left", {"b", "c"}, "outer"), group("deep", {"d"}, "left"),
        group("right", {"e"}, "outer"), group("other", {"z"}),
    };
    const auto index = build_group_index(groups);
    // A group's own members come first, then each child's whole subtree in input order: a, then b
    // and c from left, d from deep, and e from right.
    EXPECT_EQ(group_member_ids("outer", index), (Ids{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(group_subgroup_ids("outer", index), (Ids{"left", "deep", "right"}));
    EXPECT_EQ(group_member_ids("missing", index), Ids{});
    EXPECT_TRUE(group_contains_node("outer", "d", index));
    EXPECT_FALSE(group_contains_node("left", "e", index));
    EXPECT_TRUE(group_is_or_within(groups[0], "deep", index));
    EXPECT_TRUE(group_is_or_within(groups[0], "outer", index));
    EXPECT_FALSE(group_is_or_within(groups[1], "right", index));
    EXPECT_FALSE(group_is_or_within(groups[0], "other", index));
}

TEST(GroupQueries, DuplicateIdsAndParentCyclesEnd) {
    const std::vector<LayoutGroup> groups = {
        group("A", {"a"}, "B"), group("B", {"b"}, "A"), group("A", {"x"}, "B"),
    };
    const auto index = build_group_index(groups);
    // The index holds pointers into the vector it was built from, so that vector must outlive it
    // and must not grow afterwards.
    EXPECT_EQ(index.by_id.at("A"), &groups[0]);
    EXPECT_EQ(index.children_by_parent.at("B").size(), 2u);
    // Both groups called A are children of B, but A has already been visited when the walk gets
    // back there. It stops, and x is not collected.
    EXPECT_EQ(group_member_ids("A", index), (Ids{"a", "b"}));
    EXPECT_FALSE(group_is_or_within(groups[0], "nothing", index));
    LayoutGroup lone = group("C", {});
    EXPECT_FALSE(group_is_or_within(lone, "A", index));  // the walk up from A circles and stops
}

TEST(GroupQueries, EmptyIndexFindsNothingButTheGroupItself) {
    const auto index = build_group_index({});
    const LayoutGroup g = group("g", {"a"});
    EXPECT_TRUE(group_member_ids("g", index).empty());
    EXPECT_TRUE(group_subgroup_ids("g", index).empty());
    // The given group's own id is compared directly, without needing an index entry. "a" is a node
    // id, so it names no group within g.
    EXPECT_TRUE(group_is_or_within(g, "g", index));
    EXPECT_FALSE(group_is_or_within(g, "a", index));
}

// A chain of 20000 groups, each the parent of the next. A walk that recursed once per level could
// run out of stack here, both going down from g0 and climbing from g19999.
TEST(GroupQueries, DeepNestingNeedsNoDeepStack) {
    std::vector<LayoutGroup> groups;
    groups.push_back(group("g0", {"n0"}));
    for (int i = 1; i < 20000; ++i) {
        groups.push_back(group("g" + std::to_string(i), {"n" + std::to_string(i)}, "g" + std::to_string(i - 1)));
    }
    const auto index = build_group_index(groups);
    EXPECT_EQ(group_member_ids("g0", index).size(), 20000u);
    EXPECT_TRUE(group_is_or_within(groups[0], "g19999", index));
}

}  // namespace
