#include "layout/engines/group_frames.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::group;
using layout::testing::node;

std::vector<std::string> ids_in(const std::vector<LayoutGroup>& groups, const std::vector<std::size_t>& order) {
    std::vector<std::string> ids;
    for (const auto i : order) ids.push_back(groups[i].id);
    return ids;
}

TEST(GroupFrames, ForestQueries) {
    const std::vector<LayoutGroup> groups = {
        group("outer", {}),          group("inner", {}, "outer"), group("leaf", {}, "inner"),
        group("second", {}, "outer"), group("orphan", {}, "nobody"), group("self", {}, "self"),
        group("ring-a", {}, "ring-b"), group("ring-b", {}, "ring-a"),
    };
    const auto children = group_children_by_parent(groups);
    ASSERT_EQ(children.at("outer").size(), 2u);
    EXPECT_EQ(children.at("outer")[0]->id, "inner");
    EXPECT_EQ(children.at("outer")[1]->id, "second");
    EXPECT_EQ(children.count("nobody"), 1u);  // made for a parent that names no group

    EXPECT_EQ(root_group_ids(groups), (std::unordered_set<std::string>{"outer", "orphan"}));
    // Children first, sibling subtrees in list order; circles are left out.
    EXPECT_EQ(ids_in(groups, groups_children_first(groups)),
              (std::vector<std::string>{"leaf", "inner", "second", "outer", "orphan"}));
}

TEST(GroupFrames, DuplicateIdIsListedOnce) {
    const std::vector<LayoutGroup> groups = {group("a", {}), group("a", {}), group("b", {}, "a")};
    EXPECT_EQ(groups_children_first(groups), (std::vector<std::size_t>{2, 0}));
}

TEST(GroupFrames, DeepNestingIsWalkedWithoutRecursion) {
    std::vector<LayoutGroup> groups;
    const int depth = 20000;
    groups.push_back(group("g0", {}));
    for (int i = 1; i < depth; ++i) groups.push_back(group("g" + std::to_string(i), {}, "g" + std::to_string(i - 1)));
    const auto order = groups_children_first(groups);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(order.front(), static_cast<std::size_t>(depth - 1));
    EXPECT_EQ(order.back(), 0u);
}

class Refit : public ::testing::Test {
protected:
    Refit() {
        in.group_base_padding = 10;
        in.group_label_band = 20;  // top inset 30, side inset 10
    }
    void lock(const std::string& id, glm::vec2 position, glm::vec2 size) {
        out.nodes[id] = NodeBox{position, size};
        locked.insert(id);
    }
    LayoutInput in;
    LayoutOutput out;
    LockedNodes locked;
};

TEST_F(Refit, NestedGroupsGrowAroundALockedNode) {
    in.groups = {group("A", {}), group("B", {"n"}, "A")};
    lock("n", {100, 100}, {20, 10});
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("B"), (GroupBox{{90, 70}, {40, 50}, 0}));
    EXPECT_EQ(out.groups.at("A"), (GroupBox{{80, 40}, {60, 90}, 0}));
}

TEST_F(Refit, LayoutFrameIsUnitedWithTheNewOne) {
    in.groups = {group("g", {"n", "free"})};
    lock("n", {100, 100}, {20, 10});
    out.nodes["free"] = NodeBox{{0, 0}, {500, 500}};  // not locked: not fitted
    out.groups["g"] = GroupBox{{95, 0}, {100, 300}, 3};
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{90, 0}, {105, 300}, 3}));

    // A locked node inside the frame leaves the frame as it was.
    out.groups["g"] = GroupBox{{0, 0}, {400, 400}, 1};
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{0, 0}, {400, 400}, 1}));
}

TEST_F(Refit, GroupsWithoutLockedContentAreLeftAlone) {
    in.groups = {group("kept", {"free"}), group("absent", {"free"}), group("parent", {}),
                 group("child", {}, "parent")};
    lock("n", {0, 0}, {1, 1});
    out.nodes["free"] = NodeBox{{0, 0}, {10, 10}};
    out.groups["kept"] = GroupBox{{5, 5}, {1, 1}, 0};
    out.groups["child"] = GroupBox{{5, 5}, {1, 1}, 0};  // from the layout only: the parent ignores it
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("kept"), (GroupBox{{5, 5}, {1, 1}, 0}));
    EXPECT_EQ(out.groups.count("absent"), 0u);
    EXPECT_EQ(out.groups.count("parent"), 0u);
}

TEST_F(Refit, MinimumWidthWidensEvenly) {
    in.groups = {group("g", {"n"})};
    in.groups[0].min_width = 100;
    lock("n", {100, 100}, {20, 10});
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{60, 70}, {100, 50}, 0}));
}

TEST_F(Refit, CircularParentsAreFittedLast) {
    in.groups = {group("x", {"n"}, "y"), group("y", {}, "x")};
    lock("n", {100, 100}, {20, 10});
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_EQ(out.groups.at("x"), (GroupBox{{90, 70}, {40, 50}, 0}));
    EXPECT_EQ(out.groups.at("y"), (GroupBox{{80, 40}, {60, 90}, 0}));
}

TEST_F(Refit, NothingLockedChangesNothing) {
    in.groups = {group("g", {"n"})};
    out.nodes["n"] = NodeBox{{0, 0}, {10, 10}};
    refit_groups_around_locked_nodes(out, in, locked);
    EXPECT_TRUE(out.groups.empty());
}

}  // namespace
