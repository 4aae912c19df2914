/*
 * Flattens resolved entries into one node list: mergeEntries hands entries to a callback that
 * appends their members, and supplies the combined barycentre and weight.
 */
#include "lumaret/layout/order/entry_sort.hpp"

namespace lumaret::layout::order {

SortResult sortEntries(const std::vector<ResolvedEntry>& entries, bool biasRight) {
    std::vector<const ResolvedEntry*> sortable;
    std::vector<const ResolvedEntry*> unsortable;
    SortResult result;
    const MergedWeight merged =
        mergeEntries(entries, biasRight, sortable, unsortable, [&result](const ResolvedEntry& entry) {
            result.vs.insert(result.vs.end(), entry.vs.begin(), entry.vs.end());
            // An entry fused from several records counts for more than one.
            return entry.vs.size();
        });
    result.barycenter = merged.barycenter;
    result.weight = merged.weight;
    return result;
}

}  // namespace lumaret::layout::order
