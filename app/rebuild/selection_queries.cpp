/*
 * Answers what in the current diagram can be selected, what counts as a container and which names
 * a selection covers. Names are the common currency: they are looked up among the graph's nodes
 * and subgraphs, and concurrency lanes are treated as not selectable. Most queries go through
 * graph_of and find_selectable_subgraph, so a diagram state without a graph part yields null,
 * false or nothing. reduce_selection_to_roots combines the container test with the descendant
 * walk, and selectable_node_ids ends with that reduction.
 */
#include "app/rebuild/selection_queries.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <type_traits>
#include <variant>

#include "app/rebuild/state_access.hpp"
#include "app/views/view_behavior.hpp"
#include "diagram/activity_structure.hpp"
#include "layout/routing/subgraph_hints.hpp"

namespace app {

namespace {

const diagram::DiagramGraph* graph_of(const DiagramState& state) {
    const FlowchartState* part = graph_state_part(state);
    return part != nullptr ? &part->graph : nullptr;
}

// The name set also serves as the visited set: a name already in it is neither added nor descended
// into, which ends parent cycles. Callers that pass a filled set therefore cut off the branches
// under those names. A lane is skipped along with what lies below it.
void collect_below(const diagram::DiagramGraph& graph, std::uint32_t parent, std::unordered_set<std::string>& names, int depth) {
    if (depth >= kMaxSubgraphDepth) return;
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.parent_id != parent || subgraph.is_concurrency_lane()) continue;
        if (!names.insert(subgraph.name).second) continue;
        collect_below(graph, subgraph.id, names, depth + 1);
    }
}

// Ancestors above the subgraph, bounded against cycles.
int subgraph_depth(const diagram::DiagramGraph& graph, const diagram::DiagramSubgraph& subgraph) {
    // For C inside B inside A, the result is 2 for C and 0 for A. A parent id that matches no
    // subgraph ends the walk and is not counted.
    int depth = 0;
    for (const diagram::DiagramSubgraph* at = &subgraph; at->parent_id != 0 && depth < kMaxSubgraphDepth; ++depth) {
        at = graph.find_subgraph(at->parent_id);
        if (at == nullptr) break;
    }
    return depth;
}

// Every item the diagram's own model lists, by name.
template <class State>
void add_items(const State& state, std::unordered_set<std::string>& ids) {
    // The branch is chosen at compile time, so each state type needs just the members its own
    // branch reads. A type not listed adds nothing.
    if constexpr (std::is_same_v<State, FlowchartFamilyState>) {
        const diagram::DiagramGraph& graph = state.flowchart.graph;
        const diagram::ActivityStructure structure(graph);
        for (const diagram::DiagramNode& node : graph.nodes) {
            // Nodes that stand in for a subgraph are left out here; selectable_node_ids adds the
            // subgraph's name itself.
            if (!is_proxy_node(graph, node) && !structure.is_structural(node)) ids.insert(node.name);
        }
    } else if constexpr (std::is_same_v<State, ClassState>) {
        for (const auto& item : state.model.classes) ids.insert(item.id);
    } else if constexpr (std::is_same_v<State, StateDiagramState>) {
        for (const auto& item : state.model.states) ids.insert(item.id);
    } else if constexpr (std::is_same_v<State, ErState>) {
        for (const auto& item : state.model.entities) ids.insert(item.name);
    } else if constexpr (std::is_same_v<State, C4State>) {
        if (!state.model) return;
        for (const diagram::c4::C4Element& element : state.model->elements) {
            ids.insert(element.alias.empty() ? element.label : element.alias);
        }
    }
}

}  // namespace

const diagram::DiagramSubgraph* find_selectable_subgraph(const DiagramState& state, std::string_view name) {
    const diagram::DiagramGraph* graph = graph_of(state);
    if (graph == nullptr) return nullptr;
    const diagram::DiagramSubgraph* subgraph = graph->find_subgraph_by_name(name);
    return subgraph != nullptr && !subgraph->is_concurrency_lane() ? subgraph : nullptr;
}

bool is_selectable_subgraph(const AppState& app, std::string_view name) {
    return find_selectable_subgraph(app.diagram_state, name) != nullptr;
}

// An unframed subgraph drags as a group even when empty, while a framed one needs content.
bool drags_as_group(const AppState& app, std::string_view name) {
    const diagram::DiagramSubgraph* subgraph = find_selectable_subgraph(app.diagram_state, name);
    if (subgraph == nullptr) return false;
    return subgraph->framed == 0 || diagram::layout::subgraph_has_content(*graph_of(app.diagram_state), *subgraph);
}

bool is_container_id(const AppState& app, std::string_view id) {
    const diagram::DiagramGraph* graph = graph_of(app.diagram_state);
    if (graph == nullptr) return false;
    if (find_selectable_subgraph(app.diagram_state, id) != nullptr) return true;
    // A plain node can be a container too, by its own flag, without any subgraph of that name.
    const diagram::DiagramNode* node = graph->find_node_by_name(id);
    return node != nullptr && node->is_container() != 0;
}

