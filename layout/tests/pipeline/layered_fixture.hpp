/*
 * Runs a list of named edges through the layered engine and keeps what other tests need to look
 * at. The constructor fills the graph and the engine input side by side, runs the engine, then
 * translates its string-keyed boxes to graph ids. The layered structure comes last because it
 * needs the id map, the edge slots and the finished boxes.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/pipeline/layered_adoption.hpp"
#include "tests/routing/routing_graphs.hpp"

namespace diagram::layout::testing {

// A small flowchart laid out by the in-house layered engine and adopted into
// a layout result keyed by graph ids, layered structure included.
struct LaidOutFlowchart {
    DiagramGraph graph;
    LayoutResult result;
    StringIdMap node_ids;
    std::vector<std::uint32_t> edge_slots;

    // Throws std::out_of_range for a name that is in none of the edges.
    std::uint32_t id(const std::string& name) const { return node_ids.at(name); }

    explicit LaidOutFlowchart(std::vector<std::pair<std::string, std::string>> edges,
                              diagram::Direction direction = diagram::Direction::top_bottom) {
        graph.direction = direction;
        ::layout::LayoutInput input;
        input.direction = direction;
        for (const auto& [from, to] : edges) {
            for (const std::string& name : {from, to}) {
                // A node is created at its first mention, so ids follow the order of the edge list
                // and a self-loop adds its node once.
                if (node_ids.contains(name)) continue;
                node_ids[name] = graph.add_node(make_node(name));
                ::layout::LayoutNode node;
                node.id = name;
                node.size = {80.0f, 40.0f};
                // The index is read before push_back, while size() still equals the position the
                // node will take.
                input.node_index[name] = input.nodes.size();
                input.nodes.push_back(node);
            }
            // Slots grow in step with input.edges, because the structure builder pairs engine
            // edges with slots by index.
            edge_slots.push_back(add_edge(graph, node_ids.at(from), node_ids.at(to)));
            ::layout::LayoutEdge edge;
            edge.source = from;
            edge.target = to;
            input.edges.push_back(edge);
        }
        const ::layout::DagreEngine engine(::layout::DagreParameters{});
        const ::layout::LayoutOutput out = engine.layout(input, {});
        for (const auto& [name, box] : out.nodes) {
            if (auto it = node_ids.find(name); it != node_ids.end()) {
                result.nodes[it->second] = {box.position.x, box.position.y, box.size.x, box.size.y, 0};
            }
        }
        result.laid_out = true;
        result.applied_spacing = AppliedSpacing{input.node_spacing, input.layer_spacing, input.grid_snap,
                                                input.edge_node_spacing, input.edge_label_pad, input.tuning};
        if (out.layered_data) {
            result.layered = build_layered_structure(*out.layered_data, node_ids, edge_slots, {}, graph, result.nodes);
        }
    }
};

}  // namespace diagram::layout::testing
