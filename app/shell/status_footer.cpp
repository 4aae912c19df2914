/*
 * Builds the status bar at the bottom of the window and keeps its labels current.
 * build_status_footer creates the labels once and stores their ids; update_status_footer then
 * gathers everything they depend on into a key and returns early while that key is unchanged. When
 * it differs, the texts are computed together and only changed ones are written to the UI. The
 * message label is different: its text comes through a reactive binding, and the update only
 * decides whether it is shown.
 */
#include "app/shell/status_footer.hpp"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/app_state.hpp"
#include "app/editor/diagnostics_state.hpp"
#include "app/pipeline/status_line.hpp"
#include "ui2/anim/bindings.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

constexpr glm::vec4 kGrey{0.537f, 0.565f, 0.624f, 1.0f};
constexpr glm::vec4 kSelectionBlue{0.541f, 0.710f, 0.933f, 1.0f};
constexpr std::uint8_t kTopEdge = 1;  // border side bits: 1 top, 2 right, 4 bottom, 8 left

std::string file_name_of(const std::string& path) {
    if (path.empty()) return {};
    return std::filesystem::path(path).filename().string();
}

// The editor's caret offset and text stamp while it holds the focus.
struct EditorCaret {
    bool focused = false;
    // Stays at -1 while the editor has no focus, so gaining or losing focus also changes the
    // footer key.
    std::int64_t offset = -1;
    std::uint64_t stamp = 0;
    ui2::TextInputTrait* input = nullptr;
};

// Returns the unfocused default unless the editor exists, its trait is focused and the input
// system's edit state belongs to that same element. The last check matters because the edit view
// describes whichever field has the focus, and its caret would be meaningless in the editor's
// text.
EditorCaret editor_caret(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    EditorCaret caret;
    const std::uint32_t editor = app.editor.element;
    if (editor == 0 || !ui.contains(editor)) return caret;
    ui2::TextInputTrait* text = ui.try_trait<ui2::TextInputTrait>(editor);
    if (text == nullptr || !text->focused) return caret;
    const ui2::TextSelectionView* view = input.text_edit_state();
    if (view == nullptr || view->edit_state == nullptr || view->focused_element != editor) return caret;
    caret.focused = true;
    caret.offset = view->edit_state->caret;
    // An edit can move the caret to another line or column without changing its offset, so the
    // buffer revision is taken along with it.
    caret.stamp = text->buffer.revision;
    caret.input = text;
    return caret;
}

}  // namespace

// Labels start empty and inactive, so they take part in the footer only once update_status_footer
// has a text for them.
ui2::ElementBuilder make_status_label(AppState& app, std::string id, glm::vec4 colour) {
    ui2::ElementBuilder label;
    label.name(std::move(id))
        .width(ui2::Size::fit())
        .height(ui2::Size::fill(1.0f))
        .text("")
        .text_style({ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular,
                     app.font_resources.scaled_px(11), colour})
        .text_align(ui2::TextAlign::Start, ui2::TextAlign::Centre)
        .active(false);
    return label;
}

// The limit is set on both the element and its text, so a long file name or diagnostic is cut with
// an ellipsis instead of pushing its neighbours away.
ui2::ElementBuilder make_status_label_limited(AppState& app, std::string id, float max_width) {
    ui2::ElementBuilder label = make_status_label(app, std::move(id), kGrey);
    label.max_width(max_width).label_max_width(max_width).ellipsis(ui2::TextOverflow::Ellipsis);
    return label;
}

// The order of the create calls is the order from left to right. Must run before
// update_status_footer has any effect, since that function returns while the footer id is 0.
std::uint32_t build_status_footer(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    StatusFooterState& state = app.status_footer;
    ui2::ElementBuilder bar;
    bar.name("status_footer")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(22.0f))
        .layout(ui2::LayoutDirection::Horizontal, 16.0f)
        .padding(glm::vec4{8.0f, 0.0f, 8.0f, 0.0f})
        .panel_color({0.082f, 0.094f, 0.114f, 1.0f})
        .border(1.0f, {0.145f, 0.165f, 0.192f, 1.0f}, kTopEdge);
    state.footer = ui.create(std::move(bar), parent);
    state.selection = ui.create(make_status_label(app, "status_selection", kSelectionBlue), state.footer);
    state.document = ui.create(make_status_label_limited(app, "status_document", 240.0f), state.footer);
    state.sync = ui.create(make_status_label(app, "status_sync", kGrey), state.footer);
    ui2::ElementBuilder diagnostics = make_status_label_limited(app, "status_diagnostics", 360.0f);
    // The click only raises a flag, so no panel is changed from inside the event handler.
    diagnostics.interactable(true).on_click([&app] { app.diagnostics_ui.footer_problems_requested = true; });
    state.diagnostics = ui.create(std::move(diagnostics), state.footer);
    ui2::ElementBuilder message = make_status_label(app, "status_message", kGrey);
    // The message takes the free width in the middle, which pushes notation and caret to the right
    // edge while it is active.
    message.width(ui2::Size::flex(1.0f)).ellipsis(ui2::TextOverflow::Ellipsis);
    state.message = ui.create(std::move(message), state.footer);
    // The binding keeps this raw pointer, so the status text object must not be replaced or
    // destroyed while the label is bound.
    ui2::Value<std::string>* status = app.document_ui.status_text.get();
    ui2::bind_text(ui, state.message, app.reactive, [status] { return status->get(); });
    state.notation = ui.create(make_status_label(app, "status_notation", kGrey), state.footer);
    state.caret = ui.create(make_status_label(app, "status_caret", kGrey), state.footer);
    return state.footer;
}

