/*
 * Builds menu bars in a widget test context, drives them by clicks, hovering and key presses, and
 * checks what opens, closes and gets reported. Clicking an entry button opens a drop-down as a
 * popup, and choosing a row sends its path, label and id to the bar's callback, which the fixture
 * collects in choices. Each bar has a MenuBarPopupInfo record, found by the bar's id, that holds
 * the entries, the popup style and the chain of open submenus. The queries read the open state by
 * that same id, so they must also answer for ids that have no record. Popups live apart from the
 * bar's element tree, so several tests run a layout or close popups after destroying a bar.
 */
#include "ui2/components/menu_bar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ContextMenuItem;
using ui2::ElementId;
using ui2::MenuBarEntry;
using Items = std::vector<ContextMenuItem>;
namespace Key = ui2::input::Key;

// Giving children makes this a row that opens a submenu. They are taken by value and moved in, so
// nested calls can build a whole tree in one expression.
ContextMenuItem row(const std::string& label, int id = -1, Items children = {}) {
    ContextMenuItem item(label);
    item.id = id;
    item.children = std::move(children);
    return item;
}

// The default single row gives the entry something to open in tests that don't care about the
// contents.
MenuBarEntry entry(const std::string& label, Items items = {row("Item")}, bool enabled = true) {
    return MenuBarEntry{label, std::move(items), enabled};
}

// One report from the bar's callback. The path starts with the entry's index and adds one row
// index per menu level, all counted from 0.
struct Choice {
    std::vector<int> path;
    std::string label;
    int id = 0;
    friend bool operator==(const Choice&, const Choice&) = default;
};

class MenuBarTest : public WidgetFixture {
protected:
    MenuBarTest() { window = box("window", {0, 0}, {800, 600}); }

    static ui2::MenuBarConfig config(std::vector<MenuBarEntry> entries) {
        ui2::MenuBarConfig c;
        c.entries = std::move(entries);
        return c;
    }
    // A parent of 0 stands for the window. The layout runs before returning because tests compare
    // computed sizes and positions straight away.
    ui2::MenuBarHandle make(const ui2::MenuBarConfig& c, ElementId parent = 0) {
        ui2::MenuBarHandle h = ui2::menu_bar(ctx, parent != 0 ? parent : window, c,
                                             [this](std::span<const int> path, const std::string& label, int id) {
                                                 // The path arrives as a span, which doesn't own its
                                                 // numbers, so they are copied into a vector that can
                                                 // outlive the call.
                                                 choices.push_back({{path.begin(), path.end()}, label, id});
                                             });
        ctx.update_layout();
        return h;
    }
    // Looked up again on each call, so a record that has been erased shows up as null instead of a
    // stale pointer.
    ui2::MenuBarPopupInfo* info(ElementId bar) { return ui2::find_component<ui2::MenuBarPopupInfo>(ctx, bar); }

    // One frame of the key processor with the key pressed.
    bool press(uint16_t key) {
        // A new input object for each press means no key is still held from an earlier one. The
        // frame begins before the key is set, so the press belongs to that frame. The result tells
        // whether a bar took the key.
        ui2::input::Input in;
        in.begin_frame();
        in.set_key(key, true);
        return ui2::process_menu_bar_keys(ctx, ui2::InputState{}, in);
    }
    // Rests the pointer on a row with children until its submenu opens.
    void rest_on(ElementId menu_row) {
        // The callback is copied, so it stays alive while it opens the submenu, whatever happens
        // to the button's trait meanwhile.
        const std::function<void()> open = ctx.trait<ui2::ButtonTrait>(menu_row).on_hover_delay;
        // This assertion leaves only the helper, not the calling test; the caller's own checks
        // then fail on the submenu that didn't open.
        ASSERT_TRUE(open) << "row " << menu_row << " has no submenu";
        open();
    }

    ElementId window = 0;
    std::vector<Choice> choices;
};

// ---- building

