#include "model/canonical_records.hpp"

#include <algorithm>

namespace model {
namespace {

void read_text(const YAML::Node& node, const char* key, std::string& out) {
    if (const YAML::Node v = node[key]; v.IsDefined()) out = v.as<std::string>();
}

}  // namespace

YAML::Node write_property_map(const PropertyMap& properties) {
    std::vector<std::string> keys;
    keys.reserve(properties.size());
    for (const auto& [key, value] : properties) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    YAML::Node map(YAML::NodeType::Map);
    // Keys are unique: append without the linear key search of operator[].
    for (const std::string& key : keys) map.force_insert(key, properties.at(key));
    return map;
}

void read_property_map(const YAML::Node& node, PropertyMap& properties) {
    if (!node.IsDefined() || !node.IsMap()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string value = it->second.as<std::string>();
        properties.insert_or_assign(it->first.as<std::string>(), std::move(value));
    }
}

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

Element element_from_yaml(const YAML::Node& node) {
    Element element;
    read_text(node, "id", element.id);
    if (const YAML::Node v = node["type"]; v.IsDefined()) {
        element.kind = parse_element_kind(v.as<std::string>());
    }
    read_text(node, "name", element.name);
    read_text(node, "description", element.description);
    if (const YAML::Node tags = node["tags"]; tags.IsDefined() && tags.IsSequence()) {
        for (std::size_t i = 0; i < tags.size(); ++i) element.tags.push_back(tags[i].as<std::string>());
    }
    read_property_map(node["properties"], element.properties);
    if (!property_value(element.properties, "component_container_kind").empty() &&
        !has_property(element.properties, "is_group")) {
        mark_as_group(element);
    }
    if (const YAML::Node style = node["style"]; style.IsDefined() && style.IsMap()) {
        read_text(style, "icon", element.icon);
        read_text(style, "color", element.colour);
        read_text(style, "tech", element.technology);
    }
    return element;
}

Relationship relationship_from_yaml(const YAML::Node& node) {
    Relationship relationship;
    read_text(node, "id", relationship.id);
    if (const YAML::Node v = node["type"]; v.IsDefined()) {
        relationship.kind = parse_relationship_kind(v.as<std::string>());
    }
    read_text(node, "source", relationship.source);
    read_text(node, "target", relationship.target);
    read_text(node, "label", relationship.label);
    read_text(node, "direction", relationship.direction);
    read_property_map(node["properties"], relationship.properties);
    return relationship;
}

}  // namespace model
