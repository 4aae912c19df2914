/*
 * Maps key presses to document, view, diagnostic and edit actions. handle_canvas_keyboard is the
 * entry: it first brings a pending rebuild up to date, then passes through
 * dispatch_canvas_shortcuts, which stops during an inline edit, to run_canvas_shortcuts. That
 * function works out read-only state and text focus once and hands them to groups of shortcut
 * rows, which use them to hold back keys meant for a text field or actions that would change a
 * protected document. Outcomes of saving, closing, undo and redo are reported through the status
 * text.
 */
#include "app/views/canvas_keyboard.hpp"

#include <filesystem>

#include "app/bootstrap/document_save.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/active_state.hpp"
#include "app/canvas/cancel_interaction.hpp"
#include "app/canvas/node_toolbar.hpp"
#include "app/canvas/open_tabs.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/active_view_rebuild.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/editor/source_editor.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/rebuild/debug_dumps.hpp"
#include "app/rebuild/selection_queries.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/reformat.hpp"
#include "app/shell/zoom_toolbar.hpp"
#include "app/views/view_factory.hpp"
#include "app/views/viewport_fit.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// SDL scancodes.
namespace Scan {
// Letters are numbered in a row from A = 4, so G is 4 + 6 = 10. The argument must be an uppercase
// letter from A to Z.
constexpr std::uint16_t letter(char c) { return static_cast<std::uint16_t>(4 + (c - 'A')); }
constexpr std::uint16_t A = letter('A');
constexpr std::uint16_t G = letter('G');
constexpr std::uint16_t L = letter('L');
constexpr std::uint16_t M = letter('M');
constexpr std::uint16_t P = letter('P');
constexpr std::uint16_t R = letter('R');
constexpr std::uint16_t S = letter('S');
constexpr std::uint16_t W = letter('W');
constexpr std::uint16_t Y = letter('Y');
constexpr std::uint16_t Z = letter('Z');
constexpr std::uint16_t Digit1 = 30;
constexpr std::uint16_t Digit2 = 31;
constexpr std::uint16_t Digit3 = 32;
constexpr std::uint16_t Digit0 = 39;
constexpr std::uint16_t Return = 40;
constexpr std::uint16_t Escape = 41;
constexpr std::uint16_t Backspace = 42;
constexpr std::uint16_t F2 = 59;
constexpr std::uint16_t Delete = 76;
constexpr std::uint16_t Right = 79;
constexpr std::uint16_t Left = 80;
constexpr std::uint16_t LastKey = 511;
}  // namespace Scan

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kCtrl = static_cast<std::uint8_t>(KeyModifier::ctrl);
constexpr std::uint8_t kShift = static_cast<std::uint8_t>(KeyModifier::shift);
constexpr std::uint8_t kAlt = static_cast<std::uint8_t>(KeyModifier::alt);
constexpr std::uint8_t kAll = kCtrl | kShift | kAlt;
constexpr float kFitMinZoom = 0.05f;

// A key that a widget has already consumed in this input pass must not trigger a canvas action as
// well.
bool claimed(const ui2::UIInput& ui_input, std::uint16_t key) { return ui_input.consumed_keys().contains(key); }

bool pressed_unclaimed(const ui2::input::IUIInputSource& input, const ui2::UIInput& ui_input, std::uint16_t key) {
    return input.key_pressed(key) && !claimed(ui_input, key);
}

bool widget_focus(const ui2::UIContext& ui, const ui2::UIInput& ui_input) {
    return text_input_has_focus(ui, ui_input);
}

void set_status(AppState& app, std::string text) {
    if (app.document_ui.status_text) app.document_ui.status_text->set(std::move(text));
}

