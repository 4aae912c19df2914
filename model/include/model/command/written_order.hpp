#pragma once

// The order in which a view's elements, relationships and placed statements
// are written.

#include <string>
#include <vector>

#include "model/view_trivia.hpp"

namespace model::command {

struct WrittenOrder {
    std::vector<std::string> element_order;
    std::vector<std::string> relationship_order;
    std::vector<StatementPlacement> placements;

    bool operator==(const WrittenOrder&) const = default;
};

}  // namespace model::command
