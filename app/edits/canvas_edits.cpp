#include "app/edits/canvas_edits.hpp"

#include <utility>

#include "app/edits/node_identity.hpp"

namespace app {

namespace {

using model::command::CanonicalPreparation;
using model::command::ModelEditScope;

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

EditResult apply_shared_model_edit(AppState& app, ui2::UIContext* ui, CanonicalPreparation&& request) {
    const model::CanonicalDocument* document = model_of_scope(app, request.scope);
    if (document == nullptr) return EditResult::NoActiveView;
    if (request.document_id != document->id || !model::command::preparation_still_applies(*document, request)) {
        return EditResult::Rejected;
    }
    return apply_canonical_change(app, ui, std::move(request.command));
}

void edit_element(AppState& app, ui2::UIContext* ui, std::string_view element_id,
                  const model::command::ElementEdit& edit) {
    if (!app.canonical.document || app.canonical.document->find_element(element_id) == nullptr) return;
    apply_shared_model_edit(app, ui, make_element_edit_request(app, ModelEditScope::shared_model, element_id, edit));
}

void edit_relationship(AppState& app, ui2::UIContext* ui, std::string_view relationship_id,
                       const model::command::RelationshipEdit& edit) {
    if (!app.canonical.document || app.canonical.document->find_relationship(relationship_id) == nullptr) return;
    apply_shared_model_edit(app, ui,
                            make_relationship_edit_request(app, ModelEditScope::shared_model, relationship_id, edit));
}

void edit_node_element(AppState& app, ui2::UIContext* ui, std::string_view node_id,
                       const model::command::ElementEdit& edit) {
    if (const std::optional<std::string> element_id = element_id_for_node(app, node_id)) {
        edit_element(app, ui, *element_id, edit);
    }
}

void edit_edge_relationship(AppState& app, ui2::UIContext* ui, std::uint32_t edge_id,
                            const model::command::RelationshipEdit& edit) {
    const std::string relationship_id = relationship_id_for_edge(app, edge_id);
    if (!relationship_id.empty()) edit_relationship(app, ui, relationship_id, edit);
}

std::string relationship_id_for_edge(const AppState& app, std::uint32_t edge_id) {
    const auto* flowchart = graph_state_part(app.diagram_state);
    if (flowchart == nullptr) return {};
    const diagram::DiagramEdge* edge = flowchart->graph.find_edge(edge_id);
    return edge != nullptr ? edge->relationship_id : std::string();
}

}  // namespace app
