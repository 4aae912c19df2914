#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "lumaret/layout/entry/layered_records.hpp"

// Generated inputs of the layered layout, shared by the pinned layout dumps
// and the benchmarks, so that both lay out the same graphs.
namespace lumaret::layout::testing {

inline std::string generatedId(char prefix, int n) {
    std::string out(1, prefix);
    out += std::to_string(n);
    return out;
}

// About 1.5 edges per node: mostly forward edges between near nodes, as in
// real diagrams, with one in six running back; when asked, a third of the
// nodes in clusters nested three deep.
inline LayeredInput benchmarkInput(int nodes, bool clustered) {
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    LayeredInput input;
    for (int i = 0; i < nodes; ++i) {
        input.nodes.push_back({generatedId('n', i), 40.0f + pick(60), 20.0f + pick(30)});
    }
    for (int i = 0; i < nodes * 3 / 2; ++i) {
        const int v = pick(nodes);
        const int w = std::min(nodes - 1, v + 1 + pick(12));
        if (pick(6) == 0) input.edges.push_back({generatedId('n', w), generatedId('n', v)});
        else input.edges.push_back({generatedId('n', v), generatedId('n', w)});
    }
    if (!clustered) return input;
    const int groups = std::max(1, nodes / 30);
    for (int c = 0; c < groups; ++c) {
        InputGroup group;
        group.id = generatedId('g', c);
        if (c % 3 != 0) group.parent = generatedId('g', c - 1);
        input.groups.push_back(group);
    }
    for (int i = 0; i < nodes / 3; ++i) {
        input.groups[static_cast<std::size_t>(i * groups / (nodes / 3))].members.push_back(generatedId('n', i));
    }
    return input;
}

// A small graph of its own seed: any direction, random edges with cycles,
// multi-edges, self-loops, labels and longer minimum lengths, nodes of many
// sizes and of the default size, and for most seeds a few groups, nested or
// not, some with a direction of their own, and a constraint or two.
inline LayeredInput smallInput(std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    LayeredInput input;
    input.direction = static_cast<std::int32_t>(seed % 4);
    const int nodes = 2 + pick(14);
    // The layout takes node sizes from the known sizes, else the default.
    for (int i = 0; i < nodes; ++i) {
        input.nodes.push_back({generatedId('n', i), 0.0f, 0.0f});
        if (pick(8) != 0) {
            input.options.knownSizes[generatedId('n', i)] = {10.0f + pick(90), 10.0f + pick(50)};
        }
    }
    const int edges = pick(2 * nodes + 1);
    for (int i = 0; i < edges; ++i) {
        InputEdge edge;
        edge.source = generatedId('n', pick(nodes));
        edge.target = pick(8) == 0 ? edge.source : generatedId('n', pick(nodes));
        if (pick(6) == 0) edge.minlen = 2;
        if (pick(3) == 0) {
            edge.labelWidth = 10.0f + pick(40);
            edge.labelHeight = 8.0f + pick(12);
        }
        input.edges.push_back(edge);
    }
    if (seed % 3 != 0) {
        const int groups = 1 + pick(3);
        for (int c = 0; c < groups; ++c) {
            InputGroup group;
            group.id = generatedId('g', c);
            if (c > 0 && pick(2) == 0) group.parent = generatedId('g', pick(c));
            if (pick(3) == 0) group.direction = pick(4);
            group.insetTop = static_cast<float>(pick(25));
            group.insetSide = static_cast<float>(pick(12));
            if (pick(4) == 0) group.minWidth = 150.0f;
            input.groups.push_back(group);
        }
        // Each node in at most one group.
        for (int i = 0; i < nodes; ++i) {
            const int g = pick(groups + 2);
            if (g < groups) input.groups[static_cast<std::size_t>(g)].members.push_back(generatedId('n', i));
        }
    }
    if (seed % 4 == 1 && nodes > 1) {
        for (int i = 0; i < 1 + pick(2); ++i) {
            input.constraints.push_back({generatedId('n', pick(nodes)), generatedId('n', pick(nodes)),
                                         static_cast<::layout::RankConstraintKind>(pick(2))});
        }
    }
    input.options.boxEveryGroup = seed % 5 == 2;
    return input;
}

}  // namespace lumaret::layout::testing
