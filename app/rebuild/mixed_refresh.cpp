/*
 * Brings an already built mixed view up to date after nodes have moved, without running a layout
 * engine. Each part's current boxes are compared with its base layout, and the edges of moved
 * nodes are rerouted from the base routes. Group boxes and cross-region links are then recomputed
 * from the refreshed parts, which needs a document and a view; without them only the parts are
 * refreshed. Elements with a position override are gathered along the way, because links touching
 * them may not keep their old points.
 */
#include "app/rebuild/mixed_refresh.hpp"

#include <stdexcept>
#include <unordered_set>
#include <variant>
#include <vector>

#include "app/app_state.hpp"
#include "app/canvas/active_state.hpp"
#include "app/explorer/collapsed_containers.hpp"
#include "app/rebuild/mixed_edges.hpp"
#include "app/rebuild/mixed_state.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/pipeline/flow_routes.hpp"
#include "model/fields/groups.hpp"

namespace app::detail {

namespace {

using ElementIdSet = std::unordered_set<std::string>;

// The part's graph state; a part without one is a programming error here.
FlowchartState& graph_of_part(MixedPart& part) {
    std::visit([](const auto&) {}, part.state);  // a valueless state throws the standard error
    FlowchartState* state = graph_state_part(part.state);
    if (state == nullptr) throw std::logic_error("Mixed region has no rendered graph");
    return *state;
}

diagram::layout::NodeIdSet moved_nodes(const FlowchartState& state) {
    diagram::layout::NodeIdSet moved;
    for (const auto& [id, box] : state.layout.nodes) {
        const auto base = state.base_layout.nodes.find(id);
        // Exact comparison works because base_layout starts as a copy of layout, so an untouched
        // box has identical coordinates. A change of size alone does not count as a move.
        if (base != state.base_layout.nodes.end() && (box.x != base->second.x || box.y != base->second.y)) {
            moved.insert(id);
        }
    }
    return moved;
}

// The elements whose nodes carry a stored position.
void collect_pinned_elements(const FlowchartState& state, ElementIdSet& pinned) {
    for (const auto& [id, position] : state.overrides.positions()) {
        const diagram::DiagramNode* node = state.graph.find_node(id);
        if (node == nullptr) continue;
        const auto element = state.node_elements.find(node->name);
        if (element != state.node_elements.end()) pinned.insert(element->second);
    }
}

// Routes restart from the base on each refresh, so earlier reroutes do not pile up: a node dragged
// away and then back to its exact base position gets its base routes again. The bounds come last
// because they depend on the current boxes and routes.
void refresh_part(MixedPart& part, const diagram::layout::LayoutConfig& config, ElementIdSet& pinned) {
    FlowchartState& state = graph_of_part(part);
    const diagram::layout::NodeIdSet moved = moved_nodes(state);
    collect_pinned_elements(state, pinned);
    state.layout.edge_routes = state.base_layout.edge_routes;
    if (!moved.empty()) {
        diagram::layout::reroute_edges_of_moved_nodes(state.graph, config.loop_size, state.base_layout, state.layout,
                                                      moved);
    }
    // Class and state parts place their labels and regions again here once
    // those diagrams are rebuilt inside mixed views.
    refresh_region_bounds(part);
}

// An empty id means the document's first view, and the result is null when there is none.
const model::View* find_refreshed_view(const model::CanonicalDocument& document, std::string_view view_id) {
    if (!view_id.empty()) return document.find_view(view_id);
    return document.views().empty() ? nullptr : &document.views().front();
}

}  // namespace

void refresh_region_bounds(MixedPart& part) {
    const FlowchartState* state = graph_state_part(part.state);
    if (state == nullptr) return;
    // A layout without content leaves the previous bounds in place.
    if (const std::optional<ui2::Rect> box = diagram::layout::content_rect(state->layout)) part.bounds = *box;
}

void refresh_mixed_regions(MixedState& mixed, const MixedRefreshInputs& inputs) {
    const diagram::layout::LayoutConfig config = inputs.layout_config != nullptr ? *inputs.layout_config
                                                                                 : diagram::layout::LayoutConfig{};
    ElementIdSet pinned;
    for (MixedPart& part : mixed.parts) refresh_part(part, config, pinned);

    if (inputs.document == nullptr) return;
    const model::CanonicalDocument& document = *inputs.document;
    const model::View* view = find_refreshed_view(document, inputs.view_id);
    if (view == nullptr) return;
    // With neither groups nor links there is nothing left that spans parts.
    if (mixed.groups.empty() && mixed.links.empty()) return;

    const std::vector<ElementNodeMap> maps = element_node_maps(mixed);
    const ElementPartIndex parts = element_part_index(maps);

    // Stays empty when the view has no groups, so links then see no collapsed frames.
    CollapsedGroupMap collapsed;
    if (!mixed.groups.empty()) {
        const model::GroupMembers members = model::group_members_by_group(document);
        const std::unordered_set<std::string> hidden = hidden_group_members(document, members, inputs.collapsed);
        mixed.groups = build_mixed_group_boxes(*view, document, members, mixed, maps, hidden, inputs.collapsed);
        collapsed = collapsed_group_of_members(mixed.groups, document, members);
    }

    std::vector<const model::Relationship*> relationships;
    relationships.reserve(mixed.links.size());
    StoredLinkRoutes stored;
    for (MixedLink& link : mixed.links) {
        const model::Relationship* relationship = document.find_relationship(link.id);
        // A relationship absent from the document may still come from the shown model. A link
        // found in neither is dropped from the rebuilt list.
        if (relationship == nullptr && inputs.shown != nullptr) relationship = inputs.shown->find_relationship(link.id);
        if (relationship == nullptr) continue;
        relationships.push_back(relationship);
        // Old points are kept only when neither end has a position override. If A was given a
        // position and B was not, the A-B link passes no stored route and is composed anew.
        if (!pinned.contains(relationship->source) && !pinned.contains(relationship->target)) {
            // Moving the points out is fine because mixed.links is replaced as a whole below.
            stored.try_emplace(link.id, std::move(link.points));
        }
    }
    mixed.links = compose_cross_region_edges(mixed, maps, parts, relationships, collapsed, stored);
}

void refresh_mixed_regions(AppState& app, MixedState& mixed) {
    // The inputs point into the application state and are used only during this call. Without an
    // open document the pointer stays null, which limits the refresh to the parts.
    MixedRefreshInputs inputs;
    if (app.canonical.document) inputs.document = &*app.canonical.document;
    inputs.layout_config = &app.base_layout_config;
    inputs.view_id = active_view_id_ref(app);
    inputs.collapsed = active_collapsed_containers(app);
    // The application shows no other model for a document yet.
    refresh_mixed_regions(mixed, inputs);
}

}  // namespace app::detail
