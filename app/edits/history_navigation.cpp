/*
 * Steps the command history back or forward by one entry, then rebuilds the active view and writes
 * the outcome back. undo and redo share one path that differs by direction: the guards run first,
 * the document is stepped, reprinted when the entry edits the model, and rebuilt. A failed rebuild
 * is answered by the opposite step.
 */
#include "app/edits/history_navigation.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/pipeline/status_location.hpp"

namespace app {

namespace {

enum class HistoryDirection : std::uint8_t { Undo = 0, Redo = 1 };

void step(model::command::CommandHistory& history, model::CanonicalDocument& document, HistoryDirection direction) {
    if (direction == HistoryDirection::Undo) {
        history.undo(document);
    } else {
        history.redo(document);
    }
}

EditResult apply_history_navigation(AppState& app, ui2::UIContext* ui, HistoryDirection direction) {
    if (!has_active_view(app)) return EditResult::NoActiveView;
    model::command::CommandHistory& history = app.history;
    // Has to be read before the step, which moves the history's position: undo crosses the current
    // entry, redo the next one.
    const model::command::ICanonicalCommand* stepped =
        direction == HistoryDirection::Redo ? history.next_command() : history.current_command();
    const bool reprint = stepped != nullptr && stepped->edits_model();
    if ((reprint || is_yaml_path(app.active_path)) && check_edit_blocked(app)) return EditResult::Blocked;

    const std::optional<std::string> yaml_before = active_canonical_yaml(app);
    std::optional<std::pair<std::string, std::string>> texts;
    if (direction == HistoryDirection::Undo) {
        // Filled for undo alone, so a redo keeps the text as printed.
        if (const auto* current = history.current_texts()) texts = *current;
    }
    // The entry stepped over says what changed: undoing a structural change
    // is a structural rebuild, whatever the entry before it did.
    RebuildRequest request(RebuildReason::history_navigation);
    // With no entry to ask, the rebuild is treated as structural.
    request.layout_impact = stepped != nullptr ? stepped->layout_impact() : model::command::LayoutImpact::Structural;
    request.write_back = reprint;

    step(history, *app.canonical.document, direction);
    std::optional<CanonicalPrint> printed;
    if (reprint) printed = print_active_document(app);
    // The user's own text comes back when the model prints as it did
    // before the change.
    if (texts && printed && printed->written.text == texts->second) {
        // For texts holding A and B, a print equal to B is replaced by A. The reading is dropped
        // because it came with the printed text, not with A.
        printed->written.text = std::move(texts->first);
        printed->reading.reset();
    }
    const HistoryDirection back = direction == HistoryDirection::Undo ? HistoryDirection::Redo : HistoryDirection::Undo;
    // Takes the document and the history back together, so a failed undo is redone.
    request.on_failure = [&app, back] { step(app.history, *app.canonical.document, back); };
    if (rebuild_and_write_back(app, ui, request, printed, yaml_before) == RebuildOutcome::failed) {
        return EditResult::RebuildFailed;
    }
    return EditResult::Applied;
}

EditResult step_history(AppState& app, ui2::UIContext* ui, HistoryDirection direction) {
    // The order decides the answer: a read-only document reports ReadOnly even when there is
    // nothing to step.
    if (is_active_document_read_only(app)) return EditResult::ReadOnly;
    const bool can_step = direction == HistoryDirection::Undo ? app.history.can_undo() : app.history.can_redo();
    if (!can_step) return EditResult::NothingToStep;
    if (document_mutation_busy(app)) return EditResult::Blocked;
    return apply_history_navigation(app, ui, direction);
}

}  // namespace

EditResult undo(AppState& app, ui2::UIContext* ui) { return step_history(app, ui, HistoryDirection::Undo); }

EditResult redo(AppState& app, ui2::UIContext* ui) { return step_history(app, ui, HistoryDirection::Redo); }

}  // namespace app
