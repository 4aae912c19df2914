#pragma once

// Names for nodes and groups created on a flowchart canvas: prefix, "_" and
// the first number from the diagram's name count + 1 that neither the
// diagram nor the reserved set uses (compared byte for byte).

#include <string>
#include <string_view>
#include <unordered_set>

#include "app/app_state.hpp"

namespace app {

std::string make_fresh_node_name(const FlowchartState& state, std::string_view prefix,
                                 const std::unordered_set<std::string>& reserved);
std::string fresh_node_name(const FlowchartState& state, const std::unordered_set<std::string>& reserved);
std::string fresh_group_name(const FlowchartState& state, const std::unordered_set<std::string>& reserved);

}  // namespace app
