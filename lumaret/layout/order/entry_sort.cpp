#include "lumaret/layout/order/entry_sort.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumaret::layout::order {

SortResult sortEntries(const std::vector<ResolvedEntry>& entries, bool biasRight) {
    std::vector<const ResolvedEntry*> sortable;
    std::vector<const ResolvedEntry*> unsortable;
    for (const ResolvedEntry& entry : entries) {
        if (entry.barycenter && !std::isnan(*entry.barycenter))
            sortable.push_back(&entry);
        else
            unsortable.push_back(&entry);
    }
    std::sort(unsortable.begin(), unsortable.end(),
              [](const ResolvedEntry* a, const ResolvedEntry* b) { return a->i > b->i; });
    std::sort(sortable.begin(), sortable.end(),
              [biasRight](const ResolvedEntry* a, const ResolvedEntry* b) {
                  if (*a->barycenter < *b->barycenter) return true;
                  if (*b->barycenter < *a->barycenter) return false;
                  return biasRight ? a->i > b->i : a->i < b->i;
              });

    SortResult result;
    std::int64_t counter = 0;
    double sum = 0.0;
    double total = 0.0;
    const auto append = [&result](const ResolvedEntry& entry) {
        result.vs.insert(result.vs.end(), entry.vs.begin(), entry.vs.end());
    };
    const auto takeUnsortables = [&] {
        while (!unsortable.empty() && unsortable.back()->i <= counter) {
            append(*unsortable.back());
            unsortable.pop_back();
            ++counter;
        }
    };
    takeUnsortables();
    for (const ResolvedEntry* entry : sortable) {
        append(*entry);
        counter += static_cast<std::int64_t>(entry->vs.size());
        // A sortable entry always has its weight; a missing one adds nothing.
        const double w = entry->weight.value_or(0.0);
        sum += *entry->barycenter * w;
        total += w;
        takeUnsortables();
    }
    // What the counter never reached goes last, smallest i first.
    while (!unsortable.empty()) {
        append(*unsortable.back());
        unsortable.pop_back();
    }
    if (total > 0.0) {
        result.barycenter = sum / total;
        result.weight = total;
    }
    return result;
}

}  // namespace lumaret::layout::order
