/*
 * Exercises context menus from the items on an owner element to the selection that comes back.
 * owner() creates the element and records each reported choice, a menu is then opened at a point,
 * and entries are chosen by a click or by an index path. rows() and open_submenu_of() look up the
 * elements of a menu, so they are of use only while it is open. Much of the rest concerns cleanup:
 * popups, submenus and the record of open menus have to go together, whether the menu is closed,
 * its element destroyed or its popup removed directly.
 */
#include "ui2/components/context_menu.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ContextMenuItem;
using ui2::ElementId;
using Items = std::vector<ContextMenuItem>;

// The default of -1 is also what an item built without an id reports, as the provider test shows
// for "Delete".
ContextMenuItem entry(const std::string& label, int id = -1) {
    ContextMenuItem item(label);
    item.id = id;
    return item;
}
// Having children is what makes an item a submenu; there is no flag to set. The list is taken by
// value and moved, so nested menus can be written inline.
ContextMenuItem submenu(const std::string& label, Items children) {
    ContextMenuItem item(label);
    item.children = std::move(children);
    return item;
}
// Has no label, but it still takes up an index: in Cut, separator, Paste the last entry is number
// 2.
ContextMenuItem separator() {
    ContextMenuItem item;
    item.separator = true;
    return item;
}

// One reported choice. The path counts from the top level down, so {1, 0} is the first entry in
// the submenu of the second item. Equality compares path, label and id together.
struct Selection {
    std::vector<int> path;
    std::string label;
    int id = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

class ContextMenuTest : public WidgetFixture {
protected:
    // An element carrying a menu; submenus open as soon as the pointer rests.
    ElementId owner(Items items, glm::vec2 size = {90, 30}, const std::string& name = "canvas") {
        ui2::ElementBuilder b;
        b.name(name).position({20, 20}).width(ui2::Size::fixed(size.x)).height(ui2::Size::fixed(size.y));
        b.context_menu(std::move(items), [this](std::span<const int> path, const std::string& label, int id) {
            // The span only views the path, so its numbers are copied into a vector that outlives
            // the callback.
            selections.push_back({{path.begin(), path.end()}, label, id});
        });
        const ElementId id = ctx.create(std::move(b), 0);
        // With no delay, enter() on a row opens its submenu at once and the tests need not wait.
        ctx.trait<ui2::ContextMenuTrait>(id).submenu_hover_delay = 0.0f;
        // The popup's width can follow the owner's computed width, so the layout has to be done
        // before a menu is opened.
        ctx.update_layout();
        return id;
    }
    ui2::ContextMenuTrait& config(ElementId id) { return ctx.trait<ui2::ContextMenuTrait>(id); }
    std::vector<ElementId> rows(ElementId id) {
        // Copied so that a test can keep the ids while the menu changes or closes.
        const auto span = ui2::context_menu_item_ids(ctx, id);
        return {span.begin(), span.end()};
    }
    // Rests the pointer on a row with children; the submenu it opened.
    ElementId open_submenu_of(ElementId menu_owner, ElementId row) {
        enter(row);
        const auto chain = ui2::context_menu_submenu_chain(ctx, menu_owner);
        // The newest submenu is at the back of the chain. 0 means that the row opened nothing.
        return chain.empty() ? 0 : chain.back();
    }

    std::vector<Selection> selections;
};

TEST_F(ContextMenuTest, OpensAtThePointWithOneRowPerItem) {
    const ElementId canvas = owner({entry("Cut"), separator(), entry("Paste")});
    const ElementId popup = ui2::open_context_menu(ctx, canvas, {200, 150});
    ASSERT_NE(popup, 0u);
    EXPECT_EQ(el(popup).name, "canvas_context_menu");
    EXPECT_EQ(el(popup).computed_position, glm::vec2(200.0f, 150.0f));
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
    EXPECT_TRUE(ui2::any_context_menu_open(ctx));
    EXPECT_EQ(ui2::open_context_menu_count(ctx), 1u);
    EXPECT_EQ(ui2::context_menu_popup(ctx, canvas), popup);
    const std::vector<ElementId> ids = rows(canvas);
    // The recorded rows match the popup's children in order, separator included, so a row's
    // position is also its index in a path.
    EXPECT_EQ(ids, children(popup));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ids[2]).label, "Paste");
    EXPECT_FLOAT_EQ(el(ids[1]).computed_size.y, 1.0f);
    EXPECT_EQ(ui2::find_component<ui2::ContextMenuPopupInfo>(ctx, canvas)->position, glm::vec2(200.0f, 150.0f));
    // The chain lists submenus only; the top popup is not part of it.
    EXPECT_TRUE(ui2::context_menu_submenu_chain(ctx, canvas).empty());
}

