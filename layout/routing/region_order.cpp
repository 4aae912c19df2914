/*
 * Turns the order of concurrent regions in a state diagram into layout constraints, one for each
 * pair of neighbouring regions. mode_of compares the axis of the regions with the flow direction
 * and decides whether a pair is ordered by rank, kept on one rank or left alone. A separate query
 * lists the composites whose region axis a layout engine outside the dagre kinds leaves
 * unsupported.
 */
#include "layout/routing/region_order.hpp"

#include <string>

#include "diagram/graph.hpp"
#include "diagram/statediag/state_model.hpp"
#include "layout/routing/c4_kernel.hpp"

namespace diagram::layout::statediag {

namespace {

enum class RegionMode { None, AlongFlow, AcrossFlow };

// Ranks advance along the flow, so stacked regions follow each other by rank in a vertical flow
// but share a rank in a horizontal one. Side by side in a vertical flow yields None and thus no
// constraint.
RegionMode mode_of(diagram::statediag::RegionAxis axis, Direction direction) {
    const bool horizontal = is_horizontal(direction);
    if (axis == diagram::statediag::RegionAxis::SideBySide) return horizontal ? RegionMode::AlongFlow : RegionMode::None;
    if (axis == diagram::statediag::RegionAxis::Stacked) return horizontal ? RegionMode::AcrossFlow : RegionMode::AlongFlow;
    return RegionMode::None;
}

}  // namespace

std::vector<::layout::LayoutConstraint> region_order_constraints(const diagram::statediag::StateDiagramModel& model,
                                                                 const DiagramGraph& graph) {
    std::vector<::layout::LayoutConstraint> constraints;
    const bool reversed = is_reversed(model.direction);
    for (const diagram::statediag::CompositeInfo& scope : model.composites) {
        const RegionMode mode = mode_of(scope.region_axis, model.direction);
        if (mode == RegionMode::None || scope.regions.size() < 2) continue;
        const DiagramSubgraph* parent = graph.find_subgraph_by_name(scope.id);
        if (parent == nullptr) continue;
        // Points at names inside graph, which stays unchanged while the pointers are in use; the
        // order is that of graph.subgraphs.
        std::vector<const std::string*> regions;
        for (const DiagramSubgraph& subgraph : graph.subgraphs) {
            if (subgraph.kind == SubgraphKind::ConcurrencyLane && subgraph.parent_id == parent->id)
                regions.push_back(&subgraph.name);
        }
        // Three regions give the pairs 1-2 and 2-3. Writing i + 1 keeps an empty list from
        // wrapping round in the unsigned subtraction.
        for (std::size_t i = 0; i + 1 < regions.size(); ++i) {
            const std::string& a = *regions[i];
            const std::string& b = *regions[i + 1];
            if (mode == RegionMode::AcrossFlow) {
                constraints.push_back({a, b, ::layout::RankConstraintKind::same_rank});
            } else if (reversed) {
                // A reversed flow runs the ranks backwards on screen, so the pair is swapped to
                // keep the first region first.
                constraints.push_back({b, a, ::layout::RankConstraintKind::before});
            } else {
                constraints.push_back({a, b, ::layout::RankConstraintKind::before});
            }
        }
    }
    return constraints;
}

// The results are indices into model.composites, so they hold only while that list is unchanged.
std::vector<std::size_t> scopes_with_unsupported_region_axis(const diagram::statediag::StateDiagramModel& model,
                                                             ::layout::LayoutEngineKind kind) {
    std::vector<std::size_t> scopes;
    if (is_dagre_kind(kind)) return scopes;
    for (std::size_t i = 0; i < model.composites.size(); ++i) {
        const diagram::statediag::CompositeInfo& scope = model.composites[i];
        if (scope.regions.size() > 1 && scope.region_axis != diagram::statediag::RegionAxis::None) scopes.push_back(i);
    }
    return scopes;
}

}  // namespace diagram::layout::statediag
