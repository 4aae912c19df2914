#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The barycenter and weight of a merge, set together when the weights add up
// above 0.
struct MergedWeight {
    std::optional<double> barycenter;
    std::optional<double> weight;
};

// The entry sort over any record with i, barycenter and weight: the records
// with a barycenter by it (ties by i, the larger i first under right bias),
// the others let in where the position counter reaches their i, and those it
// never reaches at the end by ascending i; a barycenter that is not a number
// counts as none. append(record) adds a record's nodes in its place and
// returns how many. sortable and unsortable are scratch lists.
template <typename Entry, typename Append>
MergedWeight mergeEntries(const std::vector<Entry>& entries, bool biasRight, std::vector<const Entry*>& sortable,
                          std::vector<const Entry*>& unsortable, Append&& append) {
    sortable.clear();
    unsortable.clear();
    for (const Entry& entry : entries) {
        if (entry.barycenter && !std::isnan(*entry.barycenter))
            sortable.push_back(&entry);
        else
            unsortable.push_back(&entry);
    }
    std::sort(unsortable.begin(), unsortable.end(), [](const Entry* a, const Entry* b) { return a->i > b->i; });
    std::sort(sortable.begin(), sortable.end(), [biasRight](const Entry* a, const Entry* b) {
        if (*a->barycenter < *b->barycenter) return true;
        if (*b->barycenter < *a->barycenter) return false;
        return biasRight ? a->i > b->i : a->i < b->i;
    });

    std::int64_t counter = 0;
    double sum = 0.0;
    double total = 0.0;
    const auto takeUnsortables = [&] {
        while (!unsortable.empty() && unsortable.back()->i <= counter) {
            append(*unsortable.back());
            unsortable.pop_back();
            ++counter;
        }
    };
    takeUnsortables();
    for (const Entry* entry : sortable) {
        counter += static_cast<std::int64_t>(append(*entry));
        // A sortable entry always has its weight; a missing one adds nothing.
        const double w = entry->weight.value_or(0.0);
        sum += *entry->barycenter * w;
        total += w;
        takeUnsortables();
    }
    while (!unsortable.empty()) {
        append(*unsortable.back());
        unsortable.pop_back();
    }
    MergedWeight merged;
    if (total > 0.0) {
        merged.barycenter = sum / total;
        merged.weight = total;
    }
    return merged;
}

// mergeEntries over resolved entries, their nodes in the result.
SortResult sortEntries(const std::vector<ResolvedEntry>& entries, bool biasRight);

}  // namespace lumaret::layout::order
