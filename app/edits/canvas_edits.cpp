/*
 * Turns an edit of one element or relationship into a prepared command against the shared model
 * and applies it to the live document. A node or edge id from the canvas is first resolved to a
 * model id, the model id is looked up, a request is prepared, and apply_shared_model_edit then
 * checks that request against the document as it now stands before giving its command away.
 * Preparing reads the state without changing it, so a request can be dropped at no cost.
 */
#include "app/edits/canvas_edits.hpp"

#include <exception>
#include <utility>

#include "app/canvas/active_state.hpp"
#include "app/edits/node_identity.hpp"
#include "app/log_message.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "model/c4/c4_kind_mapping.hpp"
#include "util/format_placeholder.hpp"

namespace app {

namespace {

using model::command::CanonicalPreparation;
using model::command::ModelEditScope;

constexpr std::string_view kActivityUnavailable = "The Activity view is unavailable for editing";

// An empty result means the preparation is ready and the edit may go on; a code ends it.
// not_prepared leaves the switch and ends as refused, as would a value outside the listed cases.
std::optional<SharedEditCode> code_of_unready(model::command::PreparationStatus status) {
    using model::command::PreparationStatus;
    switch (status) {
        case PreparationStatus::ready: return std::nullopt;
        case PreparationStatus::unchanged: return SharedEditCode::no_operation;
        case PreparationStatus::target_missing: return SharedEditCode::no_target;
        case PreparationStatus::identity_changed: return SharedEditCode::identity_changed;
        case PreparationStatus::not_prepared: break;
    }
    return SharedEditCode::refused;
}

// Logs "Shared model edit: <reason>" and shows the status text.
SharedEditOutcome refuse(AppState& app, std::string_view reason, std::string_view status) {
    if (log_enabled(kLogError)) log_message(kLogError, util::format_placeholder("Shared model edit: {}", reason));
    // The log line and the status text depend on separate conditions, so one can appear without
    // the other. The returned code is refused either way.
    if (app.document_ui.status_text) set_status_text(app, std::string(status));
    return {SharedEditCode::refused, std::nullopt};
}

// A project session and a canonical file, named exactly.
bool activity_editing_available(const AppState& app) {
    // ends_with compares case, so "shop.yaml" counts and "shop.YAML" does not.
    return !app.project_root.empty() && (app.active_path.ends_with(".yaml") || app.active_path.ends_with(".yml"));
}

// Null for a scope other than shared_model and when no model is held. The pointer leads into the
// app state's own document, so it must not be kept across a change that replaces that document.
const model::CanonicalDocument* model_of_scope(const AppState& app, ModelEditScope scope) {
    if (scope != ModelEditScope::shared_model || !app.canonical.has_model || !app.canonical.document) return nullptr;
    return &*app.canonical.document;
}

}  // namespace

CanonicalPreparation make_element_edit_request(const AppState& app, ModelEditScope scope, std::string_view element_id,
                                               const model::command::ElementEdit& edit) {
    const model::CanonicalDocument* document = model_of_scope(app, scope);
    if (document == nullptr) return {};
    return model::command::prepare_element_edit_by_id(*document, scope, element_id, edit);
}

CanonicalPreparation make_relationship_edit_request(const AppState& app, ModelEditScope scope,
                                                    std::string_view relationship_id,
                                                    const model::command::RelationshipEdit& edit) {
    const model::CanonicalDocument* document = model_of_scope(app, scope);
    if (document == nullptr) return {};
    return model::command::prepare_relationship_edit(*document, scope, relationship_id, edit);
}

// The checks run from cheap to specific, and each early return leaves the request's command in
// place. Once it is handed to apply_canonical_change the command is given up, so a request serves
// for one application and a new edit needs a new preparation.
SharedEditOutcome apply_shared_model_edit(AppState& app, ui2::UIContext* ui, CanonicalPreparation& request) {
    if (const std::optional<SharedEditCode> unready = code_of_unready(request.status)) return {*unready, std::nullopt};
    if (!request.command) return {SharedEditCode::refused, std::nullopt};
    // No project instance is kept yet, so no other project can have been
    // opened since the request was prepared, and there is no registry.
    const model::CanonicalDocument* document = model_of_scope(app, request.scope);
    if (document == nullptr) return {SharedEditCode::no_target, std::nullopt};
    // The document may have changed since the request was prepared, and a command built for the
    // earlier content must not run on the later one. This has to stay ahead of the move of the
    // command.
    if (!model::command::preparation_still_applies(*document, request)) return {SharedEditCode::stale, std::nullopt};

    const model::View* view = document->find_view(active_view_id(app));
    // Refuses an activity view when a project root is set and the active path is a YAML one. In
    // other sessions the same view falls through to the plain apply at the end, as does an active
    // view id the document does not know.
    if (view != nullptr && is_activity_view(*view) && activity_editing_available(app)) {
        return refuse(app, "the activity view edit cannot start", kActivityUnavailable);
    }
    if (view != nullptr && model::is_c4_view_type(view->type)) {
        // Without a registry the merged copy is the document itself, and
        // the registry operations come back as the prepared update.
        try {
            // The code applied says that the command was handed over; what apply_canonical_change
            // returned travels in the second field. An exception on this path becomes a refusal
            // with its text in the log and status, while for other view types it reaches the
            // caller.
            return {SharedEditCode::applied, apply_canonical_change(app, ui, std::move(request.command))};
        } catch (const std::exception& failure) {
            return refuse(app, failure.what(), failure.what());
        }
    }
    return {SharedEditCode::applied, apply_canonical_change(app, ui, std::move(request.command))};
}

void edit_element(AppState& app, ui2::UIContext* ui, std::string_view element_id,
                  const model::command::ElementEdit& edit) {
    // An unknown id, or a state without a document, ends here silently, with no request prepared.
    if (!app.canonical.document || app.canonical.document->find_element(element_id) == nullptr) return;
    CanonicalPreparation request = make_element_edit_request(app, ModelEditScope::shared_model, element_id, edit);
    apply_shared_model_edit(app, ui, request);
}

void edit_relationship(AppState& app, ui2::UIContext* ui, std::string_view relationship_id,
                       const model::command::RelationshipEdit& edit) {
    if (!app.canonical.document || app.canonical.document->find_relationship(relationship_id) == nullptr) return;
    CanonicalPreparation request =
        make_relationship_edit_request(app, ModelEditScope::shared_model, relationship_id, edit);
    apply_shared_model_edit(app, ui, request);
}

void edit_node_element(AppState& app, ui2::UIContext* ui, std::string_view node_id,
                       const model::command::ElementEdit& edit) {
    // A node that stands for no element leaves the model untouched.
    if (const std::optional<std::string> element_id = element_id_for_node(app, node_id)) {
        edit_element(app, ui, *element_id, edit);
    }
}

void edit_edge_relationship(AppState& app, ui2::UIContext* ui, std::uint32_t edge_id,
                            const model::command::RelationshipEdit& edit) {
    const std::string relationship_id = hovered_edge_relationship(app, edge_id);
    // An empty id means that the edge has no relationship to edit.
    if (!relationship_id.empty()) edit_relationship(app, ui, relationship_id, edit);
}

}  // namespace app
