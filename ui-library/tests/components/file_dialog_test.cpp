/*
 * Drives the file dialog through whole frames against a fake file system and checks what the
 * caller hears back. The fixture opens a dialog over a small "/d" tree, and its callbacks append
 * their results to one list of strings, so a test can compare the kind, number and order of
 * answers at once. Presses and keys go through a helper that lays out, updates the dialogs and
 * then ends the input frame; buttons are clicked directly. Most checks read the dialog's internal
 * state, found by the id of the dialog opened last, so opening another dialog through the helper
 * redirects them to it.
 */
#include "ui2/components/file_dialog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_file_system.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;
using ui2::FileDialogConfig;
using ui2::FileDialogMode;
using ui2::InputState;
using ui2_test::dir_entry;
using ui2_test::file_entry;
using Strings = std::vector<std::string>;
namespace Key = ui2::input::Key;
constexpr uint16_t kBackspace = 42;

class FileDialogTest : public WidgetFixture {
protected:
    FileDialogTest() {
        // The listing order gives the row numbers used by the tests: Docs 0, src 1, a.md 2, b.md
        // 3, c.txt 4. The sizes run in a different order from the names, so sorting by size
        // visibly moves the files. Docs has no directory of its own, which makes entering it a
        // failed listing.
        fs.add_dir("/d", {dir_entry("Docs"), dir_entry("src"), file_entry("a.md", 300), file_entry("b.md", 100),
                          file_entry("c.txt", 200)});
        fs.add_dir("/d/src", {file_entry("main.cpp")});
        fs.add_dir("/", {dir_entry("d")});
    }

    // Opens a dialog on "/d" and runs two frames so that its rows are laid out and bound before a
    // test touches them. `adjust` runs after the defaults are set and can therefore override the
    // start directory as well as add names and filters.
    uint32_t open(FileDialogMode mode, std::function<void(FileDialogConfig&)> adjust = {}) {
        FileDialogConfig c;
        c.mode = mode;
        c.start_dir = "/d";
        if (adjust) adjust(c);
        ui2::FileDialogCallbacks cb;
        cb.on_select = [this](const std::string& p) { answers.push_back("select:" + p); };
        // Each path is followed by a semicolon, so the joined string shows both the order and the
        // number of paths: two files give "multiple:/d/x;/d/y;".
        cb.on_select_multiple = [this](const Strings& ps) {
            std::string joined = "multiple:";
            for (const auto& p : ps) joined += p + ";";
            answers.push_back(joined);
        };
        cb.on_cancel = [this] { answers.push_back("cancel"); };
        // The id is stored in the fixture because the state and element lookups below start from
        // it.
        id = ui2::open_file_dialog(ctx, fs, c, std::move(cb));
        frame();
        frame();
        return id;
    }

