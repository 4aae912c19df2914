/*
 * Tests the find and replace bar that sits over the source editor, and how its edits reach the
 * document and the diagram. The fixture opens a flowchart, builds a real editor element and the
 * bar in one panel, then plays the part of the user by filling fields and setting request flags. A
 * replacement request waits in the bar's state until sync_editor_text handles it, so tests queue
 * the request first and sync afterwards. Rebinding to another document is checked separately
 * through sync_find_bar_document.
 */
#include "app/canvas/find_bar.hpp"

#include <gtest/gtest.h>

#include "inline_edit_fixture.hpp"
#include "ui2/core/element_builder.hpp"

namespace {

// The open flowchart's text in an editor under a panel, with the bar over it.
class FindBar : public app::testing::InlineEditTest {
protected:
    // The order matters: the panel is the editor's parent, and the editor's id is stored in the
    // state before the bar is built over it. Each test calls this before anything else, as panel
    // is 0 until then.
    app::AppState& open_editor(std::string_view text = app::testing::kCommentedFlowchart) {
        app::AppState& state = open(text);
        ui2::ElementBuilder host;
        host.name("editor_panel").layout(ui2::LayoutDirection::Vertical);
        panel = ui.create(std::move(host), 0);
        ui2::ElementBuilder editor;
        editor.name("editor").multiline().text_input(state.font_resources.regular.regular, 12).initial_text(
            state.document_text.text);
        state.editor.element = ui.create(std::move(editor), panel);
        app::build_editor_find_bar(state, ui, panel);
        ui.update_layout();
        return state;
    }
    // Changes the buffer directly, then runs the field's on_change, if it has one, so that its
    // listener learns of the new text.
    static void fill(ui2::UIContext& ui, ui2::ElementId id, const std::string& text) {
        auto& field = ui.trait<ui2::TextInputTrait>(id);
        field.buffer.replace_all(text);
        if (field.on_change) field.on_change(text);
    }
    // What the bar's Replace all button leaves for the frame.
    void ask_replace_all(const std::string& find, const std::string& with) {
        app::sync_find_bar_document(app(), ui);  // bound to the document, as in the frame it was opened in
        const ui2::FindReplaceBar& bar = app().editor.find_bar;
        bar.open_replace(ui, input);
        fill(ui, bar.find_input, find);
        fill(ui, bar.replace_input, with);
        bar.update(ui, input);  // the frame in which they were typed
        ui2::FindBarState* s = bar.state(ui);
        // A fatal assertion in a helper leaves only the helper; the calling test would carry on
        // without a request queued.
        ASSERT_NE(s, nullptr);
        s->replace_kind = ui2::ReplaceKind::All;
        s->replace_requested = true;
        // Stamps the request with the editor buffer's current revision, tying it to the text as it
        // stands now. An edit to the editor between this line and the sync would make the stamp
        // out of date.
        s->replace_revision = ui.trait<ui2::TextInputTrait>(app().editor.element).buffer.revision;
    }
    // Returns an empty list when the diagram state holds no flowchart, so a failed rebuild shows
    // up as a missing label.
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        if (const app::FlowchartState* graph = app::graph_state_part(app().diagram_state)) {
            for (const diagram::DiagramNode& node : graph->graph.nodes) out.push_back(node.label);
        }
        return out;
    }

    ui2::ElementId panel = 0;
};

TEST_F(FindBar, SitsAboveTheEditorHidden) {
    app::AppState& state = open_editor();
    ASSERT_TRUE(state.editor.find_bar.valid());
    const ui2::Element* parent = ui.find_element(panel);
    ASSERT_EQ(parent->children.size(), 2u);
    // The bar is built after the editor yet has to come first among the panel's children, which
    // places it above in a vertical layout.
    EXPECT_EQ(ui.element_at(parent->children.front())->id, state.editor.find_bar.bar);
    EXPECT_FALSE(ui.find_element(state.editor.find_bar.bar)->active);
}

TEST_F(FindBar, AReplacementReachesTheDiagramInTheSameFrame) {
    app::AppState& state = open_editor();
    ask_replace_all("Check", "Verify");
    // One sync has to do everything: apply the replacement, update document_text and rebuild the
    // graph that labels() reads.
    app::sync_editor_text(state, ui, input);
    EXPECT_NE(state.document_text.text.find("B[Verify]"), std::string::npos) << state.document_text.text;
    EXPECT_FALSE(state.document_text.rebuild_pending) << "rebuilt at once, without the typing delay";
    const std::vector<std::string> shown = labels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Verify"), shown.end());
}

TEST_F(FindBar, ReadOnlyEditorsFindButNeverReplace) {
    app::AppState& state = open_editor();
    EXPECT_TRUE(app::source_editor_is_editable(state));
    state.editor.read_only = true;
    EXPECT_FALSE(app::source_editor_is_editable(state));
    const std::string before = state.document_text.text;
    // Sets the request flag directly, so this covers how a queued request is treated in a
    // read-only editor and not merely whether a button can be pressed.
    ask_replace_all("Check", "Verify");
    app::sync_editor_text(state, ui, input);
    EXPECT_EQ(state.document_text.text, before);

    state.active_path.clear();
    EXPECT_FALSE(app::source_editor_is_editable(state)) << "no document";
}

TEST_F(FindBar, RebindsOnlyWhenTheDocumentChanges) {
    app::AppState& state = open_editor();
    app::sync_find_bar_document(state, ui);
    EXPECT_EQ(state.editor.find_bar_document, state.active_path);
    state.editor.find_bar.open_find(ui, input);
    fill(ui, state.editor.find_bar.find_input, "Check");
    state.editor.find_bar.update(ui, input);
    // "Check" occurs once in the sample text. The count serves as evidence of a live search: a
    // needless rebind that reset the search would lose it.
    const std::size_t matches = state.editor.find_bar.state(ui)->search.count();
    EXPECT_EQ(matches, 1u);
    app::sync_find_bar_document(state, ui);
    EXPECT_EQ(state.editor.find_bar.state(ui)->search.count(), matches) << "same document: kept";
    // Only the path changes while the text stays the same, which shows that the binding follows
    // the path and not the content.
    state.active_path = "other.mmd";
    app::sync_find_bar_document(state, ui);
    EXPECT_EQ(state.editor.find_bar_document, "other.mmd");
}

}  // namespace
