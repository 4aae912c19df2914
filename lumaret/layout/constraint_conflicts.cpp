/*
 * Fuses entries whose barycenters contradict a left-to-right constraint, so that the nodes
 * concerned travel as one block in the required order. resolveConstraintConflicts makes a record
 * per node and counts its incoming constraints; drain then visits records once all their left
 * neighbours are done and calls fuse on conflicts. Records that were not absorbed are returned in
 * the order of processing. The records point at each other inside the map, so none may be erased
 * during the run.
 */
#include "lumaret/layout/constraint_conflicts.hpp"

#include <algorithm>
#include <unordered_map>

namespace lumaret::layout::order {
namespace {

// The in list starts empty and grows as drain finishes the records to the left; indegree counts
// those still outstanding.
struct WorkRecord {
    std::int32_t indegree = 0;
    std::vector<WorkRecord*> in;
    std::vector<WorkRecord*> out;
    std::vector<std::string> vs;
    std::int32_t i = 0;
    std::optional<double> barycenter;
    std::optional<double> weight;
    bool merged = false;
    bool processed = false;
};

// Joins source into target with the weighted mean of both barycenters: 5 at weight 1 and 2 at
// weight 3 give 11 / 4 = 2.75. An entry with a weight must also have a barycenter.
void fuse(WorkRecord& target, WorkRecord& source) {
    double sum = 0.0;
    double total = 0.0;
    if (target.weight) {
        sum += *target.barycenter * *target.weight;
        total += *target.weight;
    }
    if (source.weight) {
        sum += *source.barycenter * *source.weight;
        total += *source.weight;
    }
    // The source is constrained to the left, so its nodes go in front.
    std::vector<std::string> vs = std::move(source.vs);
    vs.insert(vs.end(), target.vs.begin(), target.vs.end());
    target.vs = std::move(vs);
    if (total > 0.0) {
        target.barycenter = sum / total;
        target.weight = total;
    } else {
        // Without any weight there is no mean to form, and the record is left without a
        // barycenter.
        target.barycenter.reset();
        target.weight.reset();
    }
    target.i = std::min(target.i, source.i);
    source.merged = true;
}

// Pops sources off the stack; each absorbs the records constrained to its
// left that it cannot be kept apart from.
void drain(std::vector<WorkRecord*>& stack, std::vector<WorkRecord*>& processed) {
    while (!stack.empty()) {
        WorkRecord* t = stack.back();
        stack.pop_back();
        t->processed = true;
        processed.push_back(t);
        // Walked backwards because fuse prepends: with a and b finished in that order, taking b
        // and then a yields a, b, t.
        for (auto it = t->in.rbegin(); it != t->in.rend(); ++it) {
            WorkRecord* u = *it;
            if (u->merged) continue;
            // A left record with the strictly smaller barycenter is already in order and stays
            // separate: 3 before 5 is kept apart, while 5 before 3, a tie or a missing barycenter
            // is fused.
            if (u->barycenter && t->barycenter && !(*u->barycenter >= *t->barycenter)) continue;
            fuse(*t, *u);
        }
        for (WorkRecord* w : t->out) {
            w->in.push_back(t);
            if (--w->indegree == 0) stack.push_back(w);
        }
    }
}

}  // namespace

std::vector<ResolvedEntry> resolveConstraintConflicts(const std::vector<BarycenterEntry>& entries,
                                                      const Graph& constraints) {
    std::unordered_map<std::string, WorkRecord> records;
    std::vector<std::string> firstSeen;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const BarycenterEntry& entry = entries[k];
        if (!records.count(entry.v)) firstSeen.push_back(entry.v);
        WorkRecord record;
        record.vs = {entry.v};
        record.i = static_cast<std::int32_t>(k);
        record.barycenter = entry.barycenter;
        record.weight = entry.weight;
        // A repeated id overwrites the earlier record but keeps its place in firstSeen.
        records[entry.v] = std::move(record);
    }
    // Each tail's constraints in the order they were added, as a walk over
    // every constraint would meet them.
    for (const std::string& v : firstSeen) {
        WorkRecord& tail = records.at(v);
        constraints.forEachOutEdge(v, [&](const EdgeObj& e, const EdgeLabel&) {
            const auto head = records.find(e.w);
            // Constraints on nodes outside the entries have no effect.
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
        // Later decrements take this below 0, never back to 0, so drain cannot push the record
        // twice.
        record.indegree = 0;
        stack.push_back(&record);
        drain(stack, processed);
    }

    std::vector<ResolvedEntry> out;
    for (const WorkRecord* r : processed)
        if (!r->merged) out.push_back({r->vs, r->i, r->barycenter, r->weight});
    return out;
}

}  // namespace lumaret::layout::order