void request_save_as(AppState& app, ui2::UIContext& ui) {
    if (!app.file_picker) return;
    FilePickerSaveRequest request;
    // Copies the text into the request, so later edits do not change what is being saved.
    request.bytes.assign(app.document_text.text.begin(), app.document_text.text.end());
    request.suggested_name = suggested_save_file_name(app.active_path);
    const std::filesystem::path folder = std::filesystem::path(app.active_path).parent_path();
    // A path without a folder part, such as an untitled document, starts in the workspace root.
    request.start_folder = folder.empty() ? app.workspace_root : folder.string();
    request.extension = std::filesystem::path(request.suggested_name).extension().string();
    request.source_path = app.active_path;
    // The callback holds app and ui by reference, so both must outlive the picker if it answers
    // later.
    app.file_picker->pick_save(app, ui, request, [&app, &ui](const FilePickerSaveResult& result) {
        if (result.status == FilePickerSaveStatus::failed) set_status(app, "Save failed: " + result.error);
        // A successful save opens the resulting path, so work goes on in the saved file. Other
        // results leave the current document in place.
        if ((result.status == FilePickerSaveStatus::saved || result.status == FilePickerSaveStatus::saved_other) &&
            !result.path.empty()) {
            bootstrap::open_document(app, ui, result.path);
        }
    });
}

void save(AppState& app, ui2::UIContext& ui) {
    // A document without a path has nowhere to be written, so saving turns into asking for a
    // location.
    if (app.active_path.empty()) {
        request_save_as(app, ui);
        return;
    }
    if (!can_edit_active_document(app)) {
        set_status(app, "Saving waits for document synchronization or conflict resolution");
        return;
    }
    if (!save_document_and_sync_editor(app, &ui, app.active_path)) {
        set_status(app, "Save failed!");
        return;
    }
    set_status(app, save_status_text(app, app.active_path));
}

// Ctrl+W keeps a document with unsaved changes open.
void close_document(AppState& app, ui2::UIContext& ui) {
    if (app.active_path.empty()) return;
    if (app.editor_document.unsaved) {
        set_status(app, "Unsaved changes: save with Ctrl+S before closing");
        return;
    }
    close_active_document_tab(app, ui);
}

void cancel_or_clear(AppState& app) {
    // Escape works in two stages: if an interaction was under way it is cancelled and the
    // selection stays; a further press, with nothing to cancel, clears the selection. Guides are
    // removed in both cases.
    if (!cancel_canvas_interaction(app)) app.canvas.selection.clear();
    app.alignment_guides.lines.clear();
    app.alignment_guides.armed = false;
    ++app.view.view_generation;
}

void delete_selection(AppState& app, ui2::UIContext& ui) {
    AnyViewBehavior holder = make_view_behavior(app);
    if (IDiagramViewBehavior* behavior = holder.get()) behavior->delete_selection(app, ui);
}

void request_inline_edit(AppState& app) {
    // A selected edge takes precedence over nodes. With several nodes selected and no edge, no
    // request is made, as there is no single text to edit.
    const CanvasSelection& selection = app.canvas.selection;
    CanvasEditRequests& requests = app.modals.canvas_edits;
    if (selection.edge) {
        requests.edge_label = EdgeLabelRequest{*selection.edge, 3};
    } else if (selection.has_single()) {
        requests.node_text = selection.single_id();
    }
}

void run_document_rows(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                       ui2::UIInput& ui_input, bool ro, bool wf) {
    if (pressed_unclaimed(input, ui_input, Scan::Escape)) cancel_or_clear(app);
    if (shortcut_pressed(input, Scan::Left, kAlt, kNone)) navigate_back(app, ui);
    if (shortcut_pressed(input, Scan::Right, kAlt, kNone)) navigate_forward(app, ui);
    // Delete and Backspace are read without regard to modifiers. They need canvas focus and no
    // focused text field, or erasing a character would delete the selected nodes.
    const bool delete_key = input.key_pressed(Scan::Delete) || input.key_pressed(Scan::Backspace);
    if (delete_key && !ro && app.canvas_has_focus && !text_input_has_focus(ui, ui_input)) delete_selection(app, ui);
    if (shortcut_pressed(input, Scan::W, kCtrl, kAlt) && !wf) close_document(app, ui);
    const bool image = diagram_state_index(app.diagram_state) == DiagramStateIndex::image;
    if (shortcut_pressed(input, Scan::S, kCtrl | kShift, kAlt) && !ro && !image) request_save_as(app, ui);
    // Excluding Shift here keeps Ctrl+Shift+S, handled in the row above, from also running a plain
    // save.
    if (shortcut_pressed(input, Scan::S, kCtrl, kShift | kAlt) && !ro && !image) save(app, ui);
    // Element 0 means the editor does not exist; without this test it would match the state where
    // nothing has focus.
    const bool editor_focus = app.editor.element != 0 && ui_input.focused_element() == app.editor.element;
    // Reformatting works from the source editor or from the focused canvas, but not while a
    // different text field is being typed in.
    if (reformat_shortcut_pressed(input) && !claimed(ui_input, Scan::L) &&
        (editor_focus || (!wf && app.canvas_has_focus))) {
        run_reformat_action(app, ui);
    }
    if (shortcut_pressed(input, Scan::M, kCtrl, kShift | kAlt) && (editor_focus || !wf)) toggle_editor_tab_mode(ui, app);
}

