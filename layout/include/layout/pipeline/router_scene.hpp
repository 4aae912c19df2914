#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/pipeline/column_pass.hpp"
#include "layout/routing/column_refitter.hpp"
#include "lumaret/router/scene.hpp"

namespace diagram::layout {

// Tells whether a cached router session still fits a graph.
struct GraphTopologyKey {
    std::uint64_t hash = 0;
    std::uint64_t node_count = 0;
    std::uint64_t edge_count = 0;

    bool operator==(const GraphTopologyKey&) const = default;
};

// Straight lead kept before an arrow head in the router's scene.
inline constexpr float kSceneArrowLength = 11.0f;

inline constexpr std::string_view kBarSceneRefusal =
    "the product does not route a graph with a fork/join bar (the engine's geometry stands), so it has no scene "
    "to dump";

// The in-house router's scene: placed nodes as obstacles; edges between two
// placed nodes; edges with another end kept as frame edges; plain self-loops
// apart. Invisible and unrouted edges are left out. Every list is sorted by
// id; the structure, when given, travels with the scene.
lumaret::router::Scene build_router_scene(const DiagramGraph& graph, const LayoutResult& layout,
                                          const LayeredStructure* structure, float arrow_len);

GraphTopologyKey graph_topology_key(const DiagramGraph& graph);

// False for a graph with a fork/join bar, which the router does not route.
bool is_lumaret_routable(const DiagramGraph& graph);

// The scene the router would see for a stored layout, with labels, frames
// and label sizes, ready for the scene writer; or the refusal of a graph
// the router does not route.
struct SceneDumpOutcome {
    std::optional<lumaret::router::SceneDump> dump;
    ColumnPassStats column_pass;
    std::string error;  // empty with a dump
};

SceneDumpOutcome dump_router_scene(const DiagramGraph& graph, const LayoutResult& layout,
                                   const ::layout::IColumnRefitter& refitter);

}  // namespace diagram::layout
