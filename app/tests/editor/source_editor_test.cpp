/*
 * Checks the source editor panel: the element tree it builds, when it accepts typing, the Tab mode
 * switch, and the marks painted behind the text. The fixture's open() loads a text and returns the
 * application state, which the tests then change directly before they type, toggle or draw.
 * Drawing is tested without a window, by calling the input's content hook with a handmade context
 * and reading the recorded commands.
 */
#include "app/editor/source_editor.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "editor_fixture.hpp"
#include "tests/support/recording_canvas.hpp"
#include "ui2/render_context/content_render_context.hpp"
#include "ui2/text/font_manager.hpp"

namespace {

using app::testing::EditorHarness;
using app::testing::EditorTest;
using SourceEditorPanel = EditorTest;

// Element::parent is an index for element_at, not an id, and a negative one means there is no
// parent. The two placeholder names keep a missing element apart from a root.
std::string parent_name(ui2::UIContext& ui, std::uint32_t id) {
    const ui2::Element* element = ui.find_element(id);
    if (element == nullptr) return "<none>";
    const ui2::Element* parent = element->parent >= 0 ? ui.element_at(static_cast<std::size_t>(element->parent)) : nullptr;
    return parent != nullptr ? parent->name : "<root>";
}

// Searches depth first, starting with the element itself, and returns the id of the first match or
// 0. Children are stored as indices, so each must be turned into an element to get the id that the
// recursive call needs.
std::uint32_t named(ui2::UIContext& ui, std::uint32_t under, const std::string& name) {
    const ui2::Element* element = ui.find_element(under);
    if (element == nullptr) return 0;
    if (element->name == name) return under;
    for (std::uint32_t child : element->children) {
        const ui2::Element* c = ui.element_at(child);
        if (c == nullptr) continue;
        if (std::uint32_t found = named(ui, c->id, name)) return found;
    }
    return 0;
}

TEST_F(SourceEditorPanel, BuildsItsTreeUnderTheParent) {
    app::AppState& state = open("flowchart LR\n");
    struct Row {
        const char* name;
        const char* parent;
        ui2::Size width;
        ui2::Size height;
    };
    // Every row is looked up from the workspace by name, then its direct parent and both sizes are
    // compared, so an element that moved to another container fails even if it still exists.
    const Row rows[] = {
        {"editor_panel", "workspace", ui2::Size::fixed(450.0f), ui2::Size::fill(1.0f)},
        {"editor_tab_bar", "editor_panel", ui2::Size::fill(1.0f), ui2::Size::fixed(28.0f)},
        {"tab_code", "editor_tab_bar", ui2::Size::flex(1.0f), ui2::Size::fill(1.0f)},
        {"tab_history", "editor_tab_bar", ui2::Size::flex(1.0f), ui2::Size::fill(1.0f)},
        {"code_container", "editor_panel", ui2::Size::fill(1.0f), ui2::Size::flex(1.0f)},
        {"editor_area", "code_container", ui2::Size::fill(1.0f), ui2::Size::flex(1.0f)},
        {"mermaid_input", "editor_area", ui2::Size::flex(1.0f), ui2::Size::fill(1.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint32_t id = named(ui, workspace, row.name);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(parent_name(ui, id), row.parent);
        const ui2::Element* element = ui.find_element(id);
        EXPECT_EQ(element->width.mode, row.width.mode);
        EXPECT_EQ(element->width.value, row.width.value);
        EXPECT_EQ(element->height.mode, row.height.mode);
        EXPECT_EQ(element->height.value, row.height.value);
    }
    EXPECT_EQ(ids.panel, named(ui, workspace, "editor_panel"));
    EXPECT_EQ(ids.tab_code, named(ui, workspace, "tab_code"));
    EXPECT_EQ(state.editor.element, named(ui, workspace, "mermaid_input"));
    EXPECT_EQ(parent_name(ui, state.editor.gutter.id), "editor_area");
    EXPECT_TRUE(state.editor.find_bar.valid());
    EXPECT_TRUE(input().multiline);
    EXPECT_TRUE(input().tab_inserts_indent);
    // No element is expected under this id. The returned ids must then stay 0 instead of naming a
    // half-built panel.
    EXPECT_EQ(app::build_editor_panel(ui, state, 999999).panel, 0u) << "a missing parent builds nothing";
}

TEST_F(SourceEditorPanel, TakesEditsOnlyWhileTheDocumentMayChange) {
    const struct {
        const char* name;
        std::function<void(app::AppState&)> arrange;
        bool editable;
    } cases[] = {
        {"an open document", [](app::AppState&) {}, true},
        {"read-only flag", [](app::AppState& a) { a.editor.read_only = true; }, false},
        {"past version on show", [](app::AppState& a) { a.previewing_local_history = true; }, false},
        {"locked by a document operation", [](app::AppState& a) { a.document_mutation_in_progress = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so the flags and typed text of one case cannot reach the
        // next.
        EditorHarness t;
        app::AppState& state = t.open("flowchart LR\n");
        c.arrange(state);
        EXPECT_EQ(t.input().editable(), c.editable);
        t.type_at_end("A");
        // One comparison covers both outcomes: the text must end in the typed "A" when the case is
        // editable and must not when it is locked.
        EXPECT_EQ(t.editor_text() == "flowchart LR\nA", c.editable);
        // Released again, typing goes through.
        state.editor.read_only = state.previewing_local_history = state.document_mutation_in_progress = false;
        t.type_at_end("B");
        // Only the last character is compared, because the open document now ends in "AB" and the
        // locked ones in "B".
        EXPECT_EQ(t.editor_text().back(), 'B');
    }
}

TEST_F(SourceEditorPanel, TabModeSwitchesWithAHint) {
    app::AppState& state = open("flowchart LR\n");
    // The reference is bound once and peek() reads the current text, so the same name serves after
    // each toggle.
    const ui2::Value<std::string>& status = *state.document_ui.status_text;
    app::toggle_editor_tab_mode(ui, state);
    EXPECT_FALSE(input().tab_inserts_indent);
    EXPECT_EQ(status.peek(), "Tab moves focus; Ctrl+M switches to indentation");
    app::toggle_editor_tab_mode(ui, state);
    EXPECT_TRUE(input().tab_inserts_indent);
    EXPECT_EQ(status.peek(), "Tab indents code; Ctrl+M switches to focus navigation");

    // With the input gone, a third toggle would announce focus movement if it still worked. The
    // unchanged message shows that it did nothing.
    ui.destroy(state.editor.element);
    app::toggle_editor_tab_mode(ui, state);
    EXPECT_EQ(status.peek(), "Tab indents code; Ctrl+M switches to focus navigation") << "no editor: nothing";
}

TEST_F(SourceEditorPanel, DrawsTheMarkedLineAndTheDiagnosticsOnTheirRows) {
    app::AppState& state = open("a\nb\nc\nd\ne\nf\n");
    state.editor.highlighted_line = 1;
    diagram::parser::ParseError error;
    error.line = 2;
    error.severity = diagram::parser::Severity::Error;
    diagram::parser::ParseError warning;
    warning.line = 4;
    warning.end_line = 9;  // runs past the last visible row
    warning.severity = diagram::parser::Severity::Warning;
    // Keeps its default line, so it must add neither a fill nor a dashed line.
    diagram::parser::ParseError no_line;
    state.document_status.diagnostics = {error, warning, no_line};

    app::testing::RecordingCanvas canvas;
    const ui2::ContentRenderContext context{canvas.context, {10.0f, 100.0f, 300.0f, 200.0f}, {0.0f, 20.0f}, 5, 0,
                                            20.0f, std::nullopt, 12, nullptr, 1, 4, 6};
    input().content_hook(context);
    // Row r lies at 100 + 20 r - 20.
    const auto fills = canvas.all<ui2::FillRectCmd>();
    // One fill for the marked line, one for the error and two for the warning. The mark comes
    // first, so the diagnostics' translucent colours lie over it.
    ASSERT_EQ(fills.size(), 4u);
    app::testing::expect_rect(fills[0].rect, {10.0f, 100.0f, 300.0f, 20.0f});  // the marked line, row 1
    app::testing::expect_rect(fills[1].rect, {10.0f, 100.0f, 300.0f, 20.0f});  // the error on line 2
    EXPECT_EQ(fills[1].color, glm::vec4(0.8f, 0.1f, 0.1f, 0.15f));
    app::testing::expect_rect(fills[2].rect, {10.0f, 140.0f, 300.0f, 20.0f});  // the warning, rows 3 and 4
    app::testing::expect_rect(fills[3].rect, {10.0f, 160.0f, 300.0f, 20.0f});
    EXPECT_EQ(fills[3].color, glm::vec4(1.0f, 0.78f, 0.0f, 0.12f));
    const auto lines = canvas.all<ui2::DashedLineCmd>();
    // Only diagnostics are underlined, once per visible row: one for the error and two for the
    // warning. The first sits at 100 + 20 - 1 = 119, a pixel above the row's lower edge.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].from.y, 119.0f);
    EXPECT_FLOAT_EQ(lines[0].thickness, 1.5f);
    EXPECT_FLOAT_EQ(lines[0].dash_length, 4.0f);
}

TEST(EditorLineMetrics, StepsBy1Point2Lines) {
    ui2::text::FontMetrics metrics;
    metrics.line_height = 15.0f;
    const auto [step, extra] = app::editor_line_metrics(metrics);
    // 15 * 1.2 = 18.
    EXPECT_FLOAT_EQ(step, 18.0f);
    EXPECT_EQ(extra, 0.0f);
}

}  // namespace
