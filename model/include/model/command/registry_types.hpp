#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/c4/c4_patch_types.hpp"
#include "model/command/registry_reference.hpp"

namespace model {

enum class ClassRelationKind : std::uint8_t {
    Inheritance, Composition, Aggregation, Association, Link, Extension, CrossLink, Square,
    Plus, Lollipop, ArrowTriangle,
};

// "Link" for a value outside the table.
std::string class_relation_kind_name(ClassRelationKind kind);
// Link for any other word.
ClassRelationKind parse_class_relation_kind(std::string_view name) noexcept;

enum class Cardinality : std::uint8_t { ExactlyOne, ZeroOrOne, ZeroOrMore, OneOrMore, Many };

// "exactly_one" for a value outside the table.
std::string cardinality_name(Cardinality cardinality);
std::optional<Cardinality> parse_cardinality(std::string_view name) noexcept;

}  // namespace model

// Operations on the shared model, gathered in a registry edit.
namespace model::command {

// Where an edit is read and applied: the shared model as a document sees it,
// or a document that owns the identities it edits (the project's registry,
// or a document's own objects).
enum class ModelEditScope : std::int32_t { shared_model = 0, owning_document = 1 };

enum class IdentityKind : std::int32_t { Element = 0, Relationship = 1, Document = 2, View = 3, Part = 4 };

struct IdentityChange {
    std::string id;
    std::string new_id;
    IdentityKind kind = IdentityKind::Element;
    std::string owner_id;
    std::string collection;

    bool operator==(const IdentityChange&) const = default;
};

struct ElementRename {
    std::string element_id;
    std::string name;

    bool operator==(const ElementRename&) const = default;
};

// Records whose members arrive with their readers.
struct ElementDraft {
    bool operator==(const ElementDraft&) const = default;
};
struct RelationshipDraft {
    bool operator==(const RelationshipDraft&) const = default;
};
struct ElementStructureEdit {
    bool operator==(const ElementStructureEdit&) const = default;
};
struct SourceEvidenceEdit {
    bool operator==(const SourceEvidenceEdit&) const = default;
};
struct ArchitectureLinksEdit {
    bool operator==(const ArchitectureLinksEdit&) const = default;
};

// One change of a canonical object field: the row of its catalogue and the
// new stored text; no value clears the field.
struct ObjectFieldChange {
    std::uint32_t field = 0;
    std::optional<std::string> value;

    bool operator==(const ObjectFieldChange&) const = default;
};

// "edit_element_fields": changes of one element, at most one per field.
struct ElementFieldsEdit {
    std::string target;
    std::vector<ObjectFieldChange> changes;

    bool operator==(const ElementFieldsEdit&) const = default;
};

// "edit_relationship_fields": changes of one relationship.
struct RelationshipFieldsEdit {
    std::string target;
    std::vector<ObjectFieldChange> changes;

    bool operator==(const RelationshipFieldsEdit&) const = default;
};

struct ClassRelationPatch {
    std::optional<ClassRelationKind> kind;
    std::optional<std::string> multiplicity_from;
    std::optional<std::string> multiplicity_to;
    std::optional<bool> dashed;

    bool operator==(const ClassRelationPatch&) const = default;
};

struct EntityRelationPatch {
    std::optional<Cardinality> from;
    std::optional<Cardinality> to;
    std::optional<bool> identifying;

    bool operator==(const EntityRelationPatch&) const = default;
};

struct RelationshipStructureEdit {
    std::string relationship_id;
    std::optional<std::string> label;
    std::optional<ClassRelationPatch> class_relation;
    std::optional<EntityRelationPatch> entity_relation;
    std::optional<C4RelationshipPatch> c4_relation;

    bool operator==(const RelationshipStructureEdit&) const = default;
};

struct C4ElementEdit {
    std::string element_id;
    C4ElementPatch changes;

    bool operator==(const C4ElementEdit&) const = default;
};

// The alternatives stand in the order of their operation words.
using RegistryOperation = std::variant<
    IdentityChange,         // "rename_element_id", ..., "rename_part_id"
    ElementRename,          // "rename_element"
    ElementDraft,           // "create_element"
    RelationshipDraft,      // "create_relationship"
    ElementStructureEdit,   // "edit_element_structure"
    RelationshipStructureEdit,  // "edit_relationship_structure"
    C4ElementEdit,          // "edit_c4_element"
    SourceEvidenceEdit,     // "set_source_evidence"
    ElementFieldsEdit,      // "edit_element_fields"
    RelationshipFieldsEdit, // "edit_relationship_fields"
    ArchitectureLinksEdit>; // "set_architecture_links"

struct RegistryEdit {
    std::vector<RegistryOperation> operations;

    bool operator==(const RegistryEdit&) const = default;
};

}  // namespace model::command
