// The find and replace bar over an editor, driven frame by frame through the
// window's input record as a host drives it.

#include "ui2/components/find_replace_bar.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../runtime/system_fixture.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/input/text_history.hpp"

namespace {

using ui2::ElementId;
using ui2::FindBarState;
using ui2::MatchStep;
using ui2::ReplaceKind;
namespace Key = ui2::input::Key;

constexpr uint16_t kF = 9, kH = 11, kA = 4;
constexpr uint8_t kCtrl = 1, kShift = 2, kAlt = 4;

class FindBar : public system_test::SystemTest {
protected:
    void SetUp() override {
        font = ui.load_font(ui2_test::inter_regular());
        ASSERT_TRUE(font.valid());
        ui2::ElementBuilder panel;
        panel.name("panel")
            .width(ui2::Size::fixed(400))
            .height(ui2::Size::fixed(300))
            .layout(ui2::LayoutDirection::Vertical);
        host = ctx().create(std::move(panel), 0);
        ui2::ElementBuilder e;
        e.name("editor").width(ui2::Size::fill(1)).height(ui2::Size::flex(1)).multiline();
        e.text_input(font, 14).on_change([this](const std::string& t) { changes.push_back(t); });
        editor = ctx().create(std::move(e), host);
        config.font = font;
        bar = ui2::find_replace_bar(ctx(), host, editor, config);
        ASSERT_TRUE(bar.valid());
        ctx().move_child(host, bar.bar, 0);
    }

    ui2::UIContext& ctx() { return ui.context(); }
    ui2::UIInput& input() { return ui.ui_input(); }
    FindBarState& state() { return *bar.state(ctx()); }
    ui2::TextInputTrait& field(ElementId id) { return ctx().trait<ui2::TextInputTrait>(id); }
    std::string text(ElementId id) { return field(id).buffer.text(); }
    std::string counter() { return ctx().trait<ui2::LabelTrait>(bar.match_count).text; }
    bool shown() { return ctx().is_effectively_active(bar.bar); }
    ui2::TextMatch current() { return state().search.current_match(); }
    ui2::TextEditHandler& edit() { return input().text_edit_handler(); }

    void load(const std::string& t) {
        ui2::set_text_input_value(ctx(), editor, t);
        host_frame();
    }
    // The host's part of a frame, after the UI system's update.
    void host_step() {
        bar.handle_keys(ctx(), input(), ui.input());
        bar.update(ctx(), input());
        bar.sync(ctx(), field(editor).buffer.text());
    }
    void host_frame(const Events& events = {}) {
        frame(events);
        host_step();
    }
    // One key pressed and released with the given modifiers held.
    void key(uint16_t code, uint8_t mods = 0, bool run_host = true) {
        const Events events = [&](ui2::input::Input& in) {
            if (mods & kCtrl) in.set_key(Key::LeftCtrl, true);
            if (mods & kShift) in.set_key(Key::LeftShift, true);
            if (mods & kAlt) in.set_key(Key::LeftAlt, true);
            in.set_key(code, true);
            in.set_key(code, false);
            in.set_key(Key::LeftCtrl, false);
            in.set_key(Key::LeftShift, false);
            in.set_key(Key::LeftAlt, false);
        };
        if (run_host) {
            host_frame(events);
        } else {
            frame(events);
        }
    }
    void type(const char* s) {
        host_frame([s](ui2::input::Input& in) { in.append_text(s); });
    }
    // Focuses a field with all of its text selected, so that typing replaces it.
    void focus_all(ElementId id) {
        input().focus_text(ctx(), id, 0, static_cast<int32_t>(text(id).size()));
        host_frame();
    }
    void select_in_editor(int32_t anchor, int32_t caret) {
        input().focus_text(ctx(), editor, anchor, caret);
        host_frame();
    }
    void click(ElementId button) {
        const auto action = ctx().trait<ui2::ButtonTrait>(button).on_click;
        action();
        host_step();
    }
    ElementId named(const char* name) { return ctx().find_descendant(bar.bar, name); }

