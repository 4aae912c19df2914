#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The working records of constraint conflict resolution, over whatever names
// the entries: node ids or node indices.
namespace lumaret::layout::order {

template <typename Member>
struct ConflictRecord {
    std::int32_t indegree = 0;
    std::vector<ConflictRecord*> in;
    std::vector<ConflictRecord*> out;
    std::vector<Member> members;
    std::int32_t i = 0;
    std::optional<double> barycenter;
    std::optional<double> weight;
    bool merged = false;
    bool processed = false;
};

// Source's members go before target's; the barycentres are weighed together.
template <typename Member>
void fuse(ConflictRecord<Member>& target, ConflictRecord<Member>& source) {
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
    std::vector<Member> members = std::move(source.members);
    members.insert(members.end(), target.members.begin(), target.members.end());
    target.members = std::move(members);
    if (total > 0.0) {
        target.barycenter = sum / total;
        target.weight = total;
    } else {
        target.barycenter.reset();
        target.weight.reset();
    }
    target.i = std::min(target.i, source.i);
    source.merged = true;
}

// Pops sources off the stack; each absorbs the records constrained to its
// left that it cannot be kept apart from.
template <typename Member>
void drain(std::vector<ConflictRecord<Member>*>& stack, std::vector<ConflictRecord<Member>*>& processed) {
    while (!stack.empty()) {
        ConflictRecord<Member>* t = stack.back();
        stack.pop_back();
        t->processed = true;
        processed.push_back(t);
        for (auto it = t->in.rbegin(); it != t->in.rend(); ++it) {
            ConflictRecord<Member>* u = *it;
            if (u->merged) continue;
            if (u->barycenter && t->barycenter && !(*u->barycenter >= *t->barycenter)) continue;
            fuse(*t, *u);
        }
        for (ConflictRecord<Member>* w : t->out) {
            w->in.push_back(t);
            if (--w->indegree == 0) stack.push_back(w);
        }
    }
}

}  // namespace lumaret::layout::order
