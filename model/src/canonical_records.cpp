/*
 * Converts the elements, relationships and property maps of a diagram document to and from YAML.
 * Writing has two forms that put out the same fields in the same order: one streams into a
 * YAML::Emitter, the other builds a YAML::Node tree. The streaming form measures a map with
 * FlowEstimate before opening it, since the result picks flow style and, for property maps, feeds
 * into the key order. Optional texts and collections are left out when empty, and the reader
 * leaves a member at its default when its field is absent, so the two sides agree.
 */
#include "model/canonical_records.hpp"

#include <algorithm>

#include "model/yaml_conventions.hpp"
#include "model/yaml_fast_write.hpp"

namespace model {
namespace {

using PropertyEntry = const std::pair<const std::string, std::string>*;

const std::string& entry_key(PropertyEntry entry) { return entry->first; }

// Collects pointers into the map, so sorting moves pointers and copies no strings. They stay valid
// while properties is neither changed nor destroyed, so the result must not outlive the caller's
// map.
std::vector<PropertyEntry> property_entries(const PropertyMap& properties) {
    std::vector<PropertyEntry> entries;
    entries.reserve(properties.size());
    for (const auto& entry : properties) entries.push_back(&entry);
    return entries;
}

// Items of a top-level list are maps at indent 4.
constexpr int kItemColumn = 4;

}  // namespace

// start_column is where the value begins on its line, and the width estimate counts from there. An
// empty map would still be written as a map, so emit_element and emit_relationship test for
// emptiness before they write the key.
void emit_property_map(YAML::Emitter& out, const PropertyMap& properties, int start_column) {
    std::vector<PropertyEntry> entries = property_entries(properties);
    FlowEstimate width(start_column);
    for (const auto* entry : entries) width.scalar(entry->first, entry->second);
    // Sorting has to wait until the whole map is measured, because the flow flag it takes depends
    // on the complete estimate.
    sort_by_read_back_key(entries, entry_key, width.flow());
    if (width.flow()) out << YAML::Flow;
    out << YAML::BeginMap;
    for (const auto* entry : entries) {
        emit_map_key(out, entry->first);
        emit_text(out, entry->second);
    }
    out << YAML::EndMap;
}

// The test on each optional field stands twice, once for the estimate and once for the output.
// Both must stay the same, or the style is chosen for a different map than the one written.
void emit_element(YAML::Emitter& out, const Element& element) {
    const std::string type = element_kind_name(element.kind);
    const bool styled = !element.icon.empty() || !element.colour.empty() || !element.technology.empty();
    FlowEstimate width(kItemColumn);
    width.scalar("id", element.id);
    width.scalar("type", type);
    width.scalar("name", element.name);
    if (!element.description.empty()) width.scalar("description", element.description);
    // Tags, properties and style are reported as a nested collection instead of being measured as
    // text; one report covers however many of them are present.
    if (!element.tags.empty() || !element.properties.empty() || styled) width.collection();
    if (width.flow()) out << YAML::Flow;
    out << YAML::BeginMap << "id";
    emit_text(out, element.id);
    out << "type" << type << "name";
    emit_text(out, element.name);
    if (!element.description.empty()) {
        out << "description";
        emit_text(out, element.description);
    }
    if (!element.tags.empty()) {
        // The list begins after its key: column 4, plus 4 letters for "tags", plus 2 for the colon
        // and space, makes 10.
        FlowEstimate tags_width(kItemColumn + 4 + 2);
        for (const std::string& tag : element.tags) tags_width.scalar({}, tag);
        out << "tags";
        if (tags_width.flow()) out << YAML::Flow;
        out << YAML::BeginSeq;
        for (const std::string& tag : element.tags) emit_text(out, tag);
        out << YAML::EndSeq;
    }
    if (!element.properties.empty()) {
        out << "properties";
        // The value column is 4 + 10 letters of "properties" + 2 for the colon and space = 16.
        emit_property_map(out, element.properties, kItemColumn + 10 + 2);
    }
    if (styled) {
        // Here the value column is 4 + 5 + 2 = 11, by the same sum as for tags.
        FlowEstimate style_width(kItemColumn + 5 + 2);
        if (!element.icon.empty()) style_width.scalar("icon", element.icon);
        if (!element.colour.empty()) style_width.scalar("color", element.colour);
        if (!element.technology.empty()) style_width.scalar("tech", element.technology);
        out << "style";
        if (style_width.flow()) out << YAML::Flow;
        out << YAML::BeginMap;
        // The order matches the estimate above and element_to_yaml. The members colour and
        // technology go under the keys color and tech, which element_from_yaml looks up again.
        // Pointers keep the texts from being copied.
        for (const auto& [key, text] : {std::pair<const char*, const std::string*>{"icon", &element.icon},
                                        {"color", &element.colour},
                                        {"tech", &element.technology}}) {
            if (text->empty()) continue;
            out << key;
            emit_text(out, *text);
        }
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
}

// Follows the pattern of emit_element: measure, choose the style, then stream under the same
// conditions. Id, type, source and target are written even when empty; label, direction and
// properties are not.
void emit_relationship(YAML::Emitter& out, const Relationship& relationship) {
    const std::string type = relationship_kind_name(relationship.kind);
    FlowEstimate width(kItemColumn);
    width.scalar("id", relationship.id);
    width.scalar("type", type);
    width.scalar("source", relationship.source);
    width.scalar("target", relationship.target);
    if (!relationship.label.empty()) width.scalar("label", relationship.label);
    if (!relationship.direction.empty()) width.scalar("direction", relationship.direction);
    if (!relationship.properties.empty()) width.collection();
    if (width.flow()) out << YAML::Flow;
    out << YAML::BeginMap << "id";
    emit_text(out, relationship.id);
    out << "type" << type << "source";
    emit_text(out, relationship.source);
    out << "target";
    emit_text(out, relationship.target);
    if (!relationship.label.empty()) {
        out << "label";
        emit_text(out, relationship.label);
    }
    if (!relationship.direction.empty()) {
        out << "direction";
        emit_text(out, relationship.direction);
    }
    if (!relationship.properties.empty()) {
        out << "properties";
        emit_property_map(out, relationship.properties, kItemColumn + 10 + 2);
    }
    out << YAML::EndMap;
}

// Builds the map in sorted key order, since a YAML::Node map keeps the order of insertion.
YAML::Node write_property_map(const PropertyMap& properties) {
    std::vector<std::string> keys;
    keys.reserve(properties.size());
    for (const auto& [key, value] : properties) keys.push_back(key);
    // No width is measured here, so the keys are sorted with the flag that emit_property_map
    // passes when its map is not in flow style.
    sort_by_read_back_key(keys, [](const std::string& key) -> const std::string& { return key; }, false);
    YAML::Node map(YAML::NodeType::Map);
    // Keys are unique: append without the linear key search of operator[].
    for (const std::string& key : keys) map.force_insert(key, properties.at(key));
    return map;
}

// Merges the node's pairs into properties and keeps entries that are already there under other
// keys. A missing or non-map node changes nothing, while a value that is itself a list or map
// makes as<std::string> throw.
void read_property_map(const YAML::Node& node, PropertyMap& properties) {
    // Looking up a missing key on a const node yields an invalid node, on which IsMap throws, so
    // IsDefined must be asked first.
    if (!node.IsDefined() || !node.IsMap()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string value = it->second.as<std::string>();
        // A later duplicate wins: reading a: 1 and then a: 2 leaves a with the value 2.
        properties.insert_or_assign(it->first.as<std::string>(), std::move(value));
    }
}

// Tree counterpart of emit_element. A new field has to be added to both, and to kFields and the
// reading code in element_from_yaml, or it is lost on one of the paths.
YAML::Node element_to_yaml(const Element& element) {
    YAML::Node map(YAML::NodeType::Map);
    map["id"] = element.id;
    map["type"] = element_kind_name(element.kind);
    map["name"] = element.name;
    if (!element.description.empty()) map["description"] = element.description;
    if (!element.tags.empty()) {
        YAML::Node tags(YAML::NodeType::Sequence);
        for (const std::string& tag : element.tags) tags.push_back(tag);
        map["tags"] = tags;
    }
    if (!element.properties.empty()) map["properties"] = write_property_map(element.properties);
    if (!element.icon.empty() || !element.colour.empty() || !element.technology.empty()) {
        YAML::Node style(YAML::NodeType::Map);
        if (!element.icon.empty()) style["icon"] = element.icon;
        if (!element.colour.empty()) style["color"] = element.colour;
        if (!element.technology.empty()) style["tech"] = element.technology;
        map["style"] = style;
    }
    return map;
}

// Tree counterpart of emit_relationship, tied to it and to relationship_from_yaml in the same way
// as the element functions.
YAML::Node relationship_to_yaml(const Relationship& relationship) {
    YAML::Node map(YAML::NodeType::Map);
    map["id"] = relationship.id;
    map["type"] = relationship_kind_name(relationship.kind);
    map["source"] = relationship.source;
    map["target"] = relationship.target;
    if (!relationship.label.empty()) map["label"] = relationship.label;
    if (!relationship.direction.empty()) map["direction"] = relationship.direction;
    if (!relationship.properties.empty()) {
        map["properties"] = write_property_map(relationship.properties);
    }
    return map;
}

namespace {

// An absent field leaves out as it was, so the caller's default survives.
void read_text(const std::optional<YAML::Node>& node, std::string& out) {
    if (node) out = node->as<std::string>();
}

}  // namespace

// Fields are fetched in one map_fields call instead of one lookup per name. A missing id or name
// is not an error here; the member keeps its default.
Element element_from_yaml(const YAML::Node& node) {
    static constexpr std::array<std::string_view, 7> kFields = {"id",   "type",       "name", "description",
                                                                "tags", "properties", "style"};
    // The names are bound by position, so they must follow the order of kFields. Swapping two in
    // one place would put texts into the wrong members without a compile error.
    const auto [id, type, name, description, tags, properties, style] = map_fields(node, kFields);
    Element element;
    read_text(id, element.id);
    if (type) element.kind = parse_element_kind(type->as<std::string>());
    read_text(name, element.name);
    read_text(description, element.description);
    // Tags that are not a list are skipped, but a list or map inside the tag list throws.
    if (tags && tags->IsSequence()) {
        for (const YAML::Node& tag : *tags) element.tags.push_back(tag.as<std::string>());
    }
    if (properties) read_property_map(*properties, element.properties);
    // This must follow the reading of properties, since both tests look there. An element that
    // already carries is_group keeps it as read.
    if (!property_value(element.properties, "component_container_kind").empty() &&
        !has_property(element.properties, "is_group")) {
        mark_as_group(element);
    }
    if (style && style->IsMap()) {
        static constexpr std::array<std::string_view, 3> kStyle = {"icon", "color", "tech"};
        const auto [icon, colour, tech] = map_fields(*style, kStyle);
        read_text(icon, element.icon);
        read_text(colour, element.colour);
        read_text(tech, element.technology);
    }
    return element;
}

// Works like element_from_yaml, with the same tie between the order of kFields and the bound
// names. Whether source and target name existing elements is not checked here, as the element list
// is not at hand.
Relationship relationship_from_yaml(const YAML::Node& node) {
    static constexpr std::array<std::string_view, 7> kFields = {"id",    "type",      "source",    "target",
                                                                "label", "direction", "properties"};
    const auto [id, type, source, target, label, direction, properties] = map_fields(node, kFields);
    Relationship relationship;
    read_text(id, relationship.id);
    if (type) relationship.kind = parse_relationship_kind(type->as<std::string>());
    read_text(source, relationship.source);
    read_text(target, relationship.target);
    read_text(label, relationship.label);
    read_text(direction, relationship.direction);
    if (properties) read_property_map(*properties, relationship.properties);
    return relationship;
}

}  // namespace model
