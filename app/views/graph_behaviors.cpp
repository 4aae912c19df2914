/*
 * Lets the canvas find, measure, move and edit the items of graph diagrams by name. The read
 * methods flatten nodes and subgraphs into one item list through placed_items, so that hit tests,
 * bounds and guides agree on what exists. The move methods write a position to the overrides and,
 * where allowed, to the layout box, then may push neighbours away, and refit the frames last. The
 * template holds the common path and its traits switch steps on or off; the subclasses add text
 * editing, capability answers and C4 navigation.
 */
#include "app/views/graph_behaviors.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "app/app_state.hpp"
#include "app/canvas/canvas_commands.hpp"
#include "app/pipeline/link_navigation.hpp"
#include "app/views/content_bounds.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/render/class_render.hpp"

namespace app {

namespace {

// Upper limit for the push rounds in make_room. One push can create a new overlap, so without a
// limit boxes wedged between pinned ones could be pushed back and forth forever.
constexpr int kMakeRoomPasses = 10;
constexpr float kMakeRoomGap = 10.0f;
constexpr int kMaxNestingBelow = 30;
// Height given to the inline editor for a class or entity name, whatever the height of the box
// itself.
constexpr float kNameRowHeight = 32.0f;

glm::vec4 to_vec4(const ui2::Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

const diagram::layout::NodeBox* laid_out_box(const FlowchartState& state, const std::string& name) {
    const diagram::DiagramNode* node = state.graph.find_node_by_name(name);
    if (node == nullptr) return nullptr;
    const auto box = state.layout.nodes.find(node->id);
    return box == state.layout.nodes.end() ? nullptr : &box->second;
}

// as_const picks the overload above; without it this function would call itself. The cast back
// just restores the write access that the caller's state already has.
diagram::layout::NodeBox* laid_out_box(FlowchartState& state, const std::string& name) {
    return const_cast<diagram::layout::NodeBox*>(laid_out_box(std::as_const(state), name));
}

const ui2::Rect* subgraph_box(const FlowchartState& state, const diagram::DiagramSubgraph& subgraph) {
    const auto box = state.layout.subgraph_boxes.find(subgraph.id);
    return box == state.layout.subgraph_boxes.end() ? nullptr : &box->second;
}

// A subgraph listed as its own parent does not count as its own child.
bool has_child_subgraph(const diagram::DiagramGraph& graph, std::uint32_t id) {
    return std::any_of(graph.subgraphs.begin(), graph.subgraphs.end(),
                       [id](const diagram::DiagramSubgraph& sub) { return sub.parent_id == id && sub.id != id; });
}

// One item the hit test, the bounds and the guides walk over.
struct PlacedItem {
    std::string key;
    // Holds x, y, width and height in that order, so z is the width and w the height.
    glm::vec4 rect{0.0f};
    std::int32_t order = 0;
    // The id within the node or the subgraph list, depending on container. The two are looked up
    // separately, so the number alone does not identify an item.
    std::uint32_t numeric_id = 0;
    bool container = false;
};

// Nodes (less those a subgraph of the same name stands for, structural ones
// and unplaced ones), then subgraphs, both in graph order.
template <class Traits, class StateT>
std::vector<PlacedItem> placed_items(const StateT& state) {
    const FlowchartState& graph_state = Traits::graph_part(const_cast<StateT&>(state));
    const diagram::DiagramGraph& graph = graph_state.graph;
    std::vector<PlacedItem> items;
    items.reserve(graph.nodes.size() + graph.subgraphs.size());
    for (const diagram::DiagramNode& node : graph.nodes) {
        // With containers on, a node that shares its name with a subgraph would put the same key
        // in the list twice, so the subgraph speaks for both.
        if (Traits::kContainers && graph.has_subgraph_named(node.name)) continue;
        if (node.is_structural != 0) continue;
        const auto box = graph_state.layout.nodes.find(node.id);
        if (box == graph_state.layout.nodes.end()) continue;
        items.push_back({node.name, to_vec4(box->second), box->second.z_order, node.id, false});
    }
    if constexpr (Traits::kContainers) {
        for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
            if (subgraph.is_concurrency_lane()) continue;
            const ui2::Rect* box = subgraph_box(graph_state, subgraph);
            if (box == nullptr) continue;
            items.push_back({subgraph.name, to_vec4(*box), 0, subgraph.id, true});
        }
    }
    // The function is declared further down. This works because the call depends on StateT and is
    // resolved at instantiation, through the namespace of PlacedItem in the argument types.
    if constexpr (Traits::kClassNotes) append_class_notes(state, items);
    return items;
}

// Notes with an id of their own, under their canvas id: the laid-out box of
// that node, else the measured text at (40, 40).
void append_class_notes(const ClassState& state, std::vector<PlacedItem>& items) {
    const FlowchartState& graph_state = state.flowchart;
    for (const diagram::classdiag::ClassNote& note : state.model.notes) {
        if (note.id.empty()) continue;
        const std::string key = diagram::classdiag::note_node_id(note.id);
        const ui2::Rect rect =
            diagram::render::class_note_rect(graph_state.layout, graph_state.node_index, note, key);
        // A note without an entry in node_index keeps order 0 and id 0, so several such notes can
        // be told apart by key alone.
        std::int32_t order = 0;
        std::uint32_t numeric_id = 0;
        if (const auto id = graph_state.node_index.find(key); id != graph_state.node_index.end()) {
            numeric_id = id->second;
            if (const auto box = graph_state.layout.nodes.find(id->second); box != graph_state.layout.nodes.end())
                order = box->second.z_order;
        }
        items.push_back({key, to_vec4(rect), order, numeric_id, false});
    }
}

// Node names inside the subgraph and the subgraphs below it, at most 31
// levels down; empty when the id names no subgraph.
std::vector<std::string> member_names(const diagram::DiagramGraph& graph, const std::string& id) {
    std::vector<std::string> names;
    const diagram::DiagramSubgraph* start = graph.find_subgraph_by_name(id);
    if (start == nullptr) return names;
    std::vector<std::pair<const diagram::DiagramSubgraph*, int>> stack{{start, 0}};
    while (!stack.empty()) {
        // The pair is copied out, because pop_back destroys the element on the stack.
        const auto [subgraph, depth] = stack.back();
        stack.pop_back();
        for (const std::uint32_t member : subgraph->members) {
            const diagram::DiagramNode* node = graph.find_node(member);
            // A node that stands for a nested subgraph is left out; that subgraph's own members
            // are collected when the walk reaches it.
            if (node == nullptr || graph.has_subgraph_named(node->name)) continue;
            names.push_back(node->name);
        }
        // Depth 30 still adds its children at depth 31, and those are not followed further. The
        // limit also ends the walk if parent ids form a loop, though names can then repeat.
        if (depth > kMaxNestingBelow) continue;
        // Pushed in reverse so that the stack gives the children back in graph order.
        for (auto child = graph.subgraphs.rbegin(); child != graph.subgraphs.rend(); ++child) {
            if (child->parent_id == subgraph->id && child->id != subgraph->id) stack.push_back({&*child, depth + 1});
        }
    }
    return names;
}

// Writes the overlap along both axes; a negative value is the gap between the boxes. Spans 0 to
// 100 and 80 to 180 overlap by 20, while boxes that just touch give 0 and do not count.
bool overlaps(const ui2::Rect& a, const ui2::Rect& b, float& dx, float& dy) {
    dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return dx > 0.0f && dy > 0.0f;
}

}  // namespace

// The config points at the metrics held by the app, so it must not be used after they are replaced
// or the app is gone. Without metrics the config keeps its default.
diagram::layout::LayoutConfig canvas_layout_config(const AppState& app) {
    diagram::layout::LayoutConfig config;
    if (app.text_metrics) config.text_metrics = &*app.text_metrics;
    return config;
}

FrameRefitRequest prepare_frame_refit(AppState& app, const diagram::layout::LayoutOverrides& overrides,
                                      const diagram::DiagramGraph& graph) {
    diagram::layout::StoredSubgraphBoxes& table = app.canvas.node_drag.subgraph_boxes;
    // The table lives in the drag state and is used again for each refit. Boxes from an earlier
    // call would otherwise be taken for stored ones.
    table.clear();
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (!subgraph.is_framed() || subgraph.name.empty()) continue;
        const auto stored = overrides.group_overrides().find(subgraph.id);
        if (stored == overrides.group_overrides().end()) continue;
        const diagram::layout::GroupOverride& group = stored->second;
        // An override entry can exist without a position or a size, and then it says nothing about
        // the frame's box.
        if (!group.has_position && !group.has_size) continue;
        diagram::layout::take_group_override(table[subgraph.id], group);
    }
    return FrameRefitRequest{table, app.canvas.node_drag.start_snapshot()};
}

