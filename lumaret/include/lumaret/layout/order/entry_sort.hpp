#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/order/constraint_conflicts.hpp"

namespace lumaret::layout::order {

struct SortResult {
    std::vector<std::string> vs;
    std::optional<double> barycenter;  // set with weight when the weights add up above 0
    std::optional<double> weight;

    bool operator==(const SortResult&) const = default;
};

// Sorts the entries with a barycenter by it (ties by i, the larger i first
// under right bias) and lets the others in where their i says. Unsortable
// entries the position counter never reaches follow at the end, by
// ascending i; a barycenter that is not a number counts as none.
SortResult sortEntries(const std::vector<ResolvedEntry>& entries, bool biasRight);

}  // namespace lumaret::layout::order
