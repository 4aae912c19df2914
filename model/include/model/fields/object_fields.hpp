#pragma once

// The canonical object fields: the element and relationship details that
// field edits may change, with the property key each is stored under and the
// kind of value it holds.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace model {

enum class ObjectFieldKind : std::uint32_t {
    Text = 0,
    NonBlankText = 1,
    Flag = 2,
    Number = 3,
    Color = 4,
    NodeShape = 5,
    StyleMap = 6,
    StringList = 7,
    Members = 8,
    Attributes = 9,
    Direction = 10,
    LinkTarget = 11,
    LineStyle = 12,
    Arrowhead = 13,
    RelationKind = 14,
    Cardinality = 15,
    Curve = 16,
    MediaKind = 17,
    LabelPosition = 18,
    Opacity = 19,
    IconFrame = 20,
};

struct CanonicalObjectField {
    std::string_view name;          // key of a change in an edit operation
    std::string_view property_key;  // empty for a field held by the record itself
    ObjectFieldKind kind = ObjectFieldKind::Text;
};

// Rows are addressed by index; the order never changes. Element rows 0
// ("name") and 1 ("description") and relationship rows 0 ("label"),
// 1 ("source"), 2 ("target") and 27 ("baseType") are record members.
std::span<const CanonicalObjectField> element_object_fields() noexcept;
std::span<const CanonicalObjectField> relationship_object_fields() noexcept;

inline constexpr std::uint32_t kElementNameField = 0;
inline constexpr std::uint32_t kElementDescriptionField = 1;
inline constexpr std::uint32_t kElementShapeField = 4;
inline constexpr std::uint32_t kRelationshipLabelField = 0;
inline constexpr std::uint32_t kRelationshipSourceField = 1;
inline constexpr std::uint32_t kRelationshipTargetField = 2;
inline constexpr std::uint32_t kRelationshipBaseTypeField = 27;

// "string", "boolean", "number", "object" or "array": the JSON type a value of
// the kind has in an edit operation.
std::string_view object_field_json_type(ObjectFieldKind kind) noexcept;

// The closed schema of an edit operation: "op", the id member and 1 to
// rows.size() named changes, each of its row's JSON type or null.
nlohmann::json make_object_field_edit_schema(std::string_view operation, std::string_view id_member,
                                             std::span<const CanonicalObjectField> rows);

// Throws std::runtime_error "Invalid canonical object field value" unless ok.
void require_valid_object_field_value(bool ok);

// The text to store for a value of the kind; empty means no value. Throws
// "Invalid canonical object field value" for a refused value, and the JSON
// library's errors for malformed JSON of the JSON-valued kinds.
std::string normalize_object_field_value(ObjectFieldKind kind, std::string_view text);

}  // namespace model