// Two kinds of refusal: a menu known to be unusable is turned down before anything else happens,
// while an empty provider result is found out only after the other popups have been closed.
TEST_F(ContextMenuTest, NothingOpensWithoutAnEnabledMenuWithEntries) {
    const ElementId bare = box("bare", {0, 0}, {50, 20});
    const ElementId off = owner({entry("a")});
    config(off).enabled = 0;
    const ElementId empty = owner({});
    const ElementId blank_provider = owner({});
    int asked = 0;
    config(blank_provider).items_provider = [&asked] {
        ++asked;
        return Items{};
    };
    const ElementId anchor = box("anchor", {300, 300}, {10, 10});
    // An element without a menu, a disabled menu, one with neither items nor provider, and an id
    // that no element here has.
    for (ElementId id : {bare, off, empty, 9999u}) {
        // A bystander popup, opened anew in each round; whether it survives shows how far the
        // opening got before it was refused.
        const ElementId other = ui2::open_popup(ctx, anchor, ui2::ElementBuilder().build(), {});
        EXPECT_EQ(ui2::open_context_menu(ctx, id, {10, 10}), 0u) << id;
        EXPECT_TRUE(ui2::is_popup(ctx, other)) << "refused before closing other popups: " << id;
        ui2::close_all_popups(ctx);
    }
    const ElementId other = ui2::open_popup(ctx, anchor, ui2::ElementBuilder().build(), {});
    EXPECT_EQ(ui2::open_context_menu(ctx, blank_provider, {10, 10}), 0u);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(ui2::is_popup(ctx, other)) << "a provider is only asked after the other popups closed";
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_context_menu_count(ctx), 0u);
}

TEST_F(ContextMenuTest, PopupWidth) {
    // A configured width of zero or less follows the element but stays at 140 or more: 90 gives
    // 140 and 300 stays 300. A positive width is used as given but not below 100: 50 gives 100 and
    // 180 stays 180.
    struct Case {
        float configured;
        float element_width;
        float width;
    };
    for (const Case& c : {Case{0, 90, 140}, Case{0, 300, 300}, Case{-5, 90, 140}, Case{50, 90, 100},
                          Case{180, 90, 180}}) {
        ctx.clear();
        const ElementId canvas = owner({entry("a")}, {c.element_width, 30});
        config(canvas).width = c.configured;
        const ElementId popup = ui2::open_context_menu(ctx, canvas, {10, 10});
        EXPECT_FLOAT_EQ(el(popup).computed_size.x, c.width) << c.configured << " on " << c.element_width;
    }
}

