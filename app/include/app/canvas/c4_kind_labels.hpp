#pragma once

#include <string>

#include "diagram/c4/c4_codes.hpp"

namespace app {

// The label menus and forms show for a C4 element kind ("System DB
// (External)"); "Person" for a value outside the table.
std::string c4_kind_display_label(structure::C4ElementKind kind);

}  // namespace app
