/*
 * Exercises the reformat command on an editor harness, from the offer to the rewritten text.
 * reformat_action_label decides whether the command applies to the current path, text and lock
 * state; reformat_active_document does the work at once and reports an outcome and a status
 * message. The menu path is split in two: run_reformat_action records the active path, and
 * run_pending_reformat acts on it later if that path is still active. The last test covers the
 * keyboard shortcut on a bare Input, without a document.
 */
#include "app/shell/reformat.hpp"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/bootstrap/frame_work.hpp"
#include "tests/editor/editor_fixture.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using app::testing::EditorHarness;
using app::testing::EditorTest;
using Reformat = EditorTest;

constexpr std::string_view kUntidy = "flowchart LR\nA-->B\n   B-->C\n";

// A null label means nothing is offered; it becomes a placeholder text, as a std::string cannot be
// built from a null pointer.
std::string label_of(app::AppState& state, ui2::UIContext& ui) {
    const char* label = app::reformat_action_label(state, ui);
    return label != nullptr ? label : "<none>";
}

TEST_F(Reformat, OffersALabelByPathAndText) {
    // The extension is matched without regard to case, but the text counts too: YAML needs its
    // document marker, and Markdown needs a fence for a diagram language, so js and json blocks
    // are not enough. Spaces, tabs and line breaks alone count as empty text, whereas a single
    // form feed does not.
    const struct {
        const char* path;
        const char* text;
        const char* label;
    } cases[] = {
        {"flow.mmd", "flowchart LR\n", "Reformat Mermaid source"},
        {"FLOW.MMD", "flowchart LR\n", "Reformat Mermaid source"},
        {"seq.puml", "@startuml\nA -> B\n@enduml\n", "Reformat PlantUML source"},
        {"seq.WSD", "@startuml\n@enduml\n", "Reformat PlantUML source"},
        {"d.yaml", "korvane_document: diagram\nviews: []\n", "Reformat diagram YAML"},
        {"d.yml", "name: not a diagram\n", "<none>"},
        {"doc.md", "# Title\n\n```js\nx\n```\n\n```json\n{}\n```\n", "<none>"},
        {"doc.md", "# Title\n\n```js\nx\n```\n\n```mermaid\nflowchart LR\n```\n", "Reformat diagram blocks"},
        {"doc.md", "```plantuml\n@startuml\n@enduml\n```\n", "Reformat diagram blocks"},
        {"notes.txt", "flowchart LR\n", "<none>"},
        {"flow.mmd", " \n\t\r\n", "<none>"},
        {"flow.mmd", "\f", "Reformat Mermaid source"},
        {"", "flowchart LR\n", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.text);
        EditorHarness t;
        app::AppState& state = t.open(c.text, c.path);
        EXPECT_EQ(label_of(state, t.ui), c.label);
    }
}

