/*
 * Applies a list of field changes to a copy of an element or relationship and returns the copy.
 * Each change names a catalogue row by index; the row's kind normalises the value, and a switch
 * sends it to a member or to a property. Every failed check throws before the copy is returned, so
 * the caller's object is untouched and no partly applied result gets out.
 */
#include "model/fields/object_field_changes.hpp"

#include <unordered_set>

#include "model/fields/object_fields.hpp"
#include "util/json.hpp"

namespace model {
namespace {

// The change's stored text: normalised, or empty when it has no value.
std::string change_value(const CanonicalObjectField& row, const command::ObjectFieldChange& change) {
    // Some given values also normalise to empty text, such as "false" for a Flag or an empty list,
    // and are then handled just like a change without a value.
    return change.value ? normalize_object_field_value(row.kind, *change.value) : std::string();
}

// A new shape drops what the Mermaid reader remembered of the old one.
void forget_mermaid_shape(PropertyMap& properties) {
    using nlohmann::json;
    // This erase comes before the view below is taken, so that view does not have to survive it.
    erase_property(properties, "mermaid_shape");
    const std::string_view text = find_property(properties, "mermaid_shape_data");
    // Missing or malformed text gives a discarded value instead of an exception, and the object
    // test then returns early.
    json data = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (!data.is_object() || !data.contains("shape")) return;
    data.erase("shape");
    // Other remembered data is kept. The property goes only when "shape" was its sole entry.
    if (data.empty()) erase_property(properties, "mermaid_shape_data");
    else insert_or_assign_property(properties, "mermaid_shape_data",
                                   data.dump(-1, ' ', false, json::error_handler_t::strict));
}

// The row of a change that names a known row not named before.
const CanonicalObjectField& row_of(std::span<const CanonicalObjectField> rows, const command::ObjectFieldChange& change,
                                   std::unordered_set<std::uint32_t>& seen) {
    // The range test runs first, so an index outside the table is neither recorded nor used.
    // insert reports false for a repeated index, which makes naming a field twice an error rather
    // than letting the last one win.
    require_valid_object_field_value(change.field < rows.size() && seen.insert(change.field).second);
    return rows[change.field];
}

}  // namespace

Element apply_element_field_changes(const Element& element, const command::ElementFieldsEdit& edit) {
    const auto rows = element_object_fields();
    // Since repeats are refused, a valid edit can never have more changes than there are rows.
    require_valid_object_field_value(edit.target == element.id && !edit.changes.empty() &&
                                     edit.changes.size() <= rows.size());
    std::unordered_set<std::uint32_t> seen;
    Element result = element;
    for (const command::ObjectFieldChange& change : edit.changes) {
        const CanonicalObjectField& row = row_of(rows, change, seen);
        std::string value = change_value(row, change);
        switch (change.field) {
            case kElementNameField:
                // A change without a value arrives here as empty text, so a name cannot be
                // cleared, while a description can.
                require_valid_object_field_value(!value.empty());
                result.name = std::move(value);
                break;
            case kElementDescriptionField: result.description = std::move(value); break;
            default:
                set_property(result.properties, row.property_key, value);
                // Clearing the shape also comes through here, so the remembered shape is dropped
                // in that case too.
                if (change.field == kElementShapeField) forget_mermaid_shape(result.properties);
                break;
        }
    }
    return result;
}

Relationship apply_relationship_field_changes(const Relationship& relationship,
                                              const command::RelationshipFieldsEdit& edit) {
    const auto rows = relationship_object_fields();
    require_valid_object_field_value(edit.target == relationship.id && !edit.changes.empty() &&
                                     edit.changes.size() <= rows.size());
    std::unordered_set<std::uint32_t> seen;
    Relationship result = relationship;
    for (const command::ObjectFieldChange& change : edit.changes) {
        const CanonicalObjectField& row = row_of(rows, change, seen);
        std::string value = change_value(row, change);
        switch (change.field) {
            case kRelationshipLabelField: result.label = std::move(value); break;
            case kRelationshipSourceField:
                // Both ends of a relationship are required, so a change without a value is refused
                // here and for the target.
                require_valid_object_field_value(!value.empty());
                result.source = std::move(value);
                break;
            case kRelationshipTargetField:
                require_valid_object_field_value(!value.empty());
                result.target = std::move(value);
                break;
            case kRelationshipBaseTypeField:
                // A Composition stands for group membership; its kind stays.
                require_valid_object_field_value(relationship.kind != RelationshipKind::Composition &&
                                                 (value == "Association" || value == "Dependency"));
                // Only the two accepted names get this far. A missing value is empty text and has
                // already failed the check above.
                result.kind = value == "Association" ? RelationshipKind::Association : RelationshipKind::Dependency;
                break;
            default: set_property(result.properties, row.property_key, value); break;
        }
    }
    return result;
}

}  // namespace model