bool selection_has_container(const AppState& app, const std::unordered_set<std::string>& ids) {
    return std::any_of(ids.begin(), ids.end(), [&app](const std::string& id) { return is_container_id(app, id); });
}

std::optional<std::string> subgraph_name_at(const AppState& app, glm::vec2 point) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return std::nullopt;
    const diagram::DiagramSubgraph* best = nullptr;
    std::tuple<int, float> best_rank{std::numeric_limits<int>::min(), 0.0f};
    for (const diagram::DiagramSubgraph& subgraph : state->graph.subgraphs) {
        if (subgraph.name.empty() || subgraph.is_concurrency_lane()) continue;
        const auto frame = state->layout.subgraph_boxes.find(subgraph.id);
        if (frame == state->layout.subgraph_boxes.end()) continue;
        const ui2::Rect& r = frame->second;
        // Points exactly on the border count as inside.
        if (point.x < r.x || point.y < r.y || point.x > r.x + r.width || point.y > r.y + r.height) continue;
        // Deeper first, then smaller, then the first name.
        const std::tuple<int, float> rank{subgraph_depth(state->graph, subgraph), -(r.width * r.height)};
        // The area is negated so that a larger rank means a smaller frame. At equal depth, 100 by
        // 50 ranks -5000 and 80 by 40 ranks -3200, so the second wins. Comparing names on a full
        // tie keeps the result independent of the order of subgraphs.
        if (best == nullptr || rank > best_rank || (rank == best_rank && subgraph.name < best->name)) {
            best = &subgraph;
            best_rank = rank;
        }
    }
    if (best == nullptr) return std::nullopt;
    return best->name;
}

GroupPartition partition_selection_for_group(const AppState& app, const std::unordered_set<std::string>& ids) {
    GroupPartition out;
    for (const std::string& id : ids) (is_container_id(app, id) ? out.containers : out.members).push_back(id);
    // The input set has no defined order, so sorting makes the partition repeatable.
    std::sort(out.members.begin(), out.members.end());
    std::sort(out.containers.begin(), out.containers.end());
    return out;
}

void prune_stale_selection(AppState& app) {
    CanvasSelection& selection = app.canvas.selection;
    const diagram::DiagramGraph* graph = graph_of(app.diagram_state);
    // Without a graph there is nothing to check names against, so the selection is left alone.
    if (selection.nodes.empty() || graph == nullptr) return;
    bool changed = false;
    for (auto it = selection.nodes.begin(); it != selection.nodes.end();) {
        if (graph->find_node_by_name(*it) != nullptr || find_selectable_subgraph(app.diagram_state, *it) != nullptr) {
            ++it;
        } else {
            it = selection.nodes.erase(it);
            changed = true;
        }
    }
    // An unchanged selection is not touched.
    if (changed) selection.touch();
}

void collect_descendant_subgraph_names(const diagram::DiagramGraph& graph, std::uint32_t parent, std::unordered_set<std::string>& names) {
    collect_below(graph, parent, names, 0);
}

void collect_subgraph_descendants(const AppState& app, std::string_view name, std::unordered_set<std::string>& names) {
    const diagram::DiagramSubgraph* subgraph = find_selectable_subgraph(app.diagram_state, name);
    if (subgraph == nullptr) return;
    collect_descendant_subgraph_names(*graph_of(app.diagram_state), subgraph->id, names);
}

// Removes the ids that a selected container already covers. If G's drag set holds a, and H is
// nested in G, then {G, H, a} becomes {G}. Without a behavior, nested subgraphs alone are covered.
std::unordered_set<std::string> reduce_selection_to_roots(const AppState& app, const IDiagramViewBehavior* behavior, std::unordered_set<std::string> ids) {
    if (ids.size() < 2) return ids;
    std::unordered_set<std::string> covered;
    for (const std::string& id : ids) {
        if (!is_container_id(app, id)) continue;
        if (behavior != nullptr) {
            for (std::string member : behavior->drag_set_for(id)) {
                // The drag set may list the container itself, which must not be removed on its own
                // account.
                if (member != id) covered.insert(std::move(member));
            }
        }
        collect_subgraph_descendants(app, id, covered);
    }
    // Erasing waits until the loop over ids is done, since it would invalidate the iterator in
    // use.
    for (const std::string& name : covered) ids.erase(name);
    return ids;
}

std::unordered_set<std::string> selectable_node_ids(const AppState& app, const IDiagramViewBehavior* behavior) {
    std::unordered_set<std::string> ids;
    const DiagramState& state = app.diagram_state;
    // std::visit throws on a variant left without a value, so that state is answered with an empty
    // set.
    if (state.valueless_by_exception()) return ids;
    std::visit([&ids](const auto& alternative) { add_items(alternative, ids); }, state);
    const diagram::DiagramGraph* graph = graph_of(state);
    if (graph == nullptr) return ids;
    for (const diagram::DiagramSubgraph& subgraph : graph->subgraphs) {
        if (!subgraph.name.empty() && !subgraph.is_concurrency_lane()) ids.insert(subgraph.name);
    }
    return reduce_selection_to_roots(app, behavior, std::move(ids));
}

}  // namespace app
