/*
 * Keeps the text input's buffer, app.document_text and the highlight spans in step. Text coming
 * from the program is put into the element first, then into the document, and is then highlighted;
 * flush_editor_text goes the other way and takes the element's text into the document. Functions
 * that change the diagram's source also rebuild the document, and the rebuild reads
 * app.document_text, so that has to be set beforehand. The revision marks in app.editor are moved
 * along with program writes so that these are not mistaken for typing.
 */
#include "app/editor/editor_sync.hpp"

#include <utility>

#include "app/editor/source_editor.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "editor/highlighter_set.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/input/text_history.hpp"

namespace app {

namespace {

// The element's text as the frame's read-back and the edit notices have now
// seen it.
void note_editor_revision(AppState& app, const ui2::TextInputTrait& input) {
    app.editor.text_revision = input.buffer.revision;
    app.editor.noticed_revision = input.buffer.revision;
}

void clear_diagnostics(AppState& app) { set_document_diagnostics(app, {}); }

// Highlights the document's current text afresh, without its kept tree.
void rehighlight_document(AppState& app, ui2::UIContext& ui) {
    // The kept tree describes an earlier text, so it must go before the refresh or the parse would
    // start from stale positions.
    app.highlighters.tree_state().clear();
    refresh_active_highlight(app, app.document_text.text);
    copy_spans_to_editor(app, ui);
}

// Whole-text load of the element: a new text stamp, the caret at the start.
void load_into_element(AppState& app, ui2::UIContext& ui, ui2::TextInputTrait& input, std::string_view text) {
    ++input.text_stamp;
    input.buffer.replace_all(text);
    // Has to follow replace_all, so that the revision noted is the one the load produced.
    note_editor_revision(app, input);
    ui.mark_dirty(app.editor.element, ui2::Dirty::Layout);
}

}  // namespace

// Looks the input up afresh on each call and gives null when the id is 0, the element is gone or
// it has no text input. Callers treat null as having no editor and still update the document where
// that makes sense.
ui2::TextInputTrait* editor_text_input(AppState& app, ui2::UIContext& ui) {
    const std::uint32_t id = app.editor.element;
    if (id == 0 || !ui.contains(id)) return nullptr;
    return ui.try_trait<ui2::TextInputTrait>(id);
}

std::string_view set_active_source_text(AppState& app, std::string_view text) {
    DocumentSource& source = app.document_text;
    // The order allows text to be a view of source.text: it is copied into applied_text before
    // source.text is overwritten. The returned view points into source.text and lasts until that
    // string next changes.
    source.applied_text.assign(text);
    source.text = source.applied_text;
    return source.text;
}

void copy_spans_to_editor(AppState& app, ui2::UIContext& ui) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr) return;
    input->foreground_spans = app.highlighters.spans();
    // Stored with the spans, so the generation tells which highlighter result the editor is
    // showing.
    app.editor.span_generation = app.highlighters.generation();
    ui.mark_dirty(app.editor.element, ui2::Dirty::Paint);
}

void refresh_active_highlight(AppState& app, std::string_view text) {
    // The language follows from the active path, so app.active_path must already name the document
    // that text belongs to.
    editor::refresh_highlight(app.highlighters, editor::source_language_for_path(app.active_path), text);
}

// Expects app.document_text to hold the new text already. The pending flag is dropped once the
// rebuild has run, and highlighting comes last, from the document's text.
void rebuild_after_source_change(AppState& app, ui2::UIContext& ui, RebuildMode mode) {
    app.highlighters.tree_state().clear();
    UiStatusSink sink(app.document_ui.status_text.get());
    rebuild_document(app, &ui, sink, mode);
    app.document_text.rebuild_pending = false;
    rehighlight_document(app, ui);
}

