/*
 * Finishes an activity diagram whose node boxes already stand in a LayoutResult: shifts boxes,
 * adds notes and puts boxes round swimlanes and groups. The passes share result.nodes and
 * result.subgraph_boxes, and a node with no entry in result.nodes counts as not placed. Headroom
 * must be reserved before floating notes are stacked, and before lanes or groups are framed,
 * because that shift moves node boxes but leaves subgraph boxes where they are. More generally, a
 * pass that moves nodes belongs before the frames measured from them.
 */
#include <algorithm>
#include <string>

#include "app/log_message.hpp"
#include "diagram/geometry/bounds.hpp"
#include "diagram/layout/note_placement.hpp"
#include "diagram/plantuml/activity_graph_queries.hpp"
#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace {

constexpr std::int32_t kNotePushLimit = 64;
// Bounds both walks in centre_anchor_nodes, so anchors whose edges form a ring end the walk after
// 64 steps instead of looping forever.
constexpr int kChainLimit = 64;

void report_dangling(std::string_view what, std::uint32_t id) {
    // The level is tested first so that the message string is not built when warnings are off.
    if (!app::log_enabled(app::kLogWarn)) return;
    app::log_message(app::kLogWarn, "[activity] " + std::string(what) + " " + std::to_string(id) +
                                        " names nothing; skipped");
}

// Floating means no target name and no enclosing subgraph. reserve_note_headroom and
// place_activity_notes share this test, so the space reserved matches the notes stacked in it; the
// two must keep using the same condition.
bool is_floating_note(const DiagramNode& node, const plantuml::ActivityStructureIndex& index) {
    return node.is_note() && node.note_target_name().empty() &&
           plantuml::enclosing_subgraph_ids(index, node.id).empty();
}

::layout::NotePlacementSide side_of_note(const DiagramNode& note) {
    const ::layout::NotePlacementSide side = note_side_of(note);
    // An anchored note needs a definite side of its target, so a floating side falls back to left.
    return side == ::layout::NotePlacementSide::floating ? ::layout::NotePlacementSide::left : side;
}

const NodeBox* rect_of_node(const LayoutResult& result, std::uint32_t id) {
    const auto found = result.nodes.find(id);
    return found != result.nodes.end() ? &found->second : nullptr;
}

}  // namespace

// Moves the placed boxes down by the height of the floating note stack. With notes 40 and 30 high
// and a row gap of 20 the shift is 110: the notes later start at margin and margin + 60, end at
// margin + 90, and leave one row gap above content that began at margin.
void reserve_note_headroom(const DiagramGraph& graph, const plantuml::ActivityStructureIndex& index,
                           const ActivityTileContext& context, LayoutResult& result) {
    float shift = 0.0f;
    for (const DiagramNode& node : graph.nodes) {
        if (is_floating_note(node, index)) shift += node_size_or_default(context.sizes, node.id).y + context.spacing.row_gap;
    }
    if (shift <= 0.0f) return;
    for (auto& [id, box] : result.nodes) box.y += shift;
}

// Packs the lanes side by side in subgraph order. Horizontal ranges are measured for the lanes
// first and the members moved afterwards, so a node should belong to one lane at most; a second
// lane would shift it again from a stale range.
void layout_swimlanes(const DiagramGraph& graph, const ActivityTileContext& context, LayoutResult& result) {
    struct Lane {
        const DiagramSubgraph* subgraph;
        float min_x;
        float max_x;
    };
    std::vector<Lane> lanes;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.activity_role() != ActivityRole::Swimlane) continue;
        bool placed = false;
        Lane lane{&subgraph, 0.0f, 0.0f};
        for (std::uint32_t member : subgraph.members) {
            const NodeBox* box = rect_of_node(result, member);
            if (box == nullptr) {
                // A member that exists but has no box yet is passed over quietly; a warning is
                // given when the id is not in the graph.
                if (graph.find_node(member) == nullptr) report_dangling("swimlane member", member);
                continue;
            }
            // The first placed member sets the range. Starting from the 0 in the initialiser would
            // stretch a lane that begins at x = 50 back to 0.
            lane.min_x = placed ? std::min(lane.min_x, box->x) : box->x;
            lane.max_x = placed ? std::max(lane.max_x, box->x + box->width) : box->x + box->width;
            placed = true;
        }
        if (placed) lanes.push_back(lane);
    }
    if (lanes.empty()) return;
    float min_y = 0.0f;
    float max_y = 0.0f;
    bool first = true;
    // The vertical range covers the placed nodes of the whole diagram, not one lane's members, so
    // the lanes share the same top and bottom.
    for (const auto& [id, box] : result.nodes) {
        min_y = first ? box.y : std::min(min_y, box.y);
        max_y = first ? box.y + box.height : std::max(max_y, box.y + box.height);
        first = false;
    }
    const float p = context.inset.padding;
    float running_x = context.spacing.margin;
    for (const Lane& lane : lanes) {
        // With padding 10, running_x 20 and a lane spanning 50 to 150, the shift is -20: members
        // land on 30 to 130, the lane box starts at 20 with width 120, and the next lane begins at
        // 140, touching this one.
        const float shift = p + running_x - lane.min_x;
        for (std::uint32_t member : lane.subgraph->members) {
            const auto found = result.nodes.find(member);
            if (found != result.nodes.end()) found->second.x += shift;
        }
        const float width = lane.max_x - lane.min_x + 2.0f * p;
        result.subgraph_boxes[lane.subgraph->id] = ui2::Rect{running_x, min_y - p, width, max_y - min_y + 2.0f * p};
        running_x += width;
    }
}