    ui2::FontHandle font;
    ui2::FindReplaceConfig config;
    ElementId host = 0;
    ElementId editor = 0;
    ui2::FindReplaceBar bar;
    std::vector<std::string> changes;
};

// The filter of the two fields turns keys into requests, and takes only the
// keys it turns into one.
TEST_F(FindBar, FieldKeysBecomeRequests) {
    struct Case {
        const char* name;
        uint16_t key;
        uint8_t mods;
        bool replace_field;
        bool row_shown;
        bool replace_enabled;
        bool taken;
        MatchStep step;
        bool replace;
        ReplaceKind kind;
        bool find, toggle, close;
    };
    const auto N = MatchStep::None;
    const auto C = ReplaceKind::Current;
    const Case cases[] = {
        {"ctrl_f", kF, kCtrl, false, false, true, true, N, false, C, true, false, false},
        {"ctrl_shift_f_passes", kF, kCtrl | kShift, false, false, true, false, N, false, C, false, false, false},
        {"plain_f_passes", kF, 0, false, false, true, false, N, false, C, false, false, false},
        {"ctrl_h", kH, kCtrl, false, false, true, true, N, false, C, false, true, false},
        {"ctrl_alt_h_passes", kH, kCtrl | kAlt, false, false, true, false, N, false, C, false, false, false},
        {"escape_any_mods", Key::Escape, kShift, false, false, true, true, N, false, C, false, false, true},
        {"return_next", Key::Return, 0, false, false, true, true, MatchStep::Next, false, C, false, false, false},
        {"shift_return_previous", Key::Return, kShift, false, false, true, true, MatchStep::Previous, false, C,
         false, false, false},
        {"keypad_enter_next", Key::KeypadEnter, 0, false, false, true, true, MatchStep::Next, false, C, false, false,
         false},
        {"ctrl_return_without_row", Key::Return, kCtrl, false, false, true, true, MatchStep::Next, false, C, false,
         false, false},
        {"ctrl_return_with_row", Key::Return, kCtrl, false, true, true, true, N, true, C, false, false, false},
        {"ctrl_alt_return_all", Key::Return, kCtrl | kAlt, false, true, true, true, N, true, ReplaceKind::All, false,
         false, false},
        {"shift_ctrl_return_replaces", Key::Return, kCtrl | kShift, false, true, true, true, N, true, C, false, false,
         false},
        {"return_in_find_field_with_row", Key::Return, 0, false, true, true, true, MatchStep::Next, false, C, false,
         false, false},
        {"return_in_replace_field", Key::Return, 0, true, true, true, true, N, true, C, false, false, false},
        {"ctrl_alt_return_in_replace_field", Key::Return, kCtrl | kAlt, true, true, true, true, N, true,
         ReplaceKind::All, false, false, false},
        {"return_in_replace_field_read_only", Key::Return, 0, true, true, false, true, MatchStep::Next, false, C,
         false, false, false},
        {"return_in_replace_field_row_hidden", Key::Return, 0, true, false, true, true, MatchStep::Next, false, C,
         false, false, false},
        {"f3_next", Key::F3, 0, false, false, true, true, MatchStep::Next, false, C, false, false, false},
        {"shift_f3_previous", Key::F3, kShift, true, false, true, true, MatchStep::Previous, false, C, false, false,
         false},
        {"letter_passes", kA, 0, false, false, true, false, N, false, C, false, false, false},
    };
    load("one two");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.reset_for_document(ctx());
        state().replace_row_shown = c.row_shown;
        state().replace_enabled = c.replace_enabled;
        ui2::input::Input in;
        if (c.mods & kCtrl) in.set_key(Key::LeftCtrl, true);
        if (c.mods & kShift) in.set_key(Key::LeftShift, true);
        if (c.mods & kAlt) in.set_key(Key::LeftAlt, true);
        in.set_key(c.key, true);
        ui2::TextInputTrait& f = field(c.replace_field ? bar.replace_input : bar.find_input);
        int caret = 0;
        EXPECT_EQ(f.key_filter(in, f.buffer, caret), c.taken);
        EXPECT_EQ(state().navigate_request, c.step);
        EXPECT_EQ(state().replace_requested, c.replace);
        if (c.replace) {
            EXPECT_EQ(state().replace_kind, c.kind);
            EXPECT_EQ(state().replace_revision, field(editor).buffer.revision);
        }
        EXPECT_EQ(state().find_requested, c.find);
        EXPECT_EQ(state().toggle_requested, c.toggle);
        EXPECT_EQ(state().close_requested, c.close);
    }
}

