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

// What became of a shared-model edit; the numbers are stored.
enum class SharedEditCode : std::int32_t {
    applied = 0,           // or refused by the applying road, see apply_status
    no_operation = 1,      // the change alters nothing
    no_target = 2,         // no model for the request's scope, or the object is gone
    identity_changed = 3,  // the change would alter the object's id
    stale = 4,             // the model no longer shows what the request was prepared against
    refused = 5,           // a status text or log line says why
    publishing = 6,        // handed to a publication that completes later
};

struct SharedEditOutcome {
    SharedEditCode code = SharedEditCode::refused;
    std::optional<EditResult> apply_status;  // when a road applied or refused the change itself
};

// Applies a prepared edit to the model its scope names, once it still fits
// that model, by the road the active view asks for. Takes the request's
// command when a road consumes it; a refused request keeps it. The
// shared-model roads (the project's registry, activity views of a project's
// canonical files) cannot start in this build and are refused with a status
// text and an error line.
SharedEditOutcome apply_shared_model_edit(AppState& app, ui2::UIContext* ui,
                                          model::command::CanonicalPreparation& request);

// Prepared and guarded as above; nothing happens for an id that names
// nothing.
void edit_element(AppState& app, ui2::UIContext* ui, std::string_view element_id,
                  const model::command::ElementEdit& edit);
void edit_relationship(AppState& app, ui2::UIContext* ui, std::string_view relationship_id,
                       const model::command::RelationshipEdit& edit);
void edit_node_element(AppState& app, ui2::UIContext* ui, std::string_view node_id,
                       const model::command::ElementEdit& edit);
void edit_edge_relationship(AppState& app, ui2::UIContext* ui, std::uint32_t edge_id,
                            const model::command::RelationshipEdit& edit);

}  // namespace app
