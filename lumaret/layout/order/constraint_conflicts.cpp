#include "lumaret/layout/order/constraint_conflicts.hpp"

#include "conflict_records.hpp"

#include <algorithm>
#include <unordered_map>

namespace lumaret::layout::order {
namespace {

using WorkRecord = ConflictRecord<std::string>;

}  // namespace

std::vector<ResolvedEntry> resolveConstraintConflicts(const std::vector<BarycenterEntry>& entries,
                                                      const Graph& constraints) {
    std::unordered_map<std::string, WorkRecord> records;
    std::vector<std::string> firstSeen;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const BarycenterEntry& entry = entries[k];
        if (!records.count(entry.v)) firstSeen.push_back(entry.v);
        WorkRecord record;
        record.members = {entry.v};
        record.i = static_cast<std::int32_t>(k);
        record.barycenter = entry.barycenter;
        record.weight = entry.weight;
        records[entry.v] = std::move(record);
    }
    // Each tail's constraints in the order they were added, as a walk over
    // every constraint would meet them.
    for (const std::string& v : firstSeen) {
        WorkRecord& tail = records.at(v);
        constraints.forEachOutEdge(v, [&](const EdgeObj& e, const EdgeLabel&) {
            const auto head = records.find(e.w);
            if (head == records.end()) return;
            ++head->second.indegree;
            tail.out.push_back(&head->second);
        });
    }

    std::vector<WorkRecord*> stack;
    for (const std::string& v : firstSeen)
        if (records.at(v).indegree == 0) stack.push_back(&records.at(v));
    std::vector<WorkRecord*> processed;
    drain(stack, processed);

    // Records on a constraint cycle never reach indegree 0. Release them one
    // at a time, first-seen order, so that none of their nodes is lost.
    for (const std::string& v : firstSeen) {
        WorkRecord& record = records.at(v);
        if (record.processed || record.indegree == 0) continue;
        record.indegree = 0;
        stack.push_back(&record);
        drain(stack, processed);
    }

    std::vector<ResolvedEntry> out;
    for (const WorkRecord* r : processed)
        if (!r->merged) out.push_back({r->members, r->i, r->barycenter, r->weight});
    return out;
}

}  // namespace lumaret::layout::order