TEST_F(FindBar, BuildsHiddenWithItsControls) {
    EXPECT_FALSE(shown());
    EXPECT_EQ(ctx().find_element(bar.bar)->height, ui2::Size::fixed(64));
    EXPECT_EQ(ctx().find_element(bar.find_input)->name, "find_input");
    EXPECT_EQ(field(bar.find_input).placeholder, "Find");
    EXPECT_EQ(field(bar.replace_input).placeholder, "Replace");
    const std::pair<const char*, const char*> tooltips[] = {
        {"find_replace_toggle", "Toggle replace (Ctrl+H)"},
        {"find_close_btn", "Close (Escape)"},
        {"find_replace_current_btn", "Replace (Enter / Ctrl+Enter)"},
        {"find_replace_all_btn", "Replace all (Ctrl+Alt+Enter)"},
        {"find_case_btn", "Match case"},
        {"find_word_btn", "Match whole word"},
        {"find_prev_btn", "Previous (Shift+Enter / Shift+F3)"},
        {"find_next_btn", "Next (Enter / F3)"},
    };
    for (const auto& [name, tip] : tooltips) {
        const ElementId id = named(name);
        ASSERT_NE(id, 0u) << name;
        EXPECT_EQ(ctx().trait<ui2::TooltipTrait>(id).text, tip) << name;
    }
    // On screen: toggle, field, close.
    const ElementId find_row = ctx().parent_of(bar.find_input)->id;
    const auto& kids = ctx().children_of(find_row);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(ctx().element_at(kids[0])->name, "find_replace_toggle");
    EXPECT_EQ(ctx().element_at(kids[2])->name, "find_close_btn");
    EXPECT_EQ(ctx().find_element(named("find_replace_all_btn"))->width, ui2::Size::fixed(80));
}

// Ctrl+F in the editor takes its one-line selection as the query; Return
// and Shift+Return step through the matches with wrapping; Escape hands the
// last match back to the editor.
TEST_F(FindBar, OpensFromTheSelectionStepsAndClosesOnTheMatch) {
    load("cat dog cat dog cat");
    select_in_editor(4, 7);
    key(kF, kCtrl);
    ASSERT_TRUE(shown());
    EXPECT_EQ(input().focused_element(), bar.find_input);
    EXPECT_EQ(text(bar.find_input), "dog");
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(field(editor).background_spans.size(), 2u);
    EXPECT_EQ(field(editor).background_spans[0].color, config.current_match_color);
    EXPECT_EQ(field(editor).background_spans[1].color, config.match_color);

    const std::pair<uint8_t, const char*> steps[] = {{0, "2 of 2"}, {0, "1 of 2"}, {kShift, "2 of 2"}};
    for (const auto& [mods, expected] : steps) {
        key(Key::Return, mods);
        EXPECT_EQ(counter(), expected);
    }
    EXPECT_EQ(text(editor), "cat dog cat dog cat");  // Return in the field is no new line

    key(Key::Escape);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(field(editor).background_spans.empty());
    EXPECT_EQ(input().focused_element(), editor);
    EXPECT_EQ(edit().anchor, 12);
    EXPECT_EQ(edit().caret, 15);

    // F3 in the editor shows the bar again and steps, keeping the focus there.
    key(Key::F3);
    EXPECT_TRUE(shown());
    EXPECT_EQ(input().focused_element(), editor);
    EXPECT_EQ(edit().anchor, 4);
    EXPECT_EQ(edit().caret, 7);
    key(Key::F3, kShift);
    EXPECT_EQ(edit().anchor, 12);
}

// Only a mask of exactly Ctrl opens the bar, and a two-line selection leaves
// the query as it was.
TEST_F(FindBar, OpeningNeedsExactlyCtrlAndAOneLineSelection) {
    load("ab\nab ab");
    select_in_editor(0, 2);
    key(kF, kCtrl | kShift);
    EXPECT_FALSE(shown());
    key(kF, kCtrl);
    ASSERT_TRUE(shown());
    EXPECT_EQ(state().search.query_text(), "ab");
    key(Key::Escape);
    select_in_editor(1, 5);
    key(kH, kCtrl);
    EXPECT_TRUE(shown());
    EXPECT_EQ(state().search.query_text(), "ab");
    EXPECT_TRUE(ctx().is_effectively_active(state().replace_row));
    EXPECT_EQ(ctx().find_element(bar.bar)->height, ui2::Size::fixed(94));
    EXPECT_EQ(ctx().trait<ui2::ButtonTrait>(state().toggle_button).label, "\xE2\x88\x92");
    EXPECT_EQ(input().focused_element(), bar.replace_input);
}

