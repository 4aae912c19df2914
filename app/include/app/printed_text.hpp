#pragma once

// What printing a document with its view's trivia reads back from the text.

#include <string>
#include <vector>

#include "diagram/text/body_plan_tables.hpp"

namespace app {

struct PrintedText {
    std::string text;
    std::vector<std::string> element_keys;       // in written order
    std::vector<std::string> relationship_keys;  // in written order
    std::vector<diagram::text::StatementPlace> placements;
};

}  // namespace app
