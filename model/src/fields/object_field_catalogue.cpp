/*
 * Holds the tables of editable fields for elements and relationships and builds the JSON schema of
 * an edit from them. A row joins the public field name, the property key that stores it and the
 * kind that selects its validation. An empty key marks a value kept in a member of the object
 * itself, which the code applying changes must handle by name. That code refers to rows by
 * position, so the order of a table is part of its meaning.
 */
#include <array>

#include "model/fields/object_fields.hpp"
#include "util/json.hpp"

namespace model {
namespace {

using K = ObjectFieldKind;

// A change carries a row's index, so a row inserted in the middle renumbers those after it:
// "shape" is 4 now and would become 5. "name" and "description" have no key because
// apply_element_field_changes writes them to members. "alias" is stored as "import_name", the key
// by which note anchors find a note.
constexpr std::array<CanonicalObjectField, 40> kElementFields = {{
    {"name", "", K::NonBlankText},
    {"description", "", K::Text},
    {"alias", "import_name", K::NonBlankText},
    {"label", "element_label", K::Text},
    {"shape", "node_shape", K::NodeShape},
    {"markdown", "node_is_markdown", K::Flag},
    {"fill", "fill", K::Color},
    {"stroke", "stroke", K::Color},
    {"textColor", "text_color", K::Color},
    {"strokeWidth", "stroke_width", K::Number},
    {"style", "element_style_props", K::StyleMap},
    {"classes", "element_css_classes", K::StringList},
    {"url", "element_link_url", K::Text},
    {"tooltip", "element_link_tooltip", K::Text},
    {"target", "element_link_target", K::LinkTarget},
    {"callback", "element_callback_name", K::NonBlankText},
    {"groupDirection", "sg_direction", K::Direction},
    {"entityAlias", "entity_alias", K::Text},
    {"members", "members", K::Members},
    {"attributes", "attributes", K::Attributes},
    {"stereotype", "stereotype", K::Text},
    {"genericType", "class_generic_type", K::Text},
    {"packageAlias", "class_package_alias", K::NonBlankText},
    {"mediaKind", "media_kind", K::MediaKind},
    {"mediaSource", "media_src", K::Text},
    {"mediaWidth", "media_width", K::Number},
    {"mediaHeight", "media_height", K::Number},
    {"mediaLabelPosition", "media_label_position", K::LabelPosition},
    {"opacity", "opacity", K::Opacity},
    {"iconFrame", "media_icon_form", K::IconFrame},
    {"componentKind", "component_element_kind", K::NonBlankText},
    {"boundaryKind", "component_container_kind", K::NonBlankText},
    {"business", "component_is_business", K::Flag},
    {"extensionPoints", "component_extension_points", K::StringList},
    {"joinSpec", "activity_join_spec", K::Text},
    {"endMerge", "activity_end_merge", K::Flag},
    {"laneAlias", "activity_lane_alias", K::Text},
    {"activityStereotypes", "stereotypes", K::StringList},
    {"noteSide", "note_side", K::Text},
    {"stateDescription", "state_description", K::Text},
}};

// The "kind" row edits the "relation_type" property, whereas "baseType" changes the relationship's
// own kind member. Like "label", "source" and "target", "baseType" has no key and needs its own
// case in apply_relationship_field_changes. Without one it would reach the default branch, which
// stores under an empty key.
constexpr std::array<CanonicalObjectField, 31> kRelationshipFields = {{
    {"label", "", K::Text},
    {"source", "", K::NonBlankText},
    {"target", "", K::NonBlankText},
    {"lineStyle", "edge_line_style", K::LineStyle},
    {"arrowStart", "edge_arrow_start", K::Arrowhead},
    {"arrowEnd", "edge_arrow_type", K::Arrowhead},
    {"color", "edge_color", K::Color},
    {"textColor", "edge_text_color", K::Color},
    {"width", "edge_width", K::Number},
    {"style", "element_style_props", K::StyleMap},
    {"classes", "element_css_classes", K::StringList},
    {"alias", "edge_name", K::NonBlankText},
    {"markdown", "edge_is_markdown", K::Flag},
    {"kind", "relation_type", K::RelationKind},
    {"otherEnd", "class_rel_co_head", K::RelationKind},
    {"multiplicityFrom", "multiplicity_from", K::Text},
    {"multiplicityTo", "multiplicity_to", K::Text},
    {"bidirectional", "element_is_bidirectional", K::Flag},
    {"roleFrom", "class_role_from", K::Text},
    {"roleTo", "class_role_to", K::Text},
    {"qualifierFrom", "class_qualifier_from", K::Text},
    {"qualifierTo", "class_qualifier_to", K::Text},
    {"memberFrom", "class_member_from", K::Text},
    {"memberTo", "class_member_to", K::Text},
    {"crowFrom", "crow_foot_from", K::Cardinality},
    {"crowTo", "crow_foot_to", K::Cardinality},
    {"curve", "edge_interpolate", K::Curve},
    {"baseType", "", K::NonBlankText},
    {"middleGlyph", "puml_edge_middle_glyph", K::Text},
    {"stereotypes", "stereotypes", K::StringList},
    {"repeatGuard", "repeat_is_label", K::Text},
}};

// These checks stop the build if a table edit moves a row away from the constant that the switch
// statements use for it.
static_assert(kElementFields[kElementShapeField].property_key == "node_shape");
static_assert(kRelationshipFields[kRelationshipBaseTypeField].name == "baseType");

}  // namespace

// The span refers to a constant table with static storage, so a caller may keep it.
std::span<const CanonicalObjectField> element_object_fields() noexcept { return kElementFields; }
std::span<const CanonicalObjectField> relationship_object_fields() noexcept { return kRelationshipFields; }

// Gives the JSON type a field has in an edit, not the form in which it is stored. Kinds without a
// case travel as strings; Opacity is one of them, since it may be written as "50%".
std::string_view object_field_json_type(ObjectFieldKind kind) noexcept {
    switch (kind) {
        case K::StyleMap: return "object";
        case K::Flag: return "boolean";
        case K::Number: return "number";
        case K::StringList:
        case K::Members:
        case K::Attributes: return "array";
        default: return "string";
    }
}

// Describes an edit as an object with exactly three members: "op", the id member named by the
// caller, and "changes". Passing the same rows that the apply functions use keeps the schema and
// the accepted fields in step.
nlohmann::json make_object_field_edit_schema(std::string_view operation, std::string_view id_member,
                                             std::span<const CanonicalObjectField> rows) {
    using nlohmann::json;
    json fields = json::object();
    for (const CanonicalObjectField& row : rows) {
        // Each field also accepts null, so "strokeWidth" takes a number or null.
        fields[std::string(row.name)] = {{"type", json::array({object_field_json_type(row.kind), "null"})}};
    }
    // The bounds match the checks in the apply functions, which refuse an edit with no changes or
    // with more changes than rows. Unknown field names are refused as additional properties.
    json changes = {
        {"type", "object"},
        {"minProperties", 1},
        {"maxProperties", static_cast<std::uint64_t>(rows.size())},
        {"additionalProperties", false},
        {"properties", std::move(fields)},
    };
    json properties = json::object();
    // A constant ties the schema to one operation, so another value of "op" does not match it.
    properties["op"] = {{"const", operation}};
    properties[std::string(id_member)] = {{"type", "string"}};
    properties["changes"] = std::move(changes);
    return {
        {"type", "object"},
        {"additionalProperties", false},
        {"required", json::array({"op", id_member, "changes"})},
        {"properties", std::move(properties)},
    };
}

}  // namespace model
