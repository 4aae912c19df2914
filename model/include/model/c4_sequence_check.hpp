#pragma once

#include <string_view>

namespace model {

// Checks the outer form of a C4 Dynamic view's "c4_dynamic_sequence" value:
// size bound, a JSON object of bounded size, members named 1 to 4096 bytes
// whose values are objects. Throws std::runtime_error (or the JSON library's
// parse error) when it is not valid. The numbering and step readers of the
// registry operations refine this.
void check_c4_dynamic_sequence(std::string_view text);

}  // namespace model
