#pragma once

// The JSON form, reader, writer and schemas of the "edit_element_fields" and
// "edit_relationship_fields" operations, and the operations that turn an
// element or relationship update into them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/canonical_document.hpp"
#include "model/command/registry_types.hpp"
#include "model/fields/object_fields.hpp"

namespace model::command {

nlohmann::json element_fields_edit_schema();
nlohmann::json relationship_fields_edit_schema();

// {"op", id member: target, "changes": {field name: value or null}}. Throws
// "Unknown canonical object field", "Repeated canonical object field" and
// "Invalid canonical object field value" (a Flag neither "true" nor "false",
// a refused Number); the JSON library's parse error for a malformed JSON text.
nlohmann::json element_fields_edit_to_json(const ElementFieldsEdit& edit);
nlohmann::json relationship_fields_edit_to_json(const RelationshipFieldsEdit& edit);

// Checks the operation's shape, then reads and normalises each change in
// field-name order. Throws the fixed messages of the reader and whatever the
// value normaliser and the JSON library throw.
ElementFieldsEdit parse_element_fields_edit(const nlohmann::json& value);
RelationshipFieldsEdit parse_relationship_fields_edit(const nlohmann::json& value);

// The routines behind both pairs, for an edit record of either kind.
template <typename Edit>
nlohmann::json object_field_edit_to_json(const Edit& edit, std::string_view operation, std::string_view id_member,
                                         std::span<const CanonicalObjectField> rows);
template <typename Edit>
Edit parse_object_field_edit(const nlohmann::json& value, std::string_view operation, std::string_view id_member,
                             std::span<const CanonicalObjectField> rows);

extern template nlohmann::json object_field_edit_to_json<ElementFieldsEdit>(
    const ElementFieldsEdit&, std::string_view, std::string_view, std::span<const CanonicalObjectField>);
extern template nlohmann::json object_field_edit_to_json<RelationshipFieldsEdit>(
    const RelationshipFieldsEdit&, std::string_view, std::string_view, std::span<const CanonicalObjectField>);
extern template ElementFieldsEdit parse_object_field_edit<ElementFieldsEdit>(
    const nlohmann::json&, std::string_view, std::string_view, std::span<const CanonicalObjectField>);
extern template RelationshipFieldsEdit parse_object_field_edit<RelationshipFieldsEdit>(
    const nlohmann::json&, std::string_view, std::string_view, std::span<const CanonicalObjectField>);

// The field edit that turns `before` into `after`: empty when they are equal,
// else one operation whose changes are in row order. Throws "The object edit
// contains unsupported metadata, identity or topology changes" (elements) or
// "The relationship edit contains unsupported metadata or identity changes"
// when the catalogue cannot express the update.
std::vector<RegistryOperation> element_update_registry_operations(const Element& before, const Element& after);
std::vector<RegistryOperation> relationship_update_registry_operations(const Relationship& before,
                                                                       const Relationship& after);

}  // namespace model::command

namespace model {

// A copy of the value under the key; nothing when the key is not set.
std::optional<std::string> optional_property_value(const PropertyMap& properties, std::string_view key);

}  // namespace model