TEST_F(ContextMenuTest, KeptInsideTheWindow) {
    // The popup is pushed back so that it ends at the window's edge: 800 - 180 = 620 and 600 - 84
    // = 516. A negative x becomes 0 while a y of 30 is kept. In a 100 x 50 window the popup cannot
    // fit, and its top left corner goes to (0, 0).
    struct Case {
        glm::vec2 viewport;
        glm::vec2 at;
        glm::vec2 placed;
    };
    // Three 28 px rows: the popup is 180 x 84.
    for (const Case& c : {Case{{800, 600}, {790, 590}, {620, 516}}, Case{{800, 600}, {-40, 30}, {0, 30}},
                          Case{{100, 50}, {10, 10}, {0, 0}}}) {
        ctx.clear();
        // Set before opening, because the popup is fitted to the window at that moment.
        ctx.set_viewport_size(c.viewport);
        const ElementId canvas = owner({entry("a"), entry("b"), entry("c")});
        const ElementId popup = ui2::open_context_menu(ctx, canvas, c.at);
        EXPECT_EQ(el(popup).computed_position, c.placed) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ContextMenuTest, StyleFromTheTrait) {
    ContextMenuItem off = entry("Off");
    off.enabled = false;
    const ElementId canvas = owner({submenu("More", {entry("x")}), separator(), off});
    // A reference into the element's trait. The changes have to be made before the menu opens,
    // since the rows take their values from it then.
    ui2::ContextMenuTrait& c = config(canvas);
    c.submenu_hover_delay = 0.4f;
    c.separator_height = 3.0f;
    c.has_disabled_text_color = true;
    c.disabled_text_color = {0.9f, 0.1f, 0.1f, 1.0f};
    ui2::open_context_menu(ctx, canvas, {10, 10});
    const std::vector<ElementId> ids = rows(canvas);
    const ui2::ButtonTrait& more = ctx.trait<ui2::ButtonTrait>(ids[0]);
    // The row adds a space and a small triangle to the label of an item with children; the item
    // itself is just "More".
    EXPECT_EQ(more.label, "More \u25B8");
    // The delay sits on the row's button, which is why resting the pointer on that row is enough
    // to open the submenu.
    EXPECT_FLOAT_EQ(more.hover_delay, 0.4f);
    EXPECT_FLOAT_EQ(el(ids[1]).height.value, 3.0f);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ids[2]).label_style.color, c.disabled_text_color);
}

TEST_F(ContextMenuTest, OpeningAgainReplacesTheMenu) {
    const ElementId canvas = owner({entry("a")});
    const ElementId first = ui2::open_context_menu(ctx, canvas, {10, 10});
    const ElementId second = ui2::open_context_menu(ctx, canvas, {50, 50});
    EXPECT_NE(first, second);
    EXPECT_FALSE(ctx.contains(first));
    EXPECT_EQ(ui2::open_context_menu_count(ctx), 1u);
    EXPECT_EQ(ui2::context_menu_popup(ctx, canvas), second);
    // The new popup takes the place of the old one rather than being stacked on it.
    EXPECT_EQ(ctx.popups().size(), 1u);
}

// Provider items are put into the trait's own list while the menu is open and removed when it
// closes, so the next opening asks again. A list that already has items is neither replaced nor
// emptied.
TEST_F(ContextMenuTest, ProviderItemsLiveAsLongAsTheMenu) {
    const ElementId canvas = owner({});
    int asked = 0;
    config(canvas).items_provider = [&asked] {
        ++asked;
        return Items{ui2::ContextMenuItem("Rename"), ui2::ContextMenuItem("Delete")};
    };
    ui2::open_context_menu(ctx, canvas, {10, 10});
    EXPECT_EQ(config(canvas).items.size(), 2u);
    ui2::activate_context_menu_item(ctx, canvas, 1);
    EXPECT_EQ(selections, (std::vector<Selection>{{{1}, "Delete", -1}}));
    // Choosing an entry closes the menu, and the list is already empty again at this point.
    EXPECT_TRUE(config(canvas).items.empty());
    ui2::open_context_menu(ctx, canvas, {10, 10});
    EXPECT_EQ(asked, 2);
    // Closing through the popup manager must empty the list just as a choice does.
    ui2::close_all_popups(ctx);
    EXPECT_TRUE(config(canvas).items.empty());

    // Static items stay, and the provider is not asked for them.
    const ElementId fixed = owner({entry("Keep")}, {90, 30}, "fixed");
    // This provider must not run, so the shared count has to stay at 2.
    config(fixed).items_provider = [&asked] {
        ++asked;
        return Items{};
    };
    ui2::open_context_menu(ctx, fixed, {10, 10});
    ui2::close_context_menu(ctx, fixed);
    EXPECT_EQ(config(fixed).items.size(), 1u);
    EXPECT_EQ(asked, 2);
}

