/*
 * Builds real list boxes and dropdown popups in the fixture's context, drives them through clicks,
 * filters and direct calls, then reads back elements, traits and component state. The first
 * fixture makes a list box under its own parent; the second makes a dropdown whose popup holds a
 * list box, so the later tests rely on the behaviour fixed by the earlier ones. Both record
 * callback arguments in `chosen`, which shows how often a callback ran as well as with what.
 * Layout must run after building and before a position or size is read. Ids are plain values that
 * can outlive their elements, and several tests look up dead ones on purpose.
 */
#include "ui2/components/dropdown.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- list box

class ListBoxTest : public WidgetFixture {
protected:
    // Each call makes a new parent and leaves earlier ones in the context, so a test may call it
    // in a loop and hold one list per case. The layout pass at the end is what makes the computed
    // sizes readable.
    ElementId make(const Strings& items, ui2::ListBoxConfig config = {}) {
        parent = box("parent", {0, 0}, {200, 400});
        const ElementId id = ui2::list_box(ctx, parent, items, config, [this](int index, const std::string& text) {
            chosen.emplace_back(index, text);
        });
        ctx.update_layout();
        return id;
    }
    // Filtering deactivates rows and does not remove them, so position i in the row span is still
    // item i. The result is therefore in item indices: items a1, b, a2 filtered by "a" give {0,
    // 2}.
    std::vector<int> shown(ElementId list) {
        std::vector<int> out;
        const auto rows = ui2::list_box_item_elements(ctx, list);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (ctx.is_effectively_active(rows[i])) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    // The index goes into the row span unchecked, so it must name an existing item; -1 would wrap
    // to a huge `size_t`.
    ui2::ControlState row_state(ElementId list, int index) {
        return ctx.trait<ui2::ButtonTrait>(ui2::list_box_item_elements(ctx, list)[static_cast<size_t>(index)]).state;
    }

    // Parent from the latest make(); 0 stands for no element.
    ElementId parent = 0;
    // Activations in the order they arrived, as item index and label.
    std::vector<std::pair<int, std::string>> chosen;
};

// Follows each configured value to the element or trait that ends up holding it. Only the root can
// take focus while only the rows take the pointer, so keyboard use and clicking meet at different
// elements.
TEST_F(ListBoxTest, BuildsRootSearchFieldContainerAndRows) {
    ui2::ListBoxConfig config;
    config.show_search = true;
    // This height serves the search field as well as the rows, which is why both measure 22 below.
    config.item_height = 22.0f;
    config.item_padding_x = 5.0f;
    config.item_corner_radius = 3.0f;
    config.item_spacing = 2.0f;
    config.item_text_align = ui2::TextAlign::Start;
    config.font_size = 13;
    config.text_color = {0.9f, 0.8f, 0.7f, 1.0f};
    const ElementId list = make({"one", "two"}, config);
    ASSERT_NE(list, 0u);

    const ui2::Element& root = el(list);
    EXPECT_EQ(ctx.parent_of(list)->id, parent);
    EXPECT_EQ(root.width, ui2::Size::fill(1.0f));
    EXPECT_EQ(root.height.mode, ui2::Size::Mode::Fit);
    EXPECT_NE(root.trait_bits & ui2::ElementFlag::Focusable, 0u);
    EXPECT_FALSE(root.interactable);

    const ElementId search = ui2::list_box_search_input(ctx, list);
    const ElementId container = ui2::list_box_items_container(ctx, list);
    // Order matters here: the search field has to come before the rows' container to be laid out
    // above it.
    EXPECT_EQ(children(list), (std::vector<ElementId>{search, container}));
    const ui2::TextInputTrait& input = ctx.trait<ui2::TextInputTrait>(search);
    EXPECT_EQ(input.placeholder, "Search...");
    EXPECT_EQ(input.placeholder_color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(el(search).computed_size.y, 22.0f);
    EXPECT_FLOAT_EQ(el(container).gap, 2.0f);
    // No `max_height` was configured, and a scroll trait is attached only when there is a height
    // limit.
    EXPECT_FALSE(ctx.has_trait<ui2::ScrollTrait>(container));

    const auto rows = ui2::list_box_item_elements(ctx, list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(children(container), (std::vector<ElementId>(rows.begin(), rows.end())));
    const ui2::Element& row = el(rows[1]);
    EXPECT_TRUE(row.interactable);
    // The item padding applies to the x and z components alone, the horizontal sides; the row
    // height comes from `item_height`.
    EXPECT_EQ(row.padding, glm::vec4(5.0f, 0.0f, 5.0f, 0.0f));
    EXPECT_EQ(row.corner_radius, glm::vec4(3.0f));
    EXPECT_FLOAT_EQ(row.computed_size.y, 22.0f);
    // The full 200 of the parent: the root fills its width and the row spans the root.
    EXPECT_FLOAT_EQ(row.computed_size.x, 200.0f);
    const ui2::ButtonTrait& button = ctx.trait<ui2::ButtonTrait>(rows[1]);
    EXPECT_EQ(button.label, "two");
    EXPECT_EQ(button.label_style.size, 13);
    EXPECT_EQ(button.label_style.color, config.text_color);
    EXPECT_EQ(button.h_align, ui2::TextAlign::Start);
        EXPECT_EQ(button.v_align, ui2::TextAlign::Centre);
    EXPECT_EQ(button.overflow, ui2::TextOverflow::Ellipsis);
    // An unhighlighted row paints no background of its own, so the hover colour alone marks the
    // highlight.
    EXPECT_EQ(button.normal.kind, ui2::VisualKind::None);
    EXPECT_EQ(button.hovered.color, glm::vec4(0.25f, 0.35f, 0.5f, 1.0f));
    EXPECT_EQ(button.pressed.color, button.hovered.color);
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);
    EXPECT_EQ(ui2::list_box_count(ctx), 1u);
}

TEST_F(ListBoxTest, ContainerHeightLimitAndScrolling) {
    struct Case {
        bool search;
        float max_height;
        float container_max;  // -1: none
    };
    // A limit of zero or less means none. With a search field, its share comes off the limit
    // first: 100 leaves 72 for the rows, so 28 is taken, and a limit of 20 would leave -8, which
    // is held at 0.
    for (const Case& c : {Case{false, 0.0f, -1.0f}, Case{false, -3.0f, -1.0f}, Case{false, 100.0f, 100.0f},
                          Case{true, 100.0f, 72.0f}, Case{true, 20.0f, 0.0f}}) {
        ui2::ListBoxConfig config;
        config.show_search = c.search;
        config.max_height = c.max_height;
        config.scrollbar_width = 9.0f;
        const ElementId container = ui2::list_box_items_container(ctx, make({"a"}, config));
        EXPECT_FLOAT_EQ(el(container).max_height, c.container_max) << c.search << " " << c.max_height;
        const ui2::ScrollTrait* scroll = ctx.try_trait<ui2::ScrollTrait>(container);
        // A container limit of 0 is still a limit and still scrolls; only the -1 cases go without
        // the trait. The assertion also guards the dereferences below.
        ASSERT_EQ(scroll != nullptr, c.container_max >= 0.0f) << c.max_height;
        if (scroll) {
            EXPECT_EQ(scroll->flags, 1);
            EXPECT_TRUE(scroll->show_scrollbars);
            EXPECT_FLOAT_EQ(scroll->thickness, 9.0f);
        }
    }
}

// A filter matches anywhere in a label, ignoring case for A to Z only. Other bytes must match
// exactly, so accented capitals and small letters differ and invalid UTF-8 is compared like any
// other bytes.
TEST_F(ListBoxTest, FilterFoldsAsciiLettersOnly) {
    struct Case {
        const char* filter;
        Strings items;
        std::vector<int> shown;
    };
    // The literals are split after \x84 and \xA4 because a hex escape takes in every hex digit
    // that follows, and "ab" or "AB" would become part of it. In the first case "ab" is found
    // inside "xAbc" and equals "AB" when folded, but is longer than "a", giving {0, 2}.
    const Case cases[] = {
        {"ab", {"xAbc", "a", "AB"}, {0, 2}},
        {"", {"xAbc", "a", "AB"}, {0, 1, 2}},
        {"AB", {"\xC3\x84" "ab", "\xC3\xA4" "AB", "ba"}, {0, 1}},             // beside non-ASCII labels
        {"caf\xC3\xA9", {"Caf\xC3\xA9", "CAF\xC3\x89", "cafe"}, {0}},           // é and É stay apart
        {"\xC3\x89", {"CAF\xC3\x89", "caf\xC3\xA9", "\xC3\x89t\xC3\xA9"}, {0, 2}},  // bytes >= 0x80 as they are
        {"\xFF", {"a\xFF", "\xFF", "y"}, {0, 1}},
        {"zz", {"z", ""}, {}},
    };
    for (const Case& c : cases) {
        const ElementId list = make(c.items);
        ui2::list_box_set_filter(ctx, list, c.filter);
        EXPECT_EQ(shown(list), c.shown) << c.filter;
    }
}

// A highlight survives filtering as long as its row stays shown; otherwise it goes to the first
// shown row, or to -1 when none is left.
TEST_F(ListBoxTest, FilterKeepsAShownHighlightOrMovesIt) {
    const ElementId list = make({"apple", "banana", "cherry", "date"});
    // Selecting takes the state object, while filtering and moving take the id. The reference
    // stays usable across the filter calls, which change this state in place.
    ui2::ListBoxInfo& state = *ui2::find_component<ui2::ListBoxInfo>(ctx, list);
    ui2::list_box_select(ctx, state, 2);
    ui2::list_box_set_filter(ctx, list, "e");  // apple, cherry, date
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 2);
    // Hides row 2, so the highlight drops to row 1. Both row states are checked because the old
    // row has to lose its hover look when the new one gains it.
    ui2::list_box_set_filter(ctx, list, "an");  // banana only
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 1);
    EXPECT_EQ(row_state(list, 2), ui2::ControlState::Normal);
    EXPECT_EQ(row_state(list, 1), ui2::ControlState::Hovered);
    // Clearing the filter does not bring back the earlier choice of row 2: the highlight on row 1
    // is shown, so it stays.
    ui2::list_box_set_filter(ctx, list, "");
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 1);
    EXPECT_EQ(shown(list).size(), 4u);
    // No label holds a "q". The highlight goes, and row 1 must return to Normal even though it is
    // now hidden.
    ui2::list_box_set_filter(ctx, list, "q");
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);
    EXPECT_EQ(row_state(list, 1), ui2::ControlState::Normal);
    EXPECT_EQ(state.filter, "q");
}

