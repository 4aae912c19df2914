/*
 * Pins when the override store reports a change, since its setters differ: an equal position or
 * group size leaves the flag alone, while an equal node size raises it. The flag stays up until
 * clear_changed, so the tests clear it before the call they examine. The last test covers a
 * separate rule, which subgraph boxes are derived from their contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_result.hpp"

using diagram::layout::LayoutOverrides;

namespace {

TEST(LayoutOverrides, PositionChangeFlag) {
    LayoutOverrides o;
    o.set_position(7, {10, 20});
    EXPECT_TRUE(o.changed());
    o.clear_changed();
    o.set_position(7, {10, 20});
    EXPECT_FALSE(o.changed());
    o.set_position(7, {10, 21});
    EXPECT_TRUE(o.changed());
    o.clear_changed();
    o.set_position(8, {NAN, 0});
    o.clear_changed();
    // NaN never equals itself, so storing the same NaN position again counts as a change.
    o.set_position(8, {NAN, 0});
    EXPECT_TRUE(o.changed());
    // Reading an absent id throws, while has_position answers false for one.
    EXPECT_THROW((void)o.position(99), std::out_of_range);
}

TEST(LayoutOverrides, SizesWaypointsAndGroups) {
    LayoutOverrides o;
    o.set_size(1, {5, 5});
    o.clear_changed();
    o.set_size(1, {5, 5});
    EXPECT_TRUE(o.changed());

    o.clear_changed();
    o.set_edge_waypoints(3, {});
    EXPECT_TRUE(o.changed());
    EXPECT_FALSE(o.has_waypoints(3));
    o.set_edge_waypoints(3, {glm::vec2(1, 1)});
    // An empty list removes the waypoints stored just before.
    o.set_edge_waypoints(3, {});
    EXPECT_FALSE(o.has_waypoints(3));

    o.set_group_size(4, {10, 10});
    const auto& group = o.group_overrides().at(4);
    EXPECT_FALSE(group.has_position);
    EXPECT_EQ(group.position, glm::vec2(0, 0));
    o.clear_changed();
    o.set_group_size(4, {10, 10});
    EXPECT_FALSE(o.changed());
    // The position already reads (0, 0), but only as a default with has_position false, so setting
    // it to the same value is a change.
    o.set_group_position(4, {0, 0});
    EXPECT_TRUE(o.changed());

    LayoutOverrides pinned_only;
    pinned_only.pin(2);
    pinned_only.pin(2);
    // Pins do not count as overrides for empty(), and pinning twice keeps one entry.
    EXPECT_TRUE(pinned_only.empty());
    EXPECT_TRUE(pinned_only.is_pinned(2));
    EXPECT_EQ(pinned_only.pinned().size(), 1u);
    // Pinning leaves the change flag as it was, set or clear.
    EXPECT_FALSE(pinned_only.changed());
    // The flag is still up from set_group_position, and pin must not lower it.
    o.pin(9);
    EXPECT_TRUE(o.changed());
    pinned_only.unpin(2);
    EXPECT_FALSE(pinned_only.is_pinned(2));
}

TEST(LayoutOverrides, ErasingMarksAChangeOnlyWhenAnEntryGoes) {
    LayoutOverrides o;
    o.set_position(1, {1, 2});
    o.set_size(1, {3, 4});
    o.clear_changed();
    o.erase_position(2);
    o.erase_size(2);
    EXPECT_FALSE(o.changed()) << "nothing to remove";
    o.erase_position(1);
    EXPECT_TRUE(o.changed());
    EXPECT_FALSE(o.has_position(1));
    EXPECT_TRUE(o.has_size(1));
    o.clear_changed();
    o.erase_size(1);
    EXPECT_TRUE(o.changed());
    EXPECT_TRUE(o.empty());
}

TEST(SubgraphBoxes, DerivedOnlyForFramedSubgraphsWithContents) {
    diagram::DiagramGraph graph;
    diagram::DiagramNode node;
    node.name = "n";
    const std::uint32_t n = graph.add_node(std::move(node));
    // Parent 0 puts the subgraph at the top level.
    auto add = [&](bool framed, std::vector<std::uint32_t> members, std::uint32_t parent) {
        diagram::DiagramSubgraph sg;
        sg.framed = framed ? 1 : 0;
        sg.members = std::move(members);
        sg.parent_id = parent;
        return graph.add_subgraph(std::move(sg));
    };
    const std::uint32_t with_members = add(true, {n}, 0);
    const std::uint32_t parent = add(true, {}, 0);
    // This child has no members of its own, yet its presence gives the parent contents.
    add(true, {}, parent);
    const std::uint32_t empty = add(true, {}, 0);
    const std::uint32_t unframed = add(false, {n}, 0);
    using diagram::layout::subgraph_box_is_derived;
    EXPECT_TRUE(subgraph_box_is_derived(graph, *graph.find_subgraph(with_members), false));
    // The same subgraph is not derived once the last argument is true.
    EXPECT_FALSE(subgraph_box_is_derived(graph, *graph.find_subgraph(with_members), true));
    EXPECT_TRUE(subgraph_box_is_derived(graph, *graph.find_subgraph(parent), false));
    EXPECT_FALSE(subgraph_box_is_derived(graph, *graph.find_subgraph(empty), false));
    EXPECT_FALSE(subgraph_box_is_derived(graph, *graph.find_subgraph(unframed), false));
}

}  // namespace
