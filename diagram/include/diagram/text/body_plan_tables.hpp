#pragma once

// Order tables that a body plan reports and that travel with a written
// document.

#include <string>
#include <vector>

namespace diagram::text {

// Per block, the members each region received, in step order.
struct BlockMembers {
    std::string block;
    std::vector<std::vector<std::string>> regions;
};

// Where a kept statement stands in a written body.
struct StatementPlace {
    std::string key;
    std::string home;    // innermost open block, empty at top level
    std::string before;  // next step at the same depth; empty when the block closes first
};

}  // namespace diagram::text