TEST_F(ListBoxTest, SearchFieldTextFilters) {
    ui2::ListBoxConfig config;
    config.show_search = true;
    const ElementId list = make({"red", "green", "blue"}, config);
    const ui2::TextInputTrait& input = ctx.trait<ui2::TextInputTrait>(ui2::list_box_search_input(ctx, list));
    ASSERT_TRUE(input.on_change);
    // A copy of the callback, so the calls below do not go through the trait reference while
    // filtering changes the list.
    const auto change = input.on_change;
    // All three labels contain an "e", so every row stays. This first filter also puts the
    // highlight on row 0, and "RE" keeps it there because "red" still matches.
    change("E");
    EXPECT_EQ(shown(list), (std::vector<int>{0, 1, 2}));
    change("RE");
    EXPECT_EQ(shown(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), 0);
}

// Steps count shown rows, not items, and stop at the first and last shown row without wrapping
// round.
TEST_F(ListBoxTest, MovingTheHighlightStopsAtTheShownEnds) {
    const ElementId list = make({"a1", "b", "a2", "a3", "c"});
    ui2::list_box_set_filter(ctx, list, "a");  // rows 0, 2, 3; highlight on 0
    ui2::ListBoxInfo& state = *ui2::find_component<ui2::ListBoxInfo>(ctx, list);
    struct Step {
        int from;
        int step;
        int to;
    };
    // With rows 0, 2 and 3 shown, one step down from 0 lands on 2, and one step down from 3 stays
    // on 3. Without a highlight either direction lands on the first shown row. The two huge steps
    // must stop at the ends rather than run past them or overflow.
    const Step steps[] = {
        {-1, 1, 0}, {-1, -1, 0}, {0, 1, 2}, {2, 1, 3}, {3, 1, 3}, {3, -1, 2}, {0, -1, 0},
        {1, 1, 0},  // a hidden row counts as no highlight
        {0, 1000000, 3}, {3, -2147483647, 0},
    };
    for (const Step& s : steps) {
        // Selecting accepts a hidden row, which is how the case starting from row 1 gets its
        // state.
        ui2::list_box_select(ctx, state, s.from);
        ui2::list_box_move_selection(ctx, list, s.step);
        EXPECT_EQ(ui2::list_box_selected_index(ctx, list), s.to) << s.from << " by " << s.step;
    }
    // No label contains "none", so there is no shown row to move to and the highlight stays at -1.
    ui2::list_box_set_filter(ctx, list, "none");
    ui2::list_box_move_selection(ctx, list, 1);
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);
}

