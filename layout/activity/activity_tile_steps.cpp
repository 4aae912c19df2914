/*
 * Supplies the steps around the activity tile layout: spacing and node sizes are read from the
 * generic input, tiles are placed in a fixed sequence, and the result is translated back. The
 * input and output identify nodes by name while the layout works with numeric ids, so most
 * functions here cross between the two through the graph's name look-up. When no graph is at hand,
 * one is built from the input alone.
 */
#include <algorithm>

#include "app/log_message.hpp"
#include "diagram/geometry/bounds.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/activity/activity_tile_engine.hpp"

namespace diagram::layout {

namespace {

// Zero, negative and NaN values all fail the comparison and give the fallback.
float positive_or_default(float value, float fallback) { return value > 0.0f ? value : fallback; }

// The source fills the upper 32 bits and the target the lower, so an edge from 3 to 7 and one from
// 7 to 3 have different keys.
std::uint64_t pair_key(std::uint32_t source, std::uint32_t target) {
    return (static_cast<std::uint64_t>(source) << 32) | target;
}

}  // namespace

ActivityTileSpacing activity_tile_spacing(const ::layout::LayoutInput& input) {
    ActivityTileSpacing spacing;
    spacing.row_gap = positive_or_default(input.layer_spacing, 40.0f);
    spacing.column_gap = positive_or_default(input.node_spacing, 40.0f);
    spacing.margin = positive_or_default(input.graph_padding, 30.0f);
    // The group values are passed on without defaults, because activity_group_inset chooses among
    // them later.
    spacing.group_padding = input.group_side_padding;
    spacing.group_padding_fallback = input.group_base_padding;
    spacing.group_title = input.group_label_band;
    return spacing;
}

ActivityGroupInset activity_group_inset(const ActivityTileSpacing& spacing) {
    const glm::vec2 extent = geometry::pick_first_positive_extent({spacing.group_padding, 0.0f},
                                                                  {spacing.group_padding_fallback, spacing.group_title},
                                                                  {spacing.title_override, 0.0f});
    return ActivityGroupInset{extent.y, extent.x};
}

// Only a missing entry gets the default. A stored size of zero is returned as it is, which lets a
// node be laid out as a point.
glm::vec2 node_size_or_default(const ActivityNodeSizes& sizes, std::uint32_t node_id) {
    const auto found = sizes.find(node_id);
    return found != sizes.end() ? found->second : kActivityDefaultNodeSize;
}

// Measuring comes before placing, and the whole tree starts one margin in from the origin on both
// axes. The steps after place work on the result it has filled, so they cannot move ahead of it.
// Groups are framed after lanes and notes have been handled, so that the frames are based on the
// later positions.
void place_activity_tiles(const ActivityTileContext& context, const plantuml::ActivityStructureIndex& index,
                          ActivityBlock& root, ActivityLoopIndex& loops, LayoutResult& result) {
    root.measure(context);
    loops = build_activity_loop_index(root);
    root.place(context, result, context.spacing.margin, context.spacing.margin);
    reserve_note_headroom(context.graph, index, context, result);
    layout_swimlanes(context.graph, context, result);
    place_activity_notes(context.graph, index, context, result);
    frame_activity_groups(context.graph, context, result);
    centre_anchor_nodes(context, result);
}

ActivityNodeSizes activity_node_sizes(const ::layout::LayoutInput& input, const DiagramGraph& graph) {
    ActivityNodeSizes sizes;
    sizes.reserve(std::max<std::size_t>(input.nodes.size(), 1));
    for (const ::layout::LayoutNode& node : input.nodes) {
        // Input nodes unknown to the graph are skipped, and if a name occurs twice the later size
        // replaces the earlier one. A graph node without an entry falls back to the default in
        // node_size_or_default.
        if (const DiagramNode* found = graph.find_node_by_name(node.id)) sizes[found->id] = node.size;
    }
    return sizes;
}

::layout::LayoutOutput activity_tile_output(const ::layout::LayoutInput& input, const DiagramGraph& graph,
                                            const LayoutResult& result) {
    ::layout::LayoutOutput output;
    for (const DiagramNode& node : graph.nodes) {
        const auto found = result.nodes.find(node.id);
        // The output is keyed by name, so a node without one cannot be reported even if it has a
        // box.
        if (found == result.nodes.end() || node.name.empty()) continue;
        const NodeBox& box = found->second;
        output.nodes[node.name] = ::layout::NodeBox{{box.x, box.y}, {box.width, box.height}};
    }
    // Graph edges by their ends, in edge order; each input edge takes the
    // first one not taken yet.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> edges_by_ends;
    for (const DiagramEdge& edge : graph.edges) {
        if (graph.find_node(edge.from) == nullptr || graph.find_node(edge.to) == nullptr) continue;
        edges_by_ends[pair_key(edge.from, edge.to)].push_back(edge.id);
    }
    std::unordered_map<std::uint64_t, std::size_t> taken;
    output.edge_routes.reserve(input.edges.size());
    // A route is appended before anything is checked, so the routes stay parallel to the input
    // edges by position. An edge that cannot be matched keeps an empty polyline instead of
    // shifting the ones after it.
    for (const ::layout::LayoutEdge& input_edge : input.edges) {
        ::layout::Polyline& route = output.edge_routes.emplace_back();
        const DiagramNode* source = graph.find_node_by_name(input_edge.source);
        const DiagramNode* target = graph.find_node_by_name(input_edge.target);
        if (source == nullptr || target == nullptr) continue;
        const std::uint64_t key = pair_key(source->id, target->id);
        const auto candidates = edges_by_ends.find(key);
        if (candidates == edges_by_ends.end()) continue;
        // The counter starts at zero for a new key. If the graph holds edges 4 and 9 from A to B,
        // the first such input edge takes 4, the second takes 9 and a third stays empty.
        std::size_t& next = taken[key];
        if (next >= candidates->second.size()) continue;
        const std::uint32_t edge_id = candidates->second[next++];
        if (const auto found = result.edge_routes.find(edge_id); found != result.edge_routes.end()) {
            route = found->second;
        }
    }
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        const auto found = result.subgraph_boxes.find(subgraph.id);
        if (found == result.subgraph_boxes.end() || subgraph.name.empty()) continue;
        const ui2::Rect& box = found->second;
        output.groups[subgraph.name] = ::layout::GroupBox{{box.x, box.y}, {box.width, box.height}, 0};
    }
    // The size is computed from the output itself, so this has to follow the filling of nodes,
    // routes and groups.
    output.size = output.content_size();
    return output;
}