    // Looks the state up afresh on each call and needs the dialog in `id` to be open. A reference
    // taken from it must not be kept across anything that may close the dialog.
    ui2::internal::FileDialogInternalState& st() {
        auto* s = ui2::internal::find_file_dialog_state(ctx, id);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    ElementId named(const char* name) { return ctx.find_descendant(id, name); }
    std::string label(ElementId e) {
        const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(e);
        return l ? l->text : "<no label>";
    }

    // Runs one dialog update. `dt` overwrites whatever frame time the input state carried, and it
    // is the clock that double clicks are measured with. Ending the key frame last keeps a press
    // from being seen again in the next update.
    void frame(InputState s = {}, float dt = 0.016f) {
        s.frame_time = dt;
        ctx.update_layout();  // as the frame does before its post-layout steps
        ui2::update_file_dialogs(ctx, s, keys);
        keys.begin_frame();
    }
    // Press and release fall in the same frame, so the dialog has to react to the recorded press
    // and not to a key still held down. Escape needs the extra flag because the input state
    // reports it separately from the key source.
    void key(uint16_t k, ElementId focused = 0, bool escape = false) {
        keys.set_key(k, true);
        keys.set_key(k, false);
        InputState s;
        s.focused_element = focused;
        s.escape_pressed = escape;
        frame(s);
    }
    // A press on entry `index` (on its name cell), after `dt` seconds.
    void press_row(int index, float dt = 0.016f, bool ctrl = false, bool shift = false) {
        // A zero frame time lets the rows rebind without adding to the gap between two presses, so
        // `dt` alone decides whether they make a double click.
        frame({}, 0.0f);  // rows rebound after the last change
        ElementId cell = 0;
        // Rows are pooled, so a slot's position says nothing about the entry it shows; the slot is
        // found by the index it is bound to. An entry scrolled out of view may have no slot, which
        // the assertion below reports.
        for (const ui2::RowSlot& slot : st().file_list->pool()) {
            if (slot.bound == index) cell = ctx.element_at(ctx.find_element(slot.id)->children[1])->id;
        }
        ASSERT_NE(cell, 0u) << "no row bound to " << index;
        // Modifiers are held for just the frame with the press and released afterwards, so they
        // cannot leak into the next one.
        if (ctrl) keys.set_key(Key::LeftCtrl, true);
        if (shift) keys.set_key(Key::LeftShift, true);
        InputState s;
        s.pointer_pressed = true;
        s.hit_element = cell;
        frame(s, dt);
        if (ctrl) keys.set_key(Key::LeftCtrl, false);
        if (shift) keys.set_key(Key::LeftShift, false);
    }
    // Translates the selected indices into names, in selection order. Indices change meaning when
    // the list is sorted or filtered, so tests compare names.
    Strings selection_names() {
        Strings out;
        for (int32_t i : st().state.selection) out.push_back(st().state.entries[static_cast<std::size_t>(i)].name);
        return out;
    }
    std::string field_text() { return std::string(ctx.trait<ui2::TextInputTrait>(named("fd_file_name")).buffer.text()); }

    ui2_test::FakeFileSystem fs;
    ui2::input::Input keys;
    uint32_t id = 0;
    Strings answers;
};

TEST_F(FileDialogTest, OpensWhereAskedWithTheTitleAndFooterOfItsMode) {
    // Replaces the fixture's root listing with an empty one. A dialog opened with an untouched
    // config must still start at "/".
    fs.add_dir("/", {});
    FileDialogConfig c;
    const uint32_t at_root = ui2::open_file_dialog(ctx, fs, c, {});
    EXPECT_EQ(ui2::internal::find_file_dialog_state(ctx, at_root)->state.current_dir, "/");
    ui2::close_file_dialog(ctx, at_root);

    const struct {
        FileDialogMode mode;
        const char* title;
        const char* accept;
        bool status;
    } cases[] = {
        {FileDialogMode::Open, "Open File", "Open", true},
        {FileDialogMode::Save, "Save File", "Save", false},
        {FileDialogMode::SelectFolder, "Select Folder", "Select", true},
    };
    for (const auto& c2 : cases) {
        open(c2.mode, [](FileDialogConfig& c3) {
            c3.default_name = "diagram";
            c3.filters = {{"Markdown", ".md"}, {"All", ""}};
        });
        EXPECT_EQ(label(named("fd_title")), c2.title);
        EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(st().accept_button_id).label, c2.accept);
        EXPECT_EQ(named("fd_status_label") != 0, c2.status);
        EXPECT_EQ(named("fd_file_name") != 0, c2.mode == FileDialogMode::Save);
        // The default name is given in each mode but is taken up just by Save; the others start
        // with no file name.
        EXPECT_EQ(st().state.file_name, c2.mode == FileDialogMode::Save ? "diagram" : "");
        const auto& options = ctx.trait<ui2::DropdownTrait>(named("fd_filter_dropdown")).options;
        // The pattern is appended to the filter's name, so "Markdown" with ".md" reads "Markdown
        // (*.md)".
        EXPECT_EQ(options, (Strings{"Markdown (*.md)", "All"}));
        if (c2.mode == FileDialogMode::Save) {
            EXPECT_EQ(field_text(), "diagram");
        }
        ui2::close_file_dialog(ctx, id);
    }
    // One cancel for each of the three modes. The dialog at the root was opened without callbacks
    // and adds nothing.
    EXPECT_EQ(answers, Strings(3, "cancel"));
}

