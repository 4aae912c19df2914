/*
 * Builds the code panel with its tabs, gutter, text input and find bar, and connects the input to
 * highlighting and diagnostics drawing. build_editor_panel must run before setup_editor_callbacks,
 * which looks the input up through app.editor.element and does nothing without it. On each change
 * the input reports the edit to the highlighter, reparses and copies the new spans back. This path
 * does not write app.document_text, which is brought up to date separately by the sync functions.
 */
#include "app/editor/source_editor.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "app/canvas/find_bar.hpp"
#include "app/edits/active_document.hpp"
#include "app/editor/editor_sync.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "editor/highlighter_set.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/render_context/content_render_context.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/text/font_manager.hpp"

namespace app {

namespace {

constexpr glm::vec4 kPanelBackground{0.059f, 0.067f, 0.086f, 1.0f};
constexpr glm::vec4 kTabBarBackground{0.106f, 0.118f, 0.145f, 1.0f};
constexpr glm::vec4 kTabText{0.843f, 0.859f, 0.898f, 1.0f};
constexpr glm::vec4 kLineBar{1.0f, 1.0f, 1.0f, 0.06f};
constexpr glm::vec4 kWarningBand{1.0f, 0.78f, 0.0f, 0.12f};
constexpr glm::vec4 kWarningLine{0.86f, 0.63f, 0.0f, 0.8f};
constexpr glm::vec4 kErrorBand{0.8f, 0.1f, 0.1f, 0.15f};
constexpr glm::vec4 kErrorLine{1.0f, 0.3f, 0.3f, 0.8f};

std::uint32_t build_tab(ui2::UIContext& ui, AppState& app, std::uint32_t parent, const char* id, const char* label) {
    ui2::ElementBuilder tab;
    tab.name(id)
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill(1.0f))
        .text(label)
        .font_size(app.font_resources.scaled_px(13))
        .text_color(kTabText)
        .button([] {});
    return ui.create(std::move(tab), parent);
}

void set_action(ui2::UIContext& ui, std::uint32_t id, std::function<void()> action) {
    // A missing element or one without a button is passed over silently.
    if (id == 0 || !ui.contains(id)) return;
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(id)) button->on_click = std::move(action);
}

// One text row of the unwrapped editor, in window pixels.
ui2::Rect row_rect(const ui2::ContentRenderContext& context, std::int32_t line) {
    const float top = context.content.y + static_cast<float>(line) * context.line_height - context.scroll.y;
    return {context.content.x, top, context.content.width, context.line_height};
}

bool row_visible(const ui2::ContentRenderContext& context, std::int32_t line) {
    // Both ends are included, as in the clipping of diagnostics below.
    return line >= context.first_visible_line && line <= context.last_visible_line;
}

// The caret line's bar, then a band and a dashed underline over the lines of
// each diagnostic.
void draw_editor_decorations(const AppState& app, const ui2::ContentRenderContext& context) {
    // Without a line height the rows have no extent, so there is nothing to place.
    if (context.line_height <= 0.0f) return;
    // Already counted from 0, unlike diagnostic lines; a negative value means no line is
    // highlighted.
    const std::int32_t highlighted = app.editor.highlighted_line;
    if (highlighted >= 0 && row_visible(context, highlighted)) {
        context.render.fill_rect(row_rect(context, highlighted), kLineBar, context.z);
    }
    for (const diagram::parser::ParseError& diagnostic : app.document_status.diagnostics) {
        // Problems that belong to no line have no row to mark.
        if (diagnostic.line <= 0) continue;
        const bool warning = diagnostic.severity == diagram::parser::Severity::Warning;
        const std::int32_t first = std::max(diagnostic.line - 1, context.first_visible_line);
        const std::int32_t last = std::min(std::max(diagnostic.end_line, diagnostic.line) - 1, context.last_visible_line);
        for (std::int32_t line = first; line <= last; ++line) {
            const ui2::Rect row = row_rect(context, line);
            context.render.fill_rect(row, warning ? kWarningBand : kErrorBand, context.z);
            // One pixel above the row's lower edge, so the dashes stay within their own row.
            const float y = row.y + row.height - 1.0f;
            context.render.draw_dashed_line({row.x, y}, {row.x + row.width, y}, warning ? kWarningLine : kErrorLine,
                                            context.z, 4.0f, 1.5f);
        }
    }
}

}  // namespace

