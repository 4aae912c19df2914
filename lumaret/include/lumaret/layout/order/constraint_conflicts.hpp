#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/barycenter.hpp"

namespace lumaret::layout::order {

// A block of nodes that the entry sort keeps together. i is the smallest
// input index among its entries; barycenter and weight are set together.
struct ResolvedEntry {
    std::vector<std::string> vs;
    std::int32_t i = 0;
    std::optional<double> barycenter;
    std::optional<double> weight;

    bool operator==(const ResolvedEntry&) const = default;
};

// Reconciles the entries with the constraint graph (an edge a -> b keeps a
// left of b): a constraint the barycenters contradict, or cannot judge,
// fuses the two entries into one block, a's nodes first. Entries on a cycle
// of constraints, which no builder makes, are kept after the rest with
// those constraints ignored.
std::vector<ResolvedEntry> resolveConstraintConflicts(const std::vector<BarycenterEntry>& entries,
                                                      const Graph& constraints);

}  // namespace lumaret::layout::order
