#pragma once

// The one road every change of the active document takes to what the canvas
// shows: read or re-project the document, then refresh the layout notices.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "app/rebuild/view_rebuild.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

enum class RebuildMode : std::int32_t {
    source_edit = 0,      // the text is read again and merged into the model
    view_refresh = 1,     // a document with a model is only re-projected
    commit = 2,           // as view_refresh
    close_refresh = 3,    // as view_refresh, asking the projection for a full refresh
    history_preview = 4,  // the text is a snapshot, read beside the user's model
};

// The kinds read into the canonical model: 1 to 5 and 12 to 26.
bool is_canonical_diagram_kind(diagram::DiagramType kind) noexcept;

// ui may be null where the caller has no window.
void rebuild_document(AppState& app, ui2::UIContext* ui, IPipelineStatusSink& sink, RebuildMode mode);
// Applies an ELK outcome that arrived since the last frame, once.
void rebuild_with_fallback_layout(AppState& app, ui2::UIContext* ui);

void rebuild_document_model(AppState& app, ui2::UIContext* ui, IPipelineStatusSink& sink, RebuildMode mode);
// Clears the diagram, publishes the diagnostics and reports the message.
void report_build_failure(AppState& app, IPipelineStatusSink& sink, std::string_view message,
                          std::vector<diagram::parser::ParseError>&& diagnostics);
// Draws the active view of the canonical model anew, over its stored layout,
// through the same layout as export. previous is the view's state before.
void refresh_view_from_model(AppState& app, const DiagramState* previous = nullptr,
                             ViewRebuildMode mode = ViewRebuildMode::full);
// Reads a canonical YAML document's text (by the active path's extension)
// into the model, keeping the active view when it still exists, else the
// first. False, with the model untouched, for another extension, a text
// that does not read or one without a view.
bool reload_canonical_from_text(AppState& app);

// Ids that a re-read of the text no longer holds. Those the history's own
// applied steps removed stay; for any other, the undo steps touching it go.
void forget_vanished_ids(AppState& app, model::command::IdSet vanished);

}  // namespace app