// Gives each note a box in one of three ways: floating notes stack down from the top margin, notes
// with a placed target go beside it, and the rest stack below the diagram. Notes are handled in
// graph order, and that order decides their place in a stack.
void place_activity_notes(const DiagramGraph& graph, const plantuml::ActivityStructureIndex& index,
                          const ActivityTileContext& context, LayoutResult& result) {
    const float rg = context.spacing.row_gap;
    const float margin = context.spacing.margin;
    // Starting at margin keeps the bottom stack in range when nothing has been placed.
    float bottom = margin;
    for (const auto& [id, box] : result.nodes) bottom = std::max(bottom, box.y + box.height);
    std::vector<ui2::Rect> obstacles;
    for (const DiagramNode& node : graph.nodes) {
        if (const NodeBox* box = rect_of_node(result, node.id)) obstacles.push_back(*box);
    }
    glm::vec2 top_stack{margin, margin};
    glm::vec2 bottom_stack{margin, bottom + rg};
    NotePlacement settings;
    settings.horizontal_gap = context.spacing.column_gap;
    settings.vertical_gap = rg;
    settings.push_gap = rg;
    settings.push_limit = kNotePushLimit;
    for (const DiagramNode& note : graph.nodes) {
        if (!note.is_note()) continue;
        const glm::vec2 size = node_size_or_default(context.sizes, note.id);
        glm::vec2 position;
        const std::string_view anchor_name = note.note_target_name();
        const DiagramNode* anchor = anchor_name.empty() ? nullptr : graph.find_node_by_name(anchor_name);
        // Stays null when the target name is empty, unknown or belongs to a node without a box;
        // such a note, unless floating, drops to the bottom stack.
        const NodeBox* anchor_box = anchor != nullptr ? rect_of_node(result, anchor->id) : nullptr;
        if (is_floating_note(note, index)) {
            position = top_stack;
            top_stack.y += size.y + rg;
        } else if (anchor_box != nullptr) {
            const ::layout::NotePlacementSide side = side_of_note(note);
            position = place_beside(*anchor_box, size, side, settings);
            position = push_clear_of_boxes(position, size, side, obstacles, settings);
        } else {
            position = bottom_stack;
            bottom_stack.y += size.y + rg;
        }
        NodeBox box;
        box.x = position.x;
        box.y = position.y;
        box.width = size.x;
        box.height = size.y;
        result.nodes[note.id] = box;
        // A placed note becomes an obstacle itself, so notes beside the same target do not ignore
        // one another.
        obstacles.push_back(box);
    }
}

// Frames plain subgraphs from the innermost outwards, since a parent's frame is built from its
// members and the finished frames of its children.
void frame_activity_groups(const DiagramGraph& graph, const ActivityTileContext& context, LayoutResult& result) {
    std::vector<const DiagramSubgraph*> plain;
    std::unordered_map<std::uint32_t, std::vector<const DiagramSubgraph*>> children;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (!subgraph.is_plain()) continue;
        plain.push_back(&subgraph);
        if (subgraph.parent_id != 0) children[subgraph.parent_id].push_back(&subgraph);
    }
    std::unordered_map<std::uint32_t, std::int32_t> depth;
    depth.reserve(std::max<std::size_t>(plain.size(), 1));
    for (const DiagramSubgraph* subgraph : plain) {
        std::int32_t count = 0;
        std::uint32_t id = subgraph->parent_id;
        while (id != 0) {
            const auto parent = std::find_if(graph.subgraphs.begin(), graph.subgraphs.end(),
                                             [id](const DiagramSubgraph& s) { return s.id == id; });
            if (parent == graph.subgraphs.end()) {
                report_dangling("group parent", id);
                break;
            }
            if (!parent->is_plain()) break;
            // Stops a parent cycle from looping forever; the depth can reach 32 at most.
            if (++count > 31) break;
            id = parent->parent_id;
        }
        depth[subgraph->id] = count;
    }
    // Deeper groups come first so that child frames exist when the parent looks them up. The
    // stable sort keeps graph order among groups of equal depth.
    std::stable_sort(plain.begin(), plain.end(), [&depth](const DiagramSubgraph* a, const DiagramSubgraph* b) {
        return depth[a->id] > depth[b->id];
    });
    const float p = context.inset.padding;
    const float t = context.inset.title;
    std::unordered_map<std::uint32_t, ui2::Rect> frames;
    for (const DiagramSubgraph* subgraph : plain) {
        for (std::uint32_t member : subgraph->members) {
            if (graph.find_node(member) == nullptr) report_dangling("group member", member);
        }
        geometry::Bounds box = node_ids_bounds(subgraph->members, result);
        if (const auto list = children.find(subgraph->id); list != children.end()) {
            for (const DiagramSubgraph* child : list->second) {
                const auto frame = frames.find(child->id);
                if (frame != frames.end()) {
                    box.include_rect({frame->second.x, frame->second.y}, {frame->second.width, frame->second.height});
                }
            }
        }
        // A group with empty bounds gets no frame, and so adds nothing to its parent's bounds
        // either.
        if (box.is_empty()) continue;
        const ui2::Rect frame =
            geometry::padded_box_min_width({box.min_x, box.min_y}, {box.max_x, box.max_y}, {t, p}, 0.0f);
        frames[subgraph->id] = frame;
        result.subgraph_boxes[subgraph->id] = frame;
    }
}

