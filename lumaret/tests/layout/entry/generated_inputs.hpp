/*
 * Builds input graphs for tests, either from given id lists or from a seed. The random builder
 * starts from the plain one, then shuffles the order and adds edges, groups, a chain and
 * constraints. Node table and nodeOrder are filled together at first, and the random builder can
 * then make them differ.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/entry/input_graph.hpp"

// Small layout problems for the component split and the sub-problems.
namespace lumaret::layout::testing {

inline InputGraph inputOf(const std::vector<std::string>& plain, const std::vector<std::string>& groupNodes = {}) {
    InputGraph input;
    for (const std::string& id : plain) {
        input.nodes[id] = NodeEntry{id, 1, 1, false, false};
        input.nodeOrder.push_back(id);
    }
    for (const std::string& id : groupNodes) {
        input.nodes[id] = NodeEntry{id, 0, 0, true, false};
        input.nodeOrder.push_back(id);
    }
    return input;
}

// Sparse random inputs: many components, loose nodes, group nodes, ids the
// node table lacks, repeated ids in the input order, self-links and repeats.
inline InputGraph randomInput(std::uint32_t seed) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1, so n must be above 0. Each draw moves the shared generator on, so adding
    // or reordering one changes what a seed produces from there on.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    const int plain = 3 + pick(40);
    const int groups = pick(6);
    std::vector<std::string> plainIds;
    for (int i = 0; i < plain; ++i) plainIds.push_back(pick(3) == 0 ? std::to_string(i * 7) : "n" + std::to_string(i));
    std::vector<std::string> groupIds;
    for (int i = 0; i < groups; ++i) groupIds.push_back("G" + std::to_string(i));
    InputGraph input = inputOf(plainIds, groupIds);
    std::shuffle(input.nodeOrder.begin(), input.nodeOrder.end(), rng);
    if (pick(3) == 0) input.nodeOrder.insert(input.nodeOrder.begin() + pick(plain), "ghost");
    if (pick(3) == 0) input.nodeOrder.push_back(input.nodeOrder[static_cast<std::size_t>(pick(plain))]);
    // Reads nodeOrder at each call, so it can also return group ids, and the repeated id gets a
    // double chance.
    const auto anyId = [&]() -> std::string {
        if (pick(12) == 0) return "ghost";
        return input.nodeOrder[static_cast<std::size_t>(pick(static_cast<int>(input.nodeOrder.size())))];
    };
    const int edges = pick(plain);
    for (int i = 0; i < edges; ++i) input.edges.push_back({i, anyId(), anyId(), 1, 0, 0});
    for (const std::string& id : groupIds) {
        GroupEntry group;
        group.id = id;
        for (int k = pick(4); k > 0; --k) group.members.push_back(anyId());
        // The draw covers the group itself and later ones, so self-parents and parent cycles
        // occur.
        if (pick(2) == 0) group.parent = groupIds[static_cast<std::size_t>(pick(groups))];
        input.groups.push_back(std::move(group));
    }
    if (pick(3) == 0)
        for (int k = pick(5); k > 0; --k) input.chains.push_back(anyId());
    for (int k = pick(4); k > 0; --k)
        input.constraints.push_back({anyId(), anyId(), ::layout::RankConstraintKind::same_rank});
    return input;
}

}  // namespace lumaret::layout::testing