// GenericDragPolicy

void GenericDragPolicy::store_position(FlowchartState& state, const std::string& id, glm::vec2 position) {
    // A node wins over a subgraph of the same name, and a locked node is left alone without any
    // report. For a node both places are written: stored_position reads the override, while hit
    // tests and bounds read the layout box.
    if (const diagram::DiagramNode* node = state.graph.find_node_by_name(id)) {
        if (node->locked != 0) return;
        state.overrides.set_position(node->id, position);
        if (auto box = state.layout.nodes.find(node->id); box != state.layout.nodes.end()) {
            box->second.x = position.x;
            box->second.y = position.y;
        }
        return;
    }
    const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph_by_name(id);
    if (subgraph == nullptr) return;
    state.overrides.set_group_position(subgraph->id, position);
    // The layout box is moved directly for an empty frame without child subgraphs. A frame with
    // contents gets just the override here, which a later refit receives through
    // prepare_frame_refit. Moving its box at once would part it from its members.
    if (subgraph->framed == 0 || !subgraph->members.empty() || has_child_subgraph(state.graph, subgraph->id)) return;
    if (auto box = state.layout.subgraph_boxes.find(subgraph->id); box != state.layout.subgraph_boxes.end()) {
        box->second.x = position.x;
        box->second.y = position.y;
    }
}