// Indices past the end become the last item and negative ones become -1, no highlight. With five
// items, 100 gives 4 and -7 gives -1. Each change resets the old row to Normal before the new one
// can be the only one marked.
TEST_F(ListBoxTest, SelectClampsAndMovesTheRowStates) {
    const ElementId list = make({"a", "b", "c", "d", "e"});
    ui2::ListBoxInfo& state = *ui2::find_component<ui2::ListBoxInfo>(ctx, list);
    ui2::list_box_select(ctx, state, 100);
    EXPECT_EQ(state.selected, 4);
    EXPECT_EQ(row_state(list, 4), ui2::ControlState::Hovered);
    ui2::list_box_select(ctx, state, 1);
    EXPECT_EQ(row_state(list, 4), ui2::ControlState::Normal);
    EXPECT_EQ(row_state(list, 1), ui2::ControlState::Hovered);
    ui2::list_box_select(ctx, state, -7);
    EXPECT_EQ(state.selected, -1);
    EXPECT_EQ(row_state(list, 1), ui2::ControlState::Normal);

    // Pointer enter highlights the row.
    enter(ui2::list_box_item_elements(ctx, list)[3]);
    EXPECT_EQ(state.selected, 3);
}

// The callback runs only for an item that exists and, when activating the highlight, only for a
// shown one. Seven attempts below leave two entries in `chosen`.
TEST_F(ListBoxTest, ActivationCallsBackWithTheItem) {
    const ElementId list = make({"a", "b", "c"});
    click(ui2::list_box_item_elements(ctx, list)[1]);
    // With three items 3 is one past the end, so this and -1 are both ignored rather than clamped
    // as they are when selecting.
    ui2::list_box_activate(ctx, list, 3);
    ui2::list_box_activate(ctx, list, -1);
    ui2::list_box_activate_selected(ctx, list);  // nothing highlighted
    ui2::ListBoxInfo& state = *ui2::find_component<ui2::ListBoxInfo>(ctx, list);
    ui2::list_box_select(ctx, state, 2);
    ui2::list_box_activate_selected(ctx, list);
    // The filter moves the highlight to row 0, and the next call forces it back to the hidden row
    // 2. Activating then must do nothing, or the user would choose an item that is not on screen.
    ui2::list_box_set_filter(ctx, list, "a");
    ui2::list_box_select(ctx, state, 2);  // hidden row
    ui2::list_box_activate_selected(ctx, list);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{1, "b"}, {2, "c"}}));

    // An empty callback is allowed: activating its item calls nothing, so the count stays at two.
    const ElementId silent = ui2::list_box(ctx, parent, Strings{"x"}, {}, {});
    ui2::list_box_activate(ctx, silent, 0);
    EXPECT_EQ(chosen.size(), 2u);
}

