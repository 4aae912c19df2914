#pragma once

// The activity-tile layout of activity diagrams: the block tree of an
// activity graph, the records every pass of one run shares, and the passes.
// Blocks are measured bottom-up, placed top-down from the margin; notes,
// swimlanes, group frames and anchor nodes are then adjusted and every edge
// is routed orthogonally.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"
#include "layout/layout_input.hpp"

namespace diagram::layout {

// ---------------------------------------------------------------------------
// Spacing, node sizes and the context of one run

// Spacing of one run, taken from the layout input.
struct ActivityTileSpacing {
    float row_gap = 40.0f;     // between consecutive blocks, and head to branches
    float column_gap = 40.0f;  // between branch lanes
    float margin = 30.0f;      // placement origin, left edge of the first swimlane
    float lane_step = 20.0f;   // half the least width of a loop's back lane
    float group_padding = 0.0f;
    float group_padding_fallback = 20.0f;
    float group_title = 20.0f;
    float title_override = 0.0f;
    float self_loop_step = 20.0f;  // between nested self loops of one node
};

// Row gap, column gap and margin take the input's value only when it is
// above 0 (else 40, 40 and 30).
ActivityTileSpacing activity_tile_spacing(const ::layout::LayoutInput& input);

// The inset of a group frame: side padding on the left, right and below,
// title band on top.
struct ActivityGroupInset {
    float padding = 0.0f;
    float title = 0.0f;
};
ActivityGroupInset activity_group_inset(const ActivityTileSpacing& spacing);

// Node id to (width, height).
using ActivityNodeSizes = std::unordered_map<std::uint32_t, glm::vec2>;

inline constexpr glm::vec2 kActivityDefaultNodeSize{120.0f, 40.0f};

// The node's size, or 120 by 40 when the map has none.
glm::vec2 node_size_or_default(const ActivityNodeSizes& sizes, std::uint32_t node_id);

// What every pass reads; nothing in it changes while the passes run.
struct ActivityTileContext {
    const DiagramGraph& graph;
    const ActivityNodeSizes& sizes;
    ActivityTileSpacing spacing;
    ActivityGroupInset inset;
    const ActivityStructure& structure;
};

// ---------------------------------------------------------------------------
// Block tree

enum class ActivityBlockKind : std::uint8_t {
    Node = 0,
    Sequence = 1,
    If = 2,
    Switch = 3,
    While = 4,
    Repeat = 5,
    Fork = 6,  // fork and split nodes
    Group = 7,
};

struct ActivityBlock;
struct ActivityLoopIndex;

// Back lane width, extents left and right of the flow line, widest side node.
struct ActivityLoopExtents {
    float lane = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float widest = 0.0f;
};

struct ActivityBlock {
    ActivityBlock() = default;
    // has_end is set when end is not 0 and differs from the walk's stop node.
    ActivityBlock(ActivityBlockKind kind, std::uint32_t first, std::uint32_t end, std::uint32_t stop);

    ActivityBlockKind kind = ActivityBlockKind::Sequence;
    std::uint32_t first_node = 0;      // the node drawn, for a Node block
    std::uint32_t end_node = 0;        // merge or join that closes the block
    std::uint32_t exit_node = 0;       // Group: where the flow goes on after it
    std::uint32_t condition_node = 0;  // Repeat: its repeat-cond node
    std::uint32_t group_id = 0;        // Group: the subgraph
    std::vector<ActivityBlock> children;
    bool has_end = false;
    // If: the condition nodes in chain order; While, Repeat: backward steps.
    std::vector<std::uint32_t> extra_nodes;

    // Geometry, filled by measure.
    MergeState closing_class = MergeState::ordinary;
    std::int32_t special_child = -1;  // If: the branch that ends in a kill or detach
    float width = 0.0f;
    float height = 0.0f;
    float entry_x = 0.0f;  // flow line entering at the top, from the left edge
    float exit_x = 0.0f;   // flow line leaving at the bottom
    std::vector<float> child_y;
    std::vector<float> child_x;
    std::vector<float> lane_axis;
    float head_height = 0.0f;
    float body_height = 0.0f;
    bool has_body = false;
    float extra_gap = 0.0f;
    float lane_width = 0.0f;
    float left_gutter = 0.0f;  // relative to entry_x, negative
    float lane_centre = 0.0f;  // relative to entry_x
    float loop_bottom = 0.0f;  // relative to the block's top

    void measure(const ActivityTileContext& context);
    bool has_content(const ActivityTileContext& context) const;
    float branch_entry_gap(const ActivityTileContext& context) const;
    float stacked_height(const ActivityTileContext& context) const;
    ActivityLoopExtents loop_extents(const ActivityTileContext& context, float condition_width) const;

