#pragma once

// The behaviours of the diagrams drawn from a laid-out graph whose nodes the
// user drags freely: flowcharts, class, ER, state and C4 diagrams. One
// template over a traits class per type does the geometry; the concrete
// classes add what only their type offers.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/views/view_behavior.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/routing/subgraph_fit.hpp"

namespace app {

// What a refit of the subgraph frames keeps: the stored boxes of the framed
// subgraphs, and what the node drag started from.
struct FrameRefitRequest {
    diagram::layout::StoredSubgraphBoxes stored_boxes;
    DragStartSnapshot start;
};

// Refills the node drag's table of subgraph boxes from the overrides of the
// graph's named framed subgraphs and returns it with the drag's start.
FrameRefitRequest prepare_frame_refit(AppState& app, const diagram::layout::LayoutOverrides& overrides,
                                      const diagram::DiagramGraph& graph);

// The layout configuration the canvas measures and refits with.
diagram::layout::LayoutConfig canvas_layout_config(const AppState& app);

// The moves every graph behaviour shares, over the graph part of its state.
struct GenericDragPolicy {
    // A locked node stays; otherwise the override is set and the laid-out box
    // follows. A framed subgraph's box moves only when it is empty.
    static void store_position(FlowchartState& state, const std::string& id, glm::vec2 position);
    static std::optional<glm::vec2> stored_position(const FlowchartState& state, const std::string& id);
    // Pushes the other laid-out nodes out of the way of the pinned ones (locked
    // nodes are pinned too), at most 10 passes, 10 units apart; moved nodes
    // are stored.
    static void make_room(FlowchartState& state, const std::unordered_set<std::string>& pinned);
    static void refit_frames(AppState& app, FlowchartState& state, const diagram::layout::LayoutConfig& config);
};

struct FlowchartDragTraits {
    static constexpr bool kContainers = true;
    static constexpr bool kClassNotes = false;
    static constexpr bool kPushApart = false;
    static constexpr bool kRefits = true;
    static constexpr bool kShiftsComposites = false;
    static FlowchartState* active(DiagramState& state);
    static FlowchartState& graph_part(FlowchartState& state) { return state; }
};

struct ClassDragTraits {
    static constexpr bool kContainers = true;
    static constexpr bool kClassNotes = true;
    static constexpr bool kPushApart = true;
    static constexpr bool kRefits = true;
    static constexpr bool kShiftsComposites = false;
    static ClassState* active(DiagramState& state) { return std::get_if<ClassState>(&state); }
    static FlowchartState& graph_part(ClassState& state) { return state.flowchart; }
};

struct ErDragTraits {
    static constexpr bool kContainers = false;
    static constexpr bool kClassNotes = false;
    static constexpr bool kPushApart = true;
    static constexpr bool kRefits = false;
    static constexpr bool kShiftsComposites = false;
    static ErState* active(DiagramState& state) { return std::get_if<ErState>(&state); }
    static FlowchartState& graph_part(ErState& state) { return state.flowchart; }
};

struct StateDragTraits {
    static constexpr bool kContainers = true;
    static constexpr bool kClassNotes = false;
    static constexpr bool kPushApart = false;
    static constexpr bool kRefits = false;
    static constexpr bool kShiftsComposites = true;
    static StateDiagramState* active(DiagramState& state) { return std::get_if<StateDiagramState>(&state); }
    static FlowchartState& graph_part(StateDiagramState& state) { return state.flowchart; }
};

struct C4DragTraits {
    static constexpr bool kContainers = true;
    static constexpr bool kClassNotes = false;
    static constexpr bool kPushApart = false;
    static constexpr bool kRefits = true;
    static constexpr bool kShiftsComposites = false;
    static C4State* active(DiagramState& state) { return std::get_if<C4State>(&state); }
    static FlowchartState& graph_part(C4State& state) { return state.flowchart; }
};

template <class StateT, class Traits, class Policy = GenericDragPolicy>
class GenericDragViewBehavior : public IDiagramViewBehavior {
public:
    explicit GenericDragViewBehavior(AppState& app) : app_(&app) {}
    GenericDragViewBehavior(AppState& app, StateT* part) : app_(&app), part_(part) {}

    // The bound part's state, else the active one when it is of this type.
    StateT* state() const;

    bool can_add_nodes() const override { return true; }
    bool supports_marquee_selection() const override { return true; }
    bool supports_node_properties() const override { return true; }
    bool supports_remove_from_view() const override { return true; }

