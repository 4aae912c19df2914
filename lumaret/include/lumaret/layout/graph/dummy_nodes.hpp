#pragma once

#include <cstdint>
#include <string>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// A zero-size "border" dummy under a fresh "<prefix><n>" id. A rank of 0 or
// more sets rank and order; a negative rank leaves both unset.
std::string insertBorderNode(Graph& g, const std::string& prefix, std::int32_t rank,
                             std::int32_t order);

}  // namespace lumaret::layout