TEST_F(MenuBarTest, BuildsOneButtonPerEntryAndASpacer) {
    // The second entry is disabled but still gets a button, and its rows are still kept in the
    // record.
    ui2::MenuBarConfig c = config({entry("File"), entry("Edit", {row("Undo")}, false)});
    c.item_padding_x = 7.0f;
    const ui2::MenuBarHandle h = make(c);
    ASSERT_NE(h.bar_id, 0u);
    EXPECT_EQ(el(h.bar_id).name, "menu_bar");
    EXPECT_FLOAT_EQ(el(h.bar_id).computed_size.x, 800.0f);
    // Two buttons and the spacer, in that order. The entry ids must match the buttons' order,
    // since an entry is addressed by its index.
    const std::vector<ElementId> kids = children(h.bar_id);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(std::vector<ElementId>(kids.begin(), kids.begin() + 2), h.entry_ids);
    // The spacer takes the width the buttons leave over, and it isn't a button, so it can't be
    // mistaken for an entry.
    EXPECT_EQ(el(kids[2]).width, ui2::Size::flex(1.0f));
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(kids[2]));
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(h.entry_ids[0]).label, "File");
    // Only the first and third sides get the item padding; the other two stay at zero.
    EXPECT_EQ(el(h.entry_ids[0]).padding, glm::vec4(7.0f, 0.0f, 7.0f, 0.0f));
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(h.entry_ids[0]).enabled);
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(h.entry_ids[1]).enabled) << "takes neither clicks nor hover";
    const ui2::MenuBarPopupInfo* record = info(h.bar_id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entry_ids, h.entry_ids);
    EXPECT_EQ(record->model.entry_count, 2);
    EXPECT_EQ(record->model.entry_labels, (std::vector<std::string>{"File", "Edit"}));
    EXPECT_EQ(record->model.entry_enabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(record->model.entry_items[1][0].label, "Undo");
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), -1);

    const ui2::MenuBarHandle empty = make(config({}));
    EXPECT_TRUE(empty.entry_ids.empty());
    EXPECT_EQ(children(empty.bar_id).size(), 1u) << "the spacer alone";
    EXPECT_EQ(info(empty.bar_id)->model.entry_count, 0);
}

TEST_F(MenuBarTest, UnsetSizesAndColoursComeFromTheTheme) {
    // Zero and negative sizes both count as unset and give 24 and 12. The third case shows that
    // positive values are used as given.
    struct Case {
        float height;
        int32_t font_size;
        float want_height;
        int32_t want_font_size;
    };
    const Case cases[] = {{0.0f, 0, 24.0f, 12}, {-3.0f, -1, 24.0f, 12}, {30.0f, 15, 30.0f, 15}};
    for (const Case& c : cases) {
        ui2::MenuBarConfig cfg = config({entry("File")});
        cfg.height = c.height;
        cfg.font_size = c.font_size;
        const ui2::MenuBarHandle h = make(cfg);
        EXPECT_FLOAT_EQ(el(h.bar_id).computed_size.y, c.want_height) << c.height;
        EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(h.entry_ids[0]).label_style.size, c.want_font_size) << c.font_size;
        // The drop-down must use the same resolved font size as the bar, not the raw value from
        // the config.
        EXPECT_EQ(info(h.bar_id)->model.popup_style.font_size, c.want_font_size);
        ctx.destroy(h.bar_id);
    }

    // A plain theme object gives the expected colours while the context has no theme of its own.
    const ui2::UITheme defaults;
    ui2::MenuBarConfig cfg = config({entry("File")});
    cfg.bg_color = glm::vec4(0.0f);  // transparent, and still set
    cfg.popup_width = 222.0f;
    const ui2::MenuBarHandle h = make(cfg);
    EXPECT_EQ(el(h.bar_id).panel_color, glm::vec4(0.0f));
    const ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(h.entry_ids[0]);
    EXPECT_EQ(b.label_style.color, defaults.color_menubar_item);
    EXPECT_EQ(b.hovered.color, defaults.color_menubar_hover);
    EXPECT_EQ(b.pressed.color, defaults.color_menubar_active);
    EXPECT_EQ(b.normal.kind, ui2::VisualKind::None) << "no background at rest";
    EXPECT_FLOAT_EQ(info(h.bar_id)->model.popup_style.popup_width, 222.0f);
    EXPECT_FALSE(b.label_style.family.regular.valid()) << "no context theme: the default font";

    ui2::UITheme theme;
    theme.ui_font.regular = ui2::FontHandle{4, 2};
    theme.color_bg_menubar = glm::vec4(0.3f, 0.2f, 0.1f, 1.0f);
    // Set after the first bars are made, so only the bar built next is expected to show it.
    ui2::set_context_theme(ctx, theme);
    const ui2::MenuBarHandle themed = make(config({entry("File")}));
    EXPECT_EQ(el(themed.bar_id).panel_color, theme.color_bg_menubar);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(themed.entry_ids[0]).label_style.family.regular, (ui2::FontHandle{4, 2}));
    EXPECT_EQ(info(themed.bar_id)->model.popup_style.font, (ui2::FontHandle{4, 2}));
}

