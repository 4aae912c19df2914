#pragma once

// C4 diagrams to canonical documents and back, and the follow-ups of
// deleting in a C4 view.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/import/import_builder.hpp"

namespace app::model_bridge {

// A fresh document with one view of the given type. When relationship_order
// is given it receives one entry per C4 relationship: the new id, or empty
// text for one whose ends name nothing.
model::CanonicalDocument c4_diagram_to_model(const diagram::c4::C4DiagramModel& diagram,
                                             const model::ImportContext& context, model::IdRandomSource& random,
                                             model::ViewType view_type,
                                             std::vector<std::string>* relationship_order = nullptr);

// Stored data that cannot be read in full is reported in `notes` when given.
diagram::c4::C4DiagramModel view_to_c4_diagram(const model::ResolvedView& view,
                                               std::vector<std::string>* notes = nullptr);

diagram::c4::C4Relationship c4_relationship_from_model(const model::NamedRelationship& entry,
                                                       std::vector<std::string>* notes = nullptr);

using AliasSet = std::unordered_set<std::string>;

// The base, else the first free base + "_2", "_3", ...; the result is added
// to used.
std::string unique_c4_alias(std::string_view base, AliasSet& used);

// Clears the parent of the first boundary of every parent cycle.
void break_c4_boundary_cycles(std::vector<diagram::c4::C4Boundary>& boundaries);

diagram::c4::C4PlantUmlExtras& ensure_c4_plantuml_extras(diagram::c4::C4DiagramModel& diagram);

using IdSet = std::unordered_set<std::string>;

// Interface, DescriptionComponent, UseCase and Actor elements of the view
// that lose their last connection through the removal, in view order.
std::vector<std::string> c4_companions_to_delete(const model::CanonicalDocument& document,
                                                 std::string_view view_id, const IdSet& removed_elements,
                                                 const IdSet& removed_relationships);

// Updates that erase the "boundary_alias" or "parent_alias" of the view's
// elements and boundaries that sit in a removed boundary, in view order.
std::vector<std::unique_ptr<model::command::ICanonicalCommand>> c4_boundary_release_commands(
    const model::CanonicalDocument& document, std::string_view view_id, const IdSet& removed_elements);

}  // namespace app::model_bridge