// The list box is destroyed while its own callback is still running, so activation must not touch
// the list's state once the callback has returned.
TEST_F(ListBoxTest, CallbackMayDestroyTheListBox) {
    parent = box("parent", {0, 0}, {200, 400});
    ElementId list = 0;
    // `list` is captured by reference because its id is known only after list_box() returns, by
    // which time the callback has been handed over.
    list = ui2::list_box(ctx, parent, Strings{"a", "b"}, {}, [this, &list](int index, const std::string& text) {
        // Recorded before the destroy, since `text` is a reference and is not to be relied on once
        // the list is gone.
        chosen.emplace_back(index, text);
        ctx.destroy(list);
    });
    click(ui2::list_box_item_elements(ctx, list)[0]);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{0, "a"}}));
    EXPECT_FALSE(ctx.contains(list));
    EXPECT_EQ(ui2::list_box_count(ctx), 0u);
    // Queries on a dead id answer with an empty span or -1 instead of failing.
    EXPECT_TRUE(ui2::list_box_item_elements(ctx, list).empty());
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);
}

TEST_F(ListBoxTest, ReplacingItemsRebuildsTheRows) {
    const ElementId list = make({"a", "b", "c"});
    // The ids are copied out because replacing the items gives the list new rows, and the old ids
    // are needed afterwards to show that those elements are gone.
    const std::vector<ElementId> old(ui2::list_box_item_elements(ctx, list).begin(),
                                     ui2::list_box_item_elements(ctx, list).end());
    ui2::list_box_set_filter(ctx, list, "b");
    ui2::list_box_set_items(ctx, list, Strings{"x", "yb"});
    for (ElementId row : old) EXPECT_FALSE(ctx.contains(row));
    // Looked up after the replacement, which also resets the filter and the highlight: "b" would
    // otherwise hide "x", and both rows are expected to show.
    const ui2::ListBoxInfo& state = *ui2::find_component<ui2::ListBoxInfo>(ctx, list);
    EXPECT_EQ(state.items, (Strings{"x", "yb"}));
    EXPECT_TRUE(state.filter.empty());
    EXPECT_EQ(state.selected, -1);
    EXPECT_EQ(shown(list), (std::vector<int>{0, 1}));
    click(state.item_elements[1]);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{1, "yb"}}));

    // The state's own items handed back in.
    ui2::list_box_set_items(ctx, list, state.items);
    EXPECT_EQ(ui2::find_component<ui2::ListBoxInfo>(ctx, list)->items, (Strings{"x", "yb"}));
}

