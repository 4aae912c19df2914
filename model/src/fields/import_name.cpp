/*
 * Prefers a nonempty "import_name" property and falls back to the element's name.
 */
#include "model/fields/import_name.hpp"

namespace model {

std::string import_name_of(const Element& element) {
    const std::string_view key = find_property(element.properties, "import_name");
    return key.empty() ? element.name : std::string(key);
}

}  // namespace model
