#pragma once

#include <span>
#include <string>

namespace diagram::plantuml {

// The "colorArrowSeparationSpace" of the directive lines: the last line that
// sets it decides. A value of decimal digits within the 32-bit signed range
// is read; any other value, and no such line, give 0.
float arrow_separation_space(std::span<const std::string> lines);

}  // namespace diagram::plantuml
