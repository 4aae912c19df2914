/*
 * Applies an editing command to the canonical model and carries the result into the diagram and
 * the document text. apply_canonical_change runs its guards first, changes the model, prints it as
 * a trial and rolls back when the text would lose something new. Then it rebuilds the view, writes
 * the text and enters the command in the history last, so a failed edit leaves no entry. YAML is
 * written from the whole model, Mermaid and PlantUML text for the active view.
 */
#include "app/edits/canonical_change.hpp"

#include <algorithm>
#include <random>
#include <utility>

#include "app/editor/editor_sync.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/include_reader.hpp"
#include "app/reading/read_text.hpp"
#include "diagram/text/body_plan.hpp"
#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/c4/c4_validation.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/command_history.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

namespace {

// The model's text becomes the document's, and the editor's when there is one.
void take_written_text(AppState& app, ui2::UIContext* ui, std::string text) {
    if (ui != nullptr) {
        show_model_written_text(app, *ui, text);
        return;
    }
    app.document_text.text = std::move(text);
    // The text was just made from the model, so no rebuild from it is due.
    app.document_text.rebuild_pending = false;
}

}  // namespace


namespace {

using diagram::text::WriteNote;
using diagram::text::WriteNoteCode;
using model::command::ICanonicalCommand;

bool is_yaml_document(const AppState& app) { return active_document_is_yaml(app); }

diagram::text::Dialect active_dialect(const AppState& app) {
    return active_document_is_plantuml(app) ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
}

PrintScope active_print_scope(const AppState& app) {
    PrintScope context;
    context.read_include = make_include_reader(app.reading_host);
    context.document_path = app.active_path;
    return context;
}

void set_notice(AppState& app, LocationCode code, std::string message = {}) {
    PendingLocation notice;
    notice.code = code;
    notice.message = std::move(message);
    app.set_pending_location(std::move(notice));
}

bool has_note_of_code(const std::vector<WriteNote>& notes, WriteNoteCode code) {
    return std::any_of(notes.begin(), notes.end(), [code](const WriteNote& note) { return note.code == code; });
}

// All three parts must agree, so an old loss excuses a new one only when it has the same subject
// and message.
bool same_note(const WriteNote& a, const WriteNote& b) {
    return a.code == b.code && a.subject == b.subject && a.message == b.message;
}

bool listed(const std::vector<WriteNote>& notes, const WriteNote& note) {
    return std::any_of(notes.begin(), notes.end(), [&note](const WriteNote& other) { return same_note(other, note); });
}

// Why the changed model's text must not replace the user's, given the
// printing of the model before the change; none when it may.
std::optional<std::string> read_back_refusal(const std::vector<WriteNote>& changed, const std::vector<WriteNote>& base,
                                             ReadBackRule rule, bool activity) {
    const std::string general(activity ? kReadsBackAnotherFlow : kReadsBackAnotherDiagram);
    // Default refuses only the step from no PlannerLoss to some. If the text before the change
    // already had one, further losses pass.
    if (rule == ReadBackRule::Default) {
        if (has_note_of_code(changed, WriteNoteCode::PlannerLoss) &&
            !has_note_of_code(base, WriteNoteCode::PlannerLoss)) {
            return general;
        }
        return std::nullopt;
    }
    // The other rule refuses any note that the base printing lacks. Two passes are made so that a
    // specific note's own message wins over the general sentence, whatever the order of the notes.
    for (const WriteNote& note : changed) {
        if (note.code != WriteNoteCode::PlannerLoss && !listed(base, note)) return note.message;
    }
    for (const WriteNote& note : changed) {
        if (note.code == WriteNoteCode::PlannerLoss && !listed(base, note)) return general;
    }
    return std::nullopt;
}

// The C4 rules the change would break, checked on a copy; empty when none.
std::string c4_refusal(const AppState& app, const std::string& view_id, const ICanonicalCommand& command) {
    const model::CanonicalDocument& document = *app.canonical.document;
    const model::View* view = document.find_view(view_id);
    const bool instances = std::any_of(document.elements().begin(), document.elements().end(), [](const auto& element) {
        return model::has_property(element.properties, "c4_instance_of");
    });
    // One instance element anywhere in the document is enough to run the checks, even from a view
    // that is not C4, since check_deployed_containers takes the whole document.
    if (!instances && (view == nullptr || !model::is_c4_view_type(view->type))) return {};
    const model::ResolveScope scope;
    const model::ResolvedView before = model::resolve_view(document, view_id, scope);
    model::CanonicalDocument changed = document;
    // A clone is applied to the copy, so the command itself is still unapplied when it reaches the
    // live document.
    command.clone()->apply(changed);
    std::string error = model::check_deployed_containers(changed, scope);
    if (!error.empty()) return error;
    const model::ResolvedView after = model::resolve_view(changed, view_id, scope);
    return model::check_c4_elements(after, &before);
}

std::vector<diagram::parser::ParseError> read_back_diagnostics(const AppState& app, const std::string& text) {
    // A YAML or empty path has no diagram extension, so a fixed name ending in .puml or .mmd is
    // passed in its place.
    const std::string name = app.active_path.empty() || is_yaml_document(app)
                                 ? std::string(active_document_is_plantuml(app) ? "diagram.puml" : "diagram.mmd")
                                 : app.active_path;
    ReadingOptions options;
    options.document_path = name;
    // The fixed seed gives each reading the same random sequence. Only the diagnostics are kept;
    // the rest of the reading is dropped.
    std::mt19937 random(42);
    return read_and_adopt_text(text, name, options, random, make_include_reader(app.reading_host)).diagnostics;
}

}  // namespace

