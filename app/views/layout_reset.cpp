/*
 * Answers which layout engine applies to the active document and carries out layout resets as
 * canonical changes. Both engine lookups prefer the record kept for the document and fall back to
 * the per-type settings. The two reset entry points flush the pending rebuild first, then share
 * reset_view_layout and pass it a mode.
 */
#include "app/views/layout_reset.hpp"

#include <memory>
#include <string>

#include "app/edits/active_document.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/settings/engine_table.hpp"
#include "app/views/view_factory.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace app {

namespace {

// The record speaks for the active document only while its model is shown.
const DocumentEngineRecord* active_record(const AppState& app) {
    const DocumentEngineRecord& record = app.engine_record;
    if (!record.present || !app.canonical.has_model || !app.canonical.document || record.path != app.active_path) {
        return nullptr;
    }
    return &record;
}

}  // namespace

layout::LayoutEngineKind active_layout_engine(const AppState& app, diagram::DiagramType kind) {
    if (const DocumentEngineRecord* record = active_record(app)) return record->engine;
    return effective_engine_for_kind(app.settings.layout.engine_by_type, kind);
}

// Reads the record's choice, which set_active_layout_engine leaves untouched, so the answer can
// differ from active_layout_engine once an engine has been set.
layout::LayoutEngineKind active_layout_engine_choice(const AppState& app, diagram::DiagramType kind) {
    if (const DocumentEngineRecord* record = active_record(app)) return record->choice.engine;
    return effective_engine_for_kind(app.settings.layout.engine_by_type, kind);
}

// An empty engine or an absent record changes nothing.
void set_active_layout_engine(AppState& app, std::optional<layout::LayoutEngineKind> engine) {
    if (engine && app.engine_record.present) app.engine_record.engine = *engine;
}

void reset_view_layout(AppState& app, ui2::UIContext& ui, std::int32_t mode) {
    if (app.active_path.empty() || !app.canonical.document) return;
    const std::string view_id = active_view_id(app);
    if (app.canonical.document->find_view(view_id) == nullptr) return;
    apply_canonical_change(
        app, &ui, std::make_unique<model::command::ResetViewLayoutCommand>(view_id, *app.canonical.document, mode));
    // The origins of a running drag were taken from the layout before the reset, so the drag must
    // not carry on from them.
    app.canvas.node_drag.reset();
    app.canvas.resize.reset();
}

void reset_layout_from_menu(AppState& app, ui2::UIContext& ui) {
    if (is_active_document_read_only(app)) return;
    flush_pending_rebuild(app, &ui);
    AnyViewBehavior behavior = make_view_behavior(app);
    const IDiagramViewBehavior* held = behavior.get_const();
    // Mode 0 goes to a view whose behaviour supports locking, mode 1 to the rest and to a view
    // without a behaviour.
    reset_view_layout(app, ui, held != nullptr && held->supports_locking() ? 0 : 1);
}

void reset_layout_after_engine_change(AppState& app, ui2::UIContext& ui) {
    flush_pending_rebuild(app, &ui);
    reset_view_layout(app, ui, 1);
}

}  // namespace app