TEST_F(ContextMenuTest, ChoosingInASubmenuReportsTheWholePath) {
    const ElementId canvas =
        owner({entry("Top", 1), submenu("Arrange", {entry("Front", 21), entry("Back", 22)}), entry("End", 3)});
    ui2::open_context_menu(ctx, canvas, {100, 100});
    // Row 1 is "Arrange", the only item with children; resting the pointer on it opens the submenu
    // that is clicked below.
    const ElementId sub = open_submenu_of(canvas, rows(canvas)[1]);
    ASSERT_NE(sub, 0u);
    const std::vector<ElementId> sub_rows = children(sub);
    ASSERT_EQ(sub_rows.size(), 2u);
    click(sub_rows[0]);
    EXPECT_EQ(selections, (std::vector<Selection>{{{1, 0}, "Front", 21}}));
    EXPECT_FALSE(ctx.has_popups()) << "menu and submenu close";
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));

    ui2::open_context_menu(ctx, canvas, {100, 100});
    // The submenu has not been opened this time. The two indices are enough to find the entry, and
    // the reported path has the same form as after a click.
    ui2::activate_context_menu_item(ctx, canvas, 1, 1);
    EXPECT_EQ(selections.back(), (Selection{{1, 1}, "Back", 22}));
    EXPECT_EQ(selections.size(), 2u);
}

TEST_F(ContextMenuTest, InertEntriesAndPathsLeaveTheMenuOpen) {
    ContextMenuItem off = entry("Off", 5);
    off.enabled = false;
    ContextMenuItem caption = entry("Section", 7);
    caption.header = true;
    const ElementId canvas = owner({submenu("More", {entry("x")}), separator(), off, caption});
    ui2::open_context_menu(ctx, canvas, {10, 10});
    // In order: no index at all, an item with children, the separator, the disabled item, two
    // indices outside 0 to 3, a child past the only one, and two paths that go below an item
    // without children.
    const std::vector<std::vector<int>> paths = {{}, {0}, {1}, {2}, {-1}, {4}, {0, 1}, {0, 0, 0}, {2, 0}};
    for (const auto& path : paths) {
        ui2::activate_context_menu_item(ctx, canvas, path);
        EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas)) << path.size();
    }
    ui2::activate_context_menu_item(ctx, canvas, -1);
    ui2::activate_context_menu_item(ctx, canvas, 0, -1);
    ui2::activate_context_menu_item(ctx, canvas, -2, 0);
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
    // An enabled caption passes; its row has no click action of its own.
    ui2::activate_context_menu_item(ctx, canvas, 3);
    EXPECT_EQ(selections, (std::vector<Selection>{{{3}, "Section", 7}}));
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
}

TEST_F(ContextMenuTest, ClosingClosesTheSubmenus) {
    const ElementId canvas = owner({submenu("A", {submenu("B", {entry("c")})})});
    ui2::open_context_menu(ctx, canvas, {10, 10});
    const ElementId level1 = open_submenu_of(canvas, rows(canvas)[0]);
    // The second level is opened from a row of the first, so level1 has to stay open while the
    // chain grows to two.
    const ElementId level2 = open_submenu_of(canvas, children(level1)[0]);
    ASSERT_EQ(ui2::context_menu_submenu_chain(ctx, canvas).size(), 2u);
    ui2::close_context_menu(ctx, canvas);
    EXPECT_FALSE(ctx.contains(level1));
    EXPECT_FALSE(ctx.contains(level2));
    EXPECT_FALSE(ctx.has_popups());
    ui2::close_context_menu(ctx, canvas);  // nothing open: nothing happens

    // Closing only the top popup takes its submenus along.
    ui2::open_context_menu(ctx, canvas, {10, 10});
    open_submenu_of(canvas, rows(canvas)[0]);
    // Goes through the popup manager instead of close_context_menu, so the submenu and the record
    // have to be cleaned up from the popup's side.
    ui2::close_popup(ctx, ui2::context_menu_popup(ctx, canvas));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_context_menu_count(ctx), 0u);
}

