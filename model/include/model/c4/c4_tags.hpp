#pragma once

#include <string>
#include <vector>

#include "model/canonical_document.hpp"

namespace model {

// The names stored under "tags": a one-string JSON array of "+"-joined names.
// Text of another shape, JSON or not, raises "Unsupported C4 tag metadata".
std::vector<std::string> read_c4_tags(const PropertyMap& properties);

// Validates every name before writing; a refused list leaves the map as it was.
void write_c4_tags(PropertyMap& properties, const std::vector<std::string>& tags);

}  // namespace model
