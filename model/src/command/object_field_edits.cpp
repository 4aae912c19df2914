/*
 * Converts field edits to JSON and back, with one pair of templates serving both elements and
 * relationships. In memory a field is an index into a table of rows, while in JSON it goes by the
 * row's name, so the table order never reaches the JSON. A missing value in memory and null in
 * JSON both mean that the field is cleared. Values are checked and normalised on the way in, and
 * malformed input raises an exception in either direction.
 */
#include "model/command/object_field_edits.hpp"

#include <stdexcept>

#include "util/json.hpp"

namespace model::command {
namespace {

using nlohmann::json;
using K = ObjectFieldKind;

// The writer, the parser and the schema all take these names from here, which keeps them in step.
// Changing one makes JSON written with the old name unreadable.
constexpr std::string_view kElementOperation = "edit_element_fields";
constexpr std::string_view kElementIdMember = "elementId";
constexpr std::string_view kRelationshipOperation = "edit_relationship_fields";
constexpr std::string_view kRelationshipIdMember = "relationshipId";

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Dumps without line breaks or indentation. The strict handler throws on invalid UTF-8 instead of
// replacing bytes.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::strict); }

// The kinds whose stored text is itself JSON, so they are parsed and dumped rather than handled as
// a plain string.
bool is_structured(ObjectFieldKind kind) {
    return kind == K::StyleMap || kind == K::StringList || kind == K::Members || kind == K::Attributes;
}

// Gives stored text its JSON type: the text true of a flag becomes a boolean, a number becomes a
// JSON number, and kinds without a case of their own stay strings.
json value_to_json(const CanonicalObjectField& row, const std::string& text) {
    if (is_structured(row.kind)) return json::parse(text);
    switch (row.kind) {
        case K::Flag:
            // Anything but the two stored words is a malformed record.
            require_valid_object_field_value(text == "true" || text == "false");
            return text == "true";
        // Normalising comes first, so it is the normaliser's output that must parse as JSON, not
        // the raw stored text.
        case K::Number: return json::parse(normalize_object_field_value(K::Number, text));
        default: return text;
    }
}

// The value's text as the normaliser takes it, by the row's JSON type.
std::string value_text(const CanonicalObjectField& row, const json& value) {
    if (is_structured(row.kind)) {
        // A style map must be an object; the other three structured kinds must be arrays.
        const bool fits = row.kind == K::StyleMap ? value.is_object() : value.is_array();
        if (!fits) fail("Object collection field requires structured JSON");
        return compact(value);
    }
    switch (row.kind) {
        // The library throws when the value is not a boolean, so the string "true" is refused
        // here.
        case K::Flag: return value.get<bool>() ? "true" : "false";
        case K::Number:
            // Checked by hand because dumping would accept any type, and a quoted "5" would
            // otherwise get through to the normaliser.
            if (!value.is_number()) fail("Numeric object fields require JSON numbers");
            return compact(value);
        default: return value.get<std::string>();
    }
}

const CanonicalObjectField* row_named(std::span<const CanonicalObjectField> rows, std::string_view name) {
    for (const CanonicalObjectField& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace

template <typename Edit>
json object_field_edit_to_json(const Edit& edit, std::string_view operation, std::string_view id_member,
                               std::span<const CanonicalObjectField> rows) {
    json changes = json::object();
    for (const ObjectFieldChange& change : edit.changes) {
        // The index comes from the caller, so it is checked before it is used on the table.
        if (change.field >= rows.size()) fail("Unknown canonical object field");
        const CanonicalObjectField& row = rows[change.field];
        const std::string name(row.name);
        // A second change to the same field would silently overwrite the first in the JSON object.
        if (changes.contains(name)) fail("Repeated canonical object field");
        if (!change.value || change.value->empty()) changes[name] = nullptr;
        else changes[name] = value_to_json(row, *change.value);
    }
    // Clearing a field named x on element a gives
    // {"op":"edit_element_fields","elementId":"a","changes":{"x":null}}.
    json result = json::object();
    result["op"] = operation;
    result[std::string(id_member)] = edit.target;
    result["changes"] = std::move(changes);
    return result;
}

template <typename Edit>
Edit parse_object_field_edit(const json& value, std::string_view operation, std::string_view id_member,
                             std::span<const CanonicalObjectField> rows) {
    constexpr const char* kShape = "An object field edit requires an operation, target and changes";
    // Exactly three members, together with the three lookups below, rules out extra ones. A
    // missing member makes at throw the library's own exception.
    if (!value.is_object() || value.size() != 3) fail(kShape);
    const json& op = value.at("op");
    if (!op.is_string() || op.get_ref<const std::string&>() != operation) fail(kShape);
    const json& target = value.at(std::string(id_member));
    if (!target.is_string()) fail(kShape);
    const json& changes = value.at("changes");
    // At least one change is required and no more than the table has rows. Names in a parsed
    // object are unique, so no check for repeated fields is needed.
    if (!changes.is_object() || changes.empty() || changes.size() > rows.size()) {
        fail("Use bounded named object field changes");
    }
    Edit edit;
    edit.target = target.get<std::string>();
    for (const auto& [name, field_value] : changes.items()) {
        const CanonicalObjectField* row = row_named(rows, name);
        if (row == nullptr) fail("Unknown canonical object field: " + name);
        ObjectFieldChange change;
        // The row pointer points into the table, so its distance from the start is the field
        // index: the third row gives 2.
        change.field = static_cast<std::uint32_t>(row - rows.data());
        if (!field_value.is_null()) {
            // The value goes through text so that a parsed edit holds the same normalised form as
            // one built in memory. A result that is empty clears the field, just as null does.
            std::string text = normalize_object_field_value(row->kind, value_text(*row, field_value));
            if (!text.empty()) change.value = std::move(text);
        }
        edit.changes.push_back(std::move(change));
    }
    return edit;
}

// The template bodies are in a source file, so other files can link only against the types
// instantiated here. A new edit type needs its own pair of lines.
template json object_field_edit_to_json<ElementFieldsEdit>(const ElementFieldsEdit&, std::string_view,
                                                           std::string_view, std::span<const CanonicalObjectField>);
template json object_field_edit_to_json<RelationshipFieldsEdit>(const RelationshipFieldsEdit&, std::string_view,
                                                                std::string_view,
                                                                std::span<const CanonicalObjectField>);
template ElementFieldsEdit parse_object_field_edit<ElementFieldsEdit>(const json&, std::string_view,
                                                                      std::string_view,
                                                                      std::span<const CanonicalObjectField>);
template RelationshipFieldsEdit parse_object_field_edit<RelationshipFieldsEdit>(
    const json&, std::string_view, std::string_view, std::span<const CanonicalObjectField>);

// Built from the same names and row table as the parser, so a new row appears in both at once.
json element_fields_edit_schema() {
    return make_object_field_edit_schema(kElementOperation, kElementIdMember, element_object_fields());
}
json relationship_fields_edit_schema() {
    return make_object_field_edit_schema(kRelationshipOperation, kRelationshipIdMember, relationship_object_fields());
}

json element_fields_edit_to_json(const ElementFieldsEdit& edit) {
    return object_field_edit_to_json(edit, kElementOperation, kElementIdMember, element_object_fields());
}
json relationship_fields_edit_to_json(const RelationshipFieldsEdit& edit) {
    return object_field_edit_to_json(edit, kRelationshipOperation, kRelationshipIdMember,
                                     relationship_object_fields());
}

ElementFieldsEdit parse_element_fields_edit(const json& value) {
    return parse_object_field_edit<ElementFieldsEdit>(value, kElementOperation, kElementIdMember,
                                                      element_object_fields());
}
RelationshipFieldsEdit parse_relationship_fields_edit(const json& value) {
    return parse_object_field_edit<RelationshipFieldsEdit>(value, kRelationshipOperation, kRelationshipIdMember,
                                                           relationship_object_fields());
}

}  // namespace model::command
