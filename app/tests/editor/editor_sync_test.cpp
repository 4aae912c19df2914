/*
 * Checks how text travels between the source editor, the document and the built diagram. Typing
 * changes the editor and its highlighting at once, the next sync_editor_frame copies the text into
 * the document, and the diagram is rebuilt after a short rest. Other paths skip the wait: a flush,
 * an applied edit and a commit can build immediately, while text written from the model is shown
 * without building. Tests tell whether a build ran by emptying the diagram state first and looking
 * whether it was filled again.
 */
#include "app/editor/editor_sync.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bootstrap/frame_work.hpp"
#include "app/edits/canonical_change.hpp"
#include "editor/highlighter_set.hpp"
#include "editor_fixture.hpp"
#include "ui2/elements/text_input_edit.hpp"

namespace {

using app::testing::EditorHarness;
using app::testing::EditorTest;

// The diagram has nodes A and B only, so a node C, D or X in it proves that newer text was built.
constexpr std::string_view kFlow = "flowchart LR\n  A-->B\n";

using EditorSync = EditorTest;

TEST_F(EditorSync, TypedTextReachesTheDocumentAfterTheIdleDelayAndIsBuiltOnce) {
    app::AppState& state = open(kFlow);
    ASSERT_TRUE(shows_node("A"));
    type_at_end("  C-->D\n");
    // The frame after the keystroke takes the text over and starts the delay.
    app::sync_editor_frame(state, ui, 0.05f);
    EXPECT_EQ(state.document_text.text, editor_text());
    EXPECT_TRUE(state.document_text.rebuild_pending);
    EXPECT_FALSE(shows_node("C")) << "not built while typing";
    // This frame leaves the text 0.1 s of rest, short of the 0.2 s needed, and the next one
    // completes it.
    app::sync_editor_frame(state, ui, 0.1f);
    EXPECT_FALSE(shows_node("C"));
    app::sync_editor_frame(state, ui, 0.1f);
    EXPECT_TRUE(shows_node("C")) << "built once the text rested for 0.2 s";
    EXPECT_FALSE(state.document_text.rebuild_pending);
    // Five frames add 0.5 s, well past the delay. With the waiting flag cleared, elapsed time
    // alone must not start another build.
    forget_diagram();
    for (int frame = 0; frame < 5; ++frame) app::sync_editor_frame(state, ui, 0.1f);
    EXPECT_FALSE(rebuilt()) << "idle frames do not build again";
}

// The change callback does the highlighting itself, with no frame in between, so colours never lag
// behind the text. The last span ends at 18: 13 bytes of "flowchart LR\n" plus 5 of "A-->B".
TEST_F(EditorSync, EveryKeystrokeIsHighlightedAndTheSpansReachTheEditor) {
    app::AppState& state = open("flowchart LR\n");
    const int before = state.highlighters.generation();
    type_at_end("A-->B");
    EXPECT_EQ(state.highlighters.generation(), before + 1);
    const std::vector<ui2::ColoredSpan>& shown = input().foreground_spans;
    ASSERT_EQ(shown.size(), state.highlighters.spans().size());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().end, static_cast<std::int32_t>(editor_text().size())) << "the last identifier, B";
    EXPECT_EQ(state.document_text.text, kFlow.substr(0, 13)) << "the document waits for the frame";
}