TEST_F(MenuBarTest, ADeadParentGivesAnEmptyHandleAndBuildsNothing) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // Counted after the parent is gone, so any button left behind by a failed build would show as
    // a difference.
    const std::size_t before = ctx.element_count();
    // Emptied so that the last check counts only messages from the failed call: no component may
    // be registered for a bar that was never built.
    log.clear();
    const ui2::MenuBarHandle h = ui2::menu_bar(ctx, gone, config({entry("File"), entry("Edit")}), {});
    EXPECT_EQ(h.bar_id, 0u);
    EXPECT_TRUE(h.entry_ids.empty());
    EXPECT_EQ(ctx.element_count(), before) << "no buttons made as roots";
    EXPECT_EQ(ui2::component_count<ui2::MenuBarPopupInfo>(ctx), 0u);
    EXPECT_EQ(info(0), nullptr);
    EXPECT_EQ(log.count_containing("register_component"), 0u);
}

TEST_F(MenuBarTest, UpdateRebuildsTheEntriesAndClosesTheMenu) {
    ui2::MenuBarConfig first = config({entry("File"), entry("Edit")});
    ui2::MenuBarHandle h = make(first);
    // Copied by value to compare after the update, which must ignore the new red.
    const glm::vec4 bg = el(h.bar_id).panel_color;
    // A menu is opened first so that the update has to deal with a popup whose button it is about
    // to destroy.
    click(h.entry_ids[1]);
    const ElementId open = ui2::menu_bar_open_popup(ctx, h.bar_id);
    ASSERT_NE(open, 0u);
    // The update rewrites the handle's entry ids in place, so the old ones have to be kept here to
    // check that their buttons are gone.
    const std::vector<ElementId> old_ids = h.entry_ids;

    ui2::MenuBarConfig second = config({entry("A"), entry("B"), entry("C")});
    second.height = 60.0f;
    second.bg_color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    second.popup_width = 300.0f;
    choices.clear();
    // The bar element and its id stay, while buttons, record and callback are replaced. The popup
    // width follows the new config, but height and background don't: 60 is asked for and the bar
    // remains 24 high.
    ui2::update_menu_bar(ctx, h, second, {});
    ctx.update_layout();
    EXPECT_FALSE(ctx.contains(open));
    EXPECT_FALSE(ui2::menu_bar_is_active(ctx, h.bar_id));
    ASSERT_EQ(h.entry_ids.size(), 3u);
    for (ElementId id : old_ids) EXPECT_FALSE(ctx.contains(id));
    const std::vector<ElementId> kids = children(h.bar_id);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(std::vector<ElementId>(kids.begin(), kids.begin() + 3), h.entry_ids);
    EXPECT_EQ(info(h.bar_id)->entry_ids, h.entry_ids);
    EXPECT_EQ(info(h.bar_id)->model.entry_count, 3);
    EXPECT_FLOAT_EQ(info(h.bar_id)->model.popup_style.popup_width, 300.0f);
    EXPECT_FLOAT_EQ(el(h.bar_id).computed_size.y, 24.0f) << "the bar keeps its first height";
    EXPECT_EQ(el(h.bar_id).panel_color, bg);

    // The third entry didn't exist before the update, so opening it shows that the new buttons are
    // wired to the new record.
    click(h.entry_ids[2]);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 2);
    click(children(ui2::menu_bar_open_popup(ctx, h.bar_id))[0]);
    EXPECT_TRUE(choices.empty()) << "the new, empty callback";
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));

    // An id that names no element makes the update return without filling in any entries.
    ui2::MenuBarHandle stale{9999, {}};
    ui2::update_menu_bar(ctx, stale, second, {});
    EXPECT_TRUE(stale.entry_ids.empty());
}