TEST_F(FileDialogTest, OneCallbackPerDialogHoweverItCloses) {
    const struct {
        const char* way;
        std::function<void()> close;
        const char* answer;
    } cases[] = {
        {"cancel button", [this] { click(named("fd_cancel_btn")); }, "cancel"},
        {"close button", [this] { click(named("fd_close_btn")); }, "cancel"},
        {"Escape", [this] { key(Key::Escape, 0, true); }, "cancel"},
        {"close_file_dialog", [this] { ui2::close_file_dialog(ctx, id); }, "cancel"},
        {"overlay destroyed", [this] { ctx.destroy(id); }, "cancel"},
        {"accept", [this] {
             press_row(2);
             click(named("fd_accept_btn"));
         }, "select:/d/a.md"},
        {"double click", [this] {
             press_row(3);
             press_row(3, 0.1f);
         }, "select:/d/b.md"},
    };
    for (const auto& c : cases) {
        answers.clear();
        // Clears what the previous way of closing left in the modal stack, so each case starts
        // alone.
        ui2::reset_modal_state(ctx);
        open(FileDialogMode::Open);
        // The id is copied before closing, since the checks afterwards need to name the dialog
        // that is gone.
        const uint32_t closed = id;
        c.close();
        frame();
        EXPECT_EQ(answers, Strings{c.answer}) << c.way;
        EXPECT_FALSE(ui2::is_file_dialog_open(ctx, closed)) << c.way;
        // Closing again and posting a late Cancel both aim at a finished dialog; neither may
        // produce a second answer.
        ui2::close_file_dialog(ctx, closed);
        ui2::internal::post_file_dialog_command(ctx, {closed, ui2::internal::FileDialogCommandKind::Cancel, {}});
        EXPECT_EQ(answers.size(), 1u) << c.way << ": nothing after the answer";
    }
    // Among the seven ways, destroying the overlay directly is the one that logs the warning,
    // though it still answers with a cancel.
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "was destroyed without close_file_dialog()"), 1u);
}

TEST_F(FileDialogTest, EscapeIsTheDialogsToCancelNotTheModals) {
    open(FileDialogMode::Open);
    // The modal layer must leave Escape unhandled. If it closed the overlay itself, the dialog
    // would not go through its own cancel path.
    EXPECT_FALSE(ui2::handle_modal_escape(ctx)) << "the modal does not close itself";
    EXPECT_TRUE(ui2::is_file_dialog_open(ctx, id));
    key(Key::Escape, 0, true);
    EXPECT_EQ(answers, Strings{"cancel"});
}

TEST_F(FileDialogTest, OpenReturnsEveryFileInSelectionOrder) {
    open(FileDialogMode::Open);
    press_row(4);                    // c.txt
    press_row(2, 0.5f, true);        // a.md
    press_row(0, 0.5f, true);        // Docs: a folder is no file
    press_row(3, 0.5f, true);        // b.md
    click(named("fd_accept_btn"));
    // The paths follow the order of the presses, c.txt, a.md, b.md, and not the order of the list.
    // Docs is part of the selection but is left out of the answer.
    EXPECT_EQ(answers, Strings{"multiple:/d/c.txt;/d/a.md;/d/b.md;"});

    answers.clear();
    FileDialogConfig c;
    c.start_dir = "/d";
    ui2::FileDialogCallbacks only_one;
    // Without a callback for several files, the first selected one goes to the single-file
    // callback. Here b.md was pressed before a.md, so b.md is the answer although it stands lower
    // in the list.
    only_one.on_select = [this](const std::string& p) { answers.push_back(p); };
    id = ui2::open_file_dialog(ctx, fs, c, std::move(only_one));
    frame();
    press_row(3);
    press_row(2, 0.5f, true);
    click(named("fd_accept_btn"));
    EXPECT_EQ(answers, Strings{"/d/b.md"});
}

