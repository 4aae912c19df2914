/*
 * Checks the text of one field value against its kind and returns the form to store. JSON kinds
 * are parsed, checked and written out again in compact form, flags and numbers are rewritten, and
 * the remaining kinds are returned unchanged if accepted. An empty result stands for no value. A
 * refused value leaves as an exception: usually the one from require_valid_object_field_value,
 * though the JSON library can throw its own.
 */
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "diagram/css_color.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/command/registry_types.hpp"
#include "model/drawing_names.hpp"
#include "model/fields/object_fields.hpp"
#include "model/structure/stored_collection.hpp"
#include "util/json.hpp"

namespace model {
namespace {

using nlohmann::json;
using K = ObjectFieldKind;

// The first limit is applied to every kind on entry; the second then tightens it for kinds that
// are not JSON.
constexpr std::size_t kJsonValueLimit = 2097152;
constexpr std::size_t kTextValueLimit = 65536;
constexpr std::size_t kNameLimit = 4096;
// Caps the entries of a style map, a string list or a stored collection.
constexpr std::size_t kCollectionLimit = 128;

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) {
        if (text == word) return true;
    }
    return false;
}

// Checks only the form, 1 to 64 ASCII letters, digits, '_' or '-', not whether such a curve is
// known.
bool is_curve_name(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

// The whole text as a finite decimal from 0 to limit (no '+', no blanks, no hex).
std::optional<double> bounded_number(std::string_view text, double limit) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so comparing with the end refuses
    // "12px".
    if (error != std::errc() || stop != end) return std::nullopt;
    // from_chars also reads "inf", "nan" and a leading minus, so these need a test of their own.
    if (!std::isfinite(value) || value < 0 || value > limit) return std::nullopt;
    // "-0" passes the test above because negative zero is not less than 0; this turns it into
    // plain zero.
    return value == 0 ? 0.0 : value;
}

// Gives equal numbers the same stored text: "1.50" and "1.5" both become "1.5". The largest
// accepted value is 10000.
std::string shortest_number(std::string_view text) {
    const std::optional<double> value = bounded_number(text, 10000);
    require_valid_object_field_value(value.has_value());
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::general);
    require_valid_object_field_value(error == std::errc());
    return std::string(buffer, end);
}

// The percent sign selects the range: "50%" is checked against 100 and "0.5" against 1, so a bare
// "50" is refused. A lone "%" leaves no digits and fails. The text is stored as written, not
// converted.
bool is_opacity(std::string_view text) {
    double limit = 1;
    if (!text.empty() && text.back() == '%') {
        text.remove_suffix(1);
        limit = 100;
    }
    return bounded_number(text, limit).has_value();
}

void check_style_map(const json& value) {
    // JSON null is not an object, so it is refused here even though an empty object is accepted.
    require_valid_object_field_value(value.is_object() && value.size() <= kCollectionLimit);
    for (const auto& [key, declaration] : value.items()) {
        require_valid_object_field_value(declaration.is_string());
        require_valid_object_field_value(is_valid_text_value(key, 128, true));
        require_valid_object_field_value(
            is_valid_text_value(declaration.get_ref<const std::string&>(), kNameLimit, false));
    }
}

void check_string_list(const json& value) {
    require_valid_object_field_value(value.is_array() && value.size() <= kCollectionLimit);
    for (const json& item : value) {
        require_valid_object_field_value(item.is_string() &&
                                         is_valid_text_value(item.get_ref<const std::string&>(), kNameLimit, true));
    }
}

void check_collection(StoredCollectionKind kind, std::string_view text) {
    const StoredCollection collection = read_stored_collection(kind, text);
    // A collection whose ids the reader reports as changed is refused, so an edit must bring ids
    // that can stay as they are.
    require_valid_object_field_value(collection.error.empty() && !collection.ids_changed);
    const json& stored = collection.stored;
    if (stored.is_object() || stored.is_array()) require_valid_object_field_value(stored.size() <= kCollectionLimit);
    // The set holds views into the strings of collection.stored, which outlives it in this
    // function.
    std::unordered_set<std::string_view> ids;
    for (const json& entry : stored) {
        // A missing "id" or one that is not a string makes the JSON library throw its own
        // exception here.
        const std::string& id = entry.at("id").get_ref<const std::string&>();
        require_valid_object_field_value(is_valid_text_value(id, kNameLimit, true));
        require_valid_object_field_value(ids.insert(id).second);
    }
}