// Typing in the field keeps the current match at or after where the bar was
// opened; without a match the counter says so and Escape restores the
// selection the bar was opened from.
TEST_F(FindBar, TypingSearchesFromTheOpeningPlace) {
    load("ab ab ab");
    select_in_editor(4, 4);
    key(kF, kCtrl);
    EXPECT_EQ(counter(), "");
    type("ab");
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(current().start, 6);
    focus_all(bar.find_input);
    type("zz");
    EXPECT_EQ(counter(), "No results");
    EXPECT_TRUE(field(editor).background_spans.empty());
    // Stepping with no match selects nothing.
    key(Key::Return);
    EXPECT_EQ(input().focused_element(), bar.find_input);
    key(Key::Escape);
    EXPECT_EQ(input().focused_element(), editor);
    EXPECT_EQ(edit().anchor, 4);
    EXPECT_EQ(edit().caret, 4);
}

// Every new result scrolls the editor to the current match while the find
// field keeps the focus.
TEST_F(FindBar, TypingScrollsTheEditorToTheMatch) {
    std::string lines;
    for (int k = 0; k < 100; ++k) lines += "line " + std::to_string(k) + "\n";
    load(lines);
    select_in_editor(0, 0);
    key(kF, kCtrl);
    host_frame();  // laid out with the bar shown
    type("line 80");
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(input().focused_element(), bar.find_input);
    const float scrolled = field(editor).scroll_offset.y;
    EXPECT_GT(scrolled, 0.0f);
    focus_all(bar.find_input);
    type("line 1");  // none after "line 80": wraps to the first
    EXPECT_EQ(current().start, static_cast<int32_t>(lines.find("line 1")));
    EXPECT_LT(field(editor).scroll_offset.y, scrolled);
}

TEST_F(FindBar, OptionTogglesSearchAgainAndShowTheirState) {
    load("Cat cat_x cat");
    select_in_editor(0, 0);
    key(kF, kCtrl);
    type("cat");
    EXPECT_EQ(counter(), "1 of 3");
    click(state().case_button);
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_EQ(ctx().trait<ui2::ButtonTrait>(state().case_button).normal.color, config.button_active_color);
    click(state().word_button);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(current().start, 10);
    click(state().case_button);  // "Cat" again; the nearer match to 10 stays current
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_EQ(ctx().trait<ui2::ButtonTrait>(state().case_button).normal.color, config.button_color);
    EXPECT_EQ(ctx().trait<ui2::ButtonTrait>(state().word_button).normal.color, config.button_active_color);
}

// With a button of the bar focused the editor-level keys act at once.
TEST_F(FindBar, BarButtonsTakeTheSameKeys) {
    load("a a a");
    select_in_editor(0, 1);
    key(kH, kCtrl);
    const ElementId next = named("find_next_btn");
    input().focus(ctx(), next);
    host_frame();
    ASSERT_EQ(input().focused_element(), next);
    EXPECT_EQ(counter(), "1 of 3");
    const std::pair<uint8_t, const char*> steps[] = {{0, "2 of 3"}, {kShift, "1 of 3"}, {kShift, "3 of 3"}};
    for (const auto& [mods, expected] : steps) {
        key(Key::Return, mods);
        EXPECT_EQ(counter(), expected);
    }
    key(Key::F3);
    EXPECT_EQ(counter(), "1 of 3");
    key(Key::Return, kCtrl, false);
    EXPECT_TRUE(bar.handle_keys(ctx(), input(), ui.input()));
    EXPECT_TRUE(state().replace_requested);
    EXPECT_EQ(state().replace_kind, ReplaceKind::Current);
    host_step();
    EXPECT_EQ(text(editor), " a a");  // replaced by the empty replace field
    key(Key::Escape);
    EXPECT_FALSE(shown());
    EXPECT_EQ(input().focused_element(), editor);
}

