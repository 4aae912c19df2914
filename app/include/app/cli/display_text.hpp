#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace app {

// At most limit bytes, cut before a UTF-8 character, then "…" when cut.
std::string truncate_for_display(std::string_view text, std::size_t limit);

// Distinct lines (0 and above) covered by diagnostics of the lost-line kinds,
// each from its line to the larger of its line and end line.
std::size_t count_lines_not_read(const std::vector<diagram::parser::ParseError>& diagnostics);

}  // namespace app