std::string normalize_json_value(ObjectFieldKind kind, std::string_view text) {
    // Exceptions are on, so malformed JSON leaves through the library's parse error.
    const json value = json::parse(text.begin(), text.end(), nullptr, true, false);
    switch (kind) {
        case K::StyleMap: check_style_map(value); break;
        case K::StringList: check_string_list(value); break;
        case K::Members: check_collection(kStoredMembers, text); break;
        default: check_collection(kStoredAttributes, text); break;
    }
    // An empty object or array becomes empty text, the same as having no value.
    if (value.is_null() || ((value.is_object() || value.is_array()) && value.empty())) return {};
    // Writing the parsed value drops blanks and sorts object keys, so the same content always
    // gives the same text. Invalid UTF-8 throws instead of being replaced.
    return value.dump(-1, ' ', false, json::error_handler_t::strict);
}

bool is_accepted(ObjectFieldKind kind, std::string_view text) {
    switch (kind) {
        case K::Text: return true;
        case K::NonBlankText: return is_valid_text_value(text, kNameLimit, true);
        case K::Color: return diagram::parse_css_color(text, diagram::CssColorMode::Lenient).has_value();
        // Parsing and naming again must return the same text, so only the exact spelling of a
        // known shape passes. Line styles and arrowheads are tested the same way.
        case K::NodeShape: return node_shape_name(parse_node_shape(text)) == text;
        case K::Direction: return is_one_of(text, {"TB", "LR", "BT", "RL"});
        case K::LinkTarget: return is_one_of(text, {"_self", "_blank", "_parent", "_top"});
        case K::LineStyle: return line_style_name(parse_line_style(text)) == text;
        case K::Arrowhead: return arrowhead_name(parse_arrowhead(text)) == text;
        case K::RelationKind:
            // Empty text and "None" are let through before the round trip, so they do not depend
            // on what the parser makes of them.
            return text.empty() || text == "None" || class_relation_kind_name(parse_class_relation_kind(text)) == text;
        case K::Cardinality: return text == "md_parent" || parse_cardinality(text).has_value();
        case K::Curve: return is_curve_name(text);
        case K::MediaKind: return is_one_of(text, {"icon", "image"});
        case K::LabelPosition: return is_one_of(text, {"t", "b", "none"});
        case K::Opacity: return is_opacity(text);
        case K::IconFrame: return is_one_of(text, {"node", "none", "square", "circle", "rounded"});
        // A kind without a case is refused, so a newly added kind needs an entry here or its own
        // branch in normalize_object_field_value.
        default: return false;
    }
}

}  // namespace

void require_valid_object_field_value(bool ok) {
    if (!ok) throw std::runtime_error("Invalid canonical object field value");
}

std::string normalize_object_field_value(ObjectFieldKind kind, std::string_view text) {
    require_valid_object_field_value(is_valid_text_value(text, kJsonValueLimit, false));
    switch (kind) {
        // JSON kinds leave before the smaller text limit is tested, so they may be up to 2097152
        // bytes long instead of 65536.
        case K::StyleMap:
        case K::StringList:
        case K::Members:
        case K::Attributes: return normalize_json_value(kind, text);
        default: break;
    }
    require_valid_object_field_value(text.size() <= kTextValueLimit);
    switch (kind) {
        case K::Flag:
            require_valid_object_field_value(text == "true" || text == "false");
            // "false" is stored as no value, so an unset flag and a false one look the same.
            return text == "true" ? std::string("true") : std::string();
        case K::Number: return shortest_number(text);
        default:
            require_valid_object_field_value(is_accepted(kind, text));
            return std::string(text);
    }
}

}  // namespace model
