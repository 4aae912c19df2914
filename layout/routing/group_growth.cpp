/*
 * Enlarges stored subgraph boxes so that notes and edge labels placed after the layout lie inside
 * the group they belong to. Each entry point finds the innermost subgraph concerned and hands a
 * box to grow_group_chain, which grows that subgraph and then its ancestors, each around the box
 * of the one below. Boxes only ever grow, and the returned flag tells whether one changed.
 */
#include "layout/routing/group_growth.hpp"

#include <algorithm>
#include <vector>

#include "diagram/geometry/bounds.hpp"
#include "layout/routing/subgraph_fit.hpp"

namespace diagram::layout {
namespace {

// The subgraph and its ancestors, innermost first; a cycle of parents ends
// at its first repeat.
std::vector<std::uint32_t> parent_chain(const DiagramGraph& graph, std::uint32_t subgraph_id) {
    std::vector<std::uint32_t> chain;
    // Id 0 means no subgraph, so a node outside all groups yields an empty chain and nothing
    // grows.
    for (std::uint32_t s = subgraph_id; s != 0;) {
        if (std::find(chain.begin(), chain.end(), s) != chain.end()) break;
        const DiagramSubgraph* sub = graph.find_subgraph(s);
        if (sub == nullptr) break;
        chain.push_back(s);
        s = sub->parent_id;
    }
    return chain;
}

// One axis of the union: a stored side the grown one does not pass is kept
// as stored, so that a box that holds the frame reads back unchanged.
void unite_span(float& start, float& length, float other_start, float other_length) {
    // With start 10 and length 20, uniting with start 5 and length 10 gives ends 30 and 15, so the
    // span becomes start 5, length 25. The early return also spares a held span the rounding of
    // end minus start, which could make an unchanged box compare as changed.
    const float end = start + length;
    const float other_end = other_start + other_length;
    if (other_start >= start && other_end <= end) return;
    const float new_start = std::min(start, other_start);
    length = std::max(end, other_end) - new_start;
    start = new_start;
}

}  // namespace

bool grow_group_chain(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                      std::uint32_t subgraph_id, const ui2::Rect& box) {
    bool changed = false;
    diagram::geometry::Bounds content = diagram::geometry::bounds_of(box);
    for (const std::uint32_t s : parent_chain(graph, subgraph_id)) {
        const auto stored = result.subgraph_boxes.find(s);
        // A subgraph without a stored box ends the climb, and its ancestors stay as they are.
        if (stored == result.subgraph_boxes.end()) break;
        // The content is padded by the subgraph's own rules before the union, so the box keeps its
        // margin around it.
        const ui2::Rect frame = padded_group_box(content, config, *graph.find_subgraph(s));
        ui2::Rect grown = stored->second;
        unite_span(grown.x, grown.width, frame.x, frame.width);
        unite_span(grown.y, grown.height, frame.y, frame.height);
        if (grown != stored->second) {
            changed = true;
            stored->second = grown;
        }
        // The parent has to hold the child's whole box, not just the item that was added, so the
        // grown box becomes the content for the next level.
        content = diagram::geometry::bounds_of(grown);
    }
    return changed;
}

bool grow_common_group_of_edge(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                               std::uint32_t edge_id, const ui2::Rect& box) {
    const DiagramEdge* edge = graph.find_edge(edge_id);
    if (edge == nullptr) return false;
    const std::vector<std::uint32_t> source_chain = parent_chain(graph, containing_subgraph(graph, edge->from));
    const std::vector<std::uint32_t> target_chain = parent_chain(graph, containing_subgraph(graph, edge->to));
    // The chains run innermost first, so the first match is the closest common group. With chains
    // 5, 3, 1 and 4, 3, 1 the match is 3, and 3 and then 1 are grown. Ends without a common group
    // grow nothing.
    for (const std::uint32_t s : source_chain) {
        if (std::find(target_chain.begin(), target_chain.end(), s) != target_chain.end())
            return grow_group_chain(result, graph, config, s, box);
    }
    return false;
}

bool grow_groups_for_note_links(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config) {
    bool changed = false;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.attachment == 0) continue;
        const std::uint32_t note = edge.attached_node;
        // The edge may run either way, so the other end is whichever one is not the note. Its
        // group is the one that grows around the note's box.
        const std::uint32_t other = edge.from == note ? edge.to : edge.from;
        const auto note_box = result.nodes.find(note);
        if (note_box == result.nodes.end()) continue;
        changed |= grow_group_chain(result, graph, config, containing_subgraph(graph, other), note_box->second);
    }
    return changed;
}

bool grow_groups_for_labels(LayoutResult& result, const DiagramGraph& graph, const LayoutConfig& config,
                            std::span<const statediag::PlacedLabel> labels) {
    bool changed = false;
    for (const statediag::PlacedLabel& label : labels) {
        // The compound assignment still makes the call when changed is already true, so no label
        // is skipped.
        changed |= grow_common_group_of_edge(result, graph, config, label.edge_id,
                                             {label.box_x, label.box_y, label.box_width, label.box_height});
    }
    return changed;
}

}  // namespace diagram::layout
