/*
 * Converts a list of elements or of relationships to YAML text of its own, with a schema version,
 * and reads such text back into a result struct.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/canonical_document.hpp"

namespace model {

struct ElementListReadResult {
    // Starts false, so a default-constructed result counts as a failed read.
    bool ok = false;
    std::vector<Element> elements;
    std::string error;
};

struct RelationshipListReadResult {
    bool ok = false;
    std::vector<Relationship> relationships;
    std::string error;
};

std::string write_elements_yaml(std::int32_t schema_version, const std::vector<Element>& elements);
std::string write_relationships_yaml(std::int32_t schema_version,
                                     const std::vector<Relationship>& relationships);
ElementListReadResult read_elements_yaml(const std::string& text);
RelationshipListReadResult read_relationships_yaml(const std::string& text);

}  // namespace model