TEST_F(FileDialogTest, AcceptIsEnabledOnlyWithAResultAndTheStatusShowsIt) {
    open(FileDialogMode::Open);
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(st().accept_button_id).enabled);
    // A folder can be selected in Open mode but is not a result, so Accept stays disabled.
    press_row(0);  // a folder
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(st().accept_button_id).enabled);
    press_row(3, 0.5f);
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(st().accept_button_id).enabled);
    EXPECT_EQ(label(st().status_label_id), "/d/b.md");

    // Sorting moves b.md; the selection, the status and the answer follow it.
    click(named("fd_header_Size"));
    frame();
    EXPECT_EQ(selection_names(), Strings{"b.md"});
    EXPECT_EQ(label(st().status_label_id), "/d/b.md");
    click(named("fd_toggle_hidden"));
    click(named("fd_header_Name"));
    frame();
    EXPECT_EQ(label(st().status_label_id), "/d/b.md");
    click(named("fd_accept_btn"));
    EXPECT_EQ(answers, Strings{"select:/d/b.md"});

    // An entry the hidden toggle takes away drops out; the status and Accept follow.
    fs.add_dir("/h", {file_entry(".rc"), file_entry("x")});
    open(FileDialogMode::Open, [](FileDialogConfig& c) {
        c.start_dir = "/h";
        c.show_hidden = true;
    });
    press_row(0);
    EXPECT_EQ(label(st().status_label_id), "/h/.rc");
    // With .rc gone, x takes index 0. Keeping the old index would silently select x, so the
    // selection has to become empty.
    click(named("fd_toggle_hidden"));
    frame();
    EXPECT_TRUE(st().state.selection.empty());
    EXPECT_EQ(label(st().status_label_id), "");
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(st().accept_button_id).enabled);
}

TEST_F(FileDialogTest, SortClicksReverseOnTheSecondClickAndKeepFoldersFirst) {
    open(FileDialogMode::Open);
    const auto order = [this] {
        Strings out;
        for (const auto& e : st().state.entries) out.push_back(e.name);
        return out;
    };
    click(named("fd_header_Size"));
    // The first click on a new column sorts upwards: 100, 200, 300 gives b.md, c.txt, a.md.
    // Folders stay in front in both directions.
    EXPECT_EQ(order(), (Strings{"Docs", "src", "b.md", "c.txt", "a.md"}));
    click(named("fd_header_Size"));
    EXPECT_EQ(order(), (Strings{"Docs", "src", "a.md", "c.txt", "b.md"}));
    // Changing the column starts upwards again, even though the size order was reversed just
    // before.
    click(named("fd_header_Name"));
    EXPECT_EQ(order(), (Strings{"Docs", "src", "a.md", "b.md", "c.txt"}));
}

TEST_F(FileDialogTest, SaveShowsThePressedNameAndSavesWhatItShows) {
    open(FileDialogMode::Save, [](FileDialogConfig& c) { c.default_name = "new"; });
    press_row(4);
    EXPECT_EQ(st().state.file_name, "c.txt");
    EXPECT_EQ(field_text(), "c.txt") << "the field shows the name that is saved";
    // Pressing a folder in Save mode must not overwrite the name, or the user would save under the
    // folder's name.
    press_row(1, 0.5f);  // a folder leaves the name
    EXPECT_EQ(field_text(), "c.txt");
}