// A YAML path says nothing about the notation, so the active view decides. Without one the answer
// is false, and active_dialect falls back to Mermaid.
bool active_document_is_plantuml(const AppState& app) {
    if (!is_yaml_document(app)) return dialect_for_path(app.active_path) == diagram::text::Dialect::plantuml;
    if (!has_active_view(app)) return false;
    const model::View* view = app.canonical.document->find_view(active_view_id(app));
    return view != nullptr && view_is_plantuml(*view);
}

// Empty printed text also gives none, so a caller that gets a value can replace the document
// without wiping it.
std::optional<CanonicalPrint> print_active_document(const AppState& app) {
    if (is_yaml_document(app)) return std::nullopt;
    if (!has_active_view(app)) return std::nullopt;
    CanonicalPrint print =
        print_canonical_document(*app.canonical.document, active_view_id(app), active_dialect(app), active_print_scope(app));
    if (print.written.text.empty()) return std::nullopt;
    return print;
}

// Unlike print_active_document this can return an empty text, which is why callers test for it
// before they store it.
std::optional<std::string> active_canonical_yaml(const AppState& app) {
    if (!is_yaml_document(app) || !app.canonical.has_model || !app.canonical.document) return std::nullopt;
    model::CanonicalWriteResult written = model::write_canonical_yaml(*app.canonical.document);
    return std::move(written.text);
}

void apply_printed_text(AppState& app, ui2::UIContext* ui, CanonicalPrint&& printed) {
    // The text must be in place first, because read_back_diagnostics below reads it from the
    // document. A printing that carries its own reading supplies the parse errors directly and
    // spares that second parse.
    take_written_text(app, ui, std::move(printed.written.text));
    std::vector<diagram::parser::ParseError> diagnostics =
        printed.reading ? std::move(printed.reading->parse_errors) : read_back_diagnostics(app, app.document_text.text);
    set_document_diagnostics(app, std::move(diagnostics));
    refresh_layout_notices(app);
}

