/*
 * Turns a before and after pair of records into at most one registry operation that lists just the
 * fields that differ. Every row of the field table is read as text from both records and compared,
 * and each differing value is normalised into the edit and into a copy of the new record. The edit
 * is then applied to the old record and must give exactly that copy. A difference that no row can
 * express therefore throws instead of being dropped.
 */
#include <algorithm>
#include <stdexcept>

#include "model/command/object_field_edits.hpp"
#include "model/fields/object_field_changes.hpp"
#include "util/json.hpp"

namespace model {

// An absent key gives no value while a stored empty text gives an empty string, so callers can
// tell the two apart.
std::optional<std::string> optional_property_value(const PropertyMap& properties, std::string_view key) {
    if (const std::string* value = find_property_value(properties, key)) return *value;
    return std::nullopt;
}

}  // namespace model

namespace model::command {
namespace {

using Text = std::optional<std::string>;

// Name and description are members of the record, so their rows are picked by number; other rows
// read the property named by the table.
Text element_field_text(const Element& element, std::uint32_t row, const CanonicalObjectField& field) {
    switch (row) {
        case kElementNameField: return element.name;
        case kElementDescriptionField: return element.description;
        default: return optional_property_value(element.properties, field.property_key);
    }
}

Text relationship_field_text(const Relationship& relationship, std::uint32_t row,
                             const CanonicalObjectField& field) {
    switch (row) {
        case kRelationshipLabelField: return relationship.label;
        case kRelationshipSourceField: return relationship.source;
        case kRelationshipTargetField: return relationship.target;
        case kRelationshipBaseTypeField: return relationship_kind_name(relationship.kind);
        default: return optional_property_value(relationship.properties, field.property_key);
    }
}

// The shape spans two properties, but its row yields only one text, so both keys are compared here
// to catch a change in either.
bool mermaid_shape_differs(const Element& before, const Element& after) {
    for (const std::string_view key : {"mermaid_shape", "mermaid_shape_data"}) {
        if (optional_property_value(before.properties, key) != optional_property_value(after.properties, key)) {
            return true;
        }
    }
    return false;
}

// The change of a row whose text moved to `now`; the new text also goes
// into the normalised copy of the new state.
ObjectFieldChange change_to(std::uint32_t row, const CanonicalObjectField& field, const Text& now,
                            PropertyMap& normalised) {
    // A change without a value means the field is cleared. It stays that way when the new text is
    // missing, empty or normalises to nothing.
    ObjectFieldChange change{row, std::nullopt};
    if (now && !now->empty()) {
        std::string value = normalize_object_field_value(field.kind, *now);
        if (!value.empty()) change.value = std::move(value);
    }
    // The copy has to hold the text the edit will write, or a mere formatting difference would
    // fail the final comparison. Rows without a property key leave the copy as it was.
    if (!field.property_key.empty()) {
        set_property(normalised, field.property_key, change.value ? *change.value : std::string());
    }
    return change;
}

}  // namespace

std::vector<RegistryOperation> element_update_registry_operations(const Element& before, const Element& after) {
    // The edit targets the old id, so a changed id cannot be expressed and ends in the exception
    // below.
    ElementFieldsEdit edit{before.id, {}};
    Element normalised = after;
    const auto rows = element_object_fields();
    for (std::uint32_t row = 0; row < rows.size(); ++row) {
        const Text old_text = element_field_text(before, row, rows[row]);
        const Text new_text = element_field_text(after, row, rows[row]);
        bool changed = old_text != new_text;
        if (row == kElementShapeField && mermaid_shape_differs(before, after)) changed = true;
        if (changed) edit.changes.push_back(change_to(row, rows[row], new_text, normalised.properties));
    }
    const bool shape_changed = std::any_of(edit.changes.begin(), edit.changes.end(),
                                           [](const ObjectFieldChange& c) { return c.field == kElementShapeField; });
    if (shape_changed) {
        // Shape data is brought to compact JSON, for example { "a": 1 } becomes {"a":1}, so that
        // spacing does not count as a difference. Text that is not valid JSON throws here.
        if (const std::string* data = find_property_value(normalised.properties, "mermaid_shape_data")) {
            const nlohmann::json value = nlohmann::json::parse(*data);
            insert_or_assign_property(normalised.properties, "mermaid_shape_data",
                                      value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
        }
    }
    // With no changed rows the two records must already be equal. A difference outside the table
    // then throws rather than returning an empty list.
    const Element expected = edit.changes.empty() ? before : apply_element_field_changes(before, edit);
    if (!(expected == normalised)) {
        throw std::runtime_error("The object edit contains unsupported metadata, identity or topology changes");
    }
    if (edit.changes.empty()) return {};
    return {RegistryOperation(std::move(edit))};
}

std::vector<RegistryOperation> relationship_update_registry_operations(const Relationship& before,
                                                                       const Relationship& after) {
    RelationshipFieldsEdit edit{before.id, {}};
    Relationship normalised = after;
    const auto rows = relationship_object_fields();
    for (std::uint32_t row = 0; row < rows.size(); ++row) {
        const Text new_text = relationship_field_text(after, row, rows[row]);
        // Rows are compared by text alone, with no extra case like the element's shape. The kind
        // takes part through its name.
        if (relationship_field_text(before, row, rows[row]) != new_text) {
            edit.changes.push_back(change_to(row, rows[row], new_text, normalised.properties));
        }
    }
    // The same proof as for elements: the edit must rebuild the new relationship from the old one.
    const Relationship expected = edit.changes.empty() ? before : apply_relationship_field_changes(before, edit);
    if (!(expected == normalised)) {
        throw std::runtime_error("The relationship edit contains unsupported metadata or identity changes");
    }
    if (edit.changes.empty()) return {};
    return {RegistryOperation(std::move(edit))};
}

}  // namespace model::command
