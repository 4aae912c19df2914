#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/pipeline/scene_structure.hpp"
#include "layout/routing/column_refitter.hpp"

namespace diagram::layout {

struct ColumnPassSpacing {
    float node_spacing = 0.0f;
    std::optional<RouterTuning> reserve;
};

struct ColumnMove {
    std::uint32_t edge = 0;
    std::vector<double> row_deltas;

    bool operator==(const ColumnMove&) const = default;
};

// What the last refit did; all zero when no node had moved.
struct ColumnPassStats {
    bool ran = false;
    bool invalid_input = false;
    std::uint64_t missing_endpoint_edges = 0;
    std::uint64_t cross_domain_edges = 0;
    std::uint64_t cross_component_edges = 0;
    std::uint64_t cross_axis_edges = 0;
    std::vector<ColumnMove> moves;
    std::int32_t lane_passes = 0;  // most passes any column's lane alignment took
    bool lanes_unsettled = false;  // some column's lane alignment stopped at its pass limit
    std::vector<std::int32_t> reserved_edges;

    bool operator==(const ColumnPassStats&) const = default;
};

// A node, domain or endpoint id as the refitter names it; domain 0 is "".
std::string refit_node_name(std::uint32_t id);
std::string refit_domain_name(std::uint32_t domain);

// The nodes that have a placement (ascending id) and every graph edge that
// shares no other edge's chain.
void add_refit_nodes_and_edges(const LayeredStructure& structure, const NodeBoxMap& nodes, const DiagramGraph& graph,
                               const std::unordered_set<std::uint32_t>& moved, ::layout::ColumnRefitRequest& request);
void add_refit_bands_and_domains(const LayeredStructure& structure, const DomainExtents& extents,
                                 ::layout::ColumnRefitRequest& request);
// The rank span and box of each ordinary cluster, built deepest first.
void add_refit_cluster_spans(const LayeredStructure& structure, const DomainExtents& extents,
                             ::layout::ColumnRefitRequest& request);

// A copy of the structure brought up to the current placements: bands and
// channels rebuilt, and when a snapshot node moved (or lost its box), the
// chains refitted. Shared chains follow their representative, reversed when
// drawn the other way.
LayeredStructure column_pass(const LayeredStructure& previous, const LayoutResult& layout, const DiagramGraph& graph,
                             const ColumnPassSpacing& spacing, const ::layout::IColumnRefitter& refitter,
                             ColumnPassStats* stats);

// The column pass over the result's structure with its applied spacing;
// nothing, and stats untouched, without a structure.
std::optional<LayeredStructure> run_column_pass(const DiagramGraph& graph, const LayoutResult& layout,
                                                const ::layout::IColumnRefitter& refitter, ColumnPassStats* stats);

}  // namespace diagram::layout
