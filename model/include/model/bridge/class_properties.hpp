#pragma once

// Class diagram records as canonical elements, relationship properties and
// group elements.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"
#include "model/import/import_builder.hpp"

namespace app::model_bridge {

template <typename Value>
using TextKeyMap = std::unordered_map<std::string, Value, diagram::StringHash, std::equal_to<>>;

// Together blocks by number (1-based, in model order).
struct TogetherIndex {
    // Class name or package key -> the first block that lists it.
    TextKeyMap<std::uint64_t> block_of_name;
    // Package key -> the blocks inside that package, in block order.
    TextKeyMap<std::vector<std::uint64_t>> blocks_of_owner;
};

TogetherIndex build_together_index(const std::vector<diagram::classdiag::TogetherBlock>& blocks);

diagram::classdiag::ClassInfo class_info_from_element(const model::Element& element, std::string_view class_name,
                                                      std::vector<std::string>* notes = nullptr);
model::Element element_from_class_info(model::ImportBuilder& builder, const diagram::classdiag::ClassInfo& info);

// "class_together" = the block number of the name, when it has one.
void store_class_together(model::PropertyMap& properties, const TextKeyMap<std::uint64_t>& block_of_name,
                          std::string_view name);

// Relation to the properties of its relationship.
model::PropertyMap relation_properties(const diagram::classdiag::ClassRelation& relation);

struct ClassImportContext {
    model::ImportBuilder& builder;
    const TogetherIndex& together;
    TextKeyMap<std::string> package_ids;  // package key -> element id

    // Makes the package's group element and adds it to the builder.
    void add_package(const diagram::classdiag::ClassNamespace& package);
};

// Compact JSON array of the bindings; empty for none. Never throws.
std::string assoc_bindings_json(const std::vector<diagram::classdiag::AssocClassBinding>& bindings);

std::string class_relation_kind_text(diagram::classdiag::ClassRelationKind kind);
diagram::classdiag::ClassRelationKind parse_class_relation_kind_text(std::string_view text) noexcept;

// Element id -> class-diagram name of the view (for a Mixed view, of the
// class block holding the element); empty for other views.
std::unordered_map<std::string, std::string> class_names_in_scope(const model::CanonicalDocument& document,
                                                                  std::string_view view_id,
                                                                  std::string_view element_id);

// The class graph with each relation edge's source marker length, taken
// from the relation the edge draws. relation_by_edge, when given, receives
// which relation each edge draws.
diagram::DiagramGraph build_class_graph(const diagram::classdiag::ClassDiagramModel& model,
                                        diagram::classdiag::RelationByEdge* relation_by_edge = nullptr);

}  // namespace app::model_bridge

namespace model {

// Renames the element and keeps "import_name" in step: a qualified import
// name whose last segment is the old name keeps its qualifier.
void rename_element_keeping_import_name(Element& element, std::string new_name);

}  // namespace model