// Reads overrides, not the layout: a node that has a box but was never given a position yields
// nothing. A node name also hides a subgraph of the same name, as in store_position.
std::optional<glm::vec2> GenericDragPolicy::stored_position(const FlowchartState& state, const std::string& id) {
    if (const diagram::DiagramNode* node = state.graph.find_node_by_name(id)) {
        if (state.overrides.has_position(node->id)) return state.overrides.position(node->id);
        return std::nullopt;
    }
    if (const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph_by_name(id)) {
        const auto group = state.overrides.group_overrides().find(subgraph->id);
        if (group != state.overrides.group_overrides().end() && group->second.has_position) return group->second.position;
    }
    return std::nullopt;
}

// Pushes overlapping nodes apart, working on copies of their boxes and writing the results at the
// end. Take a pinned box at x 0 and a free one at x 90, both 100 wide, 50 high and level: they
// overlap by 10 across and 50 down, so the free one moves right by 10 + 10 to x 110, which leaves
// a gap of 10.
void GenericDragPolicy::make_room(FlowchartState& state, const std::unordered_set<std::string>& moved) {
    struct Entry {
        std::string name;
        ui2::Rect box;
        bool pinned = false;
        bool moved = false;
    };
    std::vector<Entry> entries;
    for (const diagram::DiagramNode& node : state.graph.nodes) {
        if (state.graph.has_subgraph_named(node.name)) continue;
        const diagram::layout::NodeBox* box = laid_out_box(state, node.name);
        if (box == nullptr) continue;
        // Nodes just placed by the user and locked nodes hold their ground, and others give way.
        entries.push_back({node.name, *box, moved.count(node.name) != 0 || node.locked != 0, false});
    }
    for (int pass = 0; pass < kMakeRoomPasses; ++pass) {
        bool any = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                float dx = 0.0f;
                float dy = 0.0f;
                if (!overlaps(entries[i].box, entries[j].box, dx, dy)) continue;
                // Two pinned boxes may stay on top of each other, since neither is allowed to
                // move.
                if (entries[i].pinned && entries[j].pinned) continue;
                // If the later box is pinned, the earlier one moves. In the remaining cases the
                // later one moves, so between two free nodes graph order decides.
                Entry& pushed = entries[j].pinned ? entries[i] : entries[j];
                const Entry& other = entries[j].pinned ? entries[j] : entries[i];
                const glm::vec2 pushed_centre{pushed.box.x + pushed.box.width * 0.5f,
                                              pushed.box.y + pushed.box.height * 0.5f};
                const glm::vec2 other_centre{other.box.x + other.box.width * 0.5f,
                                             other.box.y + other.box.height * 0.5f};
                // The push goes along the axis with the smaller overlap, which is the shorter way
                // out. Equal overlaps go vertical, and equal centres are pushed right or down.
                if (dx < dy) {
                    pushed.box.x += (pushed_centre.x < other_centre.x ? -1.0f : 1.0f) * (dx + kMakeRoomGap);
                } else {
                    pushed.box.y += (pushed_centre.y < other_centre.y ? -1.0f : 1.0f) * (dy + kMakeRoomGap);
                }
                pushed.moved = true;
                any = true;
            }
        }
        // A round without a push means that no free box overlaps another any more. If the rounds
        // run out first, some overlaps can remain.
        if (!any) break;
    }
    // Only pushed boxes are stored, so nodes that did not have to move gain no override. Locked
    // ones are pinned above and never get here as moved.
    for (const Entry& entry : entries) {
        if (entry.moved) store_position(state, entry.name, {entry.box.x, entry.box.y});
    }
}

// The stored frame boxes are gathered before the refit, so that frames the user placed or sized
// enter it with those values.
void GenericDragPolicy::refit_frames(AppState& app, FlowchartState& state, const diagram::layout::LayoutConfig& config) {
    const FrameRefitRequest request = prepare_frame_refit(app, state.overrides, state.graph);
    diagram::layout::refit_subgraph_frames(state.graph, state.layout, config, request.stored_boxes);
}

FlowchartState* FlowchartDragTraits::active(DiagramState& state) {
    auto* family = std::get_if<FlowchartFamilyState>(&state);
    return family == nullptr ? nullptr : &family->flowchart;
}

// GenericDragViewBehavior

template <class StateT, class Traits, class Policy>
StateT* GenericDragViewBehavior<StateT, Traits, Policy>::state() const {
    // A behaviour made for one part of a mixed diagram works on that part; otherwise the app's
    // current state is looked up on each call. The result is null when the app shows another kind
    // of diagram, so callers must test it.
    if (part_ != nullptr) return part_;
    return Traits::active(app_->diagram_state);
}