// An empty list still has its search field and container, and moving, filtering or activating in
// it leaves the highlight at -1. Lookups on a destroyed list return 0.
TEST_F(ListBoxTest, EmptyListAndUnknownIds) {
    ui2::ListBoxConfig config;
    config.show_search = true;
    const ElementId list = make({}, config);
    EXPECT_NE(ui2::list_box_search_input(ctx, list), 0u);
    EXPECT_TRUE(children(ui2::list_box_items_container(ctx, list)).empty());
    ui2::list_box_move_selection(ctx, list, 1);
    ui2::list_box_set_filter(ctx, list, "a");
    ui2::list_box_activate_selected(ctx, list);
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1);
    EXPECT_TRUE(chosen.empty());

    // Destroying the parent takes the list along, and its component state has to go with the
    // elements.
    ctx.destroy(ctx.find_id("parent"));
    EXPECT_EQ(ui2::list_box_count(ctx), 0u);
    EXPECT_EQ(ui2::list_box_search_input(ctx, list), 0u);
    EXPECT_EQ(ui2::list_box_items_container(ctx, list), 0u);
    // 9999 names no element. The parent must be checked before anything is created, or the zero
    // element count below would not hold.
    EXPECT_EQ(ui2::list_box(ctx, 9999, Strings{"a"}, {}, {}), 0u) << "dead parent";
    EXPECT_EQ(ctx.element_count(), 0u) << "nothing built for a dead parent";
}

// Rows keep their pointer handlers after the states are cleared. A handler then finds no state for
// its list and must do nothing, so the click and the hover leave `chosen` empty.
TEST_F(ListBoxTest, ClearingForgetsStatesButKeepsElements) {
    const ElementId list = make({"a"});
    const ElementId row = ui2::list_box_item_elements(ctx, list)[0];
    ui2::clear_list_boxes(ctx);
    EXPECT_EQ(ui2::list_box_count(ctx), 0u);
    EXPECT_TRUE(ctx.contains(row));
    click(row);
    enter(row);
    EXPECT_TRUE(chosen.empty());
}

// ---------------------------------------------------------------- dropdown popup

class DropdownTest : public WidgetFixture {
protected:
    // The theme has to be in the context before a popup opens, since its frame is taken from
    // there.
    DropdownTest() {
        // The application's popup frame at scale 1.
        theme.popup.padding = 4.0f;
        theme.popup.border_width = 1.0f;
        theme.popup.border_color = {0.3f, 0.3f, 0.3f, 1.0f};
        ui2::set_context_theme(ctx, theme);
    }
    // The hook table is global to the process. Without this reset, hooks installed by one test
    // would still be in place for the next.
    ~DropdownTest() override { ui2::runtime::widget_hooks() = {}; }

    // Makes a root-level dropdown 24 high. The layout pass gives it a position, which the popup
    // needs as its anchor.
    ElementId dropdown(Strings options, int selected = -1, glm::vec2 at = {50, 40}, float width = 150.0f) {
        ui2::ElementBuilder b;
        b.name("mode").position(at).width(ui2::Size::fixed(width)).height(ui2::Size::fixed(24));
        b.dropdown(std::move(options), selected, [this](int index, const std::string& text) {
            chosen.emplace_back(index, text);
        });
        const ElementId id = ctx.create(std::move(b), 0);
        ctx.update_layout();
        return id;
    }
    // Returned by mutable reference so that tests can change options, style or the enabled flag
    // between creating and opening.
    ui2::DropdownTrait& trait(ElementId id) { return ctx.trait<ui2::DropdownTrait>(id); }
    // Copies the span, so the ids remain usable after the popup and its list are gone. A closed
    // dropdown gives an empty vector.
    std::vector<ElementId> rows(ElementId id) {
        const auto span = ui2::dropdown_item_elements(ctx, id);
        return {span.begin(), span.end()};
    }

    // Tests that change this must pass it to set_context_theme() again, as the height cases do.
    ui2::UITheme theme;
    std::vector<std::pair<int, std::string>> chosen;
};

// The popup takes the dropdown's width and starts at its lower edge: y is 40 plus the height of
// 24, so 64. Its only child is an ordinary list box, through which the dropdown's rows and
// container are reached.
TEST_F(DropdownTest, OpensAListOfTheOptionsUnderTheDropdown) {
    const ElementId dd = dropdown({"Solid", "Dashed", "Dotted"}, 1);
    // Set by hand so that the last check can show opening clears it.
    trait(dd).hovered = true;
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    ASSERT_NE(popup, 0u);
    const ui2::Element& p = el(popup);
    EXPECT_EQ(p.name, "mode_popup");
    EXPECT_EQ(p.width, ui2::Size::fixed(150.0f));
    EXPECT_FLOAT_EQ(p.computed_position.x, 50.0f);
    EXPECT_FLOAT_EQ(p.computed_position.y, 64.0f);
    EXPECT_FLOAT_EQ(p.max_height, 260.0f);
    EXPECT_TRUE(p.clip_children);
    EXPECT_EQ(p.padding, glm::vec4(4.0f));
    EXPECT_FLOAT_EQ(p.border_width, 1.0f);
    EXPECT_EQ(p.panel_color, theme.popup.bg);

    const ElementId list = ui2::dropdown_list_box(ctx, dd);
    EXPECT_EQ(children(popup), std::vector<ElementId>{list});
    EXPECT_TRUE(el(list).hide_focus_ring);
    // The dropdown is not searchable, so the list is built without a field and the lookup gives 0.
    EXPECT_EQ(ui2::dropdown_search_input(ctx, dd), 0u);
    EXPECT_EQ(ui2::dropdown_items_container(ctx, dd), ui2::list_box_items_container(ctx, list));
    ASSERT_EQ(rows(dd).size(), 3u);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(rows(dd)[2]).label, "Dotted");
    EXPECT_FLOAT_EQ(el(rows(dd)[0]).computed_size.y, theme.popup.item_height);
    // The dropdown's selected option is 1, but that is separate from the highlight in the list,
    // which is not preset from it.
    EXPECT_EQ(ui2::list_box_selected_index(ctx, list), -1) << "opens with nothing highlighted";

    EXPECT_TRUE(ui2::dropdown_open(ctx, dd));
    EXPECT_EQ(ui2::dropdown_popup(ctx, dd), popup);
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 1u);
    EXPECT_EQ(trait(dd).is_open, 1);
    EXPECT_FALSE(trait(dd).hovered);
}