    NodeSizeHint node_size_hint(AppState& app, const std::string& id) const override;
    std::optional<NodeBox> node_bounds(const std::string& id) const override;
    std::optional<std::string> hit_test(glm::vec2 point) const override;
    std::optional<ContentBounds> content_bounds() const override;
    std::unordered_map<std::string, NodeBox> all_node_bounds() const override;
    diagram::interaction::AlignmentLines guide_lines(const std::unordered_set<std::string>& skip) const override;
    AlignmentBox alignment_candidates(const std::unordered_map<std::string, glm::vec2>& positions,
                                      glm::vec2 offset) const override;
    std::unordered_set<std::string> drag_set_for(const std::string& id) const override;

    void set_node_position(const std::string& id, glm::vec2 position, bool make_room) override;
    void snap_node_to_grid(const std::string& id, bool make_room, float cell) override;
    void snap_dropped_node(const std::string& id, bool make_room, float cell) override {
        snap_node_to_grid(id, make_room, cell);
    }
    void set_node_positions(const std::unordered_map<std::string, glm::vec2>& positions) override;
    void move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged, bool make_room,
                            const std::string& anchor, float cell) override;
    void delete_selection(AppState& app, ui2::UIContext& ui) override;
    void connect_nodes(AppState& app, ui2::UIContext& ui, const std::string& from, const std::string& to) override;

protected:
    FlowchartState* graph_state() const;
    diagram::layout::LayoutConfig layout_config() const;
    void refit(FlowchartState& graph) const;
    // Moves the frames and proxy boxes of the composites holding a moved id.
    void shift_composites(FlowchartState& graph, const std::unordered_set<std::string>& moved, glm::vec2 delta) const;

    AppState* app_ = nullptr;
    StateT* part_ = nullptr;
};

class FlowchartViewBehavior final : public GenericDragViewBehavior<FlowchartState, FlowchartDragTraits> {
public:
    using GenericDragViewBehavior::GenericDragViewBehavior;

    bool supports_node_resize() const override { return true; }
    bool supports_connect_handles() const override;
    bool is_framed_container(AppState& app, const std::string& id) const override;
    bool supports_node_colors() const override { return true; }
    bool supports_shape_change() const override;
    bool supports_locking() const override;
    bool supports_grouping() const override;
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
    void set_node_position(const std::string& id, glm::vec2 position, bool make_room) override;
    void snap_node_to_grid(const std::string& id, bool make_room, float cell) override;
    void snap_dropped_node(const std::string& id, bool make_room, float cell) override {
        snap_node_to_grid(id, make_room, cell);
    }
    void move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged, bool make_room,
                            const std::string& anchor, float cell) override;
    // A node labelled "Node" at the point, on the flowchart shown on its own.
    void add_node_at(AppState& app, ui2::UIContext& ui, glm::vec2 point) override;

private:
    // The subtype of the active family state; a bound mixed part is Mermaid.
    std::optional<FlowchartSubtype> subtype() const;
};

class ClassViewBehavior final : public GenericDragViewBehavior<ClassState, ClassDragTraits> {
public:
    using GenericDragViewBehavior::GenericDragViewBehavior;

    bool supports_connect_handles() const override { return true; }
    bool supports_grouping() const override { return true; }
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
};

class ErViewBehavior final : public GenericDragViewBehavior<ErState, ErDragTraits> {
public:
    using GenericDragViewBehavior::GenericDragViewBehavior;

    bool supports_connect_handles() const override { return true; }
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
};

class StateViewBehavior final : public GenericDragViewBehavior<StateDiagramState, StateDragTraits> {
public:
    using GenericDragViewBehavior::GenericDragViewBehavior;

    bool supports_connect_handles() const override { return true; }
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
};

class C4ViewBehavior final : public GenericDragViewBehavior<C4State, C4DragTraits> {
public:
    using GenericDragViewBehavior::GenericDragViewBehavior;

    bool supports_node_resize() const override { return true; }
    bool supports_connect_handles() const override { return true; }
    bool supports_c4_kinds() const override { return true; }
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
    // The id names a boundary of the diagram.
    bool is_container_node(const std::string& id) const override;
    // On a context, container or deployment diagram: follows the drill-down
    // link of the element (or boundary) through the content boundary.
    bool open_linked_view(AppState& app, ui2::UIContext& ui, const std::string& id) override;
};

extern template class GenericDragViewBehavior<FlowchartState, FlowchartDragTraits>;
extern template class GenericDragViewBehavior<ClassState, ClassDragTraits>;
extern template class GenericDragViewBehavior<ErState, ErDragTraits>;
extern template class GenericDragViewBehavior<StateDiagramState, StateDragTraits>;
extern template class GenericDragViewBehavior<C4State, C4DragTraits>;

}  // namespace app
