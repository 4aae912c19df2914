/*
 * Collects a finished layout into a debug report and prints it as text. Dummy nodes are made once
 * from the edge chains and then used both in the component lists and in the edge entries, so the
 * ids in the two places agree. Real nodes are grouped by connected component and sorted by layer,
 * and the formatter prints components, edges and subgraphs in that order. The engine and file
 * names are not filled in here; the formatter leaves out those lines when they are empty.
 * capture_debug_edges is a separate way to add edges to an existing report.
 */
#include "layout/pipeline/layout_debug_report.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>

namespace diagram::layout {

namespace {

using DummyLists = std::unordered_map<std::uint32_t, std::vector<LayoutDebugNode>>;
using OutgoingEdges = std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>;
using NodeIndex = std::unordered_map<std::uint32_t, const DiagramNode*>;

std::string report_direction_text(Direction direction) {
    switch (direction) {
        case Direction::top_bottom: return "TopBottom";
        case Direction::left_right: return "LeftRight";
        case Direction::bottom_top: return "BottomTop";
        case Direction::right_left: return "RightLeft";
        default: return {};
    }
}

// Nodes sharing their name with a subgraph are reported as proxies. The name check keeps unnamed
// nodes out.
bool stands_for_subgraph(const DiagramGraph& graph, const DiagramNode& node) {
    return !node.name.empty() && graph.has_subgraph_named(node.name);
}

// One dummy node per chain point, on the nearest interior route point.
DummyLists make_dummy_nodes(const DiagramGraph& graph, const LayoutResult& layout) {
    // Lists are keyed by edge id and follow the order of the chain. A layout without layered data
    // gives no dummies.
    DummyLists dummies;
    if (!layout.layered) return dummies;
    std::uint32_t counter = 0;
    // Starts from the highest node id so that dummy ids cannot clash with real ones: with a
    // highest id of 12, the first dummy is 13.
    for (const DiagramNode& node : graph.nodes) counter = std::max(counter, node.id);
    for (const DiagramEdge& edge : graph.edges) {
        const auto chain = layout.layered->chains.find(edge.id);
        const auto route = layout.edge_routes.find(edge.id);
        // A route needs at least three points to have an interior one; without it there is nowhere
        // to place a dummy.
        if (chain == layout.layered->chains.end() || chain->second.empty() || route == layout.edge_routes.end() ||
            route->second.size() < 3)
            continue;
        const std::vector<glm::vec2>& points = route->second;
        for (const glm::vec2 c : chain->second) {
            std::size_t best = 1;
            float best_distance = 0.0f;
            for (std::size_t i = 1; i + 1 < points.size(); ++i) {
                const glm::vec2 d = points[i] - c;
                const float distance = d.x * d.x + d.y * d.y;
                // The first interior point is taken unconditionally, so the initial distance of
                // zero is never compared. Squared distances rank the same as real ones, and on a
                // tie the earlier point stays.
                if (i == 1 || distance < best_distance) {
                    best = i;
                    best_distance = distance;
                }
            }
            LayoutDebugNode dummy;
            dummy.id = ++counter;
            dummy.position = points[best];
            dummy.is_dummy = true;
            dummy.edge_id = edge.id;
            // Counts interior points from zero, so route point 3 becomes index 2. Several chain
            // points may land on the same route point and share an index.
            dummy.waypoint_index = static_cast<std::int32_t>(best - 1);
            dummies[edge.id].push_back(std::move(dummy));
        }
    }
    return dummies;
}

// Lists the real nodes first, adds the dummies of their outgoing edges, then sorts both together.
// As a side effect it adds to the real, proxy and dummy totals in the report, so it should run
// once per component.
LayoutDebugComponent build_debug_component(std::int32_t index, const std::vector<std::uint32_t>& ids,
                                           const DiagramGraph& graph, const LayoutResult& layout,
                                           const NodeLayerMap& layers, const NodeIndex& nodes,
                                           const DummyLists& dummies, const OutgoingEdges& outgoing,
                                           LayoutDebugReport& report) {
    LayoutDebugComponent component;
    component.index = index;
    for (const std::uint32_t id : ids) {
        LayoutDebugNode real;
        real.id = id;
        // An id can come from an edge alone and have no node. It is still listed and counted as
        // real, just without a name.
        if (const auto node = nodes.find(id); node != nodes.end()) {
            real.name = node->second->name;
            real.is_proxy = stands_for_subgraph(graph, *node->second);
        }
        if (const auto layer = layers.find(id); layer != layers.end()) real.layer = layer->second;
        // A node without a box keeps the default position and size.
        if (const auto box = layout.nodes.find(id); box != layout.nodes.end()) {
            real.position = {box->second.x, box->second.y};
            real.size = {box->second.width, box->second.height};
        }
        ++report.real_count;
        if (real.is_proxy) ++report.proxy_count;
        component.nodes.push_back(std::move(real));
    }
    // Goes by outgoing edges because both ends of an edge lie in the same component; using
    // incoming ones too would list the dummies twice.
    for (const std::uint32_t id : ids) {
        const auto edges = outgoing.find(id);
        if (edges == outgoing.end()) continue;
        for (const std::uint32_t edge : edges->second) {
            const auto list = dummies.find(edge);
            if (list == dummies.end()) continue;
            component.nodes.insert(component.nodes.end(), list->second.begin(), list->second.end());
            report.dummy_count += list->second.size();
        }
    }
    // Within a layer, nodes are ordered across the flow: by y when the flow is horizontal,
    // otherwise by x.
    const bool by_y = is_horizontal(graph.direction);
    std::sort(component.nodes.begin(), component.nodes.end(),
              [by_y](const LayoutDebugNode& a, const LayoutDebugNode& b) {
                  if (a.layer != b.layer) return a.layer < b.layer;
                  const float ka = by_y ? a.position.y : a.position.x;
                  const float kb = by_y ? b.position.y : b.position.x;
                  if (ka != kb) return ka < kb;
                  return a.id < b.id;  // ties in a fixed order
              });
    return component;
}

std::string integer_text(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Groups node ids, treating edges as undirected. Components appear in the order of their first
// node in the graph, and ids within one are sorted: nodes 1, 2, 3 with an edge from 3 to 1 give
// {1, 3} and {2}. The explicit stack keeps long chains from causing deep recursion.
std::vector<std::vector<std::uint32_t>> find_connected_components(const DiagramGraph& graph) {
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> adjacency;
    // Creates entries for isolated nodes as well, so the lookup during the walk finds an existing
    // list and inserts nothing.
    for (const DiagramNode& node : graph.nodes) adjacency[node.id];
    for (const DiagramEdge& edge : graph.edges) {
        // A self-loop connects nothing new.
        if (edge.from == edge.to) continue;
        adjacency[edge.from].push_back(edge.to);
        adjacency[edge.to].push_back(edge.from);
    }
    std::vector<std::vector<std::uint32_t>> components;
    std::unordered_set<std::uint32_t> visited;
    for (const DiagramNode& node : graph.nodes) {
        if (visited.contains(node.id)) continue;
        std::vector<std::uint32_t> component;
        std::vector<std::uint32_t> stack{node.id};
        while (!stack.empty()) {
            const std::uint32_t id = stack.back();
            stack.pop_back();
            // Neighbours are pushed without a check, so an id can be on the stack more than once;
            // this test lets it into the component a single time.
            if (!visited.insert(id).second) continue;
            component.push_back(id);
            const auto& neighbours = adjacency[id];
            stack.insert(stack.end(), neighbours.begin(), neighbours.end());
        }
        std::sort(component.begin(), component.end());
        components.push_back(std::move(component));
    }
    return components;
}

// Reads the graph and layout without changing them. The layer map is optional per node: one that
// is missing from it keeps the default layer.
LayoutDebugReport build_layout_debug_report(const DiagramGraph& graph, const LayoutResult& layout,
                                            const NodeLayerMap& layers) {
    LayoutDebugReport report;
    report.direction = report_direction_text(graph.direction);
    NodeIndex nodes;
    // Stores pointers into the graph's node list, which are used only during this call.
    for (const DiagramNode& node : graph.nodes) nodes[node.id] = &node;
    const DummyLists dummies = make_dummy_nodes(graph, layout);
    OutgoingEdges outgoing;
    for (const DiagramEdge& edge : graph.edges) outgoing[edge.from].push_back(edge.id);

    const auto components = find_connected_components(graph);
    // The component is built before it is appended. The call receives the report too, but changes
    // just its counters, not the list being extended.
    for (std::size_t i = 0; i < components.size(); ++i)
        report.components.push_back(build_debug_component(static_cast<std::int32_t>(i), components[i], graph, layout,
                                                          layers, nodes, dummies, outgoing, report));

    for (const DiagramEdge& edge : graph.edges) {
        LayoutDebugEdge out;
        out.id = edge.id;
        // An end that is not in the graph leaves the name empty rather than dropping the edge.
        if (const DiagramNode* source = graph.find_node(edge.from)) out.source = source->name;
        if (const DiagramNode* target = graph.find_node(edge.to)) out.target = target->name;
        out.label = edge.label;
        if (const auto route = layout.edge_routes.find(edge.id); route != layout.edge_routes.end())
            out.waypoints = route->second;
        if (const auto list = dummies.find(edge.id); list != dummies.end())
            for (const LayoutDebugNode& dummy : list->second) out.dummy_chain.push_back(dummy.id);
        report.edges.push_back(std::move(out));
    }
    // Sorted by id so that reports can be compared whatever order the graph holds its edges in.
    std::sort(report.edges.begin(), report.edges.end(),
              [](const LayoutDebugEdge& a, const LayoutDebugEdge& b) { return a.id < b.id; });

    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        LayoutDebugSubgraph out;
        out.id = subgraph.id;
        out.name = subgraph.name;
        // A subgraph without a box is still reported, with default position and size.
        if (const auto box = layout.subgraph_boxes.find(subgraph.id); box != layout.subgraph_boxes.end()) {
            out.position = {box->second.x, box->second.y};
            out.size = {box->second.width, box->second.height};
        }
        report.subgraphs.push_back(std::move(out));
    }
    return report;
}

// Appends edges with the end names and labels they carry themselves, without looking at a graph.
// Slot i is the id of edge i, and extra entries in the longer list are ignored. Existing edges
// stay, and nothing is sorted afterwards.
void capture_debug_edges(LayoutDebugReport& report, const std::vector<::layout::LayoutEdge>& edges,
                         const std::vector<std::uint32_t>& slots, const LayoutResult& layout) {
    report.edges.reserve(report.edges.size() + edges.size());
    for (std::size_t i = 0; i < slots.size() && i < edges.size(); ++i) {
        LayoutDebugEdge out;
        out.id = slots[i];
        out.source = edges[i].source;
        out.target = edges[i].target;
        out.label = edges[i].label;
        if (const auto route = layout.edge_routes.find(slots[i]); route != layout.edge_routes.end())
            out.waypoints = route->second;
        report.edges.push_back(std::move(out));
    }
}

std::string format_debug_number(float value) {
    // to_chars: the same text under every locale.
    char buffer[32];
    // Fixed notation with one decimal turns 12.34 into "12.3". Nothing terminates the text, hence
    // the string built from the range. Values near the top of the float range need about 40
    // characters, do not fit, and come out as a question mark.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 1);
    if (error != std::errc{}) return "?";
    return std::string(buffer, end);
}

std::string format_debug_position(glm::vec2 position) {
    return "pos=(" + format_debug_number(position.x) + ", " + format_debug_number(position.y) + ")";
}

std::string format_debug_size(glm::vec2 size) {
    return "size=(" + format_debug_number(size.x) + ", " + format_debug_number(size.y) + ")";
}

// Prints the report in its stored order, apart from grouping nodes by layer. It computes no layout
// data, so the totals are those counted while building.
std::string format_layout_debug_report(const LayoutDebugReport& report) {
    std::string out;
    out.reserve(4096);
    out += "=== Layout Debug Report ===\n";
    if (!report.engine.empty()) out += "Engine: " + report.engine + "\n";
    if (!report.file.empty()) out += "File: " + report.file + "\n";
    out += "Direction: " + report.direction + "\n";
    out += "Nodes: " + std::to_string(report.real_count) + " real, " + std::to_string(report.dummy_count) +
           " dummy, " + std::to_string(report.proxy_count) + " proxy\n\n";

    for (const LayoutDebugComponent& component : report.components) {
        // The heading appears only if there is more than one component to tell apart.
        if (report.components.size() > 1) out += "=== Component " + integer_text(component.index) + " ===\n";
        // The ordered map prints layers from lowest to highest, and nodes keep the order they have
        // in the component.
        std::map<std::int32_t, std::vector<const LayoutDebugNode*>> by_layer;
        for (const LayoutDebugNode& node : component.nodes) by_layer[node.layer].push_back(&node);
        for (const auto& [layer, nodes] : by_layer) {
            out += "--- Layer " + integer_text(layer) + " ---\n";
            for (const LayoutDebugNode* node : nodes) {
                out += "  [" + std::to_string(node->id) + "] ";
                if (node->is_dummy) {
                    out += "[dummy]    ";
                } else {
                    std::string column = node->name;
                    if (node->is_proxy) column += " [proxy]";
                    // Pads short names to 10 bytes; longer ones get a single space so that the
                    // position never touches the name. "node" receives six spaces, while "db
                    // [proxy]" is exactly 10 long and receives one.
                    column += column.size() < 10 ? std::string(10 - column.size(), ' ') : std::string(" ");
                    out += column;
                }
                out += format_debug_position(node->position) + " " + format_debug_size(node->size);
                // Edge id 0 is treated as unset, so it is not printed.
                if (node->is_dummy && node->edge_id != 0) out += " edge=" + std::to_string(node->edge_id);
                out += "\n";
            }
        }
        out += "\n";
    }

    out += "--- Edges ---\n";
    for (const LayoutDebugEdge& edge : report.edges) {
        out += "  Edge [" + std::to_string(edge.id) + "] " + edge.source + " -> " + edge.target;
        if (!edge.label.empty()) out += " [\"" + edge.label + "\"]";
        out += ": " + std::to_string(edge.waypoints.size()) + " waypoints";
        // These ids are the ones shown in brackets on the dummy lines above, which lets a reader
        // match an edge with its dummies.
        if (!edge.dummy_chain.empty()) {
            out += " (dummy chain: [";
            for (std::size_t i = 0; i < edge.dummy_chain.size(); ++i) {
                if (i > 0) out += ", ";
                out += std::to_string(edge.dummy_chain[i]);
            }
            out += "])";
        }
        out += "\n";
        // Numbers the whole route with both ends, so a dummy's waypoint index 0 corresponds to
        // entry [1] here.
        for (std::size_t i = 0; i < edge.waypoints.size(); ++i)
            out += "    [" + std::to_string(i) + "] (" + format_debug_number(edge.waypoints[i].x) + ", " +
                   format_debug_number(edge.waypoints[i].y) + ")\n";
    }
    out += "\n--- Subgraphs ---\n";
    // Prints a placeholder so that an empty section cannot be mistaken for output that was cut
    // short.
    if (report.subgraphs.empty()) out += "  (none)\n";
    for (const LayoutDebugSubgraph& subgraph : report.subgraphs)
        out += "  [" + std::to_string(subgraph.id) + "] " + subgraph.name + " " +
               format_debug_position(subgraph.position) + " " + format_debug_size(subgraph.size) + "\n";
    out += "\n";
    return out;
}

}  // namespace diagram::layout