template <class StateT, class Traits, class Policy>
FlowchartState* GenericDragViewBehavior<StateT, Traits, Policy>::graph_state() const {
    StateT* current = state();
    return current == nullptr ? nullptr : &Traits::graph_part(*current);
}

template <class StateT, class Traits, class Policy>
diagram::layout::LayoutConfig GenericDragViewBehavior<StateT, Traits, Policy>::layout_config() const {
    return canvas_layout_config(*app_);
}

// Does nothing for traits that do not refit, so the move methods can call it without asking.
template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::refit(FlowchartState& graph) const {
    if constexpr (Traits::kRefits) Policy::refit_frames(*app_, graph, layout_config());
}

template <class StateT, class Traits, class Policy>
NodeSizeHint GenericDragViewBehavior<StateT, Traits, Policy>::node_size_hint(AppState& app, const std::string& id) const {
    const diagram::layout::LayoutConfig config = canvas_layout_config(app);
    // The fallback size is 160 wide and 80 plus the label band high: a band of 24 gives 104. It is
    // also returned when the id names no subgraph.
    NodeSizeHint hint{{160.0f, 80.0f + config.subgraph_label_band}, std::nullopt};
    if constexpr (Traits::kContainers) {
        const FlowchartState* graph = graph_state();
        if (graph == nullptr) return hint;
        const diagram::DiagramSubgraph* subgraph = graph->graph.find_subgraph_by_name(id);
        if (subgraph == nullptr) return hint;
        const diagram::layout::SubgraphBounds members =
            diagram::layout::subgraph_member_bounds(graph->graph, *subgraph, graph->layout, {});
        // Set just when the group has members with a known place; an empty group keeps the plain
        // size hint.
        if (members.found) hint.member_box = to_vec4(diagram::layout::padded_group_box(members.content, config, *subgraph));
    }
    return hint;
}

template <class StateT, class Traits, class Policy>
std::optional<NodeBox> GenericDragViewBehavior<StateT, Traits, Policy>::node_bounds(const std::string& id) const {
    const FlowchartState* graph = graph_state();
    if (graph == nullptr) return std::nullopt;
    if constexpr (Traits::kContainers) {
        // The container is asked first, matching the item list, where it replaces a node of the
        // same name. If it has no box, the lookup falls through to that node.
        if (const diagram::DiagramSubgraph* subgraph = graph->graph.find_subgraph_by_name(id)) {
            if (const ui2::Rect* box = subgraph_box(*graph, *subgraph)) return NodeBox{to_vec4(*box), 0};
        }
    }
    if (const diagram::layout::NodeBox* box = laid_out_box(*graph, id)) return NodeBox{to_vec4(*box), box->z_order};
    return std::nullopt;
}

// Nodes beat container title bands; edges are the click handling's.
template <class StateT, class Traits, class Policy>
std::optional<std::string> GenericDragViewBehavior<StateT, Traits, Policy>::hit_test(glm::vec2 point) const {
    const StateT* current = state();
    if (current == nullptr) return std::nullopt;
    // Diagrams without containers have no title bands, so the band is zero there.
    const float band = Traits::kContainers ? layout_config().subgraph_label_band : 0.0f;
    diagram::interaction::NodeHitAccumulator hits(point, band);
    const diagram::DiagramGraph& graph = Traits::graph_part(const_cast<StateT&>(*current)).graph;
    for (const PlacedItem& item : placed_items<Traits>(*current)) {
        if (!item.container) {
            // Containers are offered by title below, with the band height of the subgraph itself.
            // The item carries just an id, so the subgraph is looked up again for that height.
            hits.offer_node(item.key, item.rect, item.order, item.numeric_id);
        } else if (const diagram::DiagramSubgraph* subgraph = graph.find_subgraph(item.numeric_id)) {
            hits.offer_title(item.key, item.rect, subgraph->label_band_height);
        }
    }
    return hits.result();
}

template <class StateT, class Traits, class Policy>
std::optional<ContentBounds> GenericDragViewBehavior<StateT, Traits, Policy>::content_bounds() const {
    // Measures the app's whole diagram, also when this behaviour works on one part of it.
    return content_bounds_of(app_->diagram_state, app_->active_view_title);
}

template <class StateT, class Traits, class Policy>
std::unordered_map<std::string, NodeBox> GenericDragViewBehavior<StateT, Traits, Policy>::all_node_bounds() const {
    std::unordered_map<std::string, NodeBox> bounds;
    const StateT* current = state();
    if (current == nullptr) return bounds;
    for (PlacedItem& item : placed_items<Traits>(*current)) bounds[item.key] = NodeBox{item.rect, item.order};
    return bounds;
}

