#pragma once

#include "diagram/plantuml/link_style.hpp"

#include <string>

namespace diagram::plantuml {

// The bracket text of an arrow style: colours, then the set flags, then the
// thickness; empty when the record says nothing.
std::string link_style_text(const LinkStyle& style);

}  // namespace diagram::plantuml