TEST_F(MenuBarTest, QueriesOnOtherIdsAnswerDefaultsAndCreateNoRegistry) {
    const ElementId plain = box("plain", {0, 0}, {10, 10});
    // Three ways to miss: a live element that isn't a bar, the null id and an id that was never
    // created. Closing such an id must do nothing.
    for (ElementId id : {plain, ElementId{0}, ElementId{9999}}) {
        EXPECT_FALSE(ui2::menu_bar_is_open(ctx, id));
        EXPECT_EQ(ui2::menu_bar_open_popup(ctx, id), 0u);
        EXPECT_FALSE(ui2::menu_bar_is_active(ctx, id));
        EXPECT_EQ(ui2::menu_bar_open_index(ctx, id), -1);
        ui2::close_menu_bar(ctx, id);
    }
    // Queries must only look for the registry. One that created it on demand would change the
    // context just by being asked.
    EXPECT_EQ((ui2::detail::find_context_object<ui2::ComponentRegistry<ui2::MenuBarPopupInfo>>(ctx)), nullptr);
    EXPECT_FALSE(press(Key::Escape)) << "no bar: the key is not taken";
}

TEST_F(MenuBarTest, DestroyingTheParentErasesTheRecord) {
    const ElementId panel = box("panel", {0, 0}, {400, 100}, window);
    const ui2::MenuBarHandle h = make(config({entry("File")}), panel);
    click(h.entry_ids[0]);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 0);
    // The bar is destroyed as a child of the panel, not directly, so its record has to be erased
    // by the tree's destruction. Without that, the query below would still answer 0.
    ctx.destroy(panel);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), -1);
    EXPECT_EQ(info(h.bar_id), nullptr);
    ctx.update_layout();  // the orphaned drop-down goes with its anchor
    EXPECT_FALSE(ctx.has_popups());
}

TEST_F(MenuBarTest, TwoBarsShareTheNameAndBothWork) {
    const ui2::MenuBarHandle a = make(config({entry("A")}));
    const ui2::MenuBarHandle b = make(config({entry("B")}));
    // The second bar causes the one collision, and the name then finds the newer bar. The older
    // one can still be reached by its id, which is why the functions take ids.
    EXPECT_EQ(log.count_containing("name collision 'menu_bar'"), 1u);
    EXPECT_EQ(ctx.find_id("menu_bar"), b.bar_id);
    click(a.entry_ids[0]);
    EXPECT_TRUE(ui2::menu_bar_is_open(ctx, a.bar_id));
    click(b.entry_ids[0]);
    EXPECT_TRUE(ui2::menu_bar_is_open(ctx, b.bar_id));
}

// ---- drop-downs

TEST_F(MenuBarTest, ClickingOpensUnderTheButtonAgainClosesAnotherSwitches) {
    const ui2::MenuBarHandle h = make(config({entry("File", {row("New"), row("Open")}), entry("Edit")}));
    click(h.entry_ids[1]);
    const ElementId popup = ui2::menu_bar_open_popup(ctx, h.bar_id);
    ASSERT_NE(popup, 0u);
    const ui2::Element& button = el(h.entry_ids[1]);
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, button.computed_position.x);
    // The drop-down's top meets the button's bottom edge, with their left edges aligned.
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, button.computed_position.y + button.computed_size.y);
    EXPECT_TRUE(ui2::menu_bar_is_active(ctx, h.bar_id));
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 1);

    // One click on another entry both closes the old popup and opens the new one.
    click(h.entry_ids[0]);
    EXPECT_FALSE(ctx.contains(popup));
    const ElementId file = ui2::menu_bar_open_popup(ctx, h.bar_id);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(children(file).size(), 2u);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(children(file)[1]).label, "Open");
    // The config sets no popup width, so this is the default.
    EXPECT_FLOAT_EQ(el(file).computed_size.x, 160.0f);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 0);

    // A second click on the open entry works as a toggle. Open and active must both be cleared,
    // since the active state decides whether the bar takes keys.
    click(h.entry_ids[0]);
    EXPECT_FALSE(ctx.contains(file));
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));
    EXPECT_FALSE(ui2::menu_bar_is_active(ctx, h.bar_id));
    EXPECT_FALSE(ctx.has_popups());
}

