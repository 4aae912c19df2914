#pragma once

// Label and colour edits of the element behind a canvas node or the
// relationship behind an edge: the model layer turns the mutation into an
// update command, which goes the way of every canonical change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/edits/canonical_change.hpp"
#include "model/command/canonical_preparation.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// Document scope edits the active document; project scope waits for an open
// project's shared model, which this build does not keep, and so prepares
// nothing.
model::command::CanonicalPreparation make_element_edit_request(const AppState& app, model::command::ModelEditScope scope,
                                                               std::string_view element_id,
                                                               const model::command::ElementEdit& edit);
model::command::CanonicalPreparation make_relationship_edit_request(const AppState& app,
                                                                    model::command::ModelEditScope scope,
                                                                    std::string_view relationship_id,
                                                                    const model::command::RelationshipEdit& edit);

// Applies a ready request to the model its scope names while that model
// still shows what the request was prepared against. Rejected for a request
// that is not ready or no longer applies, NoActiveView for a scope with no
// model.
EditResult apply_shared_model_edit(AppState& app, ui2::UIContext* ui, model::command::CanonicalPreparation&& request);

// Nothing happens for an id that names nothing.
void edit_element(AppState& app, ui2::UIContext* ui, std::string_view element_id,
                  const model::command::ElementEdit& edit);
void edit_relationship(AppState& app, ui2::UIContext* ui, std::string_view relationship_id,
                       const model::command::RelationshipEdit& edit);
void edit_node_element(AppState& app, ui2::UIContext* ui, std::string_view node_id,
                       const model::command::ElementEdit& edit);
void edit_edge_relationship(AppState& app, ui2::UIContext* ui, std::uint32_t edge_id,
                            const model::command::RelationshipEdit& edit);

// Empty outside the graph diagrams or for an edge that draws no relationship.
std::string relationship_id_for_edge(const AppState& app, std::uint32_t edge_id);

}  // namespace app
