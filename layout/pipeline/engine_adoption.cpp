#include "layout/pipeline/engine_adoption.hpp"

#include <algorithm>

namespace diagram::layout {

void reverse_reversed_routes(::layout::LayoutOutput& output, const EngineIdMaps& maps) {
    const std::size_t turned = std::min(output.edge_routes.size(), maps.edges.size());
    for (std::size_t i = 0; i < turned; ++i) {
        if (maps.edges[i].reversed != 0) std::reverse(output.edge_routes[i].begin(), output.edge_routes[i].end());
    }
}

LayoutResult run_engine_layout(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                               const ::layout::NodeOverrideMap& overrides, const EngineIdMaps& maps) {
    ::layout::LayoutOutput output = engine.layout(input, overrides);
    reverse_reversed_routes(output, maps);
    return assemble_layout_result(output, maps);
}

LayoutResult assemble_layout_result(const ::layout::LayoutOutput& output, const EngineIdMaps& maps) {
    LayoutResult result;
    for (const auto& [name, box] : output.nodes) {
        const auto id = maps.node_ids.find(name);
        if (id == maps.node_ids.end()) continue;
        result.nodes[id->second] = NodeBox{box.position.x, box.position.y, box.size.x, box.size.y, 0};
    }
    const std::size_t routed = std::min(output.edge_routes.size(), maps.edge_slots.size());
    for (std::size_t i = 0; i < routed; ++i) result.edge_routes[maps.edge_slots[i]] = output.edge_routes[i];
    for (const auto& [name, box] : output.groups) {
        const auto id = maps.group_ids.find(name);
        if (id == maps.group_ids.end()) continue;
        result.subgraph_boxes[id->second] = SubgraphBox{box.position.x, box.position.y, box.size.x, box.size.y};
    }
    result.laid_out = output.status == ::layout::LayoutStatus::complete;
    return result;
}

}  // namespace diagram::layout
