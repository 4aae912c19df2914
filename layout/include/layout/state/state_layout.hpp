#pragma once

// The state diagram layout: the graph built from the model, the engine run,
// note placement, routing and the box repairs after routing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/diagram_type.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_debug_report.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/note_link.hpp"
#include "diagram/layout/router_tuning.hpp"
#include "diagram/layout/state_labels.hpp"
#include "diagram/statediag/state_model.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/flowchart/engine_stage.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"
#include "layout/state/state_layout_config.hpp"

namespace diagram::layout {
class IEdgeRouter;
}

namespace diagram::layout::statediag {

bool is_pseudo_state_kind(diagram::statediag::StateKind kind) noexcept;
StateLayoutConfig make_state_layout_config(float node_spacing, float layer_spacing, float grid_snap,
                                           float edge_label_pad, LabelTextFormat notation);

// The graph of a state diagram and the tables the later passes share. A
// composite state's placeholder node is hidden and named like its subgraph;
// entry and exit points on a composite carry box role 1 and 2.
struct StateGraphBuild {
    DiagramGraph graph;
    std::unordered_set<std::string> composite_ids;
    std::unordered_map<std::uint32_t, std::size_t> edge_transition;  // edge id to transition index
    std::unordered_map<std::string, std::uint32_t> node_of_state;    // also note node names
    std::unordered_map<std::string, std::uint32_t> subgraph_of_composite;
    std::unordered_map<std::uint32_t, glm::vec2> node_sizes;  // all but composite placeholders
    std::unordered_set<std::uint32_t> pseudo_nodes;
    std::unordered_set<std::uint32_t> composite_nodes;
    std::unordered_map<std::string, std::uint32_t> node_of_note;
    std::vector<std::string> note_names;  // in creation order
    std::unordered_map<std::string, ::layout::NotePlacementSide> note_sides;
    std::unordered_set<std::uint32_t> backward_edges;  // written upward or leftward
    std::vector<parser::ParseError> diagnostics;       // repeated names, containment loops
};

// The label of a transition the label blocks do not cover: half its size
// plus 3 on each axis, and the 1-based concurrency lane holding both ends (0:
// none).
struct LaneLabel {
    std::uint32_t edge_id = 0;
    glm::vec2 half_extent{0.0f};
    float lane = 0.0f;