TEST_F(FileDialogTest, OverwriteIsConfirmedOnceAndCancellingKeepsTheDialog) {
    open(FileDialogMode::Save, [](FileDialogConfig& c) {
        c.default_name = "a";
        c.filters = {{"Markdown", ".md"}};
    });
    // The name "a" gets the filter's extension and becomes "a.md", which exists in "/d", so Accept
    // opens a prompt instead of answering.
    click(named("fd_accept_btn"));
    ASSERT_TRUE(st().confirm_pending);
    const uint32_t prompt = ui2::top_modal(ctx);
    EXPECT_NE(prompt, id);
    EXPECT_EQ(label(ctx.find_descendant(prompt, "dialog_message")), "File already exists. Overwrite?");
    click(named("fd_accept_btn"));
    EXPECT_EQ(ui2::top_modal(ctx), prompt) << "a second Accept is ignored";
    // Cancelling the prompt returns to the dialog without an answer, and clearing the pending flag
    // is what lets the next Accept ask again.
    click(ctx.find_descendant(prompt, "dialog_cancel"));
    EXPECT_TRUE(ui2::is_file_dialog_open(ctx, id));
    EXPECT_FALSE(st().confirm_pending);
    EXPECT_TRUE(answers.empty());

    click(named("fd_accept_btn"));
    const uint32_t again = ui2::top_modal(ctx);
    ASSERT_NE(again, id) << "asks again";
    click(ctx.find_descendant(again, "dialog_confirm"));
    EXPECT_EQ(answers, Strings{"select:/d/a.md"});
    // Confirming closes the prompt and the dialog beneath it.
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
}

TEST_F(FileDialogTest, AnExistenceCheckThatCannotTellAsksFirst) {
    // The listing fails with an I/O error, so whether "/ro/x" exists is unknown. The dialog treats
    // that like an existing file and asks, rather than risk overwriting one.
    fs.fail_dir("/ro", ui2::fs::FsStatus::IoError, "Permission denied: /ro");
    open(FileDialogMode::Save, [](FileDialogConfig& c) {
        c.start_dir = "/ro";
        c.default_name = "x";
    });
    EXPECT_EQ(label(named("fd_list_message")), "Permission denied: /ro");
    EXPECT_TRUE(ctx.find_element(named("fd_list_message"))->visible);
    click(named("fd_accept_btn"));
    EXPECT_TRUE(st().confirm_pending);
    EXPECT_TRUE(answers.empty());

    fs.add_dir("/new", {});
    ui2::close_file_dialog(ctx, id);
    // Drops the cancel that closing the first dialog reported, so the list holds just the second
    // dialog's answer.
    answers.clear();
    open(FileDialogMode::Save, [](FileDialogConfig& c) {
        c.start_dir = "/new";
        c.default_name = "fresh";
    });
    EXPECT_FALSE(ctx.find_element(named("fd_list_message"))->visible);
    // "/new" can be read and is empty, so the file is known not to exist and Accept answers
    // without a prompt.
    click(named("fd_accept_btn"));
    EXPECT_EQ(answers, Strings{"select:/new/fresh"});
}

TEST_F(FileDialogTest, ArrowKeysReturnBackspaceAndEscape) {
    open(FileDialogMode::Open);
    key(Key::Up);
    EXPECT_TRUE(st().state.selection.empty()) << "Up with nothing selected";
    key(Key::Down);
    EXPECT_EQ(selection_names(), Strings{"Docs"});
    key(Key::Down);
    key(Key::Up);
    key(Key::Up);
    EXPECT_EQ(selection_names(), Strings{"Docs"});
    // From Docs at index 0, four presses reach c.txt at index 4; the other four have nowhere to go
    // and must not wrap round.
    for (int i = 0; i < 8; ++i) key(Key::Down);
    EXPECT_EQ(selection_names(), Strings{"c.txt"}) << "the last entry stays";

    key(Key::Up);
    key(Key::Up);
    key(Key::Up);  // src
    key(Key::Return);
    EXPECT_EQ(st().state.current_dir, "/d/src");
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(st().back_button_id).enabled);
    key(kBackspace);
    EXPECT_EQ(st().state.current_dir, "/d");
    // Changing directory cleared the selection, so Down starts at the first entry, Docs, again.
    key(Key::Down);
    key(Key::Return);  // Docs: not listed, an empty folder with its reason
    EXPECT_EQ(st().state.current_dir, "/d/Docs");
    EXPECT_EQ(label(named("fd_list_message")), "Directory not found: /d/Docs");
    // The failed listing left no entries, so there is nothing to open or accept and the dialog
    // stays as it is.
    key(Key::Return);
    EXPECT_TRUE(answers.empty()) << "Return with no result changes nothing";
    key(Key::Escape, 0, true);
    EXPECT_EQ(answers, Strings{"cancel"});
}