TEST_F(MenuBarTest, HoverSwitchesOnlyWhileAMenuIsOpen) {
    const ui2::MenuBarHandle h = make(config({entry("File"), entry("Edit"), entry("View")}));
    enter(h.entry_ids[1]);
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id)) << "hovering a closed bar only colours the button";
    click(h.entry_ids[0]);
    enter(h.entry_ids[2]);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 2);
    // Entering the open entry must not act as a toggle the way a click does, or moving the pointer
    // back onto it would close the menu.
    enter(h.entry_ids[2]);
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), 2) << "entering the open entry again keeps it";
    EXPECT_TRUE(ui2::menu_bar_is_open(ctx, h.bar_id));
}

TEST_F(MenuBarTest, ChoosingARowReportsThePathFromTheEntryAndCloses) {
    const Items edit = {row("Undo", 10), row("Redo", 11), row("Format", 12, {row("Bold", 20), row("Italic", 21)})};
    const ui2::MenuBarHandle h = make(config({entry("File"), entry("Edit", edit)}));
    click(h.entry_ids[1]);
    click(children(ui2::menu_bar_open_popup(ctx, h.bar_id))[1]);
    // Entry 1, then row 1 of its drop-down.
    EXPECT_EQ(choices, (std::vector<Choice>{{{1, 1}, "Redo", 11}}));
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));

    click(h.entry_ids[1]);
    rest_on(children(ui2::menu_bar_open_popup(ctx, h.bar_id))[2]);
    // The chain holds submenus only; the drop-down itself isn't part of it, so one open submenu
    // gives a size of 1.
    ASSERT_EQ(info(h.bar_id)->submenu_chain.size(), 1u);
    const ElementId sub = info(h.bar_id)->submenu_chain[0];
    click(children(sub)[1]);
    // Each level adds an index: entry 1 (Edit), row 2 (Format), row 1 (Italic). Choosing a row in
    // a submenu closes the drop-down above it as well.
    EXPECT_EQ(choices.back(), (Choice{{1, 2, 1}, "Italic", 21}));
    EXPECT_FALSE(ctx.contains(sub));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_TRUE(info(h.bar_id)->submenu_chain.empty());

    ui2::MenuBarHandle quiet = ui2::menu_bar(ctx, window, config({entry("File")}), {});
    ctx.update_layout();
    click(quiet.entry_ids[0]);
    click(children(ui2::menu_bar_open_popup(ctx, quiet.bar_id))[0]);
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, quiet.bar_id)) << "no callback, still closed";
}

// The menu's callbacks outlive a bar that its own selection destroys.
TEST_F(MenuBarTest, ASelectionMayDestroyTheBar) {
    // Declared ahead of the bar because the callback needs the id, which is known only once
    // menu_bar() has returned. The callback captures it by reference and sees the value assigned
    // afterwards.
    ElementId bar = 0;
    int calls = 0;
    const ui2::MenuBarHandle h = ui2::menu_bar(ctx, window, config({entry("File", {row("Quit")})}),
                                               [this, &bar, &calls](std::span<const int>, const std::string&, int) {
                                                   ++calls;
                                                   ctx.destroy(bar);
                                               });
    bar = h.bar_id;
    ctx.update_layout();
    click(h.entry_ids[0]);
    // The bar and its record vanish in the middle of this click. Whatever runs after the callback
    // must therefore not rely on either of them.
    click(children(ui2::menu_bar_open_popup(ctx, bar))[0]);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ctx.contains(bar));
    ctx.update_layout();
    EXPECT_FALSE(ctx.has_popups()) << "the drop-down goes with its entry";
}

TEST_F(MenuBarTest, ThePopupManagerClosingTheMenuResetsTheBar) {
    const ui2::MenuBarHandle h = make(config({entry("File")}));
    click(h.entry_ids[0]);
    // Closes the menu from outside, without going through the bar. The bar has to notice,
    // otherwise it would stay active and go on taking keys with nothing open.
    ui2::close_all_popups(ctx);
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));
    EXPECT_FALSE(ui2::menu_bar_is_active(ctx, h.bar_id));
    EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), -1);
    EXPECT_FALSE(press(Key::Escape)) << "an inactive bar takes no keys";
}

