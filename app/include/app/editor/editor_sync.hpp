#pragma once

// Moving text between the source editor's element and the active document's
// source: forced hand-overs, edits made outside the typing path, loads, and
// the highlighting and rebuild that follow them.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"

namespace ui2 {
class UIContext;
struct GapBuffer;
struct TextInputTrait;
}  // namespace ui2

namespace app {

// The editor's text input; null while the panel is not built.
ui2::TextInputTrait* editor_text_input(AppState& app, ui2::UIContext& ui);

// Sets both copies of the document's source; returns the current one.
std::string_view set_active_source_text(AppState& app, std::string_view text);
// The highlighter set's spans into the editor element, when there is one.
void copy_spans_to_editor(AppState& app, ui2::UIContext& ui);
// Highlights text in the language of the active path.
void refresh_active_highlight(AppState& app, std::string_view text);
// Rebuilds the document from its current text, then highlights that text
// afresh and clears the pending rebuild.
void rebuild_after_source_change(AppState& app, ui2::UIContext& ui, RebuildMode mode);

// Offers text to the editor as one undoable edit and, when it is taken, makes
// it the document's text and rebuilds. A document that may not be edited now
// (read-only, locked by a document operation, a past version on show)
// refuses it: the document keeps its text and the editor is put back to it.
// False when refused; true when applied or already in place.
bool apply_editor_text_change(AppState& app, ui2::UIContext& ui, std::string_view text);
// The same, with the caret put at the start afterwards.
bool apply_editor_text_change_and_reset_caret(AppState& app, ui2::UIContext& ui, std::string_view text);

// Shows a text the model wrote back; no rebuild, the diagnostics stay.
void show_model_written_text(AppState& app, ui2::UIContext& ui, std::string_view text);
// Replaces the editor's content and the document's text, caret at the start;
// the caller decides about the rebuild.
void load_editor_text(AppState& app, ui2::UIContext& ui, std::string_view text);
// Ends a past version's preview: loads text when the editor shows another,
// and rebuilds.
void commit_editor_text(AppState& app, ui2::UIContext& ui, std::string_view text);
// Empties the editor, its undo history and the document.
void clear_editor_and_document(AppState& app, ui2::UIContext& ui);

// Brings the document up to date with the editor at once: copies the
// editor's text when it differs and rebuilds when anything is waiting. An
// editor that is not there leaves the text alone. True when it rebuilt.
bool flush_editor_text(AppState& app, ui2::UIContext& ui);

}  // namespace app
