#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::order {

// The weighted mean order of a movable node's neighbours in the fixed
// layer. barycenter and weight are set together.
struct BarycenterEntry {
    std::string v;
    std::optional<double> barycenter;
    std::optional<double> weight;

    bool operator==(const BarycenterEntry&) const = default;
};

// One entry per given id, in the given order, from the in-edges of each id
// whose tail has an order. A node whose counted weights add up to 0 (none
// counted, or weights that cancel) gets no barycenter: it has nothing to be
// sorted by.
std::vector<BarycenterEntry> barycenter(const Graph& g, const std::vector<std::string>& movable);

}  // namespace lumaret::layout::order