// Replace takes one match at a time and moves on to the next.
TEST_F(FindBar, ReplaceStepsThroughTheMatches) {
    load("cat cat");
    select_in_editor(0, 0);
    key(kH, kCtrl);
    focus_all(bar.find_input);
    type("cat");
    focus_all(bar.replace_input);
    type("dog");
    EXPECT_EQ(counter(), "1 of 2");
    EXPECT_TRUE(ctx().trait<ui2::ButtonTrait>(state().replace_button).enabled);

    key(Key::Return);
    EXPECT_EQ(text(editor), "dog cat");
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(current().start, 4);
    key(Key::Return);
    EXPECT_EQ(text(editor), "dog dog");
    EXPECT_EQ(counter(), "No results");
    EXPECT_FALSE(ctx().trait<ui2::ButtonTrait>(state().replace_button).enabled);
    EXPECT_EQ(changes, (std::vector<std::string>{"dog cat", "dog dog"}));

    // Each replace is its own undo step.
    EXPECT_TRUE(ui2::undo_text_input(ctx(), editor));
    EXPECT_EQ(text(editor), "dog cat");
}

// A match that already reads as the replacement is skipped, and nothing is written.
TEST_F(FindBar, ReplaceOfAnEqualMatchOnlyMovesOn) {
    load("dog dog");
    select_in_editor(0, 3);
    key(kH, kCtrl);
    type("dog");
    EXPECT_EQ(counter(), "1 of 2");
    const uint64_t revision = field(editor).buffer.revision;
    key(Key::Return);
    EXPECT_EQ(field(editor).buffer.revision, revision);
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_FALSE(ui2::can_step_text_history(ctx(), editor, ui2::TextHistoryDirection::Undo));
}

TEST_F(FindBar, ReplaceAllIsOneUndoStep) {
    load("aaaa");
    select_in_editor(0, 2);
    key(kH, kCtrl);  // query "aa", the replace field stays empty
    EXPECT_EQ(counter(), "1 of 2");
    key(Key::Return, kCtrl | kAlt);
    EXPECT_EQ(text(editor), "");
    EXPECT_EQ(counter(), "No results");
    EXPECT_TRUE(ui2::undo_text_input(ctx(), editor));
    EXPECT_EQ(text(editor), "aaaa");
    EXPECT_FALSE(ui2::can_step_text_history(ctx(), editor, ui2::TextHistoryDirection::Undo));
}

// A keystroke in the editor between the request and the host's update
// cancels the replace: the match it was meant for may be gone.
TEST_F(FindBar, AnEditBetweenRequestAndUpdateCancelsTheReplace) {
    load("cat cat");
    select_in_editor(0, 3);
    key(kH, kCtrl);
    type("dog");
    key(Key::Return, 0, false);  // the request only
    ASSERT_TRUE(state().replace_requested);
    input().focus_text(ctx(), editor, 7, 7);
    frame([](ui2::input::Input& in) { in.append_text("!"); });
    ASSERT_EQ(text(editor), "cat cat!");
    host_step();
    EXPECT_EQ(text(editor), "cat cat!");
    EXPECT_FALSE(state().replace_requested);
}

// A read-only document: no replace row, no requests from its buttons.
TEST_F(FindBar, ReadOnlyDocumentsTakeNoReplace) {
    load("cat cat");
    select_in_editor(0, 3);
    key(kH, kCtrl);
    type("dog");
    key(Key::Return, 0, false);
    ASSERT_TRUE(state().replace_requested);
    bar.set_replace_enabled(ctx(), false);
    EXPECT_FALSE(state().replace_requested);
    EXPECT_FALSE(ctx().is_effectively_active(state().replace_row));
    EXPECT_EQ(ctx().find_element(bar.bar)->height, ui2::Size::fixed(64));
    EXPECT_FALSE(ctx().trait<ui2::ButtonTrait>(state().toggle_button).enabled);
    EXPECT_FALSE(ctx().trait<ui2::ButtonTrait>(state().replace_all_button).enabled);
    click(state().replace_all_button);
    click(state().toggle_button);
    EXPECT_FALSE(state().replace_requested);
    EXPECT_TRUE(state().replace_row_shown);  // the user's wish stays for later
    EXPECT_EQ(text(editor), "cat cat");

    // The host asks every frame; the same answer marks nothing for repaint.
    for (const ui2::ElementId id : {bar.bar, state().toggle_button, state().replace_row}) {
        ctx().find_element(id)->dirty = 0;
    }
    bar.set_replace_enabled(ctx(), false);
    for (const ui2::ElementId id : {bar.bar, state().toggle_button, state().replace_row}) {
        EXPECT_EQ(ctx().find_element(id)->dirty, 0) << id;
    }
    bar.set_replace_enabled(ctx(), true);
    EXPECT_TRUE(ctx().trait<ui2::ButtonTrait>(state().toggle_button).enabled);
}