template <class StateT, class Traits, class Policy>
diagram::interaction::AlignmentLines GenericDragViewBehavior<StateT, Traits, Policy>::guide_lines(
    const std::unordered_set<std::string>& skip) const {
    const StateT* current = state();
    if (current == nullptr) return {};
    diagram::interaction::RectMap rects;
    // Items named in skip are still put into the map; alignment_lines is given the set and deals
    // with it.
    for (const PlacedItem& item : placed_items<Traits>(*current)) rects[item.key] = item.rect;
    return diagram::interaction::alignment_lines(rects, skip);
}

// Builds one box around the items in positions as if they already stood there. Places come from
// the map plus the offset and sizes from the layout: a 100 by 40 item at (10, 20) with offset (5,
// 0) covers x 15 to 115 and y 20 to 60. Names without a placed item are ignored.
template <class StateT, class Traits, class Policy>
AlignmentBox GenericDragViewBehavior<StateT, Traits, Policy>::alignment_candidates(
    const std::unordered_map<std::string, glm::vec2>& positions, glm::vec2 offset) const {
    AlignmentBox box;
    const StateT* current = state();
    if (current == nullptr) return box;
    bool any = false;
    for (const PlacedItem& item : placed_items<Traits>(*current)) {
        const auto position = positions.find(item.key);
        if (position == positions.end()) continue;
        const float min_x = position->second.x + offset.x;
        const float min_y = position->second.y + offset.y;
        const float max_x = min_x + item.rect.z;
        const float max_y = min_y + item.rect.w;
        // The first match starts the box. Otherwise the default values of box would take part in
        // the minimum and maximum.
        box = any ? AlignmentBox{std::min(box.min_x, min_x), std::max(box.max_x, max_x), std::min(box.min_y, min_y),
                                 std::max(box.max_y, max_y)}
                  : AlignmentBox{min_x, max_x, min_y, max_y};
        any = true;
    }
    return box;
}

