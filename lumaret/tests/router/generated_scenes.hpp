#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "lumaret/router/scene.hpp"

// Generated router scenes, shared by the tests and the benchmarks: nodes in
// ranks top to bottom, edges mostly one or two ranks down to a nearby
// column, one in ten running back up.
namespace lumaret::router::generated {

inline Scene layered_scene(int nodes, int edges, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    const int per_rank = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(nodes)))));
    Scene scene;
    for (int i = 0; i < nodes; ++i) {
        const float x = 160.0f * static_cast<float>(i % per_rank) + static_cast<float>(pick(20));
        const float y = 130.0f * static_cast<float>(i / per_rank);
        const float w = 40.0f + static_cast<float>(pick(60));
        const float h = 20.0f + static_cast<float>(pick(30));
        scene.nodes.push_back({static_cast<std::uint32_t>(i + 1), {x, y, x + w, y + h}});
    }
    for (int e = 0; e < edges; ++e) {
        const int v = pick(nodes);
        const int col = std::clamp(v % per_rank + pick(7) - 3, 0, per_rank - 1);
        const int rank = v / per_rank + 1 + pick(2);
        int w = rank * per_rank + col;
        if (w >= nodes) w = pick(nodes);
        if (w == v) w = (v + 1) % nodes;
        const bool back = pick(10) == 0;
        const std::uint32_t src = static_cast<std::uint32_t>((back ? w : v) + 1);
        const std::uint32_t dst = static_cast<std::uint32_t>((back ? v : w) + 1);
        scene.edges.push_back({static_cast<std::uint32_t>(e + 1), src, dst, 8.0f, 0.0f, {}, {}});
    }
    return scene;
}

}  // namespace lumaret::router::generated