TEST_F(FindBar, ANewDocumentKeepsTheQueryOnly) {
    load("x x");
    select_in_editor(0, 1);
    key(kF, kCtrl);
    click(state().case_button);
    state().navigate_request = MatchStep::Next;
    bar.reset_for_document(ctx());
    EXPECT_EQ(state().search.query_text(), "x");
    EXPECT_TRUE(state().search.search_options().match_case);
    EXPECT_EQ(state().search.generation_count(), 1u);
    EXPECT_EQ(state().search.count(), 0);
    EXPECT_EQ(state().navigate_request, MatchStep::None);
    EXPECT_TRUE(field(editor).background_spans.empty());
    load("x y x x");
    EXPECT_EQ(counter(), "1 of 3");
}

// The bar and its state die with the host; the editor keeps its own key
// filter behind the bar's and loses the highlights.
TEST_F(FindBar, DiesWithItsParent) {
    int own_filter_calls = 0;
    ui2::ElementBuilder e;
    e.name("second").text_input(font, 14);
    const ElementId second = ctx().create(std::move(e), 0);
    field(second).key_filter = [&](const ui2::input::IUIInputSource&, ui2::GapBuffer&, int&) {
        ++own_filter_calls;
        return false;
    };
    const ElementId parent = ctx().create("parent", 0);
    const ui2::FindReplaceBar other = ui2::find_replace_bar(ctx(), parent, second, config);
    ASSERT_TRUE(other.valid());
    EXPECT_EQ(ui2::component_count<FindBarState>(ctx()), 2u);
    field(second).background_spans.push_back({0, 1, {}});

    ctx().destroy(parent);
    EXPECT_EQ(ui2::component_count<FindBarState>(ctx()), 1u);
    EXPECT_EQ(other.state(ctx()), nullptr);
    EXPECT_TRUE(field(second).background_spans.empty());
    ui2::input::Input in;
    in.set_key(Key::F3, true);
    int caret = 0;
    EXPECT_FALSE(field(second).key_filter(in, field(second).buffer, caret));
    EXPECT_EQ(own_filter_calls, 1);
    // Its operations do nothing now.
    other.update(ctx(), input());
    other.sync(ctx(), "x");
    EXPECT_FALSE(other.handle_keys(ctx(), input(), in));

    // Under a parent that does not exist nothing is built.
    const size_t count = ctx().element_count();
    EXPECT_FALSE(ui2::find_replace_bar(ctx(), parent, second, config).valid());
    EXPECT_EQ(ctx().element_count(), count);
}

// A bar built before its target is a text input: it searches the input once
// there is one, but F3 in it never reaches the bar.
TEST_F(FindBar, TargetWithoutAnInputYet) {
    const ElementId later = ctx().create("later", host);
    const ui2::FindReplaceBar early = ui2::find_replace_bar(ctx(), host, later, config);
    ASSERT_TRUE(early.valid());
    early.open_find(ctx(), input());  // nothing to search yet
    EXPECT_FALSE(ctx().is_effectively_active(early.bar));
    ctx().set_trait<ui2::TextInputTrait>(later, ui2::TextInputTrait{});
    EXPECT_FALSE(static_cast<bool>(field(later).key_filter));
    ui2::set_text_input_value(ctx(), later, "x y x");
    early.set_visible(ctx(), true);
    early.state(ctx())->search.set_query("x", {});
    early.sync(ctx(), text(later));
    EXPECT_EQ(ctx().trait<ui2::LabelTrait>(early.match_count).text, "1 of 2");
    EXPECT_EQ(field(later).background_spans.size(), 2u);
}

// The host may tear the bar down from the editor's change callback, which a
// replace calls.
TEST_F(FindBar, SurvivesBeingDestroyedByTheEditsItMakes) {
    load("cat cat");
    select_in_editor(0, 3);
    key(kH, kCtrl);
    type("dog");
    field(editor).on_change = [this](const std::string&) { ctx().destroy(bar.bar); };
    key(Key::Return, kCtrl | kAlt);
    EXPECT_EQ(text(editor), "dog dog");
    EXPECT_EQ(bar.state(ctx()), nullptr);
    EXPECT_EQ(ui2::component_count<FindBarState>(ctx()), 0u);
    EXPECT_TRUE(field(editor).background_spans.empty());
}

}  // namespace
