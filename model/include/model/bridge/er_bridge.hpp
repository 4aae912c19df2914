#pragma once

// ER diagrams to canonical documents and back, and the stored JSON form of
// entity attributes ("attributes" on an entity element).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/mermaid/er_reader.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/import/import_builder.hpp"

namespace model {

// Compact JSON array, sorted keys, ids made unique under "a". Invalid UTF-8
// is written as U+FFFD.
std::string write_stored_attributes(const std::vector<diagram::erdiag::ErAttribute>& attributes);
// The attributes read before the first unreadable element; never throws.
// What is not read is reported in `notes` when given.
std::vector<diagram::erdiag::ErAttribute> parse_stored_attributes(std::string_view text,
                                                                  std::vector<std::string>* notes = nullptr);
// The same over a parsed value, and the written list before it is dumped.
std::vector<diagram::erdiag::ErAttribute> stored_attributes_from_json(const nlohmann::json& value,
                                                                      std::vector<std::string>* notes = nullptr);
nlohmann::json stored_attributes_json(const std::vector<diagram::erdiag::ErAttribute>& attributes);
// One entry of that list, under the given id.
nlohmann::json stored_attribute_json(const diagram::erdiag::ErAttribute& attribute, const std::string& id);

}  // namespace model

namespace app::model_bridge {

// One Generic element per entity, one Flow relationship per relationship whose
// two ends name entities, one ERDiagram view. With `relationship_ids`, it gets
// one entry per relationship: the new id, or empty when none was made.
model::CanonicalDocument er_diagram_to_model(const diagram::erdiag::ErDiagramModel& diagram,
                                             const model::ImportContext& context, model::IdRandomSource& random,
                                             std::vector<std::string>* relationship_ids = nullptr);

// Every element of the view becomes an entity named by the element's name;
// relationships with an end outside the view are left out. Stored data that
// cannot be read in full is reported in `notes` when given.
diagram::erdiag::ErDiagramModel view_to_er_state(const model::ResolvedView& view,
                                                 std::vector<std::string>* notes = nullptr);

}  // namespace app::model_bridge
