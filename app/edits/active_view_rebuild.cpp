/*
 * Rebuilds the diagram of the active view from the canonical model, and puts the earlier diagram
 * back when the layout fails. The request's reason decides the layout impact, which chooses
 * between a geometry-only and a full build. The build reports failure through
 * app.document_status.layout_failure, so that field is cleared before it and read after it. Layout
 * notices are refreshed on both outcomes.
 */
#include "app/edits/active_view_rebuild.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_selection.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/rebuild/selection_queries.hpp"
#include "layout/engine_kind.hpp"

namespace app {

namespace {

using model::command::LayoutImpact;

// Selected nodes the new graph no longer holds, and a selected edge whose
// relationship the document no longer holds.
void prune_selection(AppState& app) {
    prune_stale_selection(app);
    CanvasSelection& selection = app.canvas.selection;
    const model::CanonicalDocument* document = app.canonical.document ? &*app.canonical.document : nullptr;
    // The edge is looked up in the document, so without a document an edge selection is dropped.
    if (selection.edge && (document == nullptr || document->find_relationship(*selection.edge) == nullptr)) {
        selection.edge.reset();
        selection.touch();
    }
}

// The title and the status summary of the view as the model holds it now.
void refresh_view_summary(AppState& app, const std::string& view_id) {
    const model::CanonicalDocument& document = *app.canonical.document;
    if (document.find_view(view_id) == nullptr) {
        app.active_view_title.clear();
        return;
    }
    const model::ResolvedView resolved = model::resolve_view(document, view_id, model::ResolveScope{});
    app.active_view_title = std::string(resolved.property("title"));
    build_canonical_summary(app, view_id, resolved);
}

void refresh_layout_notice(AppState& app) {
    app.layout_notice =
        elk_fallback_banner(engine_choice_for_active_view(app, current_diagram_kind(app)).engine, app.layout_engine);
}

}  // namespace

// The impact in the request counts only for a canonical change or a history step. A refresh, for
// example, is Structural whatever the request holds.
LayoutImpact effective_layout_impact(const RebuildRequest& request) noexcept {
    switch (request.reason) {
        case RebuildReason::canonical_change:
        case RebuildReason::history_navigation: return request.layout_impact;
        case RebuildReason::restored_model_rebuild:
        case RebuildReason::routing_failure: return LayoutImpact::TextRead;
        default: return LayoutImpact::Structural;
    }
}

bool has_active_view(const AppState& app) {
    if (!app.canonical.has_model || !app.canonical.document) return false;
    const std::string view_id = active_view_id(app);
    return !view_id.empty() && app.canonical.document->find_view(view_id) != nullptr;
}

RebuildOutcome rebuild_active_view(AppState& app, const RebuildRequest& request) {
    // Runs before the view check, so leftover engine state is reset even when there is no view to
    // build.
    if (app.elk.fallback_code != 0 || app.elk.pending) app.elk.reset();
    if (!has_active_view(app)) return RebuildOutcome::none;

    const LayoutImpact impact = effective_layout_impact(request);
    const bool routing_failure = request.reason == RebuildReason::routing_failure;
    ++app.view.view_generation;
    app.canvas_panel.refresh_requested = true;

    // The build replaces the live state; the previous one comes back when
    // the build fails.
    std::optional<LayoutFailure> recorded = app.document_status.layout_failure;
    std::string engine_before = app.layout_engine;
    // The previous state serves twice: the build gets a pointer to it, and the failure branch
    // moves it back. The recorded failure and engine name are copied beforehand because the steps
    // below can replace both.
    DiagramState previous = std::move(app.diagram_state);
    set_layout_failure(app, std::nullopt);
    refresh_view_from_model(app, &previous,
                            impact == LayoutImpact::Geometry ? ViewRebuildMode::geometry_only : ViewRebuildMode::full);

    if (app.document_status.layout_failure) {
        app.diagram_state = std::move(previous);
        // The hook may revert the model, so it must run before the pruning and the summary, which
        // read the document. Otherwise an edge that the revert brings back would lose its
        // selection.
        if (request.on_failure) request.on_failure();
        prune_selection(app);
        refresh_layout_notices(app);
        refresh_view_summary(app, active_view_id(app));
        return RebuildOutcome::failed;
    }

    // Geometry builds and rebuilds after a routing failure leave the engine name as it was. The
    // latter also put back the failure cleared above, so a successful rebuild does not wipe the
    // record of it.
    const bool keep = impact != LayoutImpact::Geometry && !routing_failure;
    if (!keep) app.layout_engine = std::move(engine_before);
    if (routing_failure) set_layout_failure(app, std::move(recorded));
    if (keep) refresh_layout_notice(app);
    // Depends on the order of the enumerators: reasons declared after restored_model_rebuild prune
    // the selection, so reordering RebuildReason changes what happens here.
    if (request.reason > RebuildReason::restored_model_rebuild) prune_selection(app);
    refresh_layout_notices(app);
    return RebuildOutcome::applied;
}

}  // namespace app
