/*
 * Converts a lumaret answer into the LayeredData that accompanies a layout. The first function
 * copies ranks, edge paths, label sizes and lane results, then calls the second for domains,
 * components, group frames and node boxes. Ranks must be copied before that call, since they
 * decide which nodes receive a domain and a component.
 */
#include "layout/engines/dagre_layered_data.hpp"

#include "layout/engines/dagre_request.hpp"

namespace layout {

LayeredData layered_data_from_answer(const lumaret::layout::LayeredOutput& answer, const LayoutInput& input) {
    LayeredData data;
    data.node_ranks = answer.ranks;

    const std::size_t edge_count = input.edges.size();
    // Sized to the input rather than the answer, so that edge_paths lines up with input.edges; an
    // edge without points keeps an empty path.
    data.edge_paths.resize(edge_count);
    for (const auto& [index, points] : answer.edgePoints) {
        // Indices outside the input are dropped. With three edges, 0 to 2 are stored and -1 or 3
        // is ignored; the sign is tested before the cast, which would turn -1 into a huge value.
        if (index >= 0 && static_cast<std::size_t>(index) < edge_count) {
            data.edge_paths[static_cast<std::size_t>(index)] = points;
        }
    }
    data.edge_label_sizes.reserve(edge_count);
    for (const auto& edge : input.edges) data.edge_label_sizes.push_back(edge.label_size);

    data.lane_passes = answer.lanePasses;
    data.lanes_unsettled = answer.lanesUnsettled;

    data.indexed_routes.reserve(answer.reserveEntries.size());
    for (const auto& entry : answer.reserveEntries) {
        data.indexed_routes.push_back({static_cast<std::int64_t>(entry.edgeId), entry.coordinates});
    }
    fill_layered_details(answer, data);
    return data;
}

void fill_layered_details(const lumaret::layout::LayeredOutput& answer, LayeredData& data) {
    // Ids without a rank are skipped here and in the component loop below, so both maps hold
    // ranked nodes only.
    for (const auto& [id, domain] : answer.domainOf) {
        if (data.node_ranks.count(id)) data.node_domains[id] = domain;
    }
    for (const auto& [id, component] : answer.componentOf) {
        if (data.node_ranks.count(id)) data.node_components[id] = component;
    }

    data.domains.reserve(answer.domains.size());
    for (const auto& domain : answer.domains) {
        data.domains.push_back({domain.id, domain.parent, domain.componentInParent, domain.rankInParent,
                                from_lumaret_direction(domain.direction)});
    }

    data.frames.reserve(answer.groupReports.size());
    for (const auto& report : answer.groupReports) {
        data.frames.push_back({report.id, report.parent, report.boxed, report.domain, report.component,
                               glm::vec2(report.insetTop, report.insetSide), report.minWidth, report.members});
    }

    data.node_boxes.reserve(answer.nodeBoxes.size());
    for (const auto& [id, rect] : answer.nodeBoxes) {
        data.node_boxes[id] = NodeBox{{rect.x, rect.y}, {rect.width, rect.height}};
    }
}

}  // namespace layout