TEST_F(DropdownTest, PopupAndListHeightFromTheFrame) {
    struct Case {
        const char* name;
        float padding, border, max_height;
        float popup_max, list_max;  // list_max 0: unbounded
    };
    // The list gets the popup's limit less the wider of padding and border on both sides: 260 -
    // 2*4 = 252, and 260 - 2*6 = 248. A limit of 6 is less than the frame's 8, so no list limit is
    // set. A popup limit of -1 means none, and lower values are raised to it.
    const Case cases[] = {
        {"application theme", 4, 1, 260, 260, 252},
        {"border wider than padding", 2, 6, 260, 260, 248},
        {"no limit", 4, 1, -1, -1, 0},
        {"limit inside the frame", 4, 1, 6, 6, 0},
        {"below the sentinel", 4, 1, -5, -1, 0},
    };
    for (const Case& c : cases) {
        // Drops the previous case's dropdown and popup, so each case opens on an empty context.
        ctx.clear();
        theme.popup.padding = c.padding;
        theme.popup.border_width = c.border;
        ui2::set_context_theme(ctx, theme);
        const ElementId dd = dropdown({"a", "b"});
        // Style is read when the popup opens, so it can still be changed on the trait after
        // creation.
        trait(dd).popup_style.max_height = c.max_height;
        const ElementId popup = ui2::open_dropdown(ctx, dd);
        ASSERT_NE(popup, 0u) << c.name;
        EXPECT_FLOAT_EQ(el(popup).max_height, c.popup_max) << c.name;
        const ui2::ListBoxInfo* list = ui2::find_component<ui2::ListBoxInfo>(ctx, ui2::dropdown_list_box(ctx, dd));
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_FLOAT_EQ(list->config.max_height, c.list_max) << c.name;
        EXPECT_EQ(ctx.has_trait<ui2::ScrollTrait>(list->items_container), c.list_max > 0.0f) << c.name;
    }
    // Only -5 is reported; the -1 of the third case is a proper value and passes silently.
    EXPECT_EQ(log.count(2, "max_height(-5) below sentinel -1, clamping to -1"), 1u);
}

// Below the dropdown the popup would start at 560 + 24 = 584. It is placed above instead, with its
// lower edge on the dropdown's top edge whatever its own height.
TEST_F(DropdownTest, OpensAboveWhenBelowWouldLeaveTheWindow) {
    const ElementId dd = dropdown({"a", "b", "c"}, -1, {50, 560});
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    const ui2::Element& p = el(popup);
    EXPECT_FLOAT_EQ(p.computed_position.y + p.computed_size.y, 560.0f);
}

TEST_F(DropdownTest, ReopeningReplacesThePopup) {
    const ElementId dd = dropdown({"a"});
    const ElementId first = ui2::open_dropdown(ctx, dd);
    // Changing the options leaves the open list as it is; the new rows appear because reopening
    // builds a new list. The old popup must be destroyed too, or two would be open for one record.
    trait(dd).options = {"x", "y"};
    const ElementId second = ui2::open_dropdown(ctx, dd);
    EXPECT_NE(first, second);
    EXPECT_FALSE(ctx.contains(first));
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 1u);
    EXPECT_EQ(ui2::dropdown_popup(ctx, dd), second);
    EXPECT_EQ(rows(dd).size(), 2u);
}

