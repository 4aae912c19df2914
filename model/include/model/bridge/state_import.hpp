#pragma once

// State diagrams into canonical documents: one element per state and note,
// one Flow relationship per transition between states, one StateDiagram view.

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/statediag/state_declarations.hpp"
#include "diagram/statediag/state_model.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/canonical_document.hpp"
#include "model/import/import_builder.hpp"

namespace app::model_bridge {

// With `relationship_ids`, it gets one entry per transition: the new
// relationship's id, or empty when the transition was dropped.
model::CanonicalDocument state_diagram_to_model(const diagram::statediag::StateDiagramModel& diagram,
                                                const model::ImportContext& context, model::IdRandomSource& random,
                                                std::vector<std::string>* relationship_ids = nullptr);

// Named by the label (else the id), "import_name" = the id; not yet added.
model::Element state_element_from_info(model::ImportBuilder& builder, const diagram::statediag::StateInfo& state,
                                       const diagram::statediag::ImplicitDeclarations& declarations);

// "__note_<n>".
std::string note_source_id(std::uint64_t n);
NoteProperties note_fields_from_state_note(const diagram::statediag::StateNote& note);

}  // namespace app::model_bridge
