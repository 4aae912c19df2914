/*
 * Connects the find and replace bar to the source editor. Key handling and the text sync both
 * first reset the bar if the active document has changed, then refresh whether replacing is
 * allowed. The sync also carries out a queued open request and passes edits made through the bar
 * on to the application.
 */
#include "app/canvas/find_bar.hpp"

#include <string>
#include <utility>

#include "app/editor/editor_sync.hpp"
#include "app/canvas/active_state.hpp"
#include "app/edits/active_document.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// Looked up among the consumed keys, so these must use the same numbering as the input source.
constexpr std::uint16_t kKeyF = 9;
constexpr std::uint16_t kKeyH = 11;

bool active_is_image(const AppState& app) { return std::holds_alternative<ImageState>(app.diagram_state); }

// Gives a borrowed pointer, null when the editor element or its text trait is missing. Callers
// fetch it again after each step that may alter the UI.
ui2::GapBuffer* editor_buffer(AppState& app, ui2::UIContext& ui) {
    if (app.editor.element == 0 || !ui.contains(app.editor.element)) return nullptr;
    auto* input = ui.try_trait<ui2::TextInputTrait>(app.editor.element);
    return input != nullptr ? &input->buffer : nullptr;
}

}  // namespace

bool source_editor_is_editable(const AppState& app) {
    return !app.active_path.empty() && !active_is_image(app) && !app.editor.read_only &&
           !is_active_document_read_only(app);
}

void sync_find_bar_document(AppState& app, ui2::UIContext& ui) {
    SourceEditor& editor = app.editor;
    if (editor.find_bar_document == app.active_path) return;
    // Recorded even while the bar is invalid, so a path counts as handled from its first call and
    // later calls return early.
    editor.find_bar_document = app.active_path;
    if (editor.find_bar.valid()) editor.find_bar.reset_for_document(ui);
}

void build_editor_find_bar(AppState& app, ui2::UIContext& ui, std::uint32_t parent) {
    ui2::FindReplaceConfig config;
    config.font = app.font_resources.regular.regular;
    config.font_size = app.font_resources.scaled_px(12);
    config.match_color = {0.86f, 0.65f, 0.18f, 0.30f};
    config.current_match_color = {0.95f, 0.57f, 0.15f, 0.60f};
    config.background_color = {0.106f, 0.118f, 0.145f, 1.0f};
    config.text_color = {0.843f, 0.859f, 0.898f, 1.0f};
    config.button_color = {0.0f, 0.0f, 0.0f, 0.0f};
    config.button_active_color = {0.227f, 0.255f, 0.302f, 1.0f};
    // The bar is bound to the editor element's id, so that element has to exist already.
    app.editor.find_bar = ui2::find_replace_bar(ui, parent, app.editor.element, config);
    if (app.editor.find_bar.valid()) ui.move_child(parent, app.editor.find_bar.bar, 0);
}

void sync_editor_text(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    sync_find_bar_document(app, ui);
    const ui2::FindReplaceBar& bar = app.editor.find_bar;
    // Taking the request also clears it, so it acts once, and it is dropped if the bar is invalid.
    const FindRequest request = std::exchange(app.editor.find_request, FindRequest::none);
    if (!bar.valid()) return;
    bar.set_replace_enabled(ui, source_editor_is_editable(app));
    if (request == FindRequest::find) bar.open_find(ui, input);
    if (request == FindRequest::replace) bar.open_replace(ui, input);
    const ui2::GapBuffer* before = editor_buffer(app, ui);
    // Read after the bar may have opened and just before its update, so the comparison below picks
    // up only what the update changed.
    const std::uint64_t revision = before != nullptr ? before->revision : 0;
    bar.update(ui, input);
    ui2::GapBuffer* after = editor_buffer(app, ui);
    if (after == nullptr || after->revision == revision) return;
    apply_editor_text_change(app, ui, after->text());
    // Applying the change may touch the editor element, so the buffer is looked up anew and the
    // bar is given the text as it now stands.
    if (ui2::GapBuffer* rebuilt = editor_buffer(app, ui)) bar.sync(ui, rebuilt->text());
}

bool handle_editor_find_keys(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                             const ui2::input::IUIInputSource& keys) {
    const ui2::input::ConsumedKeys& consumed = input.consumed_keys();
    // If something else has already taken either key, the bar sees no keys at all in this call.
    if (consumed.contains(kKeyF) || consumed.contains(kKeyH)) return false;
    if (app.active_path.empty() || active_is_image(app) || ui2::ModalStack::has_open_modal(ui) || app.previewing_local_history) {
        return false;
    }
    sync_find_bar_document(app, ui);
    const ui2::FindReplaceBar& bar = app.editor.find_bar;
    if (!bar.valid()) return false;
    // A read-only document can still be searched; only replacing is switched off.
    bar.set_replace_enabled(ui, source_editor_is_editable(app));
    return bar.handle_keys(ui, input, keys);
}

}  // namespace app
