/*
 * Checks how the two stored ends of a selection become an ordered range, roles and copied text,
 * for labels under a scope and for the items of a virtual list. Anchor and focus may come in
 * either order: normalized_range sorts them, by the order of the elements in the scope or by item
 * index, and roles and text are expected to agree with that range. A range that is empty or cannot
 * be ordered is invalid, which means role None and no text. A last test covers the pinch tracker,
 * which shares no state with the rest.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/pinch_tracker.hpp"
#include "ui2/input/text_selection.hpp"
#include "ui2/input/text_selection_handler.hpp"

namespace {

using ui2::ElementId;
using ui2::SelectionRole;
using ui2_test::LogCapture;

// A scope with selectable labels under it.
class CrossSelectionTest : public ::testing::Test {
protected:
    CrossSelectionTest() {
        ui2::Element s;
        s.name = "scope";
        s.trait_bits |= ui2::ElementFlag::SelectionScope;
        scope = ctx.create(std::move(s), 0);
    }
    // source_offset is where the label's text begins inside the shared source; a label without a
    // source is copied from its own text.
    ElementId label(std::string text, std::shared_ptr<void> source = nullptr, int32_t source_offset = 0) {
        const ElementId id = ctx.create("l" + std::to_string(labels.size()), scope);
        ui2::LabelTrait l;
        l.text = std::move(text);
        l.selectable = 1;
        l.selection_source = std::move(source);
        l.source_offset = source_offset;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        labels.push_back(id);
        return id;
    }
    ui2::CrossSelection select(ElementId a, int32_t ao, ElementId f, int32_t fo) const {
        return ui2::CrossSelection{scope, {static_cast<int32_t>(a), ao}, {static_cast<int32_t>(f), fo}, true};
    }

    ui2::UIContext ctx;
    ElementId scope = 0;
    std::vector<ElementId> labels;
};

TEST_F(CrossSelectionTest, BackwardSelectionIsNormalisedAndRolesFollowTheScopeOrder) {
    const ElementId a = label("one"), b = label("two"), c = label("three");
    const ui2::CrossSelection sel = select(c, 2, a, 1);
    const ui2::NormalizedRange r = sel.normalized_range(ctx);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.start, (ui2::SelectionPoint{static_cast<int32_t>(a), 1}));
    EXPECT_EQ(r.end, (ui2::SelectionPoint{static_cast<int32_t>(c), 2}));
    EXPECT_EQ(sel.role_of(ctx, a), SelectionRole::First);
    EXPECT_EQ(sel.role_of(ctx, b), SelectionRole::Middle);
    EXPECT_EQ(sel.role_of(ctx, c), SelectionRole::Last);
    EXPECT_EQ(sel.role_of(ctx, scope), SelectionRole::None);
}

TEST_F(CrossSelectionTest, OneElementNeedsNoScopeAndCollapsedSelectsNothing) {
    const ElementId a = label("hello"), b = label("x");
    ui2::CrossSelection sel = select(a, 5, a, 2);
    // Within one element the offsets alone give the order, so 5 and 2 become 2 to 5 without a
    // scope to look in.
    sel.scope = 0;
    const ui2::NormalizedRange r = sel.normalized_range(ctx);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.start.offset, 2);
    EXPECT_EQ(sel.role_of(ctx, a), SelectionRole::Single);
    EXPECT_EQ(sel.role_of(ctx, b), SelectionRole::None);
    EXPECT_EQ(sel.selected_text(ctx), "llo");

    const ui2::CrossSelection collapsed = select(a, 3, a, 3);
    EXPECT_FALSE(collapsed.normalized_range(ctx).valid);
    EXPECT_EQ(collapsed.role_of(ctx, a), SelectionRole::None);
    EXPECT_EQ(collapsed.selected_text(ctx), "");
    EXPECT_EQ(collapsed.joined_text(ctx, "|"), "");
}

TEST_F(CrossSelectionTest, ScopeZeroAcrossElementsIsSilentlyEmpty) {
    LogCapture log;
    const ElementId a = label("ab"), b = label("cd");
    ui2::CrossSelection sel = select(a, 0, b, 1);
    // Without a scope two elements cannot be ordered. That gives an invalid range but no warning,
    // unlike an element missing from a scope that is set.
    sel.scope = 0;
    EXPECT_FALSE(sel.normalized_range(ctx).valid);
    EXPECT_EQ(sel.selected_text(ctx), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CrossSelectionTest, AnEndOutsideTheScopeWarnsAndEverythingIsEmpty) {
    const ElementId a = label("ab"), b = label("cd"), c = label("ef");
    const ui2::CrossSelection sel = select(a, 0, c, 1);
    ctx.destroy(c);
    // Opened after the destroy, so the count below holds only warnings from the four calls, one
    // from each; a call that sorted the ends twice would raise it.
    LogCapture log;
    EXPECT_FALSE(sel.normalized_range(ctx).valid);
    EXPECT_EQ(sel.role_of(ctx, b), SelectionRole::None);
    EXPECT_EQ(sel.selected_text(ctx), "");
    EXPECT_EQ(sel.joined_text(ctx, "\n"), "");
    EXPECT_EQ(log.count(2, "CrossSelection::normalized_range: element not found in scope " + std::to_string(scope)),
              4u);
}

TEST_F(CrossSelectionTest, PlainLabelsJoinWithNewlinesAndClampOffsets) {
    const ElementId a = label("ab");
    label("cd");
    const ElementId c = label("ef");
    EXPECT_EQ(select(a, 1, c, 1).selected_text(ctx), "b\ncd\ne");
    EXPECT_EQ(select(a, -7, c, 99).selected_text(ctx), "ab\ncd\nef");
    EXPECT_EQ(select(c, 1, a, 1).joined_text(ctx, " | "), "b | cd | e");
}

TEST_F(CrossSelectionTest, EmptyPiecesGetNoSeparatorInCopyTextButDoInJoinedText) {
    const ElementId a = label("ab");
    const ElementId b = label("");
    const ElementId c = label("cd");
    EXPECT_EQ(select(a, 2, c, 1).selected_text(ctx), "c");
    // The pieces are an empty rest of ab, the empty label and c: joined_text sets two separators
    // between three pieces, while selected_text drops empty pieces with their separators.
    EXPECT_EQ(select(a, 2, c, 1).joined_text(ctx, "|"), "||c");
    EXPECT_EQ(ui2::elements_between(ctx, scope, a, c), (std::vector<ElementId>{a, b, c}));
    // Unlike a selection, elements_between does not sort its ends; the wrong order gives an empty
    // list.
    EXPECT_TRUE(ui2::elements_between(ctx, scope, c, a).empty());
}

TEST_F(CrossSelectionTest, LabelsSharingASourceAreCopiedInOneCall) {
    // Shared with the lambda, so the test can read the ranges asked for. The fixed DOC makes text
    // from the source easy to tell from text and separators added around it.
    auto calls = std::make_shared<std::vector<std::pair<int32_t, int32_t>>>();
    auto source = std::make_shared<ui2::SelectionTextSource>([calls](int32_t from, int32_t to) {
        calls->emplace_back(from, to);
        return std::string("DOC");
    });
    const ElementId plain = label("pre");
    const ElementId a = label("abcd", source, 0);
    const ElementId b = label("efg", source, 10);
    // Label offsets become source offsets: 0 + 2 = 2 and 10 + 3 = 13. The one call also spans 4 to
    // 10, which belongs to neither label.
    EXPECT_EQ(select(a, 2, b, 3).selected_text(ctx), "DOC");
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ((*calls)[0], (std::pair<int32_t, int32_t>{2, 13}));
    // A plain label before a sourced run: a blank line between them.
    EXPECT_EQ(select(plain, 1, b, 1).selected_text(ctx), "re\n\nDOC");
    // The run starts at the beginning of its first label, 0, and ends at 10 + 1 = 11; the plain
    // label is not part of it.
    EXPECT_EQ((*calls)[1], (std::pair<int32_t, int32_t>{0, 11}));
}

// A list with item texts and rows for a window of items.
class ItemList : public ui2::VirtualList {
public:
    // The base is initialized before items_, so size() is read while items still holds its
    // strings.
    ItemList(ui2::UIContext& ctx, std::vector<std::string> items)
        : VirtualList(ctx, 0, ui2::VirtualListConfig{static_cast<int32_t>(items.size()), 20.0f}),
          items_(std::move(items)) {
        // The lambda keeps this, so the list must stay at one address; at() throws if an index
        // outside the items is asked for.
        set_text_func([this](int i) { return items_.at(static_cast<std::size_t>(i)); });
    }
    std::vector<std::string> items_;
};

class VirtualizedSelectionTest : public ::testing::Test {
protected:
    VirtualizedSelectionTest() : list(ctx, {"alpha", "", "gamma"}) {
        list_id = ctx.create("list", 0);
        ctx.set_trait<ui2::VirtualListTrait>(list_id, ui2::VirtualListTrait{&list});
    }
    ui2::VirtualizedSelection select(int32_t ai, int32_t ao, int32_t fi, int32_t fo) const {
        return ui2::VirtualizedSelection{list_id, {ai, ao}, {fi, fo}, true};
    }

    ui2::UIContext ctx;
    ItemList list;
    ElementId list_id = 0;
};

TEST_F(VirtualizedSelectionTest, BackwardRangeCopiesSlicesWithBlankLinesAndSkipsEmptyItems) {
    const ui2::VirtualizedSelection sel = select(2, 3, 0, 1);
    // The ends are sorted to {0, 1} and {2, 3}: lpha and gam. Item 1 is empty and adds no second
    // blank line, yet it still has the role Middle below.
    EXPECT_EQ(sel.selected_text(ctx), "lpha\n\ngam");
    EXPECT_EQ(sel.selected_text_from_items(ctx), "lpha\n\ngam");
    const ui2::NormalizedRange r = sel.normalized_range();
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.start, (ui2::SelectionPoint{0, 1}));
    const SelectionRole roles[] = {SelectionRole::First, SelectionRole::Middle, SelectionRole::Last,
                                   SelectionRole::None};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.role_of_index(i), roles[i]) << i;
        EXPECT_EQ(sel.role_of(i), roles[i]) << i;
    }
}

TEST_F(VirtualizedSelectionTest, OneItemAndCollapsedSelections) {
    EXPECT_EQ(select(0, 4, 0, 1).selected_text(ctx), "lph");
    EXPECT_EQ(select(0, 4, 0, 1).role_of(0), SelectionRole::Single);
    const ui2::VirtualizedSelection collapsed = select(0, 2, 0, 2);
    EXPECT_FALSE(collapsed.normalized_range().valid);
    EXPECT_EQ(collapsed.normalized_range().start, (ui2::SelectionPoint{-1, 0}));
    EXPECT_EQ(collapsed.role_of(0), SelectionRole::None);
    EXPECT_EQ(collapsed.selected_text(ctx), "");
}

TEST_F(VirtualizedSelectionTest, EndsPastTheListStopAtItsLastItem) {
    // Item 9 becomes the end of item 2: its offset 1 is not used, so gamma is copied whole. In the
    // same way item -3 becomes the start of item 0.
    EXPECT_EQ(select(0, 2, 9, 1).selected_text(ctx), "pha\n\ngamma");
    EXPECT_EQ(select(-3, 0, 0, 2).selected_text_from_items(ctx), "al");
}

TEST_F(VirtualizedSelectionTest, AListElementWithoutAListGivesNoText) {
    ui2::VirtualizedSelection sel = select(0, 0, 2, 5);
    sel.list = ctx.create("plain", 0);
    EXPECT_EQ(sel.selected_text(ctx), "");
    EXPECT_EQ(sel.selected_text_from_items(ctx), "");
}

TEST(VirtualizedSelectionClamp, EndsStayInsideTheItemsOrTheSelectionClears) {
    struct Case {
        const char* name;
        ui2::SelectionPoint anchor, focus;
        bool stays;
        ui2::SelectionPoint anchor_after, focus_after;
    };
    const Case cases[] = {
        {"negative offset", {0, -4}, {2, 1}, true, {0, 0}, {2, 1}},
        {"offset past the item", {1, 0}, {2, 40}, true, {1, 0}, {2, 5}},
        {"item past the count", {0, 0}, {3, 0}, false, {-1, 0}, {-1, 0}},
        {"negative item", {-1, 0}, {1, 0}, false, {-1, 0}, {-1, 0}},
    };
    // Offsets are clamped to these lengths, so 40 in item 2 becomes 5. An item index outside 0 to
    // 2 is not moved but clears the selection, unlike when text is copied.
    const auto length = [](int32_t i) { return i == 0 ? 5 : i == 1 ? 0 : 5; };
    for (const Case& c : cases) {
        ui2::VirtualizedSelection sel{7, c.anchor, c.focus, true};
        sel.clamp_to_items(3, length);
        EXPECT_EQ(sel.active, c.stays) << c.name;
        EXPECT_EQ(sel.anchor, c.anchor_after) << c.name;
        EXPECT_EQ(sel.focus, c.focus_after) << c.name;
        if (!c.stays) {
            EXPECT_EQ(sel.list, 0u) << c.name;
        }
    }
}

TEST_F(VirtualizedSelectionTest, HandlerClearsTheSelectionOfADestroyedListAndStopsTheDrag) {
    ui2::TextSelectionHandler handler;
    // Offset 9 is past gamma's 5 bytes. Sync pulls it back and the drag goes on, since the list
    // and both items still exist.
    handler.virtualized = select(0, 1, 2, 9);
    handler.dragging = true;
    handler.sync_virtualized_selection(ctx);
    EXPECT_TRUE(handler.virtualized.active);
    EXPECT_EQ(handler.virtualized.focus.offset, 5);
    EXPECT_TRUE(handler.dragging);

    ctx.destroy(list_id);
    handler.sync_virtualized_selection(ctx);
    EXPECT_FALSE(handler.virtualized.active);
    EXPECT_EQ(handler.virtualized.list, 0u);
    EXPECT_EQ(handler.virtualized.anchor, (ui2::SelectionPoint{-1, 0}));
    EXPECT_FALSE(handler.dragging);
}

TEST(PinchTracker, ReportsRelativeChangeOnlyBetweenConsecutiveTwoPointerFrames) {
    struct Step {
        float distance;
        int pointers;
        float expected;
    };
    const Step steps[] = {
        {100, 2, 0.0f},   // first frame: no previous distance
        {110, 2, 0.1f},   // 100 -> 110
        {110, 1, 0.0f},   // one pointer resets
        {120, 2, 0.0f},   // so this is a first frame again
        {0, 2, -1.0f},    // both pointers meet
        {50, 2, 0.0f},    // previous distance 0 is not above 1e-6
    };
    ui2::input::PinchTracker tracker;
    for (const Step& s : steps) {
        // The second pointer is at (0.6 d, 0.8 d), whose distance from the origin is d, so both
        // axes count. The result is change over previous distance: (110 - 100) / 100 = 0.1 and (0
        // - 120) / 120 = -1.
        EXPECT_NEAR(tracker.update(0, 0, s.distance * 0.6f, s.distance * 0.8f, s.pointers), s.expected, 1e-5f)
            << s.distance << " " << s.pointers;
    }
}

}  // namespace
