/*
 * Brings a placed state diagram back into agreement with itself after its boxes have changed.
 * reconcile_state_view drives the work and edits the LayoutResult in place: notes move first,
 * labels are then placed, and groups grow around the labels and note links. Once all growth is
 * done, composite nodes copy their frames and the routes ending at them are cut at the new
 * outline. Following the frames any earlier would cut routes against boxes that can still grow.
 */
#include <algorithm>
#include <vector>

#include "layout/routing/group_growth.hpp"
#include "layout/state/state_layout.hpp"

namespace diagram::layout::statediag {

namespace {

// Each note keeps, against its target's current box, the offset it has in
// the reference layout.
void move_notes_with_targets(LayoutResult& current, const DiagramGraph& graph, const LayoutResult& reference) {
    for (const DiagramEdge& edge : graph.edges) {
        // Both fields must be nonzero for a note link. Either end may be the note, so the target
        // is whichever end attached_node is not.
        if (edge.attachment == 0 || edge.attached_node == 0) continue;
        const std::uint32_t note = edge.attached_node;
        const std::uint32_t anchor = edge.from == note ? edge.to : edge.from;
        const auto n = reference.nodes.find(note);
        const auto a = reference.nodes.find(anchor);
        const auto n2 = current.nodes.find(note);
        const auto a2 = current.nodes.find(anchor);
        if (n == reference.nodes.end() || a == reference.nodes.end() || n2 == current.nodes.end() ||
            a2 == current.nodes.end())
            continue;
        const NodeBox& N = n->second;
        const NodeBox& A = a->second;
        const NodeBox& A2 = a2->second;
        NodeBox& N2 = n2->second;
        // The sides are tried in the order left, right, above; a note overlapping its target falls
        // through to the last case with a negative gap. Keeping the gap between facing sides
        // allows both boxes to change size: a note from 0 to 50 beside a target at 70 has gap -20,
        // so with the target now at 100 and the note 60 wide it lands at 100 - 20 - 60 = 20.
        if (A.x >= N.x + N.width) {  // left of its target
            N2.x = A2.x + (N.x + N.width - A.x) - N2.width;
            N2.y = A2.y + (N.y - A.y);
        } else if (N.x >= A.x + A.width) {  // right
            N2.x = A2.x + A2.width + (N.x - (A.x + A.width));
            N2.y = A2.y + (N.y - A.y);
        } else if (A.y >= N.y + N.height) {  // above
            N2.x = A2.x + (N.x - A.x);
            N2.y = A2.y + (N.y + N.height - A.y) - N2.height;
        } else {  // below
            N2.x = A2.x + (N.x - A.x);
            N2.y = A2.y + A2.height + (N.y - (A.y + A.height));
        }
    }
}

// The composite nodes take their grown frames; routes ending at them are
// cut back to the frame.
void follow_grown_frames(LayoutResult& current, const DiagramGraph& graph,
                         const std::unordered_map<std::string, std::uint32_t>& node_of_state) {
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        const auto frame = current.subgraph_boxes.find(subgraph.id);
        const auto node = node_of_state.find(subgraph.name);
        // Frames are keyed by the subgraph's id but nodes by its name; a subgraph missing from
        // either map is left alone.
        if (frame == current.subgraph_boxes.end() || node == node_of_state.end()) continue;
        const auto box = current.nodes.find(node->second);
        if (box == current.nodes.end()) continue;
        const ui2::Rect f = frame->second;
        NodeBox& b = box->second;
        // Groups that did not grow stop here, so the routes at them keep their exact points.
        if (b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height) continue;
        b.x = f.x;
        b.y = f.y;
        b.width = f.width;
        b.height = f.height;
        for (const DiagramEdge& edge : graph.edges) {
            const auto route = current.edge_routes.find(edge.id);
            if (route == current.edge_routes.end() || route->second.size() < 2) continue;
            std::vector<glm::vec2>& p = route->second;
            // The neighbouring point gives the direction of the cut, which is why routes of fewer
            // than two points were skipped.
            if (edge.to == node->second)
                p.back() = clip_segment_to_box_entry(p[p.size() - 2], p.back(), f.x, f.y, f.width, f.height);
            if (edge.from == node->second)
                p.front() = clip_segment_to_box_entry(p[1], p.front(), f.x, f.y, f.width, f.height);
        }
    }
}

}  // namespace

