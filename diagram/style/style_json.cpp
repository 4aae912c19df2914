/*
 * Converts styles to JSON objects with string members and back, and does the same for lists of
 * named class styles. Writing leaves out empty values, and the ordered JSON type keeps members in
 * the order they were added. Reading goes through set_property, so values are normalized, and
 * members or list entries that do not fit are skipped.
 */
#include "diagram/style/style_json.hpp"

#include "util/json.hpp"

#include "util/json_text.hpp"

namespace diagram {

namespace {

using Json = nlohmann::ordered_json;

void put(Json& object, const char* name, const std::string& value) {
    if (!value.empty()) object[name] = value;
}

std::optional<Json> parse_document(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The flags turn off exceptions and comments, so bad JSON comes back as a discarded value, not
    // as a throw.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

}  // namespace

void style_to_json(Json& object, const StyleDefinition& style) {
    // An object that already has members keeps them, which lets the class writer put "name" in
    // first. Anything else is replaced.
    if (!object.is_object()) object = Json::object();
    put(object, "fill", style.fill);
    put(object, "stroke", style.stroke);
    put(object, "stroke-width", style.stroke_width);
    put(object, "color", style.color);
    put(object, "font-size", style.font_size);
    for (const auto& [name, value] : style.extra) {
        if (!value.empty()) object[name] = value;
    }
}

std::string style_to_json_text(const StyleDefinition& style) {
    Json object = Json::object();
    style_to_json(object, style);
    return util::dump_json_replacing(object);
}

StyleDefinition style_from_json(const Json& object) {
    StyleDefinition out;
    if (!object.is_object()) return out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // "name" holds the class name in list entries, so it is not taken as a property. A number
        // such as 2 is skipped; only the string "2" counts.
        if (it.key() == "name" || !it->is_string()) continue;
        out.set_property(it.key(), it->get_ref<const std::string&>());
    }
    return out;
}

// "{}" gives an empty style, while bad JSON or a JSON array gives nullopt, so callers can tell the
// two apart.
std::optional<StyleDefinition> style_from_json_text(std::string_view text) {
    auto doc = parse_document(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    return style_from_json(*doc);
}

std::string class_styles_to_json_text(const std::vector<ClassStyleDefinition>& styles) {
    Json array = Json::array();
    for (const ClassStyleDefinition& def : styles) {
        Json object = Json::object();
        object["name"] = def.name;
        style_to_json(object, def.style);
        array.push_back(std::move(object));
    }
    return util::dump_json_replacing(array);
}

std::vector<ClassStyleDefinition> class_styles_from_json_text(std::string_view text) {
    std::vector<ClassStyleDefinition> out;
    auto doc = parse_document(text);
    if (!doc || !doc->is_array()) return out;
    for (const Json& element : *doc) {
        // One unfit entry does not spoil the list: it is skipped and the rest are read. Entries
        // that repeat a name are all kept, in order.
        if (!element.is_object()) continue;
        auto name = element.find("name");
        if (name == element.end() || !name->is_string()) continue;
        const auto& text_name = name->get_ref<const std::string&>();
        if (text_name.empty()) continue;
        out.push_back({text_name, style_from_json(element), 0, false});
    }
    return out;
}

}  // namespace diagram