// The return value says whether the toggle acted, not whether the dropdown is now open: it is true
// for the opening and for the closing.
TEST_F(DropdownTest, TogglingClosesOrOpensAfterClosingEveryPopup) {
    const ElementId dd = dropdown({"a"});
    const ElementId other = box("other", {300, 300}, {20, 20});
    ui2::ElementBuilder panel;
    panel.width(ui2::Size::fixed(50)).height(ui2::Size::fixed(50));
    // A popup belonging to another element. Opening by toggle closes this one as well, unlike a
    // toggle that only tracked its own dropdown.
    const ElementId stray = ui2::open_popup(ctx, other, panel.build(), {});
    EXPECT_TRUE(ui2::toggle_dropdown(ctx, dd));
    EXPECT_FALSE(ui2::is_popup(ctx, stray));
    EXPECT_TRUE(ui2::dropdown_open(ctx, dd));
    EXPECT_TRUE(ui2::toggle_dropdown(ctx, dd));
    EXPECT_FALSE(ui2::dropdown_open(ctx, dd));
    EXPECT_FALSE(ctx.has_popups());
}

TEST_F(DropdownTest, NoEnabledDropdownNoPopup) {
    const ElementId plain = box("plain", {0, 0}, {50, 20});
    const ElementId off = dropdown({"a", "b"}, 0);
    trait(off).enabled = false;
    // An element that is no dropdown, a disabled dropdown and an id that names nothing. The `u`
    // gives all three the same type, which a braced list in a range-for needs.
    for (ElementId id : {plain, off, 9999u}) {
        EXPECT_EQ(ui2::open_dropdown(ctx, id), 0u) << id;
        EXPECT_FALSE(ui2::toggle_dropdown(ctx, id)) << id;
        // Option 1 exists in the disabled dropdown, so it is the disabled state and not the range
        // that blocks the choice.
        ui2::select_dropdown_option(ctx, id, 1);
        ui2::set_dropdown_hovered(ctx, id);
    }
    EXPECT_EQ(trait(off).selected, 0);
    EXPECT_FALSE(trait(off).hovered);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 0u);
}

TEST_F(DropdownTest, ChoosingARowReportsTheOptionAndCloses) {
    // The starting index 5 lies beyond the three options and does not keep the popup from opening.
    const ElementId dd = dropdown({"a", "b", "c"}, 5);
    ui2::open_dropdown(ctx, dd);
    // The row supplies the index and the trait's current options supply the text, so clicking the
    // row labelled "b" reports {1, "y"}.
    trait(dd).options = {"x", "y", "z"};  // the open list still shows a, b, c
    click(rows(dd)[1]);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{1, "y"}}));
    EXPECT_EQ(trait(dd).selected, 1);
    EXPECT_FALSE(ui2::dropdown_open(ctx, dd));
    EXPECT_EQ(trait(dd).is_open, 0);
    EXPECT_FALSE(ctx.has_popups());

    // Without a callback only the choice is kept.
    trait(dd).on_select = {};
    ui2::open_dropdown(ctx, dd);
    ui2::select_dropdown_option(ctx, dd, 2);
    EXPECT_EQ(trait(dd).selected, 2);
    EXPECT_FALSE(ui2::dropdown_open(ctx, dd));
}

TEST_F(DropdownTest, OutOfRangeChoiceKeepsThePopupOpen) {
    const ElementId dd = dropdown({"a", "b"}, 0);
    ui2::open_dropdown(ctx, dd);
    // Tries a negative index, the one just past the end and one far beyond. A rejected choice must
    // not close the popup or call back.
    for (int index : {-1, 2, 40}) ui2::select_dropdown_option(ctx, dd, index);
    EXPECT_TRUE(ui2::dropdown_open(ctx, dd));
    EXPECT_EQ(trait(dd).selected, 0);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DropdownTest, EmptyOptionsStillOpen) {
    const ElementId dd = dropdown({});
    ASSERT_NE(ui2::open_dropdown(ctx, dd), 0u);
    EXPECT_TRUE(rows(dd).empty());
}

TEST_F(DropdownTest, CallbackThatDestroysTheDropdown) {
    const ElementId dd = dropdown({"a", "b"});
    // The callback destroys the element whose trait holds it. The popup and its record must be
    // gone too, and the dropdown must not be used after the call returns.
    trait(dd).on_select = [this, dd](int, const std::string&) { ctx.destroy(dd); };
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    click(rows(dd)[0]);
    EXPECT_FALSE(ctx.contains(dd));
    EXPECT_FALSE(ctx.contains(popup));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 0u);
}

TEST_F(DropdownTest, DestroyingTheDropdownClosesItsPopup) {
    const ElementId dd = dropdown({"a", "b"});
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    // Taken while the popup is open; afterwards the dropdown has no rows to ask for.
    const ElementId row = rows(dd)[0];
    ctx.destroy(dd);
    EXPECT_FALSE(ui2::is_popup(ctx, popup));
    EXPECT_FALSE(ctx.contains(row));
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 0u);
    // The context keeps a set of ids that already carry the destroy hook. The dropdown's id has to
    // leave it too, as do the popup's record and the list box state.
    const auto* marks = ui2::detail::find_context_object<ui2::ComponentHookInstalled<ui2::DropdownPopupInfo>>(ctx);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->ids.count(dd), 0u);
    EXPECT_EQ(ui2::list_box_count(ctx), 0u);
}

