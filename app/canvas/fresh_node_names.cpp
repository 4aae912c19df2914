/*
 * Builds names of the form prefix_number that neither the diagram's node elements nor the caller's
 * reserved set holds.
 */
#include "app/canvas/fresh_node_names.hpp"

#include <cstdint>

namespace app {

// The name is checked but not claimed: a caller that needs several names has to add each one to
// reserved before asking for the next.
std::string make_fresh_node_name(const FlowchartState& state, std::string_view prefix,
                                 const std::unordered_set<std::string>& reserved) {
    // With three node elements the first try is node_4, then node_5 if that is taken.
    const std::size_t used = state.node_elements.size();
    // Past the names the diagram and the set hold there is always a free one.
    std::int64_t n = static_cast<std::int64_t>(used) + 1;
    std::string candidate;
    for (;;) {
        candidate.assign(prefix);
        candidate += '_';
        candidate += std::to_string(n);
        if (state.node_elements.find(candidate) == state.node_elements.end() && reserved.count(candidate) == 0) {
            return candidate;
        }
        ++n;
    }
}

std::string fresh_node_name(const FlowchartState& state, const std::unordered_set<std::string>& reserved) {
    return make_fresh_node_name(state, "node", reserved);
}

std::string fresh_group_name(const FlowchartState& state, const std::unordered_set<std::string>& reserved) {
    return make_fresh_node_name(state, "group", reserved);
}

}  // namespace app