DiagramGraph activity_graph_of_input(const ::layout::LayoutInput& input) {
    DiagramGraph graph;
    for (const ::layout::LayoutNode& input_node : input.nodes) {
        DiagramNode node;
        node.name = input_node.id;
        node.label = input_node.label;
        // The cast carries the number over unchanged, so the input's shape values must agree with
        // those of the enum.
        node.shape = static_cast<model::NodeShape>(input_node.shape);
        graph.add_node(std::move(node));
    }
    for (const ::layout::LayoutEdge& input_edge : input.edges) {
        // Edges refer to nodes by name, which is why all nodes are added first. An edge dropped
        // here still gets its empty place in the output, where the same look-up fails again.
        const DiagramNode* source = graph.find_node_by_name(input_edge.source);
        const DiagramNode* target = graph.find_node_by_name(input_edge.target);
        if (source == nullptr || target == nullptr) {
            if (app::log_enabled(app::kLogWarn)) {
                app::log_message(app::kLogWarn, "[activity] edge " + input_edge.source + " -> " + input_edge.target +
                                                    " names a missing node; dropped");
            }
            continue;
        }
        DiagramEdge edge;
        edge.from = source->id;
        edge.to = target->id;
        edge.label = input_edge.label;
        graph.add_edge(std::move(edge));
    }
    graph.direction = input.direction;
    return graph;
}

}  // namespace diagram::layout
