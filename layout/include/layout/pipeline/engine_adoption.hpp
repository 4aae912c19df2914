#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"

namespace diagram {

class DiagramGraph;

// One diagram edge as handed to an engine by its end names; reversed when the
// engine got it with its ends swapped.
struct CanonicalEdge {
    std::string source;
    std::string target;
    std::uint8_t reversed = 0;
};

}  // namespace diagram

namespace diagram::layout {

// How the engine's string ids map back to the graph's ids.
struct EngineIdMaps {
    std::unordered_map<std::string, std::uint32_t> node_ids;
    std::vector<std::uint32_t> edge_slots;  // the diagram edge of the engine's i-th edge
    std::vector<CanonicalEdge> edges;       // in the engine's edge order
    std::unordered_map<std::string, std::uint32_t> group_ids;
};

// The spacing settings of the input, as a result records them.
AppliedSpacing spacing_of(const ::layout::LayoutInput& input);
// Reverses the polyline and the layered path of every edge the engine got
// with its ends swapped.
void reverse_reversed_routes(::layout::LayoutOutput& output, const EngineIdMaps& maps);
// Runs the engine and keys its answer by the graph's ids: the routes of
// reversed edges are turned to run from source to target.
LayoutResult run_engine_layout(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                               const ::layout::NodeOverrideMap& overrides, const EngineIdMaps& maps,
                               const DiagramGraph* graph);
// Node boxes, routes and group boxes of an engine answer by the graph's ids;
// ids the maps lack are dropped, engine edges past the slots ignored. With a
// graph, the layered engine's structure (when it left one with ranks) is
// adopted too.
LayoutResult assemble_layout_result(const ::layout::LayoutOutput& output, const EngineIdMaps& maps,
                                    const DiagramGraph* graph, const AppliedSpacing& spacing);

}  // namespace diagram::layout
