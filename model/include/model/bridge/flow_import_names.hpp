#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

using ImportNameMap = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;

// Import names of the elements a view lists, both ways, for every element
// with the property (an empty one too); a later element with the same name wins.
struct ImportNameIndex {
    ImportNameMap element_by_import_name;
    ImportNameMap import_name_by_element;
};

ImportNameIndex import_name_index(const model::CanonicalDocument& document, const model::View& view);
// Element ids by their non-empty import names; a later element wins.
ImportNameMap elements_by_import_name(const model::CanonicalDocument& document, const model::View& view);

// The first import name, by first use, that is used more than once and
// claimed by a group or a Boundary.
std::optional<std::string> find_group_name_collision(const model::CanonicalDocument& document,
                                                     const model::View& view);

}  // namespace app::model_bridge