TEST_F(ContextMenuTest, DestroyingTheElementTakesItsMenuAlong) {
    // The element is destroyed once directly and once through its parent, because removing a whole
    // subtree must clean up the menu too.
    for (const bool with_parent : {false, true}) {
        ctx.clear();
        const ElementId canvas = owner({submenu("A", {entry("b")})});
        const ElementId panel = box("panel", {0, 0}, {300, 300});
        if (with_parent) ctx.set_parent(canvas, panel);
        ui2::open_context_menu(ctx, canvas, {10, 10});
        open_submenu_of(canvas, rows(canvas)[0]);
        // The menu and its submenu. Without the submenu the test would not show that the whole
        // chain goes.
        ASSERT_EQ(ctx.popups().size(), 2u);
        ctx.destroy(with_parent ? panel : canvas);
        EXPECT_FALSE(ctx.contains(canvas));
        EXPECT_FALSE(ctx.has_popups()) << with_parent;
        EXPECT_EQ(ui2::open_context_menu_count(ctx), 0u) << with_parent;
        const auto* marks =
            ui2::detail::find_context_object<ui2::ComponentHookInstalled<ui2::ContextMenuPopupInfo>>(ctx);
        ASSERT_NE(marks, nullptr);
        // An id left in this list would outlast its element, so it has to be taken out along with
        // the record.
        EXPECT_TRUE(marks->ids.empty()) << with_parent;
    }
}

TEST_F(ContextMenuTest, CallbackThatDestroysTheElement) {
    const ElementId canvas = owner({entry("Delete")});
    // The callback destroys the element whose trait holds this very callback. Whoever runs it must
    // not rely on that trait afterwards, and canvas is captured by value so the lambda does not
    // depend on the test's local.
    config(canvas).on_select = [this, canvas](std::span<const int>, const std::string&, int) { ctx.destroy(canvas); };
    ui2::open_context_menu(ctx, canvas, {10, 10});
    click(rows(canvas)[0]);
    EXPECT_FALSE(ctx.contains(canvas));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_context_menu_count(ctx), 0u);
}

TEST_F(ContextMenuTest, PopupDestroyedOutrightDropsTheRecord) {
    const ElementId canvas = owner({entry("a")});
    const ElementId popup = ui2::open_context_menu(ctx, canvas, {10, 10});
    ctx.destroy(popup);
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
    // Destroying the popup goes around close_popup(), which drops the record but is logged,
    // exactly once.
    EXPECT_EQ(log.count_containing("was destroyed without close_popup()"), 1u);
}

TEST_F(ContextMenuTest, ClearingRecordsKeepsThePopups) {
    const ElementId canvas = owner({entry("a")});
    const ElementId popup = ui2::open_context_menu(ctx, canvas, {10, 10});
    // Only the records go. The popup manager still knows the popup, while the menu queries answer
    // as if nothing were open.
    ui2::clear_context_menu_records(ctx);
    EXPECT_FALSE(ui2::any_context_menu_open(ctx));
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
    EXPECT_EQ(ui2::context_menu_popup(ctx, canvas), 0u);
    EXPECT_TRUE(ui2::context_menu_item_ids(ctx, canvas).empty());
}

}  // namespace

namespace {

TEST_F(ContextMenuTest, ABuilderTakesAWholeMenuInPlaceOfTheOneBefore) {
    ui2::ContextMenuTrait menu;
    menu.items = {entry("kept", 7)};
    menu.width = 140.0f;
    int chosen = 0;
    menu.on_select = [&chosen](std::span<const int>, const std::string&, int id) { chosen = id; };
    ui2::ElementBuilder b;
    b.name("row").width(ui2::Size::fixed(80)).height(ui2::Size::fixed(20));
    // Set only to be replaced: neither its two items nor its empty callback may be left after the
    // next call.
    b.context_menu({entry("dropped"), entry("too")}, {});
    b.context_menu(std::move(menu));
    // Created by hand, because owner() would set a menu and a callback of its own.
    const ElementId id = ctx.create(std::move(b), 0);
    ctx.update_layout();
    ASSERT_EQ(config(id).items.size(), 1u);
    EXPECT_FLOAT_EQ(config(id).width, 140.0f);
    ASSERT_NE(ui2::open_context_menu(ctx, id, {5, 5}), 0u);
    ui2::activate_context_menu_item(ctx, id, 0);
    // The 7 can only come from the second menu's callback and item, so both were carried over with
    // the trait.
    EXPECT_EQ(chosen, 7);
}

}  // namespace
