#pragma once

// Laying out a class diagram whose boxes, edges and groups the layout
// request already holds: the engine places them, groups without an engine
// box are fitted around their members, then the edge router, else the
// initial router, else straight and box-to-box routes draw the edges.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/flowchart/engine_stage.hpp"
#include "layout/layout_input.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout::classdiag {

struct ClassLayoutResult {
    LayoutResult layout;  // keyed by the graph's ids
    ClassRenderData render_data;
};

// Group box of members without an engine box: 16 beside and 12 below the
// members, the title band (20 when not above 0) above them.
ui2::Rect fit_group_around(const geometry::Bounds& members, float title_band) noexcept;

// Results are keyed by the graph's ids: edge_slots names the graph edge of
// each input edge (input position + 1 when it does not hold one per edge),
// and without a graph a node's id is its input position + 1. An input
// without nodes gives an empty result. Engine and router exceptions pass.
ClassLayoutResult compute_class_layout_full(const ::layout::ILayoutEngine& engine, ::layout::LayoutInput input,
                                            std::vector<CanonicalEdge> edges, std::vector<std::uint32_t> edge_slots,
                                            ClassRenderData render_data,
                                            const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                            IEdgeRouter* router, const DiagramGraph* graph, const LayoutConfig& config,
                                            const IInitialEdgeRouter* initial_router);

// The engine step alone: the boxes it placed, groups without an engine box
// fitted around their members, its layered structure; nothing routed.
StructureLayout compute_class_structure(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                                        const std::vector<CanonicalEdge>& edges,
                                        const std::vector<std::uint32_t>& edge_slots,
                                        const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                        const DiagramGraph* graph, const LayoutConfig& config);

// The full layout of the request; its input, edges, edge slots and render
// data are moved into the call.
ClassLayoutResult run_class_layout(ClassLayoutRequest& request, const ::layout::ILayoutEngine& engine);
// The structure of the request, which stays as it was.
StructureLayout run_class_structure_request(const ClassLayoutRequest& request, const ::layout::ILayoutEngine& engine);

}  // namespace diagram::layout::classdiag