// A flush builds if the editor differs from the document or a rebuild is still waiting, and its
// return value says which happened. A missing editor must not be read as empty text, or the flush
// would wipe the document.
TEST_F(EditorSync, FlushCopiesOnlyWhatDiffersAndNeverEmptiesTheDocument) {
    struct Case {
        const char* name;
        std::function<void(EditorHarness&)> arrange;
        bool rebuilds;
        std::string document_after;
    };
    const std::string typed = std::string(kFlow) + "  C-->D\n";
    const Case cases[] = {
        {"equal texts, nothing waiting", [](EditorHarness&) {}, false, std::string(kFlow)},
        {"the editor holds newer text", [](EditorHarness& t) { t.type_at_end("  C-->D\n"); }, true, typed},
        {"typed text waits for its rebuild",
         [](EditorHarness& t) {
             t.type_at_end("  C-->D\n");
             // A frame of zero seconds copies the text over but lets no time pass, which leaves
             // the rebuild waiting.
             app::sync_editor_frame(t.app(), t.ui, 0.0f);
         },
         true, typed},
        {"no editor element", [](EditorHarness& t) { t.ui.destroy(t.app().editor.element); }, false, std::string(kFlow)},
        {"no editor element, a rebuild waiting",
         [](EditorHarness& t) {
             t.ui.destroy(t.app().editor.element);
             // Set by hand, as there is no field left to type into. The flush then builds the
             // document's own text.
             t.app().document_text.rebuild_pending = true;
         },
         true, std::string(kFlow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness t;
        t.open(kFlow);
        c.arrange(t);
        // Comes after arrange, so that a build made while setting up is not mistaken for one made
        // by the flush.
        t.forget_diagram();
        EXPECT_EQ(app::flush_editor_text(t.app(), t.ui), c.rebuilds);
        EXPECT_EQ(t.rebuilt(), c.rebuilds);
        EXPECT_EQ(t.app().document_text.text, c.document_after);
        // applied_text records the text the diagram was last built from, so after a flush it has
        // to equal the document in every case.
        EXPECT_EQ(t.app().document_text.applied_text, c.document_after);
        EXPECT_FALSE(t.app().document_text.rebuild_pending);
    }
}

// Any one of the four locks is enough to refuse an edit. The rule kept is that the editor and the
// document hold the same text after a refusal, since a difference would be copied over by the next
// frame.
TEST_F(EditorSync, ARefusedEditLeavesTheEditorAndTheDocumentAlike) {
    struct Case {
        const char* name;
        std::function<void(app::AppState&)> lock;
    };
    const Case cases[] = {
        {"read-only editor", [](app::AppState& a) { a.editor.read_only = true; }},
        {"read-only area", [](app::AppState& a) { a.read_only_area.file = a.active_path; }},
        {"a document operation runs", [](app::AppState& a) { a.document_mutation_in_progress = true; }},
        {"a past version on show", [](app::AppState& a) { a.previewing_local_history = true; }},
    };
    const std::string edited = "flowchart LR\n  A-->X\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness t;
        app::AppState& state = t.open(kFlow);
        c.lock(state);
        // The field asks its editable callback first, so the keystroke changes neither the buffer
        // nor the document.
        t.type_at_end("  typed-->while-locked\n");
        EXPECT_EQ(t.editor_text(), kFlow) << "the editor refuses keystrokes";
        EXPECT_FALSE(app::apply_editor_text_change(state, t.ui, edited));
        EXPECT_EQ(state.document_text.text, kFlow);
        EXPECT_EQ(t.editor_text(), kFlow);
        // An editor changed behind the guard (a replacement in place) is put back.
        t.input().buffer.replace_all(edited);
        EXPECT_FALSE(app::apply_editor_text_change(state, t.ui, edited));
        EXPECT_EQ(state.document_text.text, kFlow);
        EXPECT_EQ(t.editor_text(), kFlow);
        // 0.3 s is longer than the rest delay, so a leftover difference would have been both
        // copied and built by now.
        app::sync_editor_frame(state, t.ui, 0.3f);
        EXPECT_EQ(state.document_text.text, kFlow) << "the next frame copies nothing back";
    }
}

// Replacing the whole text has to be recorded as a single undo step, so one undo leads straight
// back to kFlow.
TEST_F(EditorSync, AnAcceptedEditIsOneUndoStepAndRebuildsAtOnce) {
    app::AppState& state = open(kFlow);
    const std::string edited = "flowchart LR\n  A-->X\n";
    forget_diagram();
    EXPECT_TRUE(app::apply_editor_text_change(state, ui, edited));
    EXPECT_EQ(editor_text(), edited);
    EXPECT_EQ(state.document_text.text, edited);
    EXPECT_EQ(state.document_text.applied_text, edited);
    EXPECT_TRUE(shows_node("X"));
    EXPECT_TRUE(state.editor_document.unsaved);

    forget_diagram();
    // True means the text is in place, not that a build ran. Asking for the text already there
    // succeeds without any work.
    EXPECT_TRUE(app::apply_editor_text_change(state, ui, edited)) << "already in place";
    EXPECT_FALSE(rebuilt()) << "the same text is not built again";

    ASSERT_TRUE(ui2::undo_text_input(ui, state.editor.element));
    EXPECT_EQ(editor_text(), kFlow);
}

// A commit always builds, even for unchanged text, which sets it apart from
// apply_editor_text_change. For unchanged text it must not touch the buffer, whose revision would
// otherwise rise.
TEST_F(EditorSync, LoadsCommitsAndClears) {
    app::AppState& state = open(kFlow);
    // A commit of the text the editor shows leaves the editor alone but builds.
    const std::uint64_t revision = input().buffer.revision;
    forget_diagram();
    app::commit_editor_text(state, ui, kFlow);
    EXPECT_EQ(input().buffer.revision, revision);
    EXPECT_TRUE(rebuilt());

    const std::string other = "flowchart TD\n  P-->Q\n";
    forget_diagram();
    app::commit_editor_text(state, ui, other);
    EXPECT_EQ(editor_text(), other);
    EXPECT_EQ(state.document_text.text, other);
    EXPECT_TRUE(rebuilt());

    app::load_editor_text(state, ui, "flowchart LR\n");
    EXPECT_EQ(state.document_text.text, "flowchart LR\n");
    EXPECT_TRUE(state.document_status.diagnostics.empty());

    // Makes an undo step before clearing. Without it the last check would pass even if the clear
    // left the undo history alone.
    app::apply_editor_text_change(state, ui, other);
    app::clear_editor_and_document(state, ui);
    EXPECT_EQ(editor_text(), "");
    EXPECT_EQ(state.document_text.text, "");
    EXPECT_EQ(state.document_text.applied_text, "");
    EXPECT_TRUE(state.highlighters.spans().empty());
    EXPECT_FALSE(ui2::undo_text_input(ui, state.editor.element)) << "undo cannot bring the old document back";
}

// The model is already ahead of the text here, as it produced it. Building from that text again
// would be wasted work, so only the editor and the document are brought into line.
TEST_F(EditorSync, ModelWrittenTextIsShownWithoutARebuild) {
    app::AppState& state = open(kFlow);
    const std::string written = "flowchart LR\n  A --> B\n";
    // An empty entry as a marker: it is still there afterwards only if the call leaves the
    // diagnostics alone.
    state.document_status.diagnostics.push_back({});
    forget_diagram();
    app::show_model_written_text(state, ui, written);
    EXPECT_EQ(editor_text(), written);
    EXPECT_EQ(state.document_text.text, written);
    EXPECT_FALSE(rebuilt());
    EXPECT_EQ(state.document_status.diagnostics.size(), 1u) << "the diagnostics stay";

    // Already in the document and refused by a read-only editor: only the flag changes.
    state.editor.read_only = true;
    // A waiting rebuild is called off even though the text does not change. The highlighter's
    // generation stays put because there is nothing new to colour.
    state.document_text.rebuild_pending = true;
    const int generation = state.highlighters.generation();
    app::show_model_written_text(state, ui, written);
    EXPECT_FALSE(state.document_text.rebuild_pending);
    EXPECT_EQ(state.highlighters.generation(), generation);
}

// Typing hands the editor's whole text to the document. Had the rename reached only the document,
// the next keystroke would overwrite it with the editor's older text.
TEST_F(EditorSync, ACanvasEditIsShownInTheEditorSoThatTypingKeepsIt) {
    app::AppState& state = open("flowchart LR\n  A[Start] --> B[Check]\n");
    ASSERT_EQ(app::apply_canonical_change(state, &ui, app::testing::rename(state, "B", "Verify")),
              app::EditResult::Applied);
    EXPECT_EQ(editor_text(), state.document_text.text);
    EXPECT_NE(editor_text().find("Verify"), std::string::npos) << editor_text();
    type_at_end("  B-->C\n");
    app::sync_editor_frame(state, ui, 0.3f);
    EXPECT_NE(state.document_text.text.find("Verify"), std::string::npos) << "the next keystroke keeps the edit";
}

// The edits add up in one editor. The first turns [1, 2] into [1, 3, 2] at byte 8, the second puts
// a new pair right after the brace, and the third moves every position by one byte. Each depends
// on the kept tree having been shifted correctly by the one before.
TEST_F(EditorSync, AKeystrokeReparsesTheKeptTreeAsAFreshParseWould) {
    // One edit at a time, so that each is handed to the kept tree.
    const std::string json = "{\"a\": [1, 2], \"b\": \"text\"}\n";
    app::AppState& state = open(json, "data.json");
    ASSERT_NE(state.highlighters.tree_state().tree(), nullptr);
    const struct {
        std::size_t at;
        const char* text;
    } edits[] = {{8, ", 3"}, {1, "\"k\": null, "}, {0, "\n"}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.text);
        type_at(edit.at, edit.text);
        ASSERT_NE(state.highlighters.tree_state().tree(), nullptr) << "the tree was kept, not dropped";
        // A new set has no earlier tree to build on, so its spans come from a full parse and serve
        // as the reference.
        editor::HighlighterSet fresh;
        editor::refresh_highlight(fresh, editor::HighlightLanguage::Json, editor_text());
        const std::vector<ui2::ColoredSpan>& kept = state.highlighters.spans();
        // The sizes must match before the loop, which uses the index of one list to read the
        // other.
        ASSERT_EQ(kept.size(), fresh.spans().size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].start, fresh.spans()[i].start) << i;
            EXPECT_EQ(kept[i].end, fresh.spans()[i].end) << i;
            EXPECT_EQ(kept[i].color, fresh.spans()[i].color) << i;
        }
    }
}

}  // namespace