// Finds where the way from p to q enters the box, as the later of its entries into the column and
// the row the box spans. From (0,0) to (100,0) with a box from x 40 to 80 across that line, t is
// 0.4 and the result (40,0). A start inside the box, or an entry beyond q, gives q back.
glm::vec2 clip_segment_to_box_entry(glm::vec2 p, glm::vec2 q, float x0, float y0, float width, float height) noexcept {
    const float right = x0 + width;
    const float bottom = y0 + height;
    if (p.x >= x0 && p.x <= right && p.y >= y0 && p.y <= bottom) return q;
    const glm::vec2 d = q - p;
    float tx = 0.0f;
    float ty = 0.0f;
    // The smaller quotient is the nearer side whatever the sign of d; a zero component is skipped
    // to avoid dividing by it.
    if (d.x != 0.0f) tx = std::min((x0 - p.x) / d.x, (right - p.x) / d.x);
    if (d.y != 0.0f) ty = std::min((y0 - p.y) / d.y, (bottom - p.y) / d.y);
    float t = 0.0f;
    if (d.x != 0.0f && tx > 0.0f) {
        t = d.y != 0.0f ? std::max(ty, tx) : tx;
    } else if (d.y != 0.0f) {
        t = std::max(ty, 0.0f);
    } else {
        return p;
    }
    if (t > 1.0f) return q;
    return p + t * d;
}

// A count of zero leaves the bounds as they were and reads nothing from boxes.
geometry::Bounds& extend_bounds_by_boxes(geometry::Bounds& bounds, const TaggedBox* boxes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const TaggedBox& b = boxes[i];
        bounds.min_x = std::min(bounds.min_x, b.x);
        bounds.min_y = std::min(bounds.min_y, b.y);
        bounds.max_x = std::max(bounds.max_x, b.x + b.width);
        bounds.max_y = std::max(bounds.max_y, b.y + b.height);
    }
    return bounds;
}

void reconcile_state_view(LayoutResult& current, const DiagramGraph& graph, const StateViewArguments& arguments,
                          const LayoutConfig& config, std::vector<PlacedLabel>& placement,
                          std::vector<PlacedLabel>& anchors) {
    // Measured against itself, each note would only be put back where it already is.
    if (arguments.reference != nullptr && arguments.reference != &current)
        move_notes_with_targets(current, graph, *arguments.reference);
    current.place_transition_labels(arguments.label_blocks, anchors);

    // Lane labels sit beside their routes like the measured labels do.
    std::vector<TransitionLabelMeasure> lane_blocks;
    lane_blocks.reserve(arguments.lane_labels.size());
    for (const LaneLabel& label : arguments.lane_labels) {
        TransitionLabelMeasure block;
        block.edge_id = label.edge_id;
        // Lane labels carry half extents, while the measure holds full sizes.
        block.text_width = 2.0f * label.half_extent.x;
        block.text_height = 2.0f * label.half_extent.y;
        lane_blocks.push_back(block);
    }
    current.place_transition_labels(lane_blocks, placement);

    bool grew = false;
    for (const PlacedLabel& label : placement) {
        const ui2::Rect box{label.box_x, label.box_y, label.box_width, label.box_height};
        // The call stands left of the || so that it runs even when grew is already true; the other
        // way round, growth would stop after the first success.
        grew = grow_common_group_of_edge(current, graph, config, label.edge_id, box) || grew;
    }
    for (const PlacedLabel& anchor : anchors) {
        // An anchor's text size comes from the first block with its edge id, and the box is
        // centred on the anchor: 40 by 20 at (100,50) starts at (80,40).
        const auto block = std::find_if(arguments.label_blocks.begin(), arguments.label_blocks.end(),
                                        [&](const TransitionLabelMeasure& b) { return b.edge_id == anchor.edge_id; });
        if (block == arguments.label_blocks.end()) continue;
        const ui2::Rect box{anchor.anchor_x - block->text_width * 0.5f, anchor.anchor_y - block->text_height * 0.5f,
                            block->text_width, block->text_height};
        grew = grow_common_group_of_edge(current, graph, config, anchor.edge_id, box) || grew;
    }
    grew = grow_groups_for_labels(current, graph, config, anchors) || grew;
    grew = grow_groups_for_note_links(current, graph, config) || grew;
    if (grew && arguments.node_of_state != nullptr) follow_grown_frames(current, graph, *arguments.node_of_state);
}

}  // namespace diagram::layout::statediag
