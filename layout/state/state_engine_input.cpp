/*
 * Translates a built state graph into the input of the generic layout engine, which refers to
 * nodes, groups and edge ends by name rather than by numeric id. build_state_engine_input turns
 * ordinary states into nodes and composites into groups, and records maps that lead from engine
 * names and edge positions back to graph ids. measure_lane_labels works separately on the graph:
 * it sizes edge labels that have no measurement yet and notes which concurrency lane they lie in.
 */
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "diagram/layout/text_metrics.hpp"
#include "layout/state/state_layout.hpp"

namespace diagram::layout::statediag {

namespace {

constexpr float kEdgeNodeSpacing = 25.0f;
constexpr float kLabelHalfPad = 3.0f;
constexpr int kLaneLabelFontSize = 11;

// Only part of the spacing comes from config. The edge to node distance, the group paddings and
// the label band are fixed here, so changing StateLayoutConfig does not affect them.
void set_spacing(const StateLayoutConfig& config, ::layout::LayoutInput& input) {
    input.node_spacing = config.node_spacing;
    input.layer_spacing = config.layer_spacing;
    input.grid_snap = config.grid_snap;
    input.edge_node_spacing = kEdgeNodeSpacing;
    input.edge_label_pad = config.edge_label_pad;
    input.tuning.reset();
    input.graph_padding = 0.0f;
    input.group_base_padding = 12.0f;
    input.group_side_padding = 0.0f;
    input.group_label_band = 20.0f;
    input.group_top_padding = 0.0f;
    input.default_node_size = config.state_size;
}

}  // namespace

StateEngineInput build_state_engine_input(const StateGraphBuild& build, const StateLayoutConfig& config) {
    const DiagramGraph& graph = build.graph;
    StateEngineInput out;
    ::layout::LayoutInput& input = out.input;
    input.direction = graph.direction;
    set_spacing(config, input);
    input.include_children = !graph.subgraphs.empty();

    // Holds pointers to the names in graph.nodes, which stay valid because the graph is not
    // changed here. Composite states are included although they yield no layout node, since edges
    // may end at them.
    std::unordered_map<std::uint32_t, const std::string*> node_names;
    node_names.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) node_names.emplace(node.id, &node.name);
    for (const DiagramNode& node : graph.nodes) {
        // A composite is represented by its group, added below; a node as well would place it
        // twice.
        if (build.composite_nodes.contains(node.id)) continue;
        ::layout::LayoutNode layout_node;
        layout_node.id = node.name;
        const auto size = build.node_sizes.find(node.id);
        layout_node.size = size != build.node_sizes.end() ? size->second : config.state_size;
        layout_node.label = node.label;
        layout_node.layered_hint = build.pseudo_nodes.contains(node.id);
        input.nodes.push_back(std::move(layout_node));
        out.maps.node_ids[node.name] = node.id;
    }

