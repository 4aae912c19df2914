#pragma once

// Laying out an ER diagram: every relationship between one pair of entities
// (and every self-relationship of one entity) goes to the engine as one
// edge; the engine's answer is handed back to each relationship of the pair
// in its own direction, and then routed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/er/er_box.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {
class IEdgeRouter;
class IInitialEdgeRouter;
}  // namespace diagram::layout

namespace diagram::layout::erdiag {

// One engine pass over the folded relationships.
struct ErEngineRun {
    ::layout::LayoutInput input;                     // the caller's, with one edge per entity pair
    std::vector<std::uint32_t> folded_ids;           // 1, 2, ... in folded order
    std::vector<CanonicalEdge> folded_canonical;     // the representative's, or empty past the list's end
    std::vector<std::optional<std::size_t>> input_to_folded;  // set for representatives only
    LayoutResult core;  // boxes by node number, routes by folded id, the engine's layered record
};

// The two ends of a layout edge, the smaller first.
std::pair<std::string, std::string> er_pair_key(const std::string& a, const std::string& b);

// Copies the input into run.input with only the first edge of every pair
// key, in input order.
void fold_parallel_relationships(ErEngineRun& run, const ::layout::LayoutInput& input,
                                 const std::vector<CanonicalEdge>& canonical);
// Folds and runs the engine on the folded input; routes come back in the
// canonical direction of their representatives.
void run_er_engine_pass(ErEngineRun& run, const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                        const std::vector<CanonicalEdge>& canonical,
                        const std::unordered_map<std::string, std::uint32_t>& node_numbers,
                        const DiagramGraph* graph);
// The engine's layered record keyed by relationship edge id: each
// relationship gets its pair's chain, reversed when its canonical first end
// is not the representative's, and shares the representative's chain; only
// representatives keep a label size.
std::optional<LayeredStructure> unfold_engine_routes(std::optional<LayeredStructure> record, const ErEngineRun& run,
                                                     const std::vector<std::uint32_t>& edge_ids,
                                                     const std::vector<CanonicalEdge>& canonical);

// Node and edge ids of the result are the 1-based positions of the input's
// nodes and edges. A relationship whose ends are not both entities gets no
// route from the engine and is reported in the log.
LayoutResult compute_er_layout_full(const ::layout::ILayoutEngine& engine, ::layout::LayoutInput input,
                                    std::vector<CanonicalEdge> canonical, ErRenderData render_data,
                                    bool keep_routing_snapshot, IEdgeRouter* router, const DiagramGraph* graph,
                                    const LayoutConfig& config, const IInitialEdgeRouter* initial_router);
// The entity boxes as the engine placed them, keyed as the full layout keys
// them, with the layered record keyed by relationship; nothing routed.
StructureLayout compute_er_layout_structure(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                                            const std::vector<CanonicalEdge>& canonical, const DiagramGraph* graph,
                                            const LayoutConfig& config);

// One node per entity (named by the entity, sized by its box), one edge per
// relationship between two entities of the model, in model order, turned as
// the relationships are oriented; the canonical edges keep the model's
// order of ends. Relationships with an end that names no node of the graph
// are left out, as the graph leaves them out, so that edge i is graph edge i.
ErLayoutRequest build_er_layout_request(const diagram::erdiag::ErDiagramModel& model, const DiagramGraph& graph,
                                        const ErBoxStyle& style);

// The full entry moves the request's input, edges and render data out.
LayoutResult run_er_layout(ErLayoutRequest& request, const ::layout::ILayoutEngine& engine);
// The structure of the request, which stays as it was.
StructureLayout run_er_structure_request(const ErLayoutRequest& request, const ::layout::ILayoutEngine& engine);

}  // namespace diagram::layout::erdiag