    // Places the block with its top-left corner at the origin.
    void place(const ActivityTileContext& context, LayoutResult& result, float x, float y) const;
    // Returns the gap used above the closing node and the y of its top.
    glm::vec2 place_closing(const ActivityTileContext& context, LayoutResult& result, float flow_x,
                            float top) const;
    void place_side_nodes(const ActivityTileContext& context, LayoutResult& result, float lane_x,
                          float lane_width, float from_y, float to_y) const;

    // Numbers this block and its descendants and records loops and refs.
    void index_loops(std::int32_t& counter, ActivityLoopIndex& index) const;
};

// Height of the first node drawn in the block: first children of non-empty
// sequences are followed down; 0 when that ends on no node.
float activity_first_node_height(const ActivityTileContext& context, const ActivityBlock& block);

// The block tree of an activity graph: a Sequence root whose children cover
// every node that is no note.
ActivityBlock build_activity_blocks(const DiagramGraph& graph, const plantuml::ActivityStructureIndex& index);

// ---------------------------------------------------------------------------
// Loop index

struct ActivityLoopRecord {
    ActivityBlockKind kind = ActivityBlockKind::While;  // While or Repeat
    std::int32_t block = 0;                             // the loop block's number
    std::uint32_t condition = 0;
    std::uint32_t head = 0;  // While: the condition; Repeat: the entry node
    std::vector<std::uint32_t> side_nodes;
    float left_gutter = 0.0f;
    float lane_centre = 0.0f;
    float loop_bottom = 0.0f;
    // Block numbers of the body: body_first up to, not including, body_end.
    std::uint32_t body_first = 0;
    std::uint32_t body_end = 0;
};

struct ActivityLoopIndex {
    // Loop condition node id to its record.
    std::unordered_map<std::uint32_t, ActivityLoopRecord> loops;
    // Node id to the ascending numbers of the blocks that name it.
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> refs;

    // Whether a block that names the node lies in the record's body.
    bool in_loop_body(const ActivityLoopRecord& record, std::uint32_t node_id) const;
};

// The index of a root block, numbered from 0.
ActivityLoopIndex build_activity_loop_index(const ActivityBlock& root);

// ---------------------------------------------------------------------------
// Passes after placement

void reserve_note_headroom(const DiagramGraph& graph, const plantuml::ActivityStructureIndex& index,
                           const ActivityTileContext& context, LayoutResult& result);
void layout_swimlanes(const DiagramGraph& graph, const ActivityTileContext& context, LayoutResult& result);
void place_activity_notes(const DiagramGraph& graph, const plantuml::ActivityStructureIndex& index,
                          const ActivityTileContext& context, LayoutResult& result);
void frame_activity_groups(const DiagramGraph& graph, const ActivityTileContext& context, LayoutResult& result);
void centre_anchor_nodes(const ActivityTileContext& context, LayoutResult& result);

// ---------------------------------------------------------------------------
// Edge routing (activity_routes*.cpp, activity_loop_routes.cpp,
// activity_goto_routes.cpp, outline_segment.cpp)

// Tables of one routing run, built once before the loop steps.
struct ActivityEdgeTables {
    // Target id to every edge into it, in edge order.
    std::unordered_map<std::uint32_t, std::vector<const DiagramEdge*>> incoming;
    // Target id to the break edges into it, in edge order.
    std::unordered_map<std::uint32_t, std::vector<const DiagramEdge*>> breaks;
    // (source id << 32 | target id) to the first edge with those ends.
    std::unordered_map<std::uint64_t, const DiagramEdge*> first_by_pair;
};

// Gives every edge whose ends have rectangles its route.
void route_activity_edges(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                          const ActivityLoopIndex& loops, LayoutResult& result);
// The node's out-edges of branch case, in index order.
std::vector<const DiagramEdge*> case_edges_of(const plantuml::ActivityStructureIndex& index, std::uint32_t node_id);

// Loop back paths and while exits; then break edges out of loop bodies.
void route_activity_loop_back_paths(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                                    const ActivityLoopIndex& loops, const ActivityEdgeTables& tables,
                                    LayoutResult& result);
void route_activity_loop_breaks(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                                const ActivityLoopIndex& loops, const ActivityEdgeTables& tables,
                                LayoutResult& result);

// Goto edges, through a lane search that keeps clear of nodes and routes.
void route_activity_goto_edges(const ActivityTileContext& context, LayoutResult& result);

// ---------------------------------------------------------------------------
// Driver

// Measures, numbers and places the tree, then notes, swimlanes, group frames
// and anchor centring: every step of the driver before edge routing.
void place_activity_tiles(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                          ActivityBlock& root, ActivityLoopIndex& loops, LayoutResult& result);

// Runs every pass in order over the graph; an empty result for a graph
// without nodes.
LayoutResult build_activity_tiles(const DiagramGraph& graph, const ActivityNodeSizes& sizes,
                                  const ActivityTileSpacing& spacing);

}  // namespace diagram::layout