TEST_F(DropdownTest, DestroyedWithItsParent) {
    const ElementId panel = box("panel", {0, 0}, {300, 200});
    ui2::ElementBuilder b;
    b.name("inner").width(ui2::Size::fixed(100)).height(ui2::Size::fixed(24)).dropdown({"a"}, 0, {});
    const ElementId dd = ctx.create(std::move(b), panel);
    ctx.update_layout();
    ui2::open_dropdown(ctx, dd);
    // Opening again replaces the popup but must not add further callbacks, so the dropdown still
    // has two. Destroying the parent then has to close the popup through them.
    ui2::open_dropdown(ctx, dd);  // the destroy hooks are installed once
    EXPECT_EQ(el(dd).destroy_callbacks.size(), 2u);
    ctx.destroy(panel);
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::open_dropdown_count(ctx), 0u);
}

TEST_F(DropdownTest, HoverFlagOnlyForAnEnabledDropdown) {
    const ElementId dd = dropdown({"a"});
    ui2::set_dropdown_hovered(ctx, dd);
    EXPECT_TRUE(trait(dd).hovered);
    // Clearing is ignored while disabled, just like setting, so the flag stays true until the
    // dropdown is enabled again.
    trait(dd).enabled = false;
    ui2::clear_dropdown_hovered(ctx, dd);
    EXPECT_TRUE(trait(dd).hovered);
    trait(dd).enabled = true;
    ui2::clear_dropdown_hovered(ctx, dd);
    EXPECT_FALSE(trait(dd).hovered);
    ui2::set_dropdown_hovered(ctx, dd);
    ui2::open_dropdown(ctx, dd);
    EXPECT_FALSE(trait(dd).hovered) << "cleared on opening";
    // Hover can be set again while the popup is open, so closing has to clear it separately.
    ui2::set_dropdown_hovered(ctx, dd);
    ui2::close_dropdown(ctx, dd);
    EXPECT_FALSE(trait(dd).hovered) << "cleared on closing";
}

TEST_F(DropdownTest, SearchFieldAndFilter) {
    const ElementId dd = dropdown({"Arial", "Courier", "Inter"});
    // Has to be set before opening, because the list is built with or without the field at that
    // moment.
    trait(dd).searchable = 1;
    ui2::open_dropdown(ctx, dd);
    const ElementId search = ui2::dropdown_search_input(ctx, dd);
    ASSERT_NE(search, 0u);
    // "ER" matches "Courier" and "Inter" with case ignored. The highlight goes to the first of
    // them, index 1, and activating reports that index in the full option list, not its place
    // among the shown rows.
    ui2::dropdown_set_filter(ctx, dd, "ER");
    std::vector<bool> shown;
    for (ElementId row : rows(dd)) shown.push_back(ctx.is_effectively_active(row));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(ui2::list_box_selected_index(ctx, ui2::dropdown_list_box(ctx, dd)), 1);
    ui2::list_box_activate_selected(ctx, ui2::dropdown_list_box(ctx, dd));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{1, "Courier"}}));
}

TEST_F(DropdownTest, RecordsClearedWhileThePopupsStay) {
    const ElementId dd = dropdown({"a"});
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    // Only the link from dropdown to popup is dropped. The dropdown then counts as closed and has
    // no rows, and close_dropdown() finds nothing to close, so the popup stays.
    ui2::clear_dropdown_records(ctx);
    EXPECT_FALSE(ui2::dropdown_open(ctx, dd));
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
    EXPECT_TRUE(ui2::dropdown_item_elements(ctx, dd).empty());
    ui2::close_dropdown(ctx, dd);
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
}

// The runtime reaches dropdowns through a table of functions. The lookup gives 0 while nothing is
// open, and closing through the table removes the popup just as a direct call would.
TEST_F(DropdownTest, RuntimeHooksReachTheOpenPopup) {
    ui2::install_dropdown_hooks();
    const ElementId dd = dropdown({"a"});
    auto& hooks = ui2::runtime::widget_hooks();
    EXPECT_EQ(hooks.dropdown_popup_of(ctx, dd), 0u);
    const ElementId popup = ui2::open_dropdown(ctx, dd);
    EXPECT_EQ(hooks.dropdown_popup_of(ctx, dd), popup);
    hooks.close_dropdown(ctx, dd);
    EXPECT_FALSE(ui2::is_popup(ctx, popup));
}

}  // namespace
