#pragma once

// What the user is doing with the active diagram on the canvas: the
// selection, the drags in progress, the marquee, the inline label edit and
// the highlight drawn around the selection.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/canvas/canvas_selection.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "layout/routing/subgraph_fit.hpp"
#include "diagram/interaction/gantt_drag_mode.hpp"

namespace diagram {
class DiagramGraph;
}
namespace diagram::layout::gantt {
struct GanttLayoutResult;
}

namespace app {

// Nodes drawn as neighbours of the selection and edges incident to it.
struct SelectionHighlight {
    std::unordered_set<std::string> node_names;
    std::unordered_set<std::uint32_t> edge_ids;  // numeric graph ids
    std::uint64_t cached_revision = 0;           // the selection revision the sets were made for

    void clear();
};

// Recomputes the highlight of the selected node names, or, without one that
// resolves, of the selected edge (numeric id, 0 for none).
void compute_selection_highlight(const diagram::DiagramGraph& graph, const std::unordered_set<std::string>& selected,
                                 std::uint32_t selected_edge, SelectionHighlight& highlight);
// Adds the name of a graph node when it exists and is named.
void add_node_name(const diagram::DiagramGraph& graph, std::uint32_t node_id, std::unordered_set<std::string>& names);

enum class DropTargetKind : std::uint8_t { none = 0, top_level = 1, subgraph = 2, node = 3 };

// What a node drag started from; the references are null unless it has a drop target.
struct DragStartSnapshot {
    DropTargetKind kind = DropTargetKind::none;
    const std::unordered_set<std::string>* selection = nullptr;
    const std::unordered_map<std::string, glm::vec4>* bounds = nullptr;
    std::uint32_t subgraph_id = 0;  // the target subgraph when the kind is subgraph
};

inline constexpr glm::vec2 kNoDragPointer{-1e9f, -1e9f};

struct NodeDragState {
    bool active = false;
    std::int32_t mode = 0;
    std::uint32_t graph_node = 0;      // the pressed flowchart node; 0 when the press hit no graph node
    std::string anchor_id;             // the pressed node; a drag is pending while set and inactive
    std::string anchor_part;           // kept by reset
    std::string dragged_subgraph;      // the anchor when it names a subgraph
    glm::vec2 anchor_start{0.0f, 0.0f};    // diagram units
    glm::vec2 press_position{0.0f, 0.0f};  // screen pixels
    glm::vec2 last_pointer = kNoDragPointer;
    bool make_room = false;            // Alt held at the press
    std::unordered_map<std::string, glm::vec2> origins;  // position of each dragged id at the start
    std::string drop_label;
    std::unordered_map<std::string, glm::vec4> start_bounds;  // subgraph rectangles at the start
    std::unordered_set<std::string> start_selection;
    std::unordered_set<std::string> refit_subgraphs;          // kept by reset
    diagram::layout::StoredSubgraphBoxes subgraph_boxes;      // the framed subgraphs' stored boxes, for a refit
    DropTargetKind drop_target_kind = DropTargetKind::none;
    std::uint32_t drop_target_subgraph = 0;
    std::uint32_t drop_target_node = 0;
    std::int32_t drop_target_lane = 0;

    void reset();
    bool moves_several() const noexcept { return origins.size() > 1; }
    bool is_pending() const noexcept { return !active && !anchor_id.empty(); }
    DragStartSnapshot start_snapshot() const noexcept;
};

// A drag drawing a new edge out of a source node.
struct ConnectDragState {
    bool active = false;  // the edge follows the pointer
    bool armed = false;   // pressed on a port, not yet moved
    std::string source_id;
    std::string target_id;
    glm::vec2 start{0.0f, 0.0f};    // the handle, diagram units
    glm::vec2 pointer{0.0f, 0.0f};  // the pointer, diagram units
    glm::vec2 press_position{0.0f, 0.0f};  // screen pixels

