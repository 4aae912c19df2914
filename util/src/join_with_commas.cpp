/*
 * Joins strings with single commas, without quoting or escaping; an empty list gives an empty
 * string.
 */
#include "model/join_with_commas.hpp"

namespace model {

std::string join_with_commas(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        out.append(items[i]);
    }
    return out;
}

}  // namespace model