// Dragging a container means dragging the nodes in it at every level the walk reaches; nested
// subgraphs are not named themselves. A plain node or a container without nodes is dragged as
// itself.
template <class StateT, class Traits, class Policy>
std::unordered_set<std::string> GenericDragViewBehavior<StateT, Traits, Policy>::drag_set_for(const std::string& id) const {
    if constexpr (!Traits::kContainers) {
        return {id};
    } else {
        const FlowchartState* graph = graph_state();
        if (graph == nullptr) return {id};
        std::vector<std::string> names = member_names(graph->graph, id);
        if (names.empty()) return {id};
        return {names.begin(), names.end()};
    }
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::shift_composites(FlowchartState& graph,
                                                               const std::unordered_set<std::string>& moved,
                                                               glm::vec2 delta) const {
    // A frame moves as a whole as soon as one node inside it has moved, and it keeps its size.
    // Since member_names also looks into nested subgraphs, the outer frames move along with the
    // inner one.
    for (const diagram::DiagramSubgraph& subgraph : graph.graph.subgraphs) {
        const std::vector<std::string> inside = member_names(graph.graph, subgraph.name);
        const bool touched =
            std::any_of(inside.begin(), inside.end(), [&moved](const std::string& name) { return moved.count(name) != 0; });
        if (!touched) continue;
        auto box = graph.layout.subgraph_boxes.find(subgraph.id);
        if (box == graph.layout.subgraph_boxes.end()) continue;
        box->second.x += delta.x;
        box->second.y += delta.y;
        // The node that shares the subgraph's name has a box of its own, which must follow or the
        // two would drift apart.
        if (diagram::layout::NodeBox* proxy = laid_out_box(graph, subgraph.name)) {
            proxy->x += delta.x;
            proxy->y += delta.y;
        }
    }
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::set_node_position(const std::string& id, glm::vec2 position,
                                                                bool make_room) {
    FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    // The order matters: the push needs the new position, and the frames are fitted to where the
    // nodes end up after it.
    Policy::store_position(*graph, id, position);
    if constexpr (Traits::kPushApart) {
        if (make_room) Policy::make_room(*graph, {id});
    }
    refit(*graph);
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::snap_node_to_grid(const std::string& id, bool make_room, float cell) {
    const FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    const std::optional<glm::vec2> stored = Policy::stored_position(*graph, id);
    // An item without a stored position is left where the layout put it and gains no override.
    if (!stored) return;
    set_node_position(id, diagram::interaction::snap_to_grid(*stored, cell), make_room);
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::set_node_positions(
    const std::unordered_map<std::string, glm::vec2>& positions) {
    FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    // Diagrams that push nodes apart but fit no frames take the base class's way of placing
    // several nodes.
    if constexpr (Traits::kPushApart && !Traits::kRefits) {
        IDiagramViewBehavior::set_node_positions(positions);
    } else {
        std::optional<glm::vec2> delta;
        for (const auto& [id, position] : positions) {
            // The old place must be copied before store_position, which overwrites this same box.
            const diagram::layout::NodeBox* box = laid_out_box(*graph, id);
            const std::optional<glm::vec2> before =
                box == nullptr ? std::nullopt : std::optional<glm::vec2>(glm::vec2{box->x, box->y});
            Policy::store_position(*graph, id, position);
            // The shift is taken from the first entry that has a box. The map has no fixed order,
            // so the frames follow correctly only if the entries all move by the same amount.
            if (!delta && before) delta = position - *before;
        }
        if constexpr (Traits::kShiftsComposites) {
            if (delta) {
                std::unordered_set<std::string> moved;
                for (const auto& entry : positions) moved.insert(entry.first);
                shift_composites(*graph, moved, *delta);
            }
        }
        refit(*graph);
    }
}

// Snaps the anchor alone and gives its shift to the whole selection, which keeps the spacing
// between nodes. If the anchor at (47, 33) snaps to (50, 30), the others move by (3, -3) as well.
// Only the keys of dragged are used, since positions come from the overrides. The unnamed flag has
// no effect here; the flowchart version acts on it.
template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged,
                                                                 bool, const std::string& anchor, float cell) {
    FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    glm::vec2 delta{0.0f, 0.0f};
    // An anchor without a stored position leaves the shift at zero, so nothing is moved to the
    // grid.
    if (const std::optional<glm::vec2> stored = Policy::stored_position(*graph, anchor))
        delta = diagram::interaction::snap_to_grid(*stored, cell) - *stored;
    std::unordered_set<std::string> moved;
    for (const auto& entry : dragged) {
        const std::optional<glm::vec2> stored = Policy::stored_position(*graph, entry.first);
        if (!stored) continue;
        Policy::store_position(*graph, entry.first, *stored + delta);
        moved.insert(entry.first);
    }
    if constexpr (Traits::kShiftsComposites) shift_composites(*graph, moved, delta);
    refit(*graph);
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::delete_selection(AppState& app, ui2::UIContext& ui) {
    delete_canvas_selection(app, &ui);
}

template <class StateT, class Traits, class Policy>
void GenericDragViewBehavior<StateT, Traits, Policy>::connect_nodes(AppState& app, ui2::UIContext& ui, const std::string& from,
                                                            const std::string& to) {
    connect_canvas_nodes(app, &ui, from, to);
}

// The template bodies live in this source file, so a further state type needs its own line here
// before other files can link against it.
template class GenericDragViewBehavior<FlowchartState, FlowchartDragTraits>;
template class GenericDragViewBehavior<ClassState, ClassDragTraits>;
template class GenericDragViewBehavior<ErState, ErDragTraits>;
template class GenericDragViewBehavior<StateDiagramState, StateDragTraits>;
template class GenericDragViewBehavior<C4State, C4DragTraits>;

// FlowchartViewBehavior

std::optional<FlowchartSubtype> FlowchartViewBehavior::subtype() const {
    // Empty when no flowchart is active. A flowchart inside a mixed diagram counts as a mermaid
    // one.
    if (state() == nullptr) return std::nullopt;
    if (part_ != nullptr) return FlowchartSubtype::mermaid_flowchart;
    const auto* family = std::get_if<FlowchartFamilyState>(&app_->diagram_state);
    return family == nullptr ? FlowchartSubtype::mermaid_flowchart : family->subtype;
}

bool FlowchartViewBehavior::supports_connect_handles() const {
    return subtype() != FlowchartSubtype::plantuml_activity;
}

bool FlowchartViewBehavior::is_framed_container(AppState&, const std::string& id) const {
    const FlowchartState* graph = graph_state();
    if (graph == nullptr) return false;
    const diagram::DiagramSubgraph* subgraph = graph->graph.find_subgraph_by_name(id);
    return subgraph != nullptr && subgraph->is_framed();
}

bool FlowchartViewBehavior::supports_shape_change() const {
    return subtype() == FlowchartSubtype::mermaid_flowchart;
}

bool FlowchartViewBehavior::supports_locking() const {
    const std::optional<FlowchartSubtype> kind = subtype();
    // The optional is tested first because an empty one compares unequal to plantuml_activity and
    // would pass as lockable.
    return kind && *kind != FlowchartSubtype::plantuml_activity;
}

bool FlowchartViewBehavior::supports_grouping() const { return subtype() == FlowchartSubtype::mermaid_flowchart; }

void FlowchartViewBehavior::set_node_position(const std::string& id, glm::vec2 position, bool make_room) {
    FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    GenericDragPolicy::store_position(*graph, id, position);
    // Here the argument alone decides about the push; the generic version also asks its traits.
    if (make_room) GenericDragPolicy::make_room(*graph, {id});
    refit(*graph);
}

void FlowchartViewBehavior::snap_node_to_grid(const std::string& id, bool make_room, float cell) {
    FlowchartState* graph = graph_state();
    if (graph == nullptr) return;
    const std::optional<glm::vec2> stored = GenericDragPolicy::stored_position(*graph, id);
    if (!stored) return;
    set_node_position(id, diagram::interaction::snap_to_grid(*stored, cell), make_room);
}

void FlowchartViewBehavior::move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged,
                                               bool make_room, const std::string& anchor, float cell) {
    // The base version has to run first, because the push must start from the snapped positions.
    GenericDragViewBehavior::move_nodes_snapped(dragged, make_room, anchor, cell);
    FlowchartState* graph = graph_state();
    if (graph == nullptr || !make_room) return;
    std::unordered_set<std::string> moved;
    for (const auto& entry : dragged) {
        // The same test as in the base version, so the nodes that were really moved are pinned and
        // the rest can give way.
        if (GenericDragPolicy::stored_position(*graph, entry.first)) moved.insert(entry.first);
    }
    GenericDragPolicy::make_room(*graph, moved);
    // The base version has already fitted the frames, but the push may have moved nodes since.
    refit(*graph);
}

void FlowchartViewBehavior::add_node_at(AppState& app, ui2::UIContext& ui, glm::vec2 point) {
    // Nodes are not created while the flowchart is one part of a mixed diagram.
    if (part_ != nullptr) return;
    create_node_at(app, &ui, point, kNewNodeLabel);
}

// Inline edit targets

std::optional<InlineEditTarget> FlowchartViewBehavior::node_text_edit_target(const std::string& node_key, bool,
                                                                             glm::vec2) const {
    using diagram::ActivityRole;
    const FlowchartState* graph = graph_state();
    if (graph == nullptr) return std::nullopt;
    if (const diagram::DiagramNode* node = graph->graph.find_node_by_name(node_key)) {
        // Nodes with these roles get no text editor. Other roles still have to pass the size and
        // layout checks below, since the editor is placed over the laid-out box.
        switch (node->activity_role()) {
            case ActivityRole::Merge:
            case ActivityRole::Join:
            case ActivityRole::SplitJoin:
            case ActivityRole::Fork:
            case ActivityRole::Split:
            case ActivityRole::Kill:
            case ActivityRole::Detach:
            case ActivityRole::EndFlow:
            case ActivityRole::Start:
            case ActivityRole::Stop:
            case ActivityRole::RepeatEntry: return std::nullopt;
            default: break;
        }
        if (node->fixed_size(graph->graph)) return std::nullopt;
        const auto box = graph->layout.nodes.find(node->id);
        if (box == graph->layout.nodes.end()) return std::nullopt;
        return InlineEditTarget{node_key, node->label, to_vec4(box->second), box->second.z_order,
                                InlineEditMode::flowchart_node};
    }
    // Reached when no node has that name, so a node without an editor never falls back to a
    // subgraph of the same name.
    if (const diagram::DiagramSubgraph* subgraph = graph->graph.find_subgraph_by_name(node_key)) {
        if (const ui2::Rect* box = subgraph_box(*graph, *subgraph))
            return InlineEditTarget{node_key, subgraph->label, to_vec4(*box), 0, InlineEditMode::flowchart_node};
    }
    return std::nullopt;
}

std::optional<InlineEditTarget> ClassViewBehavior::node_text_edit_target(const std::string& node_key, bool,
                                                                         glm::vec2) const {
    // Searching backwards from position 0 tests the start of the key alone. Keys with this prefix
    // are not offered for renaming.
    if (node_key.rfind("__pkg__", 0) == 0) return std::nullopt;
    const std::optional<NodeBox> box = node_bounds(node_key);
    if (!box) return std::nullopt;
    glm::vec4 rect = box->rect;
    // The w component is the height, so the editor covers the name row and leaves the rest of the
    // class box visible.
    rect.w = kNameRowHeight;
    return InlineEditTarget{node_key, node_key, rect, box->order, InlineEditMode::class_name};
}

std::optional<InlineEditTarget> ErViewBehavior::node_text_edit_target(const std::string& node_key, bool,
                                                                      glm::vec2) const {
    const std::optional<NodeBox> box = node_bounds(node_key);
    if (!box) return std::nullopt;
    glm::vec4 rect = box->rect;
    // As for classes, the editor is cut to the name row of the entity.
    rect.w = kNameRowHeight;
    return InlineEditTarget{node_key, node_key, rect, box->order, InlineEditMode::er_entity};
}

// Chooses between the state's name and its description by where the point lies. Without a point
// the name is always chosen, and the name shown is the label or, when that is empty, the id
// itself.
std::optional<InlineEditTarget> StateViewBehavior::node_text_edit_target(const std::string& node_key, bool has_point,
                                                                         glm::vec2 point) const {
    const std::optional<NodeBox> box = node_bounds(node_key);
    const StateDiagramState* current = state();
    if (!box || current == nullptr) return std::nullopt;
    const float x = box->rect.x;
    const float y = box->rect.y;
    const float w = box->rect.z;
    const float h = box->rect.w;
    const auto record = std::find_if(current->model.states.begin(), current->model.states.end(),
                                     [&node_key](const diagram::statediag::StateInfo& info) { return info.id == node_key; });
    const bool has_record = record != current->model.states.end();
    std::string label = node_key;
    if (has_record && !record->label.empty()) label = record->label;
    InlineEditTarget name{node_key, label, box->rect, box->order, InlineEditMode::state_name};
    // With no description to edit, the name editor may take the whole box.
    if (!has_record || record->description.empty() || record->framed) return name;
    const auto in_area = [&](float top, float bottom) {
        return has_point && point.x >= x && point.x <= x + w && point.y >= top && point.y <= bottom;
    };
    if (const diagram::DiagramSubgraph* composite = current->flowchart.graph.find_subgraph_by_name(node_key)) {
        const float header = composite->label_band_height;
        // The name row takes the top 20 units, so a header no higher than that has no room for a
        // description.
        if (header <= 20.0f) return name;
        // For a composite at y 100 with a header of 60, a point from y 120 to 160 edits the
        // description. Elsewhere the name is edited in the top 20 units.
        if (in_area(y + 20.0f, y + header))
            return InlineEditTarget{node_key, record->description, {x + 5.0f, y + 24.0f, w - 10.0f, header - 20.0f}, 0,
                                    InlineEditMode::state_description};
        name.rect.w = 20.0f;
        return name;
    }
    // A plain state keeps 28 units for the name. At y 100 and height 90, a point from y 128 to 190
    // opens the description editor at y 132 with height 52. The lower limits keep a very small box
    // from giving a negative size, such as width 8 - 10.
    if (in_area(y + 28.0f, y + h))
        return InlineEditTarget{node_key,
                                record->description,
                                {x + 5.0f, y + 32.0f, std::max(w - 10.0f, 0.0f), std::max(h - 38.0f, 0.0f)},
                                0,
                                InlineEditMode::state_description};
    name.rect.w = 28.0f;
    return name;
}

std::optional<InlineEditTarget> C4ViewBehavior::node_text_edit_target(const std::string& node_key, bool,
                                                                      glm::vec2) const {
    const C4State* current = state();
    if (current == nullptr) return std::nullopt;
    const diagram::DiagramNode* node = current->flowchart.graph.find_node_by_name(node_key);
    if (node == nullptr) return std::nullopt;
    const auto box = current->flowchart.layout.nodes.find(node->id);
    if (box == current->flowchart.layout.nodes.end()) return std::nullopt;
    std::string label = node_key;
    if (current->model) {
        if (const diagram::c4::C4Element* element = current->model->find_element(node_key)) {
            // PlantUML element kinds are not edited in place. A node that the model does not know
            // is still offered, with its key as the text.
            if (diagram::c4::is_plantuml_element_kind(element->kind)) return std::nullopt;
            label = element->label;
        }
    }
    return InlineEditTarget{node_key, label, to_vec4(box->second), box->second.z_order, InlineEditMode::c4_element};
}

bool C4ViewBehavior::is_container_node(const std::string& id) const {
    const C4State* current = state();
    return current != nullptr && current->boundary_index.count(id) != 0;
}

namespace {

// Whether an element of that kind has a diagram of its own one level down.
bool enterable_at(C4Kind level, structure::C4ElementKind kind) {
    // The ranges rely on the numeric order of the enum, so inserting or moving a kind there
    // changes the answer here. Code 5 can be entered from a context view but not from a container
    // view.
    const int code = static_cast<int>(kind);
    switch (level) {
        case C4Kind::context: return code >= 2 && code <= 7;
        case C4Kind::container: return code >= 8 && code <= 13;
        case C4Kind::deployment: return code >= 20 && code <= 22;
        case C4Kind::component:
        case C4Kind::dynamic: return false;
    }
    return false;
}

}  // namespace

bool C4ViewBehavior::open_linked_view(AppState& app, ui2::UIContext& ui, const std::string& id) {
    // The app's own diagram must be C4; a C4 part within a mixed diagram does not navigate.
    if (!std::holds_alternative<C4State>(app.diagram_state)) return false;
    const C4State* current = state();
    if (current == nullptr) return false;
    const diagram::c4::C4Element* element = current->model ? current->model->find_element(id) : nullptr;
    // An element in the model is judged by its kind and the level of the current view. An id
    // without an element has to be a boundary, and in both cases a stored link is still needed.
    if (element != nullptr) {
        if (!enterable_at(current->c4_kind, element->kind)) return false;
    } else if (current->boundary_index.count(id) == 0) {
        return false;
    }
    const model::ViewDrilldown* link = view_element_link(app, id);
    // The link goes through the content boundary like every other document link.
    return link != nullptr && follow_drilldown_link(app, ui, *link);
}

}  // namespace app