    void reset();
};

// A corner resize of one node, with what the overrides held before it.
struct ResizeDragState {
    bool active = false;
    bool armed = false;       // pressed on a handle, not yet moved
    std::int32_t corner = 0;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    std::uint32_t graph_node = 0;  // 0 when the node is no flowchart node
    std::string node_id;
    glm::vec2 saved_position{0.0f, 0.0f};  // the rectangle at the press
    glm::vec2 saved_size{0.0f, 0.0f};
    glm::vec2 press_position{0.0f, 0.0f};  // screen pixels
    glm::vec2 min_size{0.0f, 0.0f};
    bool had_position_override = false;
    bool had_size_override = false;

    void reset();
};

// A move, end resize or reorder of one gantt bar.
struct GanttDragState {
    bool active = false;
    bool pending = false;  // pressed on a bar, not yet moved
    diagram::interaction::GanttDragMode mode = diagram::interaction::GanttDragMode::none;
    std::string task_id;
    glm::vec2 press_pointer{0.0f, 0.0f};
    float start_day = 0.0f;  // of the task at the press
    float end_day = 0.0f;
    std::optional<std::string> start_date;  // at the press; none when the chart's dates do not read
    std::string section;
    std::int32_t day_delta = 0;
    std::int32_t end_delta = 0;
    float bar_y = 0.0f;  // at the press
    float bar_y2 = 0.0f;
    float y_offset = 0.0f;
    std::int32_t slot_section = -1;
    std::int32_t slot_model_index = -1;
    std::int32_t slot_task_index = -1;

    void reset();
    // Writes the dragged bar's place into the chart; nothing unless a drag
    // is active and the chart has the bar.
    void apply_preview(diagram::layout::gantt::GanttLayoutResult& chart) const;
};

// Which texts the inline editor edits; stored numbers are kept.
enum class InlineEditMode : std::int32_t {
    group_title = 0,
    flowchart_node = 1,
    edge_label = 2,
    class_name = 3,
    er_entity = 4,
    state_name = 5,
    class_note = 6,
    c4_element = 7,
    gantt_task = 8,
    state_description = 9,
    link_note = 10,
};

enum class InlineCloseState : std::int32_t { committed = 0, cancelled = 1, open = 2 };

// The inline label edit in progress, at most one.
struct InlineEditState {
    bool active = false;
    std::string node_key;    // empty for edge labels and link notes
    std::string start_text;  // as the editor opened
    InlineCloseState close_state = InlineCloseState::committed;
    InlineEditMode mode = InlineEditMode::flowchart_node;
    bool live_applied = false;      // a change of this edit went in as a command
    bool created_just_now = false;  // the node was made by the command before the edit
    std::string target_key;         // the edited edge, or the transition carrying the note
};

// A second highlight the editor or a panel asks for.
enum class SecondaryHighlightKind : std::uint8_t { none = 0, theme_value = 2, node = 3 };

struct SecondaryHighlight {
    SecondaryHighlightKind kind = SecondaryHighlightKind::none;
    std::int64_t value = 0;    // the theme value
    std::uint32_t node = 0;    // the numeric graph node
};

// The guides a node drag shows, in canvas pixels; a guide's tag is the
// number shown beside it (none for 0 or less).
struct AlignmentGuides {
    std::vector<diagram::interaction::GuideLine> lines;
    diagram::interaction::AlignmentLines candidates;  // diagram units, taken when the drag starts
    bool armed = false;                               // the candidates are for the drag in progress
};

struct CanvasInteractionState {
    CanvasSelection selection;
    NodeDragState node_drag;
    ConnectDragState connect;
    ResizeDragState resize;
    GanttDragState gantt_drag;
    SelectionHighlight highlight;
    bool marquee_pressed = false;
    bool marquee_active = false;
    bool marquee_additive = false;
    glm::vec2 marquee_start{0.0f, 0.0f};  // diagram units
    glm::vec2 marquee_end{0.0f, 0.0f};
    glm::vec2 marquee_press{0.0f, 0.0f};  // screen pixels
    InlineEditState inline_edit;
    SecondaryHighlight secondary_highlight;

    void drop_marquee() noexcept {
        marquee_pressed = false;
        marquee_active = false;
        marquee_additive = false;
    }
};

}  // namespace app