void write_back_active_document(AppState& app, ui2::UIContext* ui) {
    if (is_yaml_document(app)) {
        std::optional<std::string> yaml = active_canonical_yaml(app);
        // Empty output keeps the old text. This branch sets the document text alone and leaves the
        // editor and the diagnostics untouched.
        if (yaml && !yaml->empty()) app.document_text.text = std::move(*yaml);
        return;
    }
    if (std::optional<CanonicalPrint> printed = print_active_document(app)) apply_printed_text(app, ui, std::move(*printed));
}

std::vector<SavedViewLayout> save_view_layouts(const model::CanonicalDocument& document) {
    std::vector<SavedViewLayout> saved;
    saved.reserve(document.views().size());
    for (const model::View& view : document.views()) saved.push_back({view.id, view.layout});
    return saved;
}

// Layouts are matched by view id, and entries whose view is gone are skipped. Matched entries are
// emptied by the move, so the list serves only one restore.
void restore_view_layouts(model::CanonicalDocument& document, std::vector<SavedViewLayout>&& saved) {
    for (SavedViewLayout& entry : saved) {
        if (model::View* view = document.find_mutable_view(entry.view_id)) view->layout = std::move(entry.layout);
    }
}

// The printing is moved out when it is used, and yaml_before must be taken before the command
// changes the model. On failure neither the text nor the unsaved flag is touched.
RebuildOutcome rebuild_and_write_back(AppState& app, ui2::UIContext* ui, const RebuildRequest& request,
                                      std::optional<CanonicalPrint>& printed,
                                      const std::optional<std::string>& yaml_before) {
    const RebuildOutcome outcome = rebuild_active_view(app, request);
    if (outcome == RebuildOutcome::failed) return outcome;
    if (is_yaml_document(app)) {
        std::optional<std::string> yaml = active_canonical_yaml(app);
        // Equal YAML means the change left no trace in the file, so the document is not marked
        // unsaved. write_back is not consulted for YAML: even a command that does not edit the
        // model is written when the output differs.
        if (yaml == yaml_before) return outcome;
        if (yaml && !yaml->empty()) take_written_text(app, ui, std::move(*yaml));
        app.editor_document.unsaved = true;
        return outcome;
    }
    if (!request.write_back) return outcome;
    if (printed) apply_printed_text(app, ui, std::move(*printed));
    app.editor_document.unsaved = true;
    return outcome;
}

