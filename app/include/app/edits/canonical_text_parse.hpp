#pragma once

#include <string_view>

#include "model/canonical_yaml.hpp"

namespace app {

// Reads canonical YAML text and checks every view: a name that stands for a
// group and another element fails the reading; unknown sequence directives
// add warnings after the reader's own, in view order.
model::CanonicalReadResult parse_canonical_text(std::string_view text);

}  // namespace app