// Cheap to call repeatedly: it builds the key, compares it with the last one and stops there when
// nothing has changed.
void update_status_footer(ui2::UIContext& ui, AppState& app, ui2::UIInput& input) {
    StatusFooterState& state = app.status_footer;
    if (state.footer == 0) return;
    const CanvasSelection& selection = app.canvas.selection;
    const EditorCaret caret = editor_caret(app, ui, input);
    StatusFooterKey key;
    key.selected_count = static_cast<std::uint32_t>(selection.nodes.size());
    key.edge_selected = selection.has_edge() ? 1 : 0;
    key.sync_state = state.sync_indicator.state;
    // Compared with the clock on each call, so the key changes by itself once synced_until has
    // passed and the label is refreshed without any other event.
    key.synced = state.sync_indicator.synced_until > app.ui_clock;
    // The revision stands in for the diagnostics themselves, which would be costly to compare. A
    // change that does not raise it leaves the old text on display.
    key.diagnostics_revision = app.status_counters.revision;
    key.path = app.active_path;
    key.document_name = file_name_of(app.active_path);
    key.diagram_kind = static_cast<std::uint8_t>(current_diagram_kind(app));
    key.editor_focused = caret.focused;
    key.caret_offset = caret.offset;
    key.text_stamp = caret.stamp;

    const bool has_message = !app.document_ui.status_text->get().empty();
    const ui2::Element* message = ui.find_element(state.message);
    // The message text is not part of the key, so its visibility is checked separately. If the
    // status goes from empty to "Saved" with an equal key, active is false while has_message is
    // true, and the update goes ahead.
    const bool message_right = message == nullptr || message->active == has_message;
    if (state.key == key && message_right) return;
    ui.set_active(state.message, has_message);

    StatusFooterInput texts_input;
    texts_input.selected_count = key.selected_count;
    texts_input.edge_selected = static_cast<std::int32_t>(key.edge_selected);
    texts_input.document_label = key.document_name;
    texts_input.sync_state = key.sync_state;
    texts_input.synced = key.synced;
    texts_input.diagnostics = &app.document_status;
    texts_input.path = key.path;
    texts_input.diagram_kind = key.diagram_kind;
    if (caret.focused && caret.input != nullptr) {
        // The offset is signed and may be negative, so it is raised to 0 before the cast; -1 would
        // otherwise become a huge unsigned position.
        const LineColumn at = line_column_at(static_cast<std::uint64_t>(std::max<std::int64_t>(caret.offset, 0)),
                                             caret.input->buffer.text());
        texts_input.caret_line = static_cast<std::int32_t>(at.line);
        texts_input.caret_column = static_cast<std::int32_t>(at.column);
        texts_input.has_caret = true;
    }
    StatusFooterTexts texts = status_footer_texts(texts_input);
    // Stored only after the texts are built, because the move empties the key's strings.
    state.key = std::move(key);

    // Pairs each label with its text through a member pointer, so the same field can be read from
    // both the new texts and the ones last shown.
    const std::pair<std::uint32_t, std::string StatusFooterTexts::*> labels[] = {
        {state.selection, &StatusFooterTexts::selection},     {state.document, &StatusFooterTexts::document},
        {state.sync, &StatusFooterTexts::sync},               {state.diagnostics, &StatusFooterTexts::diagnostics},
        {state.notation, &StatusFooterTexts::notation},       {state.caret, &StatusFooterTexts::caret},
    };
    for (const auto& [element, field] : labels) {
        const std::string& text = texts.*field;
        // Text is written only when it differs from what is shown, while the active flag is set
        // each time. An empty text hides its label, so it takes up no space in the row.
        if (text != state.shown.*field) ui.set_label_text(element, text);
        ui.set_active(element, !text.empty());
    }
    state.shown = std::move(texts);
}

// Writes one line to stderr when the key reports a change in path, view or engine, so repeated
// layouts of the same file do not flood the output. An empty path or engine returns before the key
// is touched and does not count as a change.
void log_layout_choice(LayoutLogKey& key, std::string_view path, std::string_view view, std::string_view engine) {
    if (path.empty() || engine.empty()) return;
    if (!key.update(path, view, engine)) return;
    const std::string line =
        "[layout] file=" + std::string(path) + " view=" + std::string(view) + " engine=" + std::string(engine) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace app