// Up to apply_command the checks leave the model unchanged, so an early return needs no undo.
// After it, each refusal has to go through roll_back before it returns.
EditResult apply_canonical_change(AppState& app, ui2::UIContext* ui, std::unique_ptr<ICanonicalCommand> command,
                                  ReadBackRule rule, std::optional<std::uint64_t> merge_revision) {
    if (!command) return EditResult::Rejected;
    if (document_mutation_busy(app)) return EditResult::Blocked;
    // A merge is accepted only while the history tip is still at the revision the caller expects.
    if (merge_revision && !app.history.is_tip_at_revision(*merge_revision)) return EditResult::HistoryChanged;
    const bool edits_model = command->edits_model();
    // A command that does not edit the model may run in a read-only area, but nothing runs during
    // a history preview.
    if (is_active_document_read_only(app) && (edits_model || app.previewing_local_history)) return EditResult::ReadOnly;
    if (!has_active_view(app)) return EditResult::NoActiveView;
    const std::string view_id = active_view_id(app);
    const bool yaml_document = is_yaml_document(app);

    if (edits_model) {
        std::string refusal = c4_refusal(app, view_id, *command);
        if (!refusal.empty()) {
            set_notice(app, LocationCode::edit_refused, std::move(refusal));
            return EditResult::Blocked;
        }
    }
    // For YAML any command can change the file, so all are checked. In the other notations a
    // command that does not edit the model writes no text and skips this test.
    if ((edits_model || yaml_document) && check_edit_blocked(app)) return EditResult::Blocked;

    model::CanonicalDocument& document = *app.canonical.document;
    std::vector<SavedViewLayout> saved;
    // Copied before the change so that roll_back can restore the layouts after the revert. For
    // other commands the list stays empty and the restore does nothing.
    if (command->requires_full_relayout()) saved = save_view_layouts(document);
    const std::optional<std::string> yaml_before = active_canonical_yaml(app);
    std::optional<std::pair<std::string, std::string>> texts;
    if (command->type_name() == "edit_activity" && !yaml_document) {
        // When the user's text differs from what the unchanged model would print, both are kept
        // and later handed to the history with the command. This has to happen before the command
        // is applied, or the printing would show the changed model.
        std::optional<CanonicalPrint> unchanged = print_active_document(app);
        if (unchanged && unchanged->written.text != app.document_text.text) {
            texts.emplace(app.document_text.text, std::move(unchanged->written.text));
        }
    }

    model::command::CommandHistory::apply_command(*command, document);
    // The layouts are passed as a copy because restoring empties its argument. The lambda refers
    // to locals of this call, so it must not outlive it.
    const auto roll_back = [&app, &command, &saved] {
        command->revert(*app.canonical.document);
        restore_view_layouts(*app.canonical.document, std::vector<SavedViewLayout>(saved));
    };

    std::optional<CanonicalPrint> printed;
    if (edits_model && !yaml_document) {
        // This trial printing is also the text written after the rebuild, so a passed edit is
        // printed only once.
        printed = print_active_document(app);
        const std::vector<WriteNote> no_notes;
        const std::vector<WriteNote>& notes = printed ? printed->written.notes : no_notes;
        if (has_note_of_code(notes, WriteNoteCode::WriteRefused)) {
            roll_back();
            set_notice(app, LocationCode::line_leaves_block);
            return EditResult::Blocked;
        }
        const model::View* view = document.find_view(view_id);
        const bool activity = view != nullptr && is_activity_view(*view);
        // A second printing is needed only when the result could be refused: under Strict with any
        // note, or on an activity view with a PlannerLoss. In other cases the notes are accepted
        // as they are.
        const bool compare = !notes.empty() && (rule == ReadBackRule::Strict ||
                                                (activity && has_note_of_code(notes, WriteNoteCode::PlannerLoss)));
        if (compare) {
            model::CanonicalDocument base_document = document;
            // The live document already holds the change, so the state before it is rebuilt by
            // reverting a clone on a copy. Notes found in that printing too are not blamed on this
            // command.
            command->clone()->revert(base_document);
            const diagram::text::TextWriteResult base =
                print_canonical_text(base_document, view_id, active_dialect(app), active_print_scope(app));
            if (std::optional<std::string> refusal = read_back_refusal(notes, base.notes, rule, activity)) {
                roll_back();
                set_notice(app, LocationCode::edit_refused, std::move(*refusal));
                return EditResult::Blocked;
            }
        }
    }

    RebuildRequest request(RebuildReason::canonical_change);
    request.layout_impact = command->layout_impact();
    request.write_back = edits_model;
    request.on_failure = roll_back;
    // On failure the hook has already rolled the model back inside rebuild_active_view; calling
    // roll_back here would revert twice.
    if (rebuild_and_write_back(app, ui, request, printed, yaml_before) == RebuildOutcome::failed) {
        return EditResult::RebuildFailed;
    }
    app.history.push(command, merge_revision, std::move(texts));
    app.last_edit_target = 0;
    return EditResult::Applied;
}

// Only the view is rebuilt here. The text, the unsaved flag and the history are left alone, and
// the missing model is checked first to give NoActiveView without a rebuild.
EditResult rebuild_after_canvas_commit(AppState& app) {
    if (!app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    switch (rebuild_active_view(app, RebuildRequest(RebuildReason::refresh))) {
        case RebuildOutcome::none: return EditResult::NoActiveView;
        case RebuildOutcome::failed: return EditResult::RebuildFailed;
        default: return EditResult::Applied;
    }
}

void mark_history_boundary(AppState& app) { app.history.mark_boundary(); }

}  // namespace app
