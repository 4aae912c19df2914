#pragma once

#include <string>
#include <vector>

namespace model {

// The texts joined with "," and no blank; an empty list gives the empty text.
std::string join_with_commas(const std::vector<std::string>& items);

}  // namespace model