void run_canvas_view_rows(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                          ui2::UIInput& ui_input) {
    // Lock uses L with Ctrl and without Shift, which leaves Ctrl+Shift+L to the layout debug row.
    if (lock_shortcut_pressed(app.canvas_has_focus, input) && !claimed(ui_input, Scan::L) &&
        !is_active_document_read_only(app)) {
        toggle_selection_lock(app, ui);
    }
    // The digit rows exclude Alt but not Shift, so Ctrl+Shift+0 fits the view too.
    if (shortcut_pressed(input, Scan::Digit0, kCtrl, kAlt)) zoom_to_fit(app, ui, kFitMinZoom);
    if (shortcut_pressed(input, Scan::Digit1, kCtrl, kAlt)) set_canvas_zoom(app, ui, 0.5f);
    if (shortcut_pressed(input, Scan::Digit2, kCtrl, kAlt)) set_canvas_zoom(app, ui, 1.0f);
    if (shortcut_pressed(input, Scan::Digit3, kCtrl, kAlt)) set_canvas_zoom(app, ui, 2.0f);
    if (shortcut_pressed(input, Scan::G, kNone, kAll)) toggle_canvas_grid(app);
    // Bare letters exclude every modifier in kAll, so Ctrl+S saves without also switching the snap
    // grid. The caller skips this group while a text field has focus, where G and S are ordinary
    // typing.
    if (shortcut_pressed(input, Scan::S, kNone, kAll)) toggle_snap_to_grid(app);
}

void run_diagnostic_rows(AppState& app, const ui2::input::IUIInputSource& input) {
    if (shortcut_pressed(input, Scan::L, kCtrl | kShift, kAlt)) toggle_layout_debug_live(app);
    if (shortcut_pressed(input, Scan::R, kCtrl | kShift, kAlt) &&
        std::holds_alternative<GanttState>(app.diagram_state)) {
        app.gantt_layout_toggle = !app.gantt_layout_toggle;
        // The toggle affects how the chart is laid out, so the view is rebuilt for it to show.
        rebuild_active_view(app, RebuildRequest(RebuildReason::refresh));
    }
    if (shortcut_pressed(input, Scan::P, kCtrl | kShift, kAlt)) print_layout_debug_report(app);
}

void select_all(AppState& app) {
    AnyViewBehavior holder = make_view_behavior(app);
    const IDiagramViewBehavior* behavior = holder.get_const();
    if (behavior == nullptr) return;
    std::unordered_set<std::string> ids = selectable_node_ids(app, behavior);
    CanvasSelection& selection = app.canvas.selection;
    // With nothing selectable the present node selection is kept, but the edge is still deselected
    // and the change announced through touch.
    if (!ids.empty()) selection.nodes = std::move(ids);
    selection.edge.reset();
    selection.touch();
}

void run_edit_rows(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input, bool wf) {
    if (wf) return;
    if (shortcut_pressed(input, Scan::A, kCtrl, kAlt)) select_all(app);
    const bool edit_key = shortcut_pressed(input, Scan::Return, kNone, kAll) ||
                          shortcut_pressed(input, Scan::F2, kNone, kAll);
    // Return and F2 need canvas focus as well, so that Return pressed on a focused button does not
    // open an editor.
    if (edit_key && app.canvas_has_focus) request_inline_edit(app);
    (void)ui;
}

}  // namespace

// Accepts a first press or an auto-repeat, so holding Ctrl+Z keeps undoing. The modifiers are
// those of the key event itself. All bits in required must be held and none in excluded; a
// modifier in neither mask is ignored. With kCtrl required and kShift | kAlt excluded, Ctrl+S
// matches and Ctrl+Shift+S does not.
bool shortcut_pressed(const ui2::input::IUIInputSource& input, std::uint16_t key, std::uint8_t required,
                      std::uint8_t excluded) {
    if (!input.key_pressed(key) && !input.key_repeated(key)) return false;
    const std::uint8_t held = input.key_event_modifiers(key);
    return (held & required) == required && (held & excluded) == 0;
}