TEST_F(MenuBarTest, OpeningAnEntryWhoseButtonIsGoneClosesTheOpenMenu) {
    const ui2::MenuBarHandle h = make(config({entry("File"), entry("Edit")}));
    // Copied while the button exists, so the handler can still be called after the button is
    // destroyed.
    const std::function<void()> open_edit = ctx.trait<ui2::ButtonTrait>(h.entry_ids[1]).on_click;
    click(h.entry_ids[0]);
    const ElementId popup = ui2::menu_bar_open_popup(ctx, h.bar_id);
    ctx.destroy(h.entry_ids[1]);
    // With no button to anchor to, Edit can't open. The File menu must close all the same, rather
    // than stay up while the bar reports a failed switch.
    open_edit();
    EXPECT_FALSE(ctx.contains(popup));
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));
    EXPECT_FALSE(ctx.has_popups());
}

// ---- keys

TEST_F(MenuBarTest, ArrowsStepToTheNextEnabledEntryAndWrap) {
    struct Case {
        const char* what;
        std::vector<bool> enabled;
        int open;
        uint16_t key;
        int want;
    };
    // Steps pass over disabled entries and go round the ends. In "left skips and wraps" the step
    // from 1 tries 0, wraps to 3, finds both disabled and stops at 2. When no other entry is
    // enabled, the search comes back to where it started.
    const Case cases[] = {
        {"right", {true, true, true}, 0, Key::Right, 1},
        {"right wraps", {true, true, true}, 2, Key::Right, 0},
        {"left wraps", {true, true, true}, 0, Key::Left, 2},
        {"right skips a disabled entry", {true, false, true}, 0, Key::Right, 2},
        {"left skips and wraps", {false, true, true, false}, 1, Key::Left, 2},
        {"all others disabled", {false, true, false}, 1, Key::Right, 1},
        {"one entry", {true}, 0, Key::Left, 0},
    };
    for (const Case& c : cases) {
        std::vector<MenuBarEntry> entries;
        for (size_t i = 0; i < c.enabled.size(); ++i) {
            entries.push_back(entry("E" + std::to_string(i), {row("x")}, c.enabled[i]));
        }
        const ui2::MenuBarHandle h = make(config(entries));
        click(h.entry_ids[static_cast<size_t>(c.open)]);
        const ElementId before = ui2::menu_bar_open_popup(ctx, h.bar_id);
        EXPECT_TRUE(press(c.key)) << c.what;
        EXPECT_EQ(ui2::menu_bar_open_index(ctx, h.bar_id), c.want) << c.what;
        // The popup must be the same one exactly when the step ends on the entry it began from, so
        // the open menu isn't closed and opened again for nothing.
        EXPECT_EQ(ui2::menu_bar_open_popup(ctx, h.bar_id) == before, c.want == c.open) << c.what;
        EXPECT_EQ(ctx.popups().size(), 1u) << c.what;
        // Asks the stepping function directly, with the starting index rather than the current
        // one, so it must agree with what the key did.
        EXPECT_EQ(ui2::step_enabled_entry(*info(h.bar_id), c.open, c.key == Key::Right ? 1 : -1), c.want) << c.what;
        ctx.destroy(h.bar_id);
        // Destroying the bar alone can leave its drop-down until the next layout, which would
        // upset the popup count of the next case.
        ui2::close_all_popups(ctx);
    }
}

TEST_F(MenuBarTest, EscapeClosesTheMenuAndItsSubmenusReturnIsSwallowed) {
    // Three nested levels, so the drop-down and two submenus are open together.
    const Items items = {row("Deep", 1, {row("Deeper", 2, {row("Deepest", 3)})})};
    const ui2::MenuBarHandle h = make(config({entry("File", items)}));
    EXPECT_FALSE(press(Key::Return)) << "nothing open: Return is not taken";
    click(h.entry_ids[0]);
    rest_on(children(ui2::menu_bar_open_popup(ctx, h.bar_id))[0]);
    rest_on(children(info(h.bar_id)->submenu_chain[0])[0]);
    ASSERT_EQ(ctx.popups().size(), 3u);
    // Return is reported as taken while a menu is open, so nothing behind the menu reacts to it,
    // yet all three popups stay and no choice is made.
    EXPECT_TRUE(press(Key::Return));
    EXPECT_EQ(ctx.popups().size(), 3u) << "Return does nothing else";
    EXPECT_TRUE(choices.empty());
    // A single Escape closes every level at once, not just the deepest submenu.
    EXPECT_TRUE(press(Key::Escape));
    EXPECT_EQ(ctx.popups().size(), 0u);
    EXPECT_TRUE(info(h.bar_id)->submenu_chain.empty());
    EXPECT_FALSE(ui2::menu_bar_is_active(ctx, h.bar_id));
    EXPECT_FALSE(press(Key::Escape));
    EXPECT_FALSE(press(Key::Space)) << "other keys are never taken";
}

