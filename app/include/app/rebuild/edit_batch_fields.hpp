#pragma once

// How the fields of one edit command reach the element or relationship it
// creates or changes: label, shape, activity role, branch role and style.
// Every failure is thrown and ends the batch.

#include "model/canonical_document.hpp"
#include "model/command/diagram_edit_commands.hpp"

namespace app {

void apply_node_fields(model::Element& element, const model::command::DiagramEditCommand& command, bool activity);
// Only when the command gives a branch.
void apply_activity_branch(model::Relationship& relationship, const model::command::DiagramEditCommand& command,
                           bool activity);
void apply_style(model::PropertyMap& properties, const model::command::DiagramEditCommand& command, bool edge);

}  // namespace app