EditorPanelIds build_editor_panel(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    EditorPanelIds ids;
    // A parent of 0 is let through to create, while a nonzero id that no longer exists yields the
    // default ids and builds nothing.
    if (parent != 0 && !ui.contains(parent)) return ids;
    ui2::ElementBuilder panel;
    panel.name("editor_panel")
        .width(ui2::Size::fixed(450.0f))
        .min_width(200.0f)
        .height(ui2::Size::fill(1.0f))
        .layout(ui2::LayoutDirection::Vertical)
        .panel_color(kPanelBackground);
    ids.panel = ui.create(std::move(panel), parent);

    ui2::ElementBuilder tab_bar;
    tab_bar.name("editor_tab_bar")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(28.0f))
        .layout(ui2::LayoutDirection::Horizontal)
        .panel_color(kTabBarBackground);
    const std::uint32_t bar = ui.create(std::move(tab_bar), ids.panel);
    ids.tab_code = build_tab(ui, app, bar, "tab_code", "Code");
    ids.tab_history = build_tab(ui, app, bar, "tab_history", "History");

    ui2::ElementBuilder code;
    code.name("code_container")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical);
    ids.code_container = ui.create(std::move(code), ids.panel);

    ui2::ElementBuilder area;
    area.name("editor_area")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Horizontal);
    const std::uint32_t editor_area = ui.create(std::move(area), ids.code_container);

    ui2::LineNumbersConfig gutter;
    // The same font and size as the text input below, so that the numbers match its lines.
    gutter.font = app.font_resources.monospace.regular;
    gutter.font_size = app.font_resources.scaled_px(12);
    // Created before the input so that it comes first in the horizontal area; it is linked to the
    // input further down, once that has an id.
    app.editor.gutter = ui2::line_numbers(ui, editor_area, gutter);

    ui2::ElementBuilder input;
    input.name("mermaid_input")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill(1.0f))
        .text_input(app.font_resources.monospace.regular, app.font_resources.scaled_px(12))
        .multiline();
    app.editor.element = ui.create(std::move(input), editor_area);
    if (auto* text = ui.try_trait<ui2::TextInputTrait>(app.editor.element)) text->indent_text = "    ";
    if (app.editor.gutter.state) app.editor.gutter.state->text_element = app.editor.element;

    build_editor_find_bar(app, ui, ids.code_container);
    return ids;
}

// The one test for whether the source may change: the input asks it through its editable hook, and
// apply_editor_text_change asks it before taking text from elsewhere.
bool editor_accepts_edits(const AppState& app) {
    return !app.editor.read_only && !is_active_document_read_only(app) && !document_mutation_busy(app);
}

void notice_editor_edit(AppState& app, ui2::UIContext& ui) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr) return;
    const ui2::GapBuffer& buffer = input->buffer;
    // Moves the mark forward even when there is no highlighter, so a later notice is measured from
    // here and not from an older revision.
    const std::uint64_t noticed = std::exchange(app.editor.noticed_revision, buffer.revision);
    editor::TsHighlighter* highlighter = app.highlighters.cached_highlighter();
    if (highlighter == nullptr || buffer.revision == noticed) return;
    // Only a single edit since the last notice can be handed on; anything
    // else makes the next run parse afresh.
    const bool single = buffer.revision == noticed + 1 && !buffer.changes.empty() &&
                        buffer.changes.back().revision == buffer.revision && buffer.changes.back().whole == 0;
    // With 7 noticed, a buffer at 8 whose last change is number 8 and not a whole replacement can
    // be handed on. A buffer at 9 means one edit went unreported, so the tree is dropped.
    if (!single) {
        app.highlighters.tree_state().clear();
        return;
    }
    const ui2::GapBufferChange& change = buffer.changes.back();
    // The buffer already holds the new text: old_end refers to the text before the edit, new_end
    // to the text after it.
    highlighter->apply_edit(input->buffer.text(), change.start, change.old_end, change.new_end);
}

void setup_editor_callbacks(ui2::UIContext& ui, AppState& app, const EditorPanelIds& ids) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr) return;
    // Shows spans computed before the callbacks were in place, without waiting for a first edit.
    copy_spans_to_editor(app, ui);
    // Asked at the time of use, so a document that turns read-only later needs no new setup.
    input->editable = [&app] { return editor_accepts_edits(app); };
    input->tab_inserts_indent = true;
    input->auto_indent = true;
    input->content_hook = [&app](const ui2::ContentRenderContext& context) { draw_editor_decorations(app, context); };
    input->on_change = [&app, &ui](const std::string& text) {
        // The notice has to come before the refresh, so that the kept tree is adjusted or dropped
        // before the new text is parsed against it.
        notice_editor_edit(app, ui);
        refresh_active_highlight(app, text);
        copy_spans_to_editor(app, ui);
    };
    // Takes the present text as known, so the first edit afterwards counts as a single step.
    app.editor.noticed_revision = input->buffer.revision;
    // Leaving the history view puts the document's text back in the editor.
    const auto back_to_code = [&app, &ui] {
        // Without a preview a click on the tab must not reload and rebuild the document.
        if (!app.previewing_local_history) return;
        app.previewing_local_history = false;
        // Passes a copy, because the commit writes to document_text while still reading its
        // argument.
        commit_editor_text(app, ui, std::string(app.document_text.text));
    };
    set_action(ui, ids.tab_code, back_to_code);
}

// Flips the flag on the input itself, which the menu row reads for its tick; unlike soft wrap,
// nothing is recorded per path.
void toggle_editor_tab_mode(ui2::UIContext& ui, AppState& app) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr) return;
    input->tab_inserts_indent = !input->tab_inserts_indent;
    set_status_text(app, input->tab_inserts_indent ? "Tab indents code; Ctrl+M switches to focus navigation"
                                                   : "Tab moves focus; Ctrl+M switches to indentation");
}

// Adds a fifth to the font's line height, so 15 becomes about 18; the second value is fixed at 0.
std::pair<float, float> editor_line_metrics(const ui2::text::FontMetrics& metrics) {
    return {metrics.line_height * 1.2f, 0.0f};
}

}  // namespace app
