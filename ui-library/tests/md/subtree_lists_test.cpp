/*
 * Builds short Markdown lists and collapsible details blocks into an element tree, then checks the
 * labels, colours and press behaviour that result. Theme and hooks have to be set before the build
 * they should affect, because the build decides which elements take presses. The helpers find
 * elements by child position, so they depend on the nesting of the built tree. A press either
 * changes the tree in place or reports to a hook, and the recorded tuples show which of the two
 * happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "md_build_fixture.hpp"

namespace {

using namespace ui2::md;
using ui2::ElementId;

const std::string kOpen = "\xE2\x96\xBC";
const std::string kClosed = "\xE2\x96\xB6";

class ListBuildTest : public ui2_test::MdBuildFixture {
protected:
    // The list element is the block's first child, and separator labels sit between its item rows.
    // An item row has at least its marker as a child while a separator has none, so the child
    // count tells them apart and the result index equals the item's position in the source.
    std::vector<ElementId> items(ElementId block) {
        std::vector<ElementId> out;
        for (const ElementId e : children(children(block)[0])) {
            if (!children(e).empty()) out.push_back(e);  // rows, not the separators
        }
        return out;
    }
};

TEST_F(ListBuildTest, MarkersAreTextOrIcons) {
    EXPECT_EQ(texts(build("- a\n- b")), (std::vector<std::string>{"\xE2\x80\xA2 ", "a", "\n", "\xE2\x80\xA2 ", "b"}));
    theme.use_icons = true;
    theme.bullet_icon = 5;
    theme.bullet_scale = 0.4f;
    // Ordered lists keep their numbers.
    EXPECT_EQ(texts(build("3. a\n4. b")), (std::vector<std::string>{"3. ", "a", "\n", "4. ", "b"}));
    const ElementId bullet = children(items(build("- a"))[0])[0];
    const ui2::IconTrait& icon = ctx.trait<ui2::IconTrait>(bullet);
    EXPECT_EQ(icon.icon_id, 5);
    EXPECT_EQ(icon.tint, theme.marker_color);
    EXPECT_FLOAT_EQ(icon.width, 6.0f);  // 0.4 x 14, rounded
    EXPECT_EQ(el(bullet).width, ui2::Size::fixed(18.0f));
    // An empty list still builds its list element, only without rows, so the first-child lookup
    // stays valid.
    EXPECT_TRUE(children(children(build(Block{ListBlock{}}))[0]).empty());
}

TEST_F(ListBuildTest, TaskBoxesReportTheirOrdinalAndDimCheckedItems) {
    std::vector<std::tuple<int, int, bool>> toggles;
    hooks.on_task_toggle = [&](int block, int ordinal, bool checked) { toggles.emplace_back(block, ordinal, checked); };
    const ElementId block = build(only_block("- [ ] a\n- plain\n- [x] b"), 7);
    const std::vector<ElementId> rows = items(block);
    ASSERT_EQ(rows.size(), 3u);
    const ElementId second_box = children(rows[2])[1];
    EXPECT_EQ(label(second_box).text, "\xE2\x98\x91 ");
    press(second_box);
    press(children(rows[0])[1]);
    // Ordinals count task items only: "plain" takes none, so "b" is 1 and "a" is 0. The flag is
    // the state before the press, true for the checked "b" and false for the unchecked "a".
    EXPECT_EQ(toggles, (std::vector<std::tuple<int, int, bool>>{{7, 1, true}, {7, 0, false}}));
    EXPECT_FLOAT_EQ(label(label_with(rows[2], "b")).style.color->a, theme.text_color.a * 0.55f);
    EXPECT_EQ(label(label_with(rows[0], "a")).style.color, theme.text_color);

    hooks.on_task_toggle = nullptr;
    const ElementId quiet = build("- [ ] a");
    // Whether a box reacts is settled at build time: with no toggle hook it is not interactable.
    EXPECT_FALSE(el(children(items(quiet)[0])[1]).interactable);
}

TEST_F(ListBuildTest, CheckedItemDimsOnlyWhatUsesItsStyle) {
    ListItem item;
    item.task = true;
    item.checked = true;
    item.children = {Block{ParagraphBlock{{PlainText{"text"}}}}, Block{HeadingBlock{1, false, {PlainText{"head"}}}},
                     Block{CodeBlock{"", "code", CodeOrigin::Fenced}}};
    const ElementId block = build(Block{ListBlock{false, 1, {item}}});
    // The bare 0.55 is the dimming factor times a text alpha of 1. The heading and the code bring
    // their own colours and keep them undimmed.
    EXPECT_FLOAT_EQ(label(label_with(block, "text")).style.color->a, 0.55f);
    EXPECT_EQ(label(label_with(block, "head")).style.color, theme.heading_color);
    EXPECT_EQ(label(named(block, "md_code_text")).style.color, theme.code_text_color);
}

class DetailsBuildTest : public ui2_test::MdBuildFixture {
protected:
    const std::string closed_details = "<details><summary>Sum</summary>\n\nbody\n</details>";
    ElementId header_of(ElementId block) { return children(children(block)[0])[0]; }
    ElementId arrow_of(ElementId block) { return children(header_of(block))[0]; }
    // Valid only for a block that has a body; otherwise the header is the sole child and index 1
    // does not exist.
    ElementId body_of(ElementId block) { return children(children(block)[0])[1]; }
    std::vector<std::tuple<int, int, bool>> toggled;
};

// The same element ids are checked after each press, so the toggle happens in the existing tree
// without a rebuild.
TEST_F(DetailsBuildTest, WithoutHooksTheBlockTogglesItself) {
    const ElementId block = build(closed_details);
    EXPECT_EQ(label(arrow_of(block)).text, kClosed);
    EXPECT_FALSE(el(body_of(block)).active);
    EXPECT_FALSE(label(label_with(block, "Sum")).selectable);
    press(header_of(block));
    EXPECT_EQ(label(arrow_of(block)).text, kOpen);
    EXPECT_TRUE(el(body_of(block)).active);
    press(header_of(block));
    EXPECT_EQ(label(arrow_of(block)).text, kClosed);
    EXPECT_FALSE(el(body_of(block)).active);
}

TEST_F(DetailsBuildTest, WithoutBodyOrSummary) {
    const ElementId block = build(Block{DetailsBlock{}});
    EXPECT_EQ(texts(block), (std::vector<std::string>{kClosed, "Details"}));
    ASSERT_EQ(children(children(block)[0]).size(), 1u) << "no body";
    press(header_of(block));
    EXPECT_EQ(label(arrow_of(block)).text, kOpen);
}

TEST_F(DetailsBuildTest, QueryAndToggleTogetherLeaveTheStateToTheCaller) {
    bool answer = false;
    hooks.is_details_open = [&](int, int, bool default_open) {
        EXPECT_FALSE(default_open);
        return answer;
    };
    // Here the flag is the state being asked for, unlike the task hook: pressing the closed block
    // reports true, pressing the open one false.
    hooks.on_details_toggled = [&](int block, int ordinal, bool open) { toggled.emplace_back(block, ordinal, open); };
    const ElementId closed = build(only_block(closed_details), 3);
    press(header_of(closed));
    EXPECT_EQ(label(arrow_of(closed)).text, kClosed) << "the caller rebuilds";
    EXPECT_FALSE(ctx.try_trait<ui2::PointerTrait>(arrow_of(closed)));

    answer = true;
    const ElementId open = build(only_block(closed_details), 3);
    EXPECT_TRUE(el(body_of(open)).active);
    // Once open, the header gives up its press handling so that the summary text can be selected.
    EXPECT_FALSE(ctx.try_trait<ui2::PointerTrait>(header_of(open))) << "an open block closes by its arrow";
    EXPECT_TRUE(label(label_with(open, "Sum")).selectable);
    press(arrow_of(open));
    EXPECT_EQ(toggled, (std::vector<std::tuple<int, int, bool>>{{3, 0, true}, {3, 0, false}}));
}

// A caller with only one of the two hooks still gets a block that reacts to
// clicks: the builder toggles it itself.
TEST_F(DetailsBuildTest, EitherHookAloneStillToggles) {
    hooks.is_details_open = [](int, int, bool) { return true; };
    const ElementId from_query = build(closed_details);
    EXPECT_EQ(label(arrow_of(from_query)).text, kOpen) << "starts in the query's answer";
    // The query would still answer true, yet the press closes the block: the answer only sets the
    // starting state.
    press(header_of(from_query));
    EXPECT_EQ(label(arrow_of(from_query)).text, kClosed);
    EXPECT_FALSE(el(body_of(from_query)).active);

    hooks = {};
    hooks.on_details_toggled = [&](int block, int ordinal, bool open) { toggled.emplace_back(block, ordinal, open); };
    const ElementId from_block = build(closed_details);
    press(header_of(from_block));
    EXPECT_EQ(label(arrow_of(from_block)).text, kOpen);
    EXPECT_TRUE(el(body_of(from_block)).active);
    // Without the query hook the toggle hook is not called, even though the block did open.
    EXPECT_TRUE(toggled.empty());
}

TEST_F(DetailsBuildTest, OrdinalsCountInBuildOrderAcrossNesting) {
    std::vector<int> asked;
    hooks.is_details_open = [&](int, int ordinal, bool) {
        asked.push_back(ordinal);
        return true;
    };
    ListItem first;
    first.children.push_back(Block{DetailsBlock{{PlainText{"a"}}, false, {}}});
    ListItem second;
    second.children.push_back(Block{ParagraphBlock{{PlainText{"x"}}}});
    second.children.push_back(Block{DetailsBlock{{PlainText{"b"}}, false, {Block{ParagraphBlock{{PlainText{"y"}}}}}}});
    build(Block{ListBlock{false, 1, {first, second}}});
    // One query per details block, numbered across list items at different depths, not restarted
    // for each item.
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
}

}  // namespace