std::string suggested_save_file_name(std::string_view path) {
    if (path.empty()) return "untitled.mmd";
    const std::size_t slash = path.find_last_of('/');
    // Keeps what follows the last slash: docs/flow.mmd gives flow.mmd, and a path without a slash
    // is returned whole.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool lock_shortcut_pressed(bool canvas_focus, const ui2::input::IUIInputSource& input) {
    return canvas_focus && shortcut_pressed(input, Scan::L, kCtrl, kShift | kAlt);
}

bool text_input_has_focus(const ui2::UIContext& ui, const ui2::UIInput& ui_input) {
    const ui2::ElementId focused = ui_input.focused_element();
    // The focused id is checked for existence before its trait is read, since focus may still name
    // an element that has been removed.
    return focused != 0 && ui.contains(focused) && ui.try_trait<ui2::TextInputTrait>(focused) != nullptr;
}

void handle_canvas_keyboard(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                            ui2::UIInput& ui_input) {
    if (app.previewing_local_history) return;
    // Shortcuts act on the diagram, so a rebuild still waiting from text edits is run first;
    // otherwise they would work on an outdated graph. While a text field has focus the rebuild is
    // left waiting, so typing does not force one for each key.
    if (app.document_text.rebuild_pending && !text_input_has_focus(ui, ui_input)) {
        for (std::uint16_t key = 1; key <= Scan::LastKey; ++key) {
            if (!input.key_pressed(key)) continue;
            flush_pending_rebuild(app, &ui);
            // One pressed key is reason enough, and the flush covers them all.
            break;
        }
    }
    dispatch_canvas_shortcuts(app, ui, input, ui_input);
}

void dispatch_canvas_shortcuts(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                               ui2::UIInput& ui_input) {
    // During an inline edit the keys belong to that editor, so the whole shortcut table is
    // skipped.
    if (app.canvas.inline_edit.active) return;
    run_canvas_shortcuts(app, ui, input, ui_input);
}

void run_canvas_shortcuts(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                          ui2::UIInput& ui_input) {
    const bool ro = active_document_in_read_only_area(app);
    // Read once before the rows run, so an action that moves focus does not change how the later
    // rows treat the same key press.
    const bool wf = widget_focus(ui, ui_input);
    run_document_rows(app, ui, input, ui_input, ro, wf);
    if (!wf) run_canvas_view_rows(app, ui, input, ui_input);
    run_diagnostic_rows(app, input);
    // Everything below can change the document or start an edit, so a read-only one stops here,
    // which also leaves out select all. Navigation, zoom and diagnostics have already run.
    if (ro) return;
    run_edit_rows(app, ui, input, wf);
    handle_undo_redo_keys(app, ui, input, ui_input);
}

void handle_undo_redo_keys(AppState& app, ui2::UIContext& ui, const ui2::input::IUIInputSource& input,
                           ui2::UIInput& ui_input) {
    // An open modal blocks both actions, and a claim on either Z or Y blocks both, because redo
    // can come from either key.
    if (ui2::ModalStack::has_open_modal(ui) || claimed(ui_input, Scan::Z) || claimed(ui_input, Scan::Y)) return;
    // A text field keeps its own undo.
    if (text_input_has_focus(ui, ui_input)) return;
    // Undo excludes Shift, since Ctrl+Shift+Z means redo; the two flags cannot both be set by the
    // Z key.
    const bool undo_key = shortcut_pressed(input, Scan::Z, kCtrl, kShift | kAlt);
    const bool redo_key =
        shortcut_pressed(input, Scan::Y, kCtrl, kAlt) || shortcut_pressed(input, Scan::Z, kCtrl | kShift, kAlt);
    // The status changes just when something was applied, so pressing undo with an empty history
    // leaves the previous message standing.
    if (undo_key && undo(app, &ui) == EditResult::Applied && app.canonical.has_model) set_status(app, "Undo");
    if (redo_key && redo(app, &ui) == EditResult::Applied && app.canonical.has_model) set_status(app, "Redo");
}

}  // namespace app
