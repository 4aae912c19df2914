#pragma once

// Class diagrams to canonical documents with one ClassDiagram view, and
// ClassDiagram views back to class diagrams.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/import/import_builder.hpp"

namespace app::model_bridge {

using ClassNameMap = std::unordered_map<std::string, std::string>;

// relationship_ids, when given, receives one id per relation in model order,
// empty where a relation's ends name no class or package.
model::CanonicalDocument class_diagram_to_document(const diagram::classdiag::ClassDiagramModel& model,
                                                   const model::ImportContext& naming,
                                                   model::IdRandomSource& random,
                                                   std::vector<std::string>* relationship_ids);

// names must hold every non-note element of the view (std::out_of_range
// otherwise); class_diagram_of_view makes a complete map.
// Stored data that cannot be read in full is reported in `read_notes` when
// given.
diagram::classdiag::ClassDiagramModel document_to_class_diagram(const model::ResolvedView& view,
                                                                const ClassNameMap& names,
                                                                std::vector<std::string>* read_notes = nullptr);
diagram::classdiag::ClassDiagramModel class_diagram_of_view(const model::ResolvedView& view,
                                                            std::vector<std::string>* read_notes = nullptr);

// Header, front matter, raw directives, chrome, mainframe, separator, style
// definitions, association bindings and together blocks.
void read_class_view_settings(diagram::classdiag::ClassDiagramModel& model, const model::ResolvedView& view);

struct PackageMemberships {
    // Compositions from a group: package containment.
    std::vector<model::NamedRelationship> memberships;
    std::vector<model::NamedRelationship> relations;
};
PackageMemberships split_package_memberships(const model::ResolvedView& view, const ClassNameMap& names);

// Unsigned integers of a JSON array, of an object's values or of a single
// value; anything else is skipped.
std::vector<std::uint64_t> parse_index_list(std::string_view text);

// Bindings stored by assoc_bindings_json; reading stops at the first item
// that is not a binding object.
std::vector<diagram::classdiag::AssocClassBinding> parse_assoc_bindings(std::string_view text);

}  // namespace app::model_bridge
