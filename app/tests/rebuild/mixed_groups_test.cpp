/*
 * Checks how group frames are computed over the drawn parts of a mixed diagram, and which elements
 * a collapsed group hides. Each test adds groups to the document, then calls frames(), which runs
 * the steps in their needed order: member lists, node maps, the hidden set, then the boxes. The
 * member lists stay in the fixture because later calls on the same document, such as
 * collapsed_group_of_members, take them again. Expected frames are worked out from the fixed boxes
 * of m1, m2 and m3, so changing those boxes changes most of the numbers below.
 */
#include "app/rebuild/mixed_groups.hpp"

#include <gtest/gtest.h>

#include "app/views/part_ids.hpp"
#include "mixed_fixture.hpp"

namespace app::detail {
namespace {

using testing::MixedDocument;
using Set = std::unordered_set<std::string>;

// Spells a rectangle out for failure messages, as position then size.
std::string text_of(const ui2::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Two parts: m1 at (100, 100) 80 by 40 and m3 in "a", m2 in "b".
struct MixedGroups : ::testing::Test {
    // The element "off" is in the document but has no node in either part, which gives the tests a
    // member that exists and is not drawn.
    MixedGroups() {
        mixed.parts.push_back(testing::flowchart_part(
            "a", {{"M1", "m1", {100, 100, 80, 40}}, {"M3", "m3", {400, 400, 40, 40}}}));
        mixed.parts.push_back(testing::flowchart_part("b", {{"M2", "m2", {300, 200, 60, 30}}}));
        for (const char* id : {"m1", "m2", "m3", "off"}) doc.element(id);
    }

    // Recomputes everything on each call, so groups added between two calls are seen. A null set
    // means that nothing is collapsed.
    std::vector<MixedGroup> frames(const Set* collapsed = nullptr) {
        members = model::group_members_by_group(doc.document);
        maps = element_node_maps(mixed);
        const Set hidden = hidden_group_members(doc.document, members, collapsed);
        return build_mixed_group_boxes(doc.view, doc.document, members, mixed, maps, hidden, collapsed);
    }

    // The pointer leads into the list passed in and is valid only while that list lives unchanged.
    // It is null when the group got no frame, and callers that dereference it directly count on
    // the frame being there.
    const MixedGroup* frame_of(const std::vector<MixedGroup>& list, std::string_view id) {
        for (const MixedGroup& g : list) {
            if (g.element_id == id) return &g;
        }
        return nullptr;
    }

    MixedState mixed;
    MixedDocument doc;
    model::GroupMembers members;
    std::vector<ElementNodeMap> maps;
};

TEST_F(MixedGroups, FramesHoldTheirMembersWithMarginsAndATitleBand) {
    doc.group("one", {"m1"}, "One");
    doc.group("across", {"m1", "m2"});
    doc.group("twice", {"m1", "m1"});
    const std::vector<MixedGroup> list = frames();
    // The checks below go by index, so they also pin the order: frames come out in the order the
    // groups were added.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].element_id, "one");
    EXPECT_EQ(list[0].label, "One");
    // A frame leaves 24 at the left, right and bottom and 50 at the top. For m1 at (100, 100) 80
    // by 40 that gives x 100 - 24 = 76, y 100 - 50 = 50, width 80 + 48 = 128 and height 40 + 74 =
    // 114.
    EXPECT_EQ(list[0].frame, (ui2::Rect{76, 50, 128, 114})) << text_of(list[0].frame);
    EXPECT_EQ(list[0].layer, 0);
    EXPECT_EQ(list[0].count, 1);
    // The union of m1 and m2 runs from (100, 100) to (360, 230), so it is 260 by 130 before the
    // margins are added.
    EXPECT_EQ(list[1].frame, (ui2::Rect{76, 50, 308, 204})) << "over both parts: " << text_of(list[1].frame);
    EXPECT_EQ(list[2].frame, list[0].frame) << "a member listed twice counts once in the frame";
    EXPECT_EQ(list[2].count, 2) << "and twice in the count";
}

TEST_F(MixedGroups, NestedFramesKeepTheirMargins) {
    // The outer group is added before the inner one it contains, so its frame cannot depend on the
    // inner frame having been listed earlier.
    doc.group("outer", {"inner", "m2"});
    doc.group("inner", {"m1"});
    const std::vector<MixedGroup> list = frames();
    ASSERT_EQ(list.size(), 2u);
    const MixedGroup& outer = *frame_of(list, "outer");
    const MixedGroup& inner = *frame_of(list, "inner");
    EXPECT_EQ(inner.frame, (ui2::Rect{76, 50, 128, 114}));
    // On the left and top the inner frame is the outermost content, so the margins add up: 76 - 24
    // = 52 and 50 - 50 = 0. On the right and bottom m2 reaches further than the inner frame, 360
    // against 204 and 230 against 164, and decides instead.
    EXPECT_EQ(outer.frame.x, inner.frame.x - 24);
    EXPECT_EQ(outer.frame.y, inner.frame.y - 50);
    EXPECT_EQ(outer.frame.x + outer.frame.width, 360 + 24) << "m2's right side";
    EXPECT_EQ(outer.frame.y + outer.frame.height, 230 + 24) << "m2's bottom";
    // The count takes direct members only: the inner group and m2, not m1.
    EXPECT_EQ(outer.count, 2);
}

TEST_F(MixedGroups, GroupsWithoutADrawnMemberOrOutsideTheFreeOnesGetNoFrame) {
    doc.group("empty", {});
    // One member exists without being drawn, the other is not an element of the document at all.
    doc.group("undrawn", {"off", "nowhere"});
    doc.group("in-part", {"m1"});
    // Its member m1 is drawn, so the region_id alone is what keeps this group from getting a
    // frame.
    model::set_property(doc.document.find_mutable_element("in-part")->properties, "region_id", "a");
    // A group whose only member is a group without a frame gets none either.
    doc.group("nested-undrawn", {"undrawn"});
    doc.element("plain");
    doc.compose("plain", "m1");  // not a group: no members
    EXPECT_TRUE(frames().empty());
}

TEST_F(MixedGroups, ACollapsedGroupIsABoxAtItsStoredPosition) {
    doc.group("folded", {"m1", "m2", "inside"}, "Folded");
    doc.group("inside", {"m3"});
    doc.group("unplaced", {"m1"});
    doc.group("open", {"m2"});
    doc.store_position("folded", 500, 600);
    doc.view.layout.nodes["unplaced"].x = 10;  // an entry without a position
    // Only keys built by group_key fold a group here. The set also holds a key for a group that
    // does not exist, a plain element id and a bare prefix, and none of these may add a box or
    // hide anything.
    const Set collapsed{group_key("folded"), group_key("unplaced"), group_key("missing"), "folded", "group\x1F"};
    const std::vector<MixedGroup> list = frames(&collapsed);
    ASSERT_EQ(list.size(), 2u) << "the collapsed group's inner group and the unplaced one get none";
    EXPECT_EQ(list[0].element_id, "folded");
    // The box sits at the stored position with a fixed size of 200 by 64; the members' boxes have
    // no part in it.
    EXPECT_EQ(list[0].frame, (ui2::Rect{500, 600, 200, 64}));
    EXPECT_EQ(list[0].layer, 1);
    EXPECT_EQ(list[0].count, 3);
    // This group still gets its entry although its one member, m2, is hidden by the collapsed
    // group.
    EXPECT_EQ(list[1].element_id, "open");
    EXPECT_EQ(list[1].layer, 0);

    // The hidden set reaches through the nested group to m3, but leaves out the collapsed group
    // itself, since its box stands in for the members.
    EXPECT_EQ(hidden_group_members(doc.document, members, &collapsed), (Set{"m1", "m2", "m3", "inside"}));
    EXPECT_TRUE(hidden_group_members(doc.document, members, nullptr).empty());

    // The map's values point into the list, so the list has to outlive the map and must not be
    // changed while the map is in use.
    const CollapsedGroupMap hiding = collapsed_group_of_members(list, doc.document, members);
    EXPECT_EQ(hiding.size(), 4u);
    EXPECT_EQ(hiding.at("m3"), &list[0]) << "a member of a nested group";
    EXPECT_FALSE(hiding.contains("folded"));
}

TEST_F(MixedGroups, OfTwoCollapsedFramesTheLaterHoldsTheirCommonMember) {
    doc.group("first", {"m1", "m2"});
    doc.group("second", {"m2"});
    doc.store_position("first", 0, 0);
    doc.store_position("second", 0, 300);
    // Both groups contain m2, and the map can name one frame per member. The frame later in the
    // list overwrites the earlier one, while m1 stays with the first.
    const Set collapsed{group_key("first"), group_key("second")};
    const std::vector<MixedGroup> list = frames(&collapsed);
    ASSERT_EQ(list.size(), 2u);
    const CollapsedGroupMap hiding = collapsed_group_of_members(list, doc.document, members);
    EXPECT_EQ(hiding.at("m1"), &list[0]);
    EXPECT_EQ(hiding.at("m2"), &list[1]);
}

TEST_F(MixedGroups, MembershipCyclesEndQuietly) {
    doc.group("g1", {"g2", "m1"});
    doc.group("g2", {"g1", "m2"});
    doc.group("self", {"self", "m3"});
    const std::vector<MixedGroup> list = frames();
    ASSERT_EQ(list.size(), 3u);
    // Walking g2 meets g1, which leads back to g2. The frame therefore closes around m2 alone, and
    // m1, which is reachable only through g1, does not widen it.
    const ui2::Rect g2 = frame_of(list, "g2")->frame;
    EXPECT_EQ(g2, (ui2::Rect{300 - 24, 200 - 50, 60 + 48, 30 + 74})) << "g1 adds nothing inside g2";
    EXPECT_EQ(frame_of(list, "self")->frame, (ui2::Rect{400 - 24, 400 - 50, 40 + 48, 40 + 74}));

    Set out;
    Set visiting;
    collect_group_members(doc.document, members, "g1", out, visiting);
    // The start is in the result because g2 lists it as a member. The walk adds what it meets as a
    // member, not the group it began with.
    EXPECT_EQ(out, (Set{"g1", "g2", "m1", "m2"}));
    EXPECT_TRUE(visiting.empty()) << "holds only the chain being walked";
    EXPECT_TRUE(group_members_of(members, "m1").empty());
}

TEST_F(MixedGroups, AVeryLongChainOfGroupsEndsWithoutExhaustingTheStack) {
    constexpr int kDepth = 20000;
    doc.group("chain0", {"chain1"});
    // Each group holds just the next one, so a walk that recursed once per level would go 20000
    // calls deep before it reached m1.
    for (int i = 1; i < kDepth; ++i) doc.group("chain" + std::to_string(i), {"chain" + std::to_string(i + 1)});
    doc.group("chain" + std::to_string(kDepth), {"m1"});
    const Set collapsed{group_key("chain0")};
    doc.store_position("chain0", 0, 0);
    const std::vector<MixedGroup> list = frames(&collapsed);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].element_id, "chain0");
    EXPECT_EQ(list[0].layer, 1);
    // A complete walk would hide chain1 to chain20000 and m1, which is 20001 entries. A smaller
    // result shows that the walk stops at some depth, so members nested deeper than that are not
    // reported as hidden.
    EXPECT_LT(hidden_group_members(doc.document, members, &collapsed).size(), static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace app::detail
