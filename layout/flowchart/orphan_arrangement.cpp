/*
 * Spreads nodes that no edge touches into a grid by adding rank constraints between them when
 * chaining is asked for; otherwise the input stays unchanged. Nodes are collected per group, so a
 * constraint does not join two groups. The lookup tables hold views into the input's own strings,
 * which therefore must not be changed while this runs.
 */
#include "layout/flowchart/orphan_arrangement.hpp"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/layout_input.hpp"

namespace diagram::layout {

OrphanArrangement orphan_arrangement_for_kind(DiagramType kind) noexcept {
    return kind == DiagramType::PlantumlComponent || kind == DiagramType::PlantumlClass ? OrphanArrangement::Chained
                                                                                       : OrphanArrangement::ToEngine;
}

namespace flowchart {

void arrange_orphans(::layout::LayoutInput& input, OrphanArrangement arrangement) {
    if (arrangement != OrphanArrangement::Chained) return;
    std::unordered_set<std::string_view> endpoints;
    endpoints.reserve(input.edges.size() * 2);
    for (const ::layout::LayoutEdge& e : input.edges) {
        endpoints.insert(e.source);
        endpoints.insert(e.target);
    }
    std::unordered_map<std::string_view, std::size_t> group_of;
    for (std::size_t g = 0; g < input.groups.size(); ++g) {
        // Slot 0 is kept for ungrouped nodes, hence the shift by one; a node listed in several
        // groups stays with the first.
        for (const std::string& member : input.groups[g].members) group_of.emplace(member, g + 1);
    }
    std::vector<std::vector<std::string>> orphans(input.groups.size() + 1);
    for (const ::layout::LayoutNode& node : input.nodes) {
        if (endpoints.contains(node.id)) continue;
        const auto group = group_of.find(node.id);
        orphans[group == group_of.end() ? 0 : group->second].push_back(node.id);
    }
    for (const std::vector<std::string>& list : orphans) {
        const std::size_t n = list.size();
        if (n < 2) continue;
        // Finds the smallest column count, from two up, whose square covers the list: five orphans
        // give three columns, with 0 before 3 and 1 before 4.
        std::size_t c = 2;
        while (c * c < n) ++c;
        for (std::size_t j = 0; j + c < n; ++j)
            input.rank_constraints.push_back({list[j], list[j + c], ::layout::RankConstraintKind::before});
    }
}

}  // namespace flowchart
}  // namespace diagram::layout