    std::unordered_map<std::uint32_t, const std::string*> subgraph_names;
    subgraph_names.reserve(graph.subgraphs.size());
    for (const DiagramSubgraph& subgraph : graph.subgraphs) subgraph_names.emplace(subgraph.id, &subgraph.name);
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        ::layout::LayoutGroup group;
        group.id = subgraph.name;
        group.label = subgraph.label;
        group.label_band = subgraph.label_band_height;
        group.direction = subgraph.direction;
        // Only a lane with a positive lane_padding gets its own side padding; other groups keep
        // the field's default.
        if (subgraph.is_concurrency_lane() && config.lane_padding > 0.0f) group.side_padding = config.lane_padding;
        group.min_width = subgraph.min_width;
        for (const std::uint32_t member : subgraph.members) {
            // A nested composite is not listed as a member, because its own group is tied to its
            // holder through group.parent.
            if (build.composite_nodes.contains(member)) continue;
            const auto name = node_names.find(member);
            if (name != node_names.end()) group.members.push_back(*name->second);
        }
        // Parent id 0 means top level. An id that is not in the graph is treated the same way and
        // leaves group.parent unset.
        if (subgraph.parent_id != 0) {
            if (const auto parent = subgraph_names.find(subgraph.parent_id); parent != subgraph_names.end())
                group.parent = *parent->second;
        }
        input.groups.push_back(std::move(group));
        out.maps.group_ids[subgraph.name] = subgraph.id;
    }

    out.maps.edge_slots.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) {
        const auto from = node_names.find(edge.from);
        const auto to = node_names.find(edge.to);
        // A dropped edge gets no slot either, so entry i of input.edges, edge_slots and maps.edges
        // describes the same edge.
        if (from == node_names.end() || to == node_names.end()) continue;
        const bool backward = build.backward_edges.contains(edge.id);
        ::layout::LayoutEdge layout_edge;
        ::layout::make_layout_edge(layout_edge, {*from->second, std::nullopt}, {*to->second, std::nullopt}, backward,
                                   edge.min_length);
        const bool from_group = build.composite_nodes.contains(edge.from);
        const bool to_group = build.composite_nodes.contains(edge.to);
        // The group flags trade places for a backward edge. If such an edge runs from composite A
        // to plain state B, source_is_group is false and target_is_group is true. maps.edges keeps
        // the graph's order, A then B, with the backward flag set to 1.
        layout_edge.source_is_group = backward ? to_group : from_group;
        layout_edge.target_is_group = backward ? from_group : to_group;
        layout_edge.label = edge.label;
        input.edges.push_back(std::move(layout_edge));
        out.maps.edge_slots.push_back(edge.id);
        out.maps.edges.push_back({*from->second, *to->second, static_cast<std::uint8_t>(backward ? 1 : 0)});
    }
    // Built once the node list is complete. The index is the position in input.nodes, so code that
    // reorders the nodes must rebuild it.
    for (std::size_t i = 0; i < input.nodes.size(); ++i) input.node_index[input.nodes[i].id] = i;
    return out;
}

void measure_lane_labels(const DiagramGraph& graph, std::span<const TransitionLabelMeasure> label_blocks,
                         const MetricsFn& text_metrics, LabelTextFormat notation, std::vector<LaneLabel>& out) {
    out.clear();
    std::vector<std::unordered_set<std::uint32_t>> lanes;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        // Only lanes are collected, in graph order, and their position in this list gives the lane
        // number below.
        if (subgraph.is_concurrency_lane()) lanes.emplace_back(subgraph.members.begin(), subgraph.members.end());
    }
    std::unordered_set<std::uint32_t> measured;
    for (const TransitionLabelMeasure& block : label_blocks) measured.insert(block.edge_id);
    const ITextMetrics& metrics = metrics_for_size(text_metrics, ui2::text::FontRole::ui, kLaneLabelFontSize);
    const LabelTextFormat format = collapse_text_format(notation);
    for (const DiagramEdge& edge : graph.edges) {
        // Skipped edges get no entry, so out can be shorter than the edge list and must be matched
        // by edge_id, not by index.
        if (edge.label.empty() || edge.line_style == model::LineStyle::Invisible || edge.from == edge.to ||
            measured.contains(edge.id))
            continue;
        const auto [w, h] = measure_markup_text(metrics, format, edge.label);
        LaneLabel label;
        label.edge_id = edge.id;
        // A label of 40 by 14 gives half extents of 20 + 3 and 7 + 3, that is 23 by 10.
        label.half_extent = {0.5f * w + kLabelHalfPad, 0.5f * h + kLabelHalfPad};
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            // Lanes are numbered from 1, and both ends must lie in the same lane; an edge across
            // lanes keeps the default value. If several lanes hold both ends, the last one wins.
            if (lanes[k].contains(edge.from) && lanes[k].contains(edge.to)) label.lane = static_cast<float>(k + 1);
        }
        out.push_back(label);
    }
}

}  // namespace diagram::layout::statediag
