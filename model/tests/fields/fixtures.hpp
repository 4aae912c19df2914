/*
 * Builds a minimal element from an id and properties, leaving its other fields at their defaults.
 */
#pragma once

#include <string>
#include <utility>

#include "model/canonical_document.hpp"

namespace model::test_support {

inline Element element(std::string id, PropertyMap properties = {}) {
    Element e;
    e.id = std::move(id);
    e.properties = std::move(properties);
    return e;
}

}  // namespace model::test_support
