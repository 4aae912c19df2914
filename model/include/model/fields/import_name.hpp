#pragma once

#include <string>

#include "model/canonical_document.hpp"

namespace model {

// The element's reference key in diagram text: a non-empty "import_name",
// else its name.
std::string import_name_of(const Element& element);

}  // namespace model
