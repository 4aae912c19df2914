#pragma once

// What a selected id stands for in the active graph (a node, a container,
// nothing the graph knows) and the selection turned into what an operation
// acts on. Only graph-based diagrams answer; the rest know no id.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"

namespace app {

class IDiagramViewBehavior;

// A subgraph of that name that is not a concurrency lane; null otherwise.
const diagram::DiagramSubgraph* find_selectable_subgraph(const DiagramState& state, std::string_view name);
bool is_selectable_subgraph(const AppState& app, std::string_view name);
// A selectable subgraph that is unframed or holds members or subgraphs.
bool drags_as_group(const AppState& app, std::string_view name);
// A selectable subgraph, or a node marked as a container.
bool is_container_id(const AppState& app, std::string_view id);
bool selection_has_container(const AppState& app, const std::unordered_set<std::string>& ids);

// The deepest selectable, named subgraph whose frame holds the point
// (edges included); of equals the smallest, then the first by name.
std::optional<std::string> subgraph_name_at(const AppState& app, glm::vec2 point);

// The ids a new group takes, each list sorted.
struct GroupPartition {
    std::vector<std::string> members;     // not containers
    std::vector<std::string> containers;
};
GroupPartition partition_selection_for_group(const AppState& app, const std::unordered_set<std::string>& ids);

// Drops selected ids that name neither a node nor a selectable subgraph of
// the active graph; nothing without one. The selected edge stays.
void prune_stale_selection(AppState& app);

// Depth first, pre-order: every selectable subgraph below the parent whose
// name is not in the set yet. Names already in the set are not descended
// into, and no walk goes deeper than kMaxSubgraphDepth levels.
inline constexpr int kMaxSubgraphDepth = 32;
void collect_descendant_subgraph_names(const diagram::DiagramGraph& graph, std::uint32_t parent, std::unordered_set<std::string>& names);
// Below the named selectable subgraph, without its own name.
void collect_subgraph_descendants(const AppState& app, std::string_view name, std::unordered_set<std::string>& names);

// Drops the ids a selected container covers (what drags with it and its
// nested subgraphs); fewer than two ids come back as they are.
std::unordered_set<std::string> reduce_selection_to_roots(const AppState& app, const IDiagramViewBehavior* behavior, std::unordered_set<std::string> ids);
// What Select All selects: the diagram's items (flowchart nodes that are
// neither proxies nor structural), its named selectable subgraphs, reduced
// to roots. Empty for a diagram without a graph and for a valueless state.
std::unordered_set<std::string> selectable_node_ids(const AppState& app, const IDiagramViewBehavior* behavior);

}  // namespace app