TEST_F(FileDialogTest, ReturnInAFolderDialogSelects) {
    open(FileDialogMode::SelectFolder);
    key(Key::Return);
    EXPECT_EQ(answers, Strings{"select:/d"}) << "nothing selected: the folder itself";
    answers.clear();
    open(FileDialogMode::SelectFolder);
    // Two presses select src. Return answers with it here, whereas in an Open dialog the same key
    // enters the folder.
    key(Key::Down);
    key(Key::Down);
    key(Key::Return);
    EXPECT_EQ(answers, Strings{"select:/d/src"});
}

TEST_F(FileDialogTest, KeysTheNameFieldTakesAndKeysUnderAnotherModalDoNotReachTheList) {
    open(FileDialogMode::Save);
    const ElementId field = named("fd_file_name");
    // With the name field focused, these keys belong to text editing: Down must not select,
    // Backspace must not leave the folder and Return must not act on the list.
    key(Key::Down, field);
    key(kBackspace, field);
    key(Key::Return, field);
    EXPECT_TRUE(st().state.selection.empty());
    EXPECT_EQ(st().state.current_dir, "/d");
    EXPECT_TRUE(answers.empty());

    ui2::ElementBuilder other;
    other.width(ui2::Size::fixed(50)).height(ui2::Size::fixed(50));
    // Any modal above the dialog cuts off its keys, Escape included. Once that modal is closed,
    // Down selects the first entry, which shows that the earlier press was not saved up.
    const uint32_t top = ui2::open_modal(ctx, other.build(), {}, {}).overlay;
    key(Key::Down);
    key(Key::Escape, 0, true);
    EXPECT_TRUE(st().state.selection.empty());
    EXPECT_TRUE(answers.empty());
    ui2::close_modal(ctx, top);
    key(Key::Down);
    EXPECT_EQ(selection_names(), Strings{"Docs"});
}

TEST_F(FileDialogTest, ADoubleClickIsStrictlyUnderItsTime) {
    const struct {
        float gap;
        bool accepted;
    } cases[] = {{0.29f, true}, {0.31f, false}};
    for (const auto& c : cases) {
        answers.clear();
        open(FileDialogMode::Open);
        press_row(2);
        press_row(2, c.gap);
        EXPECT_EQ(!answers.empty(), c.accepted) << c.gap;
        // An accepted dialog has already closed itself. Closing the other one adds a cancel, which
        // is cleared before the next check.
        if (ui2::is_file_dialog_open(ctx, id)) ui2::close_file_dialog(ctx, id);
    }
    answers.clear();
    open(FileDialogMode::Open);
    press_row(1);
    press_row(1, 0.1f);
    EXPECT_EQ(st().state.current_dir, "/d/src") << "a double click opens a folder";
    EXPECT_TRUE(answers.empty());

    open(FileDialogMode::Save);
    press_row(2);
    press_row(2, 0.1f);
    EXPECT_EQ(st().state.file_name, "a.md") << "a double click in a Save dialog is a press";
    EXPECT_TRUE(answers.empty());
}