// Moves jump anchors vertically to a point between the nearest real node before them and what
// follows. Every anchor is resolved by walking back to a source that is not an anchor and forward
// to the last anchor of its chain, so the members of a simple chain share one height.
void centre_anchor_nodes(const ActivityTileContext& context, LayoutResult& result) {
    const DiagramGraph& graph = context.graph;
    const float rg = context.spacing.row_gap;
    std::unordered_map<std::uint32_t, const DiagramEdge*> incoming;
    std::unordered_map<std::uint32_t, std::uint32_t> successor;
    for (const DiagramEdge& edge : graph.edges) {
        const EdgeBranch branch = edge.branch();
        // These edges do not follow the downward flow and would lead the walks to the wrong
        // neighbours.
        if (branch == EdgeBranch::BackEdge || branch == EdgeBranch::Break || branch == EdgeBranch::Goto ||
            branch == EdgeBranch::Unlinked)
            continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) {
            report_dangling("edge", edge.id);
            continue;
        }
        // emplace keeps the first entry, so when several edges meet at an anchor the earliest in
        // graph order decides.
        if (is_jump_anchor(*target)) incoming.emplace(target->id, &edge);
        if (is_jump_anchor(*source)) successor.emplace(source->id, target->id);
    }
    const auto is_anchor_id = [&graph](std::uint32_t id) {
        const DiagramNode* node = graph.find_node(id);
        return node != nullptr && is_jump_anchor(*node);
    };
    // New heights are collected first and applied at the end, because a goto anchor's own box is
    // read below as a reference; moving boxes inside the loop would make results depend on node
    // order.
    std::vector<std::pair<std::uint32_t, float>> moves;
    for (const DiagramNode& node : graph.nodes) {
        if (!is_jump_anchor(node) || rect_of_node(result, node.id) == nullptr) continue;
        // Back through anchors to the first other node.
        const DiagramEdge* into = nullptr;
        std::uint32_t at = node.id;
        for (int step = 0; step < kChainLimit; ++step) {
            const auto found = incoming.find(at);
            if (found == incoming.end()) break;
            if (!is_anchor_id(found->second->from)) {
                into = found->second;
                break;
            }
            at = found->second->from;
        }
        const NodeBox* p = into != nullptr ? rect_of_node(result, into->from) : nullptr;
        // A labelled or branch edge puts the anchor two thirds of the way down, a bare edge
        // halfway. From a source bottom at 100 to a target top at 160 that gives 140 or 130.
        const float f = into != nullptr && (!into->label.empty() || into->branch() != EdgeBranch::None) ? 2.0f / 3.0f
                                                                                                          : 0.5f;
        // Forward through anchors to the last one.
        std::uint32_t last = node.id;
        for (int step = 0; step < kChainLimit; ++step) {
            const auto found = successor.find(last);
            if (found == successor.end() || !is_anchor_id(found->second)) break;
            last = found->second;
        }
        // Not null: last is either the current node or an id that is_anchor_id found in the graph.
        const DiagramNode* b = graph.find_node(last);
        std::optional<float> middle;
        if (b->activity_role() == ActivityRole::Goto) {
            const NodeBox* b_box = rect_of_node(result, last);
            if (p == nullptr || b_box == nullptr) continue;
            const float pb = p->y + p->height;
            // A plain edge measures from one row gap rather than from the goto's box: with a gap
            // of 20 the middle lies 10 below the source.
            middle = into->branch() != EdgeBranch::None ? pb + (b_box->y - pb) * f : pb + rg * f;
        } else {
            const auto next = successor.find(last);
            const NodeBox* t = next != successor.end() ? rect_of_node(result, next->second) : nullptr;
            if (t == nullptr) continue;
            if (p == nullptr) {
                middle = t->y - rg / 2.0f;
            } else {
                const float pb = p->y + p->height;
                // With no room between source and target the anchor keeps its height.
                if (t->y <= pb) continue;
                middle = pb + (t->y - pb) * f;
            }
        }
        moves.emplace_back(node.id, *middle);
    }
    for (const auto& [id, middle] : moves) {
        NodeBox& box = result.nodes[id];
        box.y = middle - box.height / 2.0f;
    }
}

}  // namespace diagram::layout