    bool operator==(const LaneLabel&) const = default;
};

struct StateLayoutCore {
    StateGraphBuild build;
    LayoutResult layout;
    std::optional<::layout::LayeredData> layered_data;  // what the engine left besides positions
    std::vector<TransitionLabelMeasure> label_blocks;
    std::vector<LaneLabel> lane_labels;
};

struct StateLayoutResult {
    DiagramGraph graph;
    LayoutResult layout;
    std::optional<::layout::LayeredData> layered_data;
    std::vector<ui2::Rect> note_boxes;  // parallel to note_names; zero for a note without a box
    std::vector<std::string> note_names;
    std::unordered_map<std::string, std::uint32_t> node_of_state;
    std::unordered_map<std::uint32_t, std::size_t> edge_transition;
    std::vector<TransitionLabelMeasure> label_blocks;
    std::vector<LaneLabel> lane_labels;
    std::optional<LayoutDebugReport> debug_report;
    std::vector<parser::ParseError> diagnostics;
};

struct StateLayoutSettings {
    bool nested_composites = false;
    float padding = 25.0f;
    glm::vec2 spacing{50.0f, 50.0f};
};

// Some composite lists another composite among its children.
bool has_nested_composites(const diagram::statediag::StateDiagramModel& model);
StateLayoutSettings state_layout_settings(const diagram::statediag::StateDiagramModel& model, DiagramType kind);
// One box per name, in order: its node's box, or a zero box. out is cleared.
void boxes_for_names(std::span<const std::string> names, const std::unordered_map<std::string, std::uint32_t>& ids,
                     const LayoutResult& layout, std::vector<ui2::Rect>& out);

// Graph build.
StateGraphBuild build_state_graph(const diagram::statediag::StateDiagramModel& model, const StateLayoutConfig& config);
void add_composite_subgraphs(const diagram::statediag::StateDiagramModel& model, StateGraphBuild& build,
                             const std::unordered_map<std::string, std::string>& parents,
                             const StateLayoutConfig& config);
void link_composite_parents(const diagram::statediag::StateDiagramModel& model, StateGraphBuild& build,
                            const std::unordered_map<std::string, std::string>& parents);
// The note node name of the note this one hangs on, else its state's name.
std::string note_target_name(const diagram::statediag::StateDiagramModel& model, std::size_t index);

// Engine input.
struct StateEngineInput {
    ::layout::LayoutInput input;
    EngineIdMaps maps;  // node and group ids by name, graph edge per engine edge
};
StateEngineInput build_state_engine_input(const StateGraphBuild& build, const StateLayoutConfig& config);

// Label sizes of labelled transitions the blocks leave out. out is cleared.
void measure_lane_labels(const DiagramGraph& graph, std::span<const TransitionLabelMeasure> label_blocks,
                         const MetricsFn& text_metrics, LabelTextFormat notation, std::vector<LaneLabel>& out);

// Core: graph, engine input, label sizes, engine run, note placement. The
// model must have states.
StateLayoutCore run_state_layout_core(const ::layout::ILayoutEngine& engine,
                                      const diagram::statediag::StateDiagramModel& model,
                                      const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                      const std::optional<RouterTuning>& track_reserve);
// Moves the notes beside what they annotate, clear of placed boxes; true when
// a note moved.
bool place_state_notes(const diagram::statediag::StateDiagramModel& model, StateLayoutCore& core,
                       const LayoutConfig& layout_config, LayoutResult& layout, float gap);

// Box fitting after routing.
struct TransitionEnds {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
};
using TransitionEndMap = std::unordered_map<std::uint32_t, TransitionEnds>;
using CompositeBoxMap = std::unordered_map<std::uint32_t, ui2::Rect>;
using CompositeSubgraphMap = std::unordered_map<std::uint32_t, std::uint32_t>;

TransitionEndMap collect_transition_endpoints(const StateGraphBuild& build,
                                              const diagram::statediag::StateDiagramModel& model);
NodeBoxMap capture_node_boxes(const LayoutResult& layout);
CompositeBoxMap capture_composite_boxes(const LayoutResult& layout, const StateGraphBuild& build);
CompositeSubgraphMap collect_composite_subgraphs(const StateGraphBuild& build);
void snap_route_ends_to_boxes(LayoutResult& layout, const TransitionEndMap& ends, const CompositeBoxMap& composites,
                              bool horizontal);
void grow_subgraph_boxes_around_routes(LayoutResult& layout, const TransitionEndMap& ends, const NodeBoxMap& nodes,
                                       const CompositeBoxMap& composites, const CompositeSubgraphMap& subgraphs);
void grow_subgraph_boxes_around_nested(LayoutResult& layout);
void pad_concurrency_lanes(const DiagramGraph& graph, LayoutResult& layout, float padding);
void follow_moved_boundary_pins(const DiagramGraph& graph, LayoutResult& layout);

// Entries.
StateLayoutResult compute_state_layout_full(const ::layout::ILayoutEngine& engine,
                                            const diagram::statediag::StateDiagramModel& model,
                                            const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                            IEdgeRouter* router, bool debug_report,
                                            const std::optional<RouterTuning>& track_reserve);
// The boxes and frames the engine placed, keyed by the graph the full
// layout builds, with the states' node ids; nothing routed. Empty without
// states.
StructureLayout compute_state_structure(const ::layout::ILayoutEngine& engine,
                                        const diagram::statediag::StateDiagramModel& model,
                                        const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                        const std::optional<RouterTuning>& track_reserve);

struct StateLayoutRequest {
    const diagram::statediag::StateDiagramModel* model = nullptr;
    const StateLayoutConfig* state_config = nullptr;
    bool debug_report = false;
    LayoutConfig config;
    IEdgeRouter* router = nullptr;
    std::optional<RouterTuning> track_reserve;
};
// A request without a model or configuration gives an empty result.
StateLayoutResult run_state_layout(const StateLayoutRequest& request, const ::layout::ILayoutEngine& engine);
StructureLayout run_state_structure_request(const StateLayoutRequest& request, const ::layout::ILayoutEngine& engine);

// Reconciling a rebuilt view with its reference layout.
struct StateViewArguments {
    const std::unordered_map<std::string, std::uint32_t>* node_of_state = nullptr;
    std::span<const TransitionLabelMeasure> label_blocks;
    std::span<const LaneLabel> lane_labels;
    const LayoutResult* reference = nullptr;  // may be null
};
void reconcile_state_view(LayoutResult& current, const DiagramGraph& graph, const StateViewArguments& arguments,
                          const LayoutConfig& config, std::vector<PlacedLabel>& placement,
                          std::vector<PlacedLabel>& anchors);
// Where the segment p-q first enters the box, or q when p is inside it.
glm::vec2 clip_segment_to_box_entry(glm::vec2 p, glm::vec2 q, float x0, float y0, float width, float height) noexcept;
struct TaggedBox {
    std::uint32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
geometry::Bounds& extend_bounds_by_boxes(geometry::Bounds& bounds, const TaggedBox* boxes, std::size_t count);

}  // namespace diagram::layout::statediag