TEST_F(FileDialogTest, BreadcrumbSidebarAndHistoryNavigate) {
    fs.home = "/home/u";
    fs.add_dir("/home/u", {});
    open(FileDialogMode::Open, [](FileDialogConfig& c) {
        c.start_dir = "/d/src";
        c.bookmarks = {{"Root", "/"}};
    });
    // "/d/src" has three segments: the root, d and src. Index 1 is therefore "/d".
    ASSERT_EQ(st().breadcrumb.segment_ids.size(), 3u);
    click(st().breadcrumb.segment_ids[1]);
    EXPECT_EQ(st().state.current_dir, "/d");
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(st().back_button_id).enabled);
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(st().forward_button_id).enabled);
    // A breadcrumb click is recorded in the history like other navigation, so Back returns to
    // "/d/src" and Forward becomes available.
    click(named("fd_back_btn"));
    EXPECT_EQ(st().state.current_dir, "/d/src");
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(st().forward_button_id).enabled);

    const auto sidebar_labels = [this] {
        Strings out;
        // Walks the whole subtree and gathers button and label texts alike, so the check does not
        // depend on how a sidebar entry is built.
        std::function<void(ElementId)> walk = [&](ElementId e) {
            if (const auto* b = ctx.try_trait<ui2::ButtonTrait>(e); b && !b->label.empty()) out.push_back(b->label);
            if (const auto* l = ctx.try_trait<ui2::LabelTrait>(e); l && !l->text.empty()) out.push_back(l->text);
            for (ElementId c : children(e)) walk(c);
        };
        walk(st().sidebar_id);
        return out;
    };
    const Strings shown = sidebar_labels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Desktop"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Root"), shown.end());
    // Collapsing Quick Access rebuilds the sidebar without its entries.
    const std::function<ElementId(ElementId, const std::string&)> find_button = [&](ElementId e, const std::string& prefix) -> ElementId {
        // Searches depth first for a button whose label starts with the prefix, or which carries a
        // label text containing it, and returns 0 if there is none.
        if (const auto* b = ctx.try_trait<ui2::ButtonTrait>(e); b && b->label.rfind(prefix, 0) == 0) return e;
        if (const auto* l = ctx.try_trait<ui2::LabelTrait>(e); l && l->text.find(prefix) != std::string::npos &&
                                                               ctx.try_trait<ui2::ButtonTrait>(e))
            return e;
        for (ElementId c : children(e)) {
            if (ElementId f = find_button(c, prefix)) return f;
        }
        return 0;
    };
    const ElementId home = find_button(st().sidebar_id, "Home");
    ASSERT_NE(home, 0u);
    click(home);
    EXPECT_EQ(st().state.current_dir, "/home/u");
    // Looked up after the jump to the home directory, so that the id belongs to the sidebar as it
    // is now.
    const ElementId root_mark = find_button(st().sidebar_id, "Root");
    ASSERT_NE(root_mark, 0u);
    click(root_mark);
    EXPECT_EQ(st().state.current_dir, "/");
}

TEST_F(FileDialogTest, TheCommandQueueSettlesWithinItsLimit) {
    // Enqueuing just stores a command. Seventy of them exceed the limit of 64 for one round of
    // processing, which then stops and logs a single error instead of running on without end.
    for (int i = 0; i < 70; ++i) {
        ui2::internal::enqueue_file_dialog_command(ctx, {4242, ui2::internal::FileDialogCommandKind::Cancel, {}});
    }
    ui2::internal::process_file_dialog_commands(ctx);
    EXPECT_EQ(log.count(ui2::log::Level::Error, "did not settle after 64 commands"), 1u);

    // A command posted from a callback waits for the processing under way.
    open(FileDialogMode::Open);
    const uint32_t first = id;
    FileDialogConfig c;
    c.start_dir = "/d";
    ui2::FileDialogCallbacks second_cb;
    second_cb.on_cancel = [this] { answers.push_back("second"); };
    const uint32_t second = ui2::open_file_dialog(ctx, fs, c, std::move(second_cb));
    // The callback is replaced after opening because it needs the second dialog's id. `id` still
    // names the first dialog here, since the second was opened without the helper.
    st().callbacks.on_cancel = [this, second] {
        answers.push_back("first");
        ui2::internal::post_file_dialog_command(ctx, {second, ui2::internal::FileDialogCommandKind::Cancel, {}});
        answers.push_back("first done");
    };
    // Posting enqueues and processes at once, but a post made during processing just queues.
    // "first done" therefore comes before "second": the first callback finishes before the second
    // dialog is cancelled.
    ui2::internal::post_file_dialog_command(ctx, {first, ui2::internal::FileDialogCommandKind::Cancel, {}});
    EXPECT_EQ(answers, (Strings{"first", "first done", "second"}));
}

}  // namespace