TEST_F(Reformat, OffersNothingWhileTheDocumentCannotChange) {
    const struct {
        const char* name;
        void (*lock)(app::AppState&);
    } cases[] = {
        {"read-only flag", [](app::AppState& a) { a.editor.read_only = true; }},
        {"past version on show", [](app::AppState& a) { a.previewing_local_history = true; }},
        {"a document operation runs", [](app::AppState& a) { a.document_mutation_in_progress = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness t;
        app::AppState& state = t.open(kUntidy);
        // Locked after opening, so the text is already loaded. Hiding the label is not enough: the
        // direct call below must refuse as well.
        c.lock(state);
        EXPECT_EQ(label_of(state, t.ui), "<none>");
        EXPECT_EQ(app::reformat_active_document(state, t.ui), app::ReformatOutcome::read_only);
        EXPECT_EQ(state.document_ui.status_text->peek(), "Document is read-only");
        EXPECT_EQ(t.editor_text(), kUntidy);
    }
}

TEST_F(Reformat, RewritesOnceThenFindsTheTextStandard) {
    app::AppState& state = open(kUntidy);
    const ui2::Value<std::string>& status = *state.document_ui.status_text;
    EXPECT_EQ(app::reformat_active_document(state, ui), app::ReformatOutcome::rewritten);
    EXPECT_EQ(status.peek(), "Diagram source rewritten");
    const std::string rewritten = editor_text();
    EXPECT_NE(rewritten, kUntidy);
    EXPECT_EQ(state.document_text.text, rewritten);
    EXPECT_TRUE(shows_node("C"));

    EXPECT_EQ(app::reformat_active_document(state, ui), app::ReformatOutcome::already_standard);
    EXPECT_EQ(status.peek(), "Diagram source already in standard form");
    EXPECT_EQ(editor_text(), rewritten);

    // The second call must not have added an undo step, or one undo would not bring back the
    // original text.
    ASSERT_TRUE(ui2::undo_text_input(ui, state.editor.element));
    EXPECT_EQ(editor_text(), kUntidy) << "one undo step restores the text";
}

TEST_F(Reformat, ATextThatCannotBeReadStaysUnchanged) {
    // The marker line makes this a diagram document, but the open bracket is never closed, so the
    // YAML does not parse.
    const std::string broken = "korvane_document: diagram\nviews: [\n";
    app::AppState& state = open(broken, "d.yaml");
    EXPECT_EQ(app::reformat_active_document(state, ui), app::ReformatOutcome::unchanged);
    EXPECT_EQ(state.document_ui.status_text->peek(), "Diagram source unchanged");
    EXPECT_EQ(editor_text(), broken);
}

TEST_F(Reformat, ARequestRunsInTheNextFrameForItsOwnDocumentOnly) {
    app::AppState& state = open(kUntidy);
    app::run_reformat_action(state, ui);
    ASSERT_EQ(state.pending_reformat_path, "flow.mmd");
    EXPECT_EQ(editor_text(), kUntidy) << "nothing happens inside the menu's callback";
    app::run_pending_reformat(state, ui);
    EXPECT_FALSE(state.pending_reformat_path);
    EXPECT_NE(editor_text(), kUntidy);

    app::load_editor_text(state, ui, kUntidy);
    app::run_reformat_action(state, ui);
    // The active path changes between the request and the frame; the pending request must be
    // discarded, not applied to the new document.
    state.active_path = "other.mmd";
    app::run_pending_reformat(state, ui);
    EXPECT_FALSE(state.pending_reformat_path) << "dropped";
    EXPECT_EQ(editor_text(), kUntidy);

    state.active_path = "notes.txt";
    app::run_reformat_action(state, ui);
    EXPECT_FALSE(state.pending_reformat_path) << "nothing is offered for it";
}

TEST(ReformatShortcut, NeedsCtrlAltWithoutShiftAndNoTypedText) {
    constexpr std::uint16_t kL = 15;
    constexpr std::uint16_t kCtrl = 224;
    constexpr std::uint16_t kShift = 225;
    constexpr std::uint16_t kAlt = 226;
    const struct {
        const char* name;
        std::vector<std::uint16_t> held;
        // On layouts where Ctrl+Alt acts as AltGr, the chord can type a character, and then the
        // text wins over the shortcut.
        const char* typed;
        bool fires;
    } cases[] = {
        {"Ctrl+Alt+L", {kCtrl, kAlt}, "", true},
        {"Ctrl+Alt+Shift+L", {kCtrl, kAlt, kShift}, "", false},
        {"Ctrl+L", {kCtrl}, "", false},
        {"Alt+L", {kAlt}, "", false},
        {"Ctrl+Alt+L typing a letter", {kCtrl, kAlt}, "l", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui2::input::Input input;
        input.begin_frame();
        // L goes down last, with the modifiers already held, and a new Input for each row keeps
        // keys from carrying over.
        for (std::uint16_t key : c.held) input.set_key(key, true);
        input.set_key(kL, true);
        if (std::strlen(c.typed) > 0) input.append_text(c.typed);
        EXPECT_EQ(app::reformat_shortcut_pressed(input), c.fires);
    }
}

}  // namespace
