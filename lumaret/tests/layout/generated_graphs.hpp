#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// Generated graphs for whole staged layouts, and the box checks their tests
// make, shared by the runs with and without a router reserve.
namespace lumaret::layout::testing {

inline constexpr double kEps = 1e-6;

struct Box {
    double x0, y0, x1, y1;
};

inline Box boxOf(const NodeLabel& n) { return {n.x - n.width / 2, n.y - n.height / 2, n.x + n.width / 2, n.y + n.height / 2}; }

inline bool overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 - kEps && b.x0 < a.x1 - kEps && a.y0 < b.y1 - kEps && b.y0 < a.y1 - kEps;
}

inline bool contains(const Box& outer, const Box& inner) {
    return outer.x0 <= inner.x0 + kEps && outer.y0 <= inner.y0 + kEps && inner.x1 <= outer.x1 + kEps &&
           inner.y1 <= outer.y1 + kEps;
}

inline bool onBoundary(const Box& b, const Point& p) {
    const bool inside = p.x >= b.x0 - kEps && p.x <= b.x1 + kEps && p.y >= b.y0 - kEps && p.y <= b.y1 + kEps;
    const bool onSide = std::abs(p.x - b.x0) < kEps || std::abs(p.x - b.x1) < kEps || std::abs(p.y - b.y0) < kEps ||
                        std::abs(p.y - b.y1) < kEps;
    return inside && onSide;
}

struct Scene {
    std::uint32_t seed;
    const char* rankdir;
    int leaves;
    int clusters;
};

// Random leaves of varied sizes, clusters nested up to three deep, and edges
// that close cycles, run flat (minlen 0), span two ranks, loop on a node or
// carry a label on any side. Edges join leaves only; their names are the
// prefix and a number.
inline Graph generatedGraph(const Scene& scene, const std::string& edgePrefix = "e") {
    std::mt19937 rng(scene.seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    Graph g(GraphOptions{true, true, true});
    GraphLabel label;
    label.rankdir = scene.rankdir;
    label.nodesep = 20;
    label.ranksep = 30;
    label.edgesep = 10;
    g.setGraph(label);
    for (int c = 0; c < scene.clusters; ++c) {
        g.setNode("c" + std::to_string(c));
        if (c > 0 && pick(3) != 0) g.setParent("c" + std::to_string(c), "c" + std::to_string(pick(c)));
    }
    for (int i = 0; i < scene.leaves; ++i) {
        NodeLabel node;
        node.width = 20 + pick(60);
        node.height = 10 + pick(30);
        const std::string id = "n" + std::to_string(i);
        g.setNode(id, node);
        // The first leaves fill every cluster; the rest land anywhere.
        const int cluster = i < scene.clusters ? i : pick(scene.clusters + 2) - 2;
        if (cluster >= 0) g.setParent(id, "c" + std::to_string(cluster));
    }
    const int edges = scene.leaves * 3 / 2;
    for (int e = 0; e < edges; ++e) {
        const std::string v = "n" + std::to_string(pick(scene.leaves));
        const std::string w = pick(10) == 0 ? v : "n" + std::to_string(pick(scene.leaves));
        EdgeLabel edge;
        const int kind = pick(8);
        edge.minlen = kind == 0 ? 0 : kind == 1 ? 2 : 1;
        if (pick(3) == 0) {
            edge.width = 24;
            edge.height = 12;
            edge.labelpos = std::string(1, "lrc"[pick(3)]);
        }
        g.setEdge(v, w, &edge, edgePrefix + std::to_string(e));
    }
    return g;
}

inline std::vector<Scene> scenes() {
    std::vector<Scene> out;
    for (const char* dir : {"tb", "bt", "lr", "rl"}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            out.push_back({seed, dir, 6 + static_cast<int>(seed) * 4, static_cast<int>(seed % 4)});
        }
    }
    return out;
}

// Generated inputs through the door of the layered layout.
inline LayeredInput generatedInput(std::uint32_t seed, std::int32_t direction) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    LayeredInput input;
    input.direction = direction;
    const int nodes = 10 + static_cast<int>(seed) * 3;
    for (int i = 0; i < nodes; ++i) {
        input.nodes.push_back({"n" + std::to_string(i), 30.0f + pick(50), 20.0f + pick(30)});
    }
    for (int i = 0; i < nodes * 3 / 2; ++i) {
        InputEdge edge{"n" + std::to_string(pick(nodes)), "n" + std::to_string(pick(nodes))};
        if (pick(3) == 0) {
            edge.labelWidth = 30;
            edge.labelHeight = 14;
        }
        input.edges.push_back(edge);
    }
    const int groups = 1 + static_cast<int>(seed % 3);
    for (int c = 0; c < groups; ++c) {
        InputGroup group;
        group.id = "g" + std::to_string(c);
        if (c > 0) group.parent = "g" + std::to_string(c - 1);
        group.insetTop = 20;
        group.insetSide = 8;
        input.groups.push_back(group);
    }
    for (int i = 0; i < nodes / 2; ++i) input.groups[static_cast<std::size_t>(i % groups)].members.push_back("n" + std::to_string(i));
    return input;
}

}  // namespace lumaret::layout::testing
