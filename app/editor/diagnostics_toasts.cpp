/*
 * Keeps the diagnostic toasts in step with the document status. update_diagnostics_views is the
 * way in: it first serves pending requests, then lets each update function compare the status with
 * what app.diagnostics_ui remembers and show, change or dismiss its toast. Toast buttons do no
 * work themselves; they set request fields in that state, which handle_diagnostics_requests takes
 * on a later call. Because the state records what was shown or seen, a toast the user closed does
 * not return while the status is unchanged. A toast id of 0 means that no toast is up.
 */
#include "app/editor/diagnostics_toasts.hpp"

#include <algorithm>
#include <utility>

#include "app/app_state.hpp"
#include "app/editor/problems_panel.hpp"
#include "app/editor/status_footer_texts.hpp"
#include "app/editor/write_loss.hpp"
#include "app/shell/layout_failure_banner.hpp"
#include "ui2/containers/toast.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "util/text.hpp"

namespace app {

namespace {

// How many items a toast spells out; more_tail counts the rest.
constexpr std::size_t kListedItems = 3;

ui2::ToastConfig toast_config(std::string message, ui2::ToastKind kind, std::string action, bool persistent = false) {
    ui2::ToastConfig config;
    config.message = std::move(message);
    config.kind = kind;
    config.duration_ms = 0.0f;
    config.position = ui2::ToastPosition::BottomRight;
    config.persistent = persistent;
    config.closable = true;
    config.action_label = std::move(action);
    return config;
}

// Clears the id field when the toast goes, whatever the reason.
ui2::ToastCallbacks clearing_callbacks(std::uint32_t& id) {
    // The callback keeps a reference to the id, so the field must stay in place for as long as the
    // toast exists.
    ui2::ToastCallbacks callbacks;
    callbacks.on_dismiss = [&id](ui2::ToastDismissReason) { id = 0; };
    return callbacks;
}

void dismiss(ui2::UIContext& ui, std::uint32_t& id) {
    // The id is zeroed before the toast is dismissed, so the state already says that none is up
    // when on_dismiss runs.
    const std::uint32_t shown = std::exchange(id, 0);
    if (shown != 0) ui2::dismiss_toast(ui, shown);
}

// " (and N more)" past the listed items.
std::string more_tail(std::size_t count) {
    // Five items give " (and 2 more)"; three or fewer give nothing.
    if (count <= kListedItems) return {};
    return " (and " + util::decimal_text(count - kListedItems) + " more)";
}

bool has_jump_line(const PendingLocation& reason) {
    // Other location codes get no jump button, even when they carry a line.
    const bool line_kind = reason.code == LocationCode::problem || reason.code == LocationCode::included_content ||
                           reason.code == LocationCode::unrewritable;
    return line_kind && reason.line > 0;
}

// The keys of a that b holds too, as multisets; both sorted.
std::vector<std::string> key_intersection(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out;
    // Duplicates are matched one to one: x twice in a and once in b gives a single x.
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

bool all_included(const std::vector<std::string>& keys, const std::vector<std::string>& in) {
    // Duplicates count here too, so a second lost line with the same key is not covered by one
    // acknowledged key.
    return std::includes(in.begin(), in.end(), keys.begin(), keys.end());
}

}  // namespace

// ---- lost lines

std::vector<std::string> sorted_lost_line_keys(const LostLineEntry* entries, std::size_t count) {
    // Sorted because the set algorithms need it; duplicates are kept.
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) keys.push_back(entries[i].key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Decides from its input alone, without touching the UI, whether the current lost lines are news.
// A toast is due when some visible entry is not yet acknowledged. The returned keys replace the
// document's acknowledged keys.
LostLinesDecision evaluate_lost_lines(const LostLinesInput& input) {
    LostLinesDecision decision;
    if (input.count == 0) {
        // The keys stay empty, so a line that is repaired and later lost again counts as new.
        decision.action = input.toast_shown ? LostLinesAction::dismiss : LostLinesAction::none;
        return decision;
    }
    std::vector<std::string> visible;
    for (std::size_t i = 0; i < input.count; ++i) {
        const LostLineEntry& entry = input.entries[i];
        // A line being typed is often incomplete, so entries whose range holds the caret are held
        // back until the caret leaves them or the check is forced.
        const bool under_caret = input.caret_line && !input.force &&
                                 static_cast<std::int64_t>(*input.caret_line) >= entry.line &&
                                 static_cast<std::int64_t>(*input.caret_line) <= entry.end_line;
        if (!under_caret) visible.push_back(entry.key);
    }
    std::sort(visible.begin(), visible.end());
    const std::vector<std::string> all = sorted_lost_line_keys(input.entries, input.count);
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& acknowledged = input.acknowledged != nullptr ? *input.acknowledged : kNone;
    // Acknowledged keys whose lines are no longer lost are dropped here. The match uses all
    // entries, so an acknowledged line under the caret is not forgotten.
    std::vector<std::string> kept = key_intersection(all, acknowledged);
    if (all_included(visible, acknowledged)) {
        decision.keys = std::move(kept);
        return decision;
    }
    decision.action = LostLinesAction::show;
    // What is shown counts as acknowledged from now on, but an entry held back under the caret
    // does not. With a, b and c lost, a acknowledged and the caret on c, the keys become a and b;
    // when the caret leaves c, c still raises a toast.
    std::set_union(kept.begin(), kept.end(), visible.begin(), visible.end(), std::back_inserter(decision.keys));
    return decision;
}

// Gives no line unless the source editor has the focus, in which case no entry is held back for
// the caret.
std::optional<std::uint32_t> source_editor_caret_line(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    const std::uint32_t editor = app.editor.element;
    if (editor == 0 || !ui.contains(editor)) return std::nullopt;
    ui2::TextInputTrait* text = ui.try_trait<ui2::TextInputTrait>(editor);
    if (text == nullptr || !text->focused) return std::nullopt;
    const ui2::TextSelectionView* view = input.text_edit_state();
    // The view belongs to whichever field has the focus, so its caret is used only when that field
    // is the editor.
    if (view == nullptr || view->edit_state == nullptr || view->focused_element != editor) return std::nullopt;
    // Left counting from 1, as the diagnostics do, unlike the cursor line kept in the editor
    // state.
    return line_column_at(static_cast<std::uint64_t>(std::max(view->edit_state->caret, 0)), text->buffer.text()).line;
}

void show_lost_lines_toast(DiagnosticsUiState& state, ui2::UIContext& ui, unsigned long lost_count) {
    state.lost_lines_shown_count = lost_count;
    ui2::ToastCallbacks callbacks;
    callbacks.on_dismiss = [&state](ui2::ToastDismissReason reason) {
        state.lost_lines_toast_id = 0;
        // Only closing the toast asks for acknowledgement; other reasons just clear the id. The
        // request is served at the start of the next update_lost_lines_toast.
        if (reason == ui2::ToastDismissReason::Closed) state.lost_lines_acknowledge_requested = true;
    };
    callbacks.on_action = [&state] { state.problems_requested = true; };
    state.lost_lines_toast_id = ui2::show_toast(
        ui, toast_config(lost_lines_text(lost_count), ui2::ToastKind::Warning, "Details"), std::move(callbacks));
}

// Arms one forced check: the first update at a later revision also counts the lines under the
// caret. The acknowledged keys are not changed here.
void acknowledge_lost_lines(AppState& app) {
    app.diagnostics_ui.recheck_armed = true;
    app.diagnostics_ui.recheck_armed_revision = app.status_counters.revision;
}

// Marks all current lost lines as seen, those under the caret included. The keys go to the
// evaluated document, since that is the one current_lost_lines was last checked for, even if
// another has become active.
void acknowledge_current_lost_lines(AppState& app) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    state.acknowledged_lost_lines[state.evaluated_document] =
        sorted_lost_line_keys(state.current_lost_lines.data(), state.current_lost_lines.size());
}

void update_lost_lines_toast(AppState& app, ui2::UIContext& ui, std::optional<std::uint32_t> caret_line) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const std::uint64_t revision = app.status_counters.revision;
    // Served before evaluated_document changes below, so the acknowledgement goes to the document
    // the toast was about.
    if (state.lost_lines_acknowledge_requested) {
        state.lost_lines_acknowledge_requested = false;
        acknowledge_current_lost_lines(app);
    }
    // Nothing is evaluated during a preview, and the evaluated fields keep their values for the
    // comparison afterwards.
    if (app.previewing_local_history) return;
    // The toast of the document left behind goes first; its id is then 0, so the new document can
    // raise its own.
    if (state.lost_lines_toast_id != 0 && state.evaluated_document != app.active_path) {
        dismiss(ui, state.lost_lines_toast_id);
    }
    const std::uint64_t previous = state.evaluated_revision;
    if (previous == revision && caret_line == state.evaluated_caret_line &&
        app.active_path == state.evaluated_document) {
        return;
    }
    // Entries are rebuilt for a new revision only; a caret move reuses them and just decides again
    // which are held back.
    if (revision != previous) {
        state.current_lost_lines = lost_line_entries(app.document_status.diagnostics, app.document_text.text);
    }
    bool force = false;
    // Strictly later: armed at revision 7, the check is not forced at 7 but at the next one, and
    // only once.
    if (state.recheck_armed && state.recheck_armed_revision < revision) {
        force = true;
        state.recheck_armed = false;
    }
    const std::uint32_t shown_id = state.lost_lines_toast_id;
    // A document met for the first time gets an empty set here, so all its lost lines are new.
    std::vector<std::string>& acknowledged = state.acknowledged_lost_lines[app.active_path];
    LostLinesInput input;
    input.entries = state.current_lost_lines.data();
    input.count = state.current_lost_lines.size();
    input.acknowledged = &acknowledged;
    input.caret_line = caret_line;
    input.force = force;
    input.toast_shown = shown_id != 0;
    LostLinesDecision decision = evaluate_lost_lines(input);
    // Stored whatever the action is, because the decision may also have dropped keys of lines that
    // are no longer lost.
    acknowledged = std::move(decision.keys);
    state.evaluated_revision = revision;
    state.evaluated_caret_line = caret_line;
    state.evaluated_document = app.active_path;
    if (decision.action == LostLinesAction::dismiss) {
        dismiss(ui, state.lost_lines_toast_id);
    } else if (decision.action == LostLinesAction::show && shown_id == 0) {
        // The message counts distinct lines, not entries: one diagnostic over three lines reads "3
        // lines not read".
        show_lost_lines_toast(state, ui, lost_line_count(app.document_status.diagnostics));
    } else if (previous != revision && shown_id != 0) {
        // A toast already up is not replaced; only its text follows the new count.
        const std::uint64_t lost = lost_line_count(app.document_status.diagnostics);
        if (lost != state.lost_lines_shown_count) {
            state.lost_lines_shown_count = lost;
            ui2::update_toast_message(ui, shown_id, lost_lines_text(lost));
        }
    }
}

// ---- layout failure

std::string layout_failure_text(const LayoutFailure& failure) {
    return "Layout failed (" + failure.context + "): " + failure.message;
}

// Returns 0 for no change, 1 for a new or different failure and 2 for a failure that has gone.
int classify_layout_failure_change(const std::optional<LayoutFailure>& current,
                                   const std::optional<LayoutFailure>& previous) {
    if (current) return previous && *previous == *current ? 0 : 1;
    return previous ? 2 : 0;
}

void update_layout_failure_toast(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const std::optional<LayoutFailure>& current = app.document_status.layout_failure;
    const int change = classify_layout_failure_change(current, state.toasted_layout_failure);
    if (change == 0) return;
    // Either change makes the old toast outdated: it is about another failure or about one that no
    // longer exists.
    dismiss(ui, state.layout_failure_toast_id);
    state.toasted_layout_failure.reset();
    if (change == 2) return;
    ui2::ToastCallbacks callbacks = clearing_callbacks(state.layout_failure_toast_id);
    callbacks.on_action = [&state] { state.problems_requested = true; };
    state.layout_failure_toast_id = ui2::show_toast(
        ui, toast_config(layout_failure_text(*current), ui2::ToastKind::Error, "Details"), std::move(callbacks));
    // Remembered even after the user closes the toast, so the same failure stays quiet until it
    // changes, or goes away and comes back.
    state.toasted_layout_failure = current;
}

// ---- rewrites

std::string blocked_edit_toast_text(const PendingLocation& reason) {
    return "Canvas edit blocked: " + describe_write_loss(reason, WriteLossStyle::sentence);
}

std::string write_loss_toast_text(const diagram::text::WriteNote* entries, std::size_t count) {
    std::string text = "The text could not say everything: ";
    for (std::size_t i = 0; i < std::min(count, kListedItems); ++i) {
        if (i > 0) text += "; ";
        text += entries[i].message;
    }
    return text + more_tail(count);
}

std::string canonicalize_failure_text(const CanonicalizeFailure* failures, std::size_t count) {
    std::string text = "Could not rewrite diagram source: ";
    for (std::size_t i = 0; i < std::min(count, kListedItems); ++i) {
        const CanonicalizeFailure& failure = failures[i];
        if (i > 0) text += "; ";
        const bool reason_names_line = failure.reason && failure.reason->line > 0;
        if (failure.line > 0 && !reason_names_line) text += "line " + util::decimal_text(failure.line) + ": ";
        text += failure.message;
    }
    return text + more_tail(count);
}

// Shows why a canvas edit was refused. A changed reason always gets a new toast; an unchanged one
// gets it only if another request has come in since the toast went away. With one request seen and
// the toast closed, a count still at 1 keeps it closed, and a count of 2 brings it back.
void update_blocked_edit_toast(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const std::optional<PendingLocation>& reason = app.document_status.pending_location;
    const std::uint64_t count = app.document_status.location_requests;
    if (reason) {
        if (state.blocked_edit_toast_id != 0) {
            // While the toast is up, repeated requests count as seen, so closing it afterwards
            // does not make it reappear for them.
            state.seen_write_loss_reason_count = count;
            if (state.toasted_write_loss_reason == reason) return;
        } else if (state.seen_write_loss_reason_count != count) {
            state.seen_write_loss_reason_count = count;
        } else if (state.toasted_write_loss_reason == reason) {
            return;
        }
    } else {
        // The count is followed without a reason too, so old requests do not pass for new ones
        // later.
        state.seen_write_loss_reason_count = count;
        if (!state.toasted_write_loss_reason) return;
    }
    dismiss(ui, state.blocked_edit_toast_id);
    if (!reason) {
        state.toasted_write_loss_reason.reset();
        return;
    }
    state.toasted_write_loss_reason = reason;
    ui2::ToastCallbacks callbacks = clearing_callbacks(state.blocked_edit_toast_id);
    std::string action;
    if (has_jump_line(*reason)) {
        action = "Go to line";
        // The line is copied into the callback, since the status may hold another reason, or none,
        // by the time the button is pressed.
        callbacks.on_action = [&state, line = reason->line] { state.jump_to_line_request = line; };
    }
    state.blocked_edit_toast_id = ui2::show_toast(
        ui, toast_config(blocked_edit_toast_text(*reason), ui2::ToastKind::Error, std::move(action)),
        std::move(callbacks));
}

// Each new write-loss revision replaces the toast, even if the text would be the same; a revision
// without entries only removes it.
void update_write_loss_toast(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const std::uint64_t revision = app.status_counters.write_loss_revision;
    if (revision == state.seen_write_loss_revision) return;
    // Recorded before the early return, so an empty revision is handled once as well.
    state.seen_write_loss_revision = revision;
    dismiss(ui, state.write_loss_toast_id);
    const std::vector<diagram::text::WriteNote>& entries = app.document_status.write_loss_entries;
    if (entries.empty()) return;
    state.write_loss_toast_id =
        ui2::show_toast(ui, toast_config(write_loss_toast_text(entries.data(), entries.size()), ui2::ToastKind::Warning, {}),
                        clearing_callbacks(state.write_loss_toast_id));
}

void update_canonicalize_toast(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    if (!state.canonicalize_request) return;
    CanonicalizeToastRequest request = std::move(*state.canonicalize_request);
    // Moving from the optional does not empty it, so this reset is what keeps the request from
    // raising a toast on each update.
    state.canonicalize_request.reset();
    dismiss(ui, state.canonicalize_toast_id);
    ui2::ToastCallbacks callbacks = clearing_callbacks(state.canonicalize_toast_id);
    std::string action;
    if (request.line > 0) {
        action = "Go to line";
        callbacks.on_action = [&state, line = request.line] { state.jump_to_line_request = line; };
    }
    // The only toast here that is made persistent.
    state.canonicalize_toast_id = ui2::show_toast(
        ui, toast_config(std::move(request.message), ui2::ToastKind::Error, std::move(action), true),
        std::move(callbacks));
}

void handle_diagnostics_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const ProblemsSectionHooks& section = state.problems_section;
    // Each request is read and cleared in one step, so it is served once.
    if (std::exchange(state.problems_requested, false)) {
        // Asking for the details counts as having seen the lost lines.
        acknowledge_current_lost_lines(app);
        // The ids are left alone here because the on_dismiss callbacks of both toasts set them
        // back to 0.
        if (state.lost_lines_toast_id != 0) ui2::dismiss_toast(ui, state.lost_lines_toast_id);
        if (state.layout_failure_toast_id != 0) ui2::dismiss_toast(ui, state.layout_failure_toast_id);
        // A missing shown hook counts as not shown, and show is called only if the section is not
        // up already.
        const bool shown = section.shown && section.shown();
        if (!shown && section.show) section.show();
    }
    // Unlike the toast button, the footer request calls show without asking whether the section is
    // up.
    if (std::exchange(state.footer_problems_requested, false) && section.show) section.show();
    // The request is taken before the checks below, so a jump asked for during a history preview
    // is dropped and does not fire when the preview ends.
    if (const std::optional<std::int32_t> line = std::exchange(state.jump_to_line_request, std::nullopt)) {
        if (app.previewing_local_history) return;
        const std::uint32_t editor = app.editor.element;
        if (editor != 0 && ui.contains(editor)) {
            input.focus_controller().focus(ui, editor, ui2::FocusReason::Programmatic);
            ui2::set_text_input_caret_at_line(ui, editor, std::max(*line, 1) - 1, 0);
        }
        app.canvas_has_focus = false;
    }
}

// Requests come first so that pressing "Details" acknowledges the lost lines before they are
// evaluated again, and under the document they were evaluated for.
void update_diagnostics_views(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    handle_diagnostics_requests(app, ui, input);
    update_lost_lines_toast(app, ui, source_editor_caret_line(app, ui, input));
    update_layout_failure_toast(app, ui);
    update_layout_failure_banner(app, ui);
    update_blocked_edit_toast(app, ui);
    update_write_loss_toast(app, ui);
    update_canonicalize_toast(app, ui);
    update_problems_panel(app, ui);
}

}  // namespace app