// Returns true when the document holds text afterwards, even if nothing had to be done, and false
// when the change was refused. Without an editor element the document is still updated.
bool apply_editor_text_change(AppState& app, ui2::UIContext& ui, std::string_view text) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (!editor_accepts_edits(app)) {
        // Refused: the editor goes back to what the document holds.
        if (input != nullptr && input->buffer.text() != app.document_text.text) {
            load_into_element(app, ui, *input, app.document_text.text);
            // The document did not change, so the highlighter's present spans still fit the
            // restored text and no new parse is needed.
            copy_spans_to_editor(app, ui);
        }
        return false;
    }
    if (input != nullptr) {
        // Equal texts are not an edit: the find bar has already replaced in place.
        if (ui2::set_text_input_value_undoable(ui, app.editor.element, text, 0)) {
            ui.mark_dirty(app.editor.element, ui2::Dirty::Layout);
        }
        // Leaves before the document is touched, so a refused text cannot end up in the document
        // while the element shows another.
        if (input->buffer.text() != text) return false;  // the element refused it after all
        note_editor_revision(app, *input);
    }
    DocumentSource& source = app.document_text;
    // A pending rebuild keeps equal text from being skipped. With both strings already equal to
    // text and nothing pending, the unsaved mark and the diagnostics stay as they are.
    if (source.text == text && source.applied_text == text && !source.rebuild_pending) return true;
    set_active_source_text(app, text);
    app.editor_document.unsaved = true;
    // The old diagnostics carry line numbers of the previous text, so they go before the rebuild.
    clear_diagnostics(app);
    rebuild_after_source_change(app, ui, RebuildMode::source_edit);
    return true;
}

bool apply_editor_text_change_and_reset_caret(AppState& app, ui2::UIContext& ui, std::string_view text) {
    const bool applied = apply_editor_text_change(app, ui, text);
    // The caret goes to the start even when the change was refused.
    if (editor_text_input(app, ui) != nullptr) ui2::set_text_input_caret(ui, app.editor.element, 0);
    return applied;
}

// Shows text without rebuilding the document or setting the unsaved mark. Since no rebuild
// follows, the pending flag is cleared here.
void show_model_written_text(AppState& app, ui2::UIContext& ui, std::string_view text) {
    bool taken = false;
    if (ui2::TextInputTrait* input = editor_text_input(app, ui)) {
        taken = ui2::set_text_input_value_undoable(ui, app.editor.element, text, 0);
        if (taken) {
            note_editor_revision(app, *input);
            ui.mark_dirty(app.editor.element, ui2::Dirty::Layout);
        }
    }
    // Neither the element nor the document changed, so the highlighting still fits and is left
    // alone.
    if (!taken && app.document_text.text == text) {
        set_active_source_text(app, text);
        app.document_text.rebuild_pending = false;
        return;
    }
    set_active_source_text(app, text);
    app.document_text.rebuild_pending = false;
    rehighlight_document(app, ui);
}

// Unlike apply_editor_text_change, this does not ask whether edits are accepted, does not use the
// undoable setter and does not rebuild; commit_editor_text adds the rebuild.
void load_editor_text(AppState& app, ui2::UIContext& ui, std::string_view text) {
    if (ui2::TextInputTrait* input = editor_text_input(app, ui)) {
        load_into_element(app, ui, *input, text);
        ui2::set_text_input_caret(ui, app.editor.element, 0);
    }
    set_active_source_text(app, text);
    clear_diagnostics(app);
    app.document_text.rebuild_pending = false;
    rehighlight_document(app, ui);
}

void commit_editor_text(AppState& app, ui2::UIContext& ui, std::string_view text) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    // Skips the load when the element already shows this text, which leaves its caret where it is.
    if (input == nullptr || input->buffer.text() != text) {
        load_editor_text(app, ui, text);
    } else {
        set_active_source_text(app, text);
    }
    rebuild_after_source_change(app, ui, RebuildMode::commit);
}

void clear_editor_and_document(AppState& app, ui2::UIContext& ui) {
    if (ui2::TextInputTrait* input = editor_text_input(app, ui)) {
        load_into_element(app, ui, *input, {});
        ui2::set_text_input_caret(ui, app.editor.element, 0);
        // Comes after the load, so that undo cannot bring back the text just cleared.
        ui2::reset_text_history(ui, app.editor.element);
    }
    app.document_text.text.clear();
    app.document_text.applied_text.clear();
    clear_diagnostics(app);
    rehighlight_document(app, ui);
}

// Returns true if a rebuild was run. It runs when the element's text differs from the document's,
// or when the texts agree but a rebuild is still owed.
bool flush_editor_text(AppState& app, ui2::UIContext& ui) {
    DocumentSource& source = app.document_text;
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    const bool differs = input != nullptr && input->buffer.text() != source.text;
    if (!differs && !source.rebuild_pending) return false;
    if (differs) {
        set_active_source_text(app, input->buffer.text());
        note_editor_revision(app, *input);
        ui.mark_dirty(app.editor.element, ui2::Dirty::Layout);
    } else {
        // The text was already in the document and only waited for its rebuild, so just
        // applied_text has to catch up.
        source.applied_text = source.text;
    }
    clear_diagnostics(app);
    rebuild_after_source_change(app, ui, RebuildMode::source_edit);
    return true;
}

}  // namespace app
