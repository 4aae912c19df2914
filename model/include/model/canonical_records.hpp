#pragma once

#include "model/yaml_fwd.hpp"

#include "model/canonical_document.hpp"

namespace model {

YAML::Node element_to_yaml(const Element& element);
YAML::Node relationship_to_yaml(const Relationship& relationship);

// Record readers; YAML exceptions pass through to the caller.
Element element_from_yaml(const YAML::Node& node);
Relationship relationship_from_yaml(const YAML::Node& node);

// Entries in ascending byte order of the keys.
YAML::Node write_property_map(const PropertyMap& properties);
void read_property_map(const YAML::Node& node, PropertyMap& properties);

// Stream the same maps as element_to_yaml and relationship_to_yaml, as items
// of a top-level list, compacted as the canonical writer does.
void emit_element(YAML::Emitter& out, const Element& element);
void emit_relationship(YAML::Emitter& out, const Relationship& relationship);
// Streams a property map that starts at start_column.
void emit_property_map(YAML::Emitter& out, const PropertyMap& properties, int start_column);

}  // namespace model