// With two bars open, keys act on the one opened last, whatever order the
// registry keeps them in.
TEST_F(MenuBarTest, KeysGoToTheLastOpenedBar) {
    // The bars are created in the same order both times and only the opening order changes. A
    // processor that simply picked the first or the last registered bar would fail one of the two
    // rounds.
    for (const bool first_opened_last : {false, true}) {
        const ui2::MenuBarHandle a = make(config({entry("A0"), entry("A1")}));
        const ui2::MenuBarHandle b = make(config({entry("B0"), entry("B1")}));
        const ui2::MenuBarHandle& early = first_opened_last ? b : a;
        const ui2::MenuBarHandle& late = first_opened_last ? a : b;
        click(early.entry_ids[0]);
        click(late.entry_ids[0]);
        // Opening one bar leaves the other active, which is what makes the choice between them
        // necessary.
        ASSERT_TRUE(ui2::menu_bar_is_active(ctx, a.bar_id));
        ASSERT_TRUE(ui2::menu_bar_is_active(ctx, b.bar_id));
        EXPECT_TRUE(press(Key::Right));
        EXPECT_EQ(ui2::menu_bar_open_index(ctx, late.bar_id), 1) << first_opened_last;
        EXPECT_EQ(ui2::menu_bar_open_index(ctx, early.bar_id), 0) << first_opened_last;
        EXPECT_TRUE(press(Key::Escape));
        EXPECT_FALSE(ui2::menu_bar_is_open(ctx, late.bar_id)) << first_opened_last;
        EXPECT_TRUE(ui2::menu_bar_is_open(ctx, early.bar_id)) << first_opened_last;
        // With the later bar closed, keys fall back to the one opened before it.
        EXPECT_TRUE(press(Key::Escape));
        EXPECT_FALSE(ui2::menu_bar_is_open(ctx, early.bar_id)) << first_opened_last;
        ctx.destroy(a.bar_id);
        ctx.destroy(b.bar_id);
    }
}

TEST_F(MenuBarTest, TheInstalledHookRunsTheKeys) {
    const ui2::MenuBarHandle h = make(config({entry("File")}));
    click(h.entry_ids[0]);
    // The hook goes into a table shared by the whole process, not into this context.
    ui2::install_menu_bar_hooks();
    auto& hooks = ui2::runtime::widget_hooks();
    ASSERT_TRUE(hooks.menu_bar);
    ui2::input::Input in;
    in.begin_frame();
    in.set_key(Key::Escape, true);
    EXPECT_TRUE(hooks.menu_bar(ctx, ui2::InputState{}, in));
    EXPECT_FALSE(ui2::menu_bar_is_open(ctx, h.bar_id));
    // Taken out again so that later tests don't run with this hook installed.
    hooks.menu_bar = nullptr;
}

TEST(MenuBarClickHandler, CallsACopyAndIgnoresNothingToCall) {
    // Neither a null trait nor a trait without a handler may lead to a call.
    ui2::invoke_click_handler(nullptr);
    ui2::ButtonTrait empty;
    ui2::invoke_click_handler(&empty);
    ui2::ButtonTrait b;
    int calls = 0;
    // Clearing on_click from inside the handler destroys the stored function while it runs. Called
    // in place, it would lose its own captures; called through a copy, it finishes normally and is
    // counted once.
    b.on_click = [&b, &calls] {
        ++calls;
        b.on_click = nullptr;  // as a handler that destroys its button would
    };
    ui2::invoke_click_handler(&b);
    EXPECT_EQ(calls, 1);
}

}  // namespace
