/*
 * Turns a resolved view into flowchart state along one of three paths: a full layout run, a
 * restore from stored geometry, or a geometry pass over a copy of the previous state. The first
 * two convert the view into a fresh graph, while the geometry pass keeps the graph it copied.
 * Where a path ends in failure the result is std::monostate rather than a half-filled flowchart.
 * The node and edge maps made by the conversion travel with the state, because later geometry
 * passes look up stored positions and routes through them.
 */
#include "app/rebuild/flowchart_rebuild.hpp"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/reading/label_icons.hpp"
#include "app/rebuild/flowchart_body.hpp"
#include "app/rebuild/graph_state_routines.hpp"
#include "app/rebuild/route_pass.hpp"
#include "app/rebuild/seeding.hpp"
#include "app/rebuild/stored_geometry.hpp"
#include "diagram/layout/fallback_routes.hpp"
#include "diagram/plantuml/activity_styles.hpp"
#include "diagram/plantuml/arrow_separation.hpp"
#include "diagram/plantuml/simple_defines.hpp"
#include "layout/flowchart/flowchart_layout.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/routing/subgraph_fit.hpp"
#include "model/bridge/flow_layout.hpp"
#include "model/bridge/view_styling.hpp"
#include "util/text.hpp"

namespace app::detail {

namespace {

// Null both when there is no previous state and when the previous state holds another diagram
// family. The pointer reaches into rebuild.previous, so it is valid only as long as that state is.
const FlowchartFamilyState* previous_flowchart(const ViewRebuild& rebuild) {
    return rebuild.previous != nullptr ? std::get_if<FlowchartFamilyState>(rebuild.previous) : nullptr;
}

// A view without directives gives an empty vector, so callers need not test the pointer
// themselves.
std::vector<std::string> directive_texts(const model::ResolvedView& view) {
    std::vector<std::string> lines;
    if (view.raw_directives != nullptr) {
        for (const model::RawDirective& directive : *view.raw_directives) lines.push_back(directive.text);
    }
    return lines;
}

// Any other value, the empty one included, counts as a Mermaid flowchart.
FlowchartSubtype subtype_of(std::string_view property) {
    if (property == "activity") return FlowchartSubtype::plantuml_activity;
    if (property == "component") return FlowchartSubtype::plantuml_component;
    if (property == "class") return FlowchartSubtype::plantuml_class;
    return FlowchartSubtype::mermaid_flowchart;
}

// The settings come from the view and not from the layout, so they can be applied after the
// flowchart has been moved in.
DiagramState as_flowchart(FlowchartState&& flowchart, const ViewRebuild& rebuild) {
    FlowchartFamilyState state;
    state.flowchart = std::move(flowchart);
    apply_flowchart_view_settings(state, rebuild);
    return state;
}

// The build with the view's own node and rank spacing, for this view's
// layout run only; seeding keeps the configuration's gap.
pipeline::BuildContext spaced_build(const ViewRebuild& rebuild) {
    // A copy, so the spacing of one view does not leak into the caller's build. A missing or
    // unusable value leaves the build's own setting: "80" sets 80, while "0" or "wide" changes
    // nothing.
    pipeline::BuildContext build = *rebuild.build;
    if (const std::optional<float> spacing = positive_view_config_value(*rebuild.view, "flowchart.nodeSpacing")) {
        build.node_spacing = spacing;
    }
    if (const std::optional<float> spacing = positive_view_config_value(*rebuild.view, "flowchart.rankSpacing")) {
        build.layer_spacing = spacing;
    }
    return build;
}

// Seeding has to come before the layout run, because it writes the positions of new nodes into the
// same overrides that the run receives as stored ones.
DiagramState rebuild_full(const ViewRebuild& rebuild) {
    model_bridge::FlowDiagramBuild converted = convert_flowchart_view(rebuild);
    seed_new_flowchart_nodes(converted.graph, rebuild, converted.overrides);
    FlowchartState flowchart;
    rebuild_flowchart_layout(flowchart, std::move(converted.graph), converted.overrides, spaced_build(rebuild),
                             rebuild.usage);
    // The failure is read from the build, since a failed run only leaves an empty flowchart
    // behind.
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    diagram::layout::fill_missing_edge_routes(flowchart.layout, flowchart.graph);
    // The maps are moved in only now: rebuild_flowchart_layout replaces the whole state it is
    // given and would wipe them if they were set earlier.
    flowchart.node_elements = std::move(converted.element_of_name);
    flowchart.edge_index = std::move(converted.edge_index);
    return as_flowchart(std::move(flowchart), rebuild);
}

// No layout engine is asked here. The graph and both maps must be in place before
// restore_flowchart_layout, which finds stored node boxes through node_elements and stored routes
// through edge_index.
DiagramState rebuild_restored(const ViewRebuild& rebuild) {
    model_bridge::FlowDiagramBuild converted = convert_flowchart_view(rebuild);
    FlowchartState flowchart;
    flowchart.kind = rebuild.diagram_kind;
    flowchart.graph = std::move(converted.graph);
    flowchart.node_elements = std::move(converted.element_of_name);
    flowchart.edge_index = std::move(converted.edge_index);
    // The overrides are lent by pointer for their group boxes, so this call must stay ahead of the
    // move into flowchart.overrides below.
    restore_flowchart_layout(flowchart, rebuild, *rebuild.layout_config, &converted.overrides);
    // The base is the layout as restored, copied before an optional route pass works on the
    // flowchart.
    flowchart.base_layout = flowchart.layout;
    flowchart.overrides = std::move(converted.overrides);
    flowchart.overrides.clear_changed();
    if (wants_route_pass(*rebuild.build, flowchart.graph)) run_route_pass(flowchart, *rebuild.build);
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    return as_flowchart(std::move(flowchart), rebuild);
}

// Works on a full copy, so the previous state stays as it was even when the stored geometry cannot
// be reapplied and the result is std::monostate.
DiagramState rebuild_geometry(const ViewRebuild& rebuild, const FlowchartFamilyState& previous,
                              const ElementKeyFn& key_of) {
    FlowchartFamilyState state = previous;
    apply_flowchart_view_settings(state, rebuild);
    FlowchartState& flowchart = state.flowchart;
    if (!reapply_flowchart_geometry(flowchart, rebuild, key_of)) return std::monostate{};
    model_bridge::collect_non_incident_edge_overrides_into_layout(*rebuild.view, flowchart.edge_index,
                                                                  flowchart.layout);
    // Runs after the stored routes are collected, so that only edges still without one cause
    // routing, and before the base is copied, so that base and layout hold the same routes.
    route_missing_edges(flowchart.graph, *rebuild.layout_config, flowchart.layout);
    flowchart.base_layout = flowchart.layout;
    return state;
}

}  // namespace

// The key function matters to the geometry pass alone; the restore and the full run do not take
// it.
DiagramState rebuild_flowchart_state(const ViewRebuild& rebuild) {
    return rebuild_flowchart_view(rebuild, element_import_name_or_id);
}

DiagramState rebuild_flowchart_view(const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    if (rebuild.mode == ViewRebuildMode::restore) return rebuild_restored(rebuild);
    if (rebuild.mode == ViewRebuildMode::geometry_only) {
        // The geometry pass needs a previous flowchart to copy and a layout context in the build.
        // With either one missing, control drops through to the full layout instead of failing.
        const FlowchartFamilyState* previous = previous_flowchart(rebuild);
        if (previous != nullptr && rebuild.build->layout_context != nullptr) {
            return rebuild_geometry(rebuild, *previous, key_of);
        }
    }
    return rebuild_full(rebuild);
}

// Gives routes to edges that lack one without disturbing the others. With edge 1 routed over three
// points, edge 2 without a route and edge 3 marked unrouted, edge 1 is kept, edge 2 sets missing,
// and edge 3 asks for nothing. The box-to-box pass then runs over the graph and edge 1 gets its
// old points back.
void route_missing_edges(const diagram::DiagramGraph& graph, const diagram::layout::LayoutConfig& config,
                         diagram::layout::LayoutResult& layout) {
    diagram::layout::fill_missing_edge_routes(layout, graph);
    std::unordered_map<std::uint32_t, std::vector<glm::vec2>> kept;
    bool missing = false;
    for (const diagram::DiagramEdge& edge : graph.edges) {
        const auto route = layout.edge_routes.find(edge.id);
        // A line needs two points, so a stored route of one point counts as missing.
        if (route != layout.edge_routes.end() && route->second.size() >= 2) {
            kept.emplace(edge.id, route->second);
        } else if (!edge.unrouted) {
            missing = true;
        }
    }
    // Leaving here spares a fully routed layout the pass over the whole graph.
    if (!missing) return;
    diagram::layout::flowchart::route_edges_box_to_box(graph, config, layout);
    // The pass above is handed the whole graph, not just the gaps, so the routes saved beforehand
    // are written over whatever it produced for those edges.
    for (auto& [id, route] : kept) layout.edge_routes[id] = std::move(route);
}

// Absent, unreadable, zero and negative values all come back as no value, so a caller can use the
// result without a range check: "45.5" gives 45.5, "-3" gives nothing.
std::optional<float> positive_view_config_value(const model::ResolvedView& view, std::string_view key) {
    const std::optional<std::string> text =
        diagram::lookup_front_matter_option(view.properties, diagram::header_entries_of(view), key);
    if (!text) return std::nullopt;
    const std::optional<float> value = util::parse_float(*text);
    // Infinity and NaN are no spacing a layout can use.
    if (!value || !std::isfinite(*value) || *value <= 0.0f) return std::nullopt;
    return value;
}

model_bridge::FlowDiagramBuild convert_flowchart_view(const ViewRebuild& rebuild) {
    const pipeline::ImageSizeFn& image_size_of = rebuild.build->image_size_of;
    // Without a size function in the build, the lookup answers that the size is unknown instead of
    // calling an empty std::function, which would throw.
    const model_bridge::ImageSizeLookup image_size = [&image_size_of](const std::string& reference) {
        if (!image_size_of) return std::optional<glm::vec2>();
        return std::optional<glm::vec2>(image_size_of(reference));
    };
    // A null pointer says that no set of folded names was given, which is distinct from a set that
    // is empty.
    const std::optional<std::unordered_set<std::string>>& folded = rebuild.build->collapsed_names;
    model_bridge::FlowDiagramBuild build =
        model_bridge::view_to_diagram(*rebuild.view, folded ? &*folded : nullptr, image_size);
    // A node standing for a subgraph of its name is drawn as the frame, and
    // its edges end there, as when the text is read.
    for (diagram::DiagramNode& node : build.graph.nodes) {
        if (replaced_by_subgraph(build.graph, node)) node.hidden = 1;
    }
    // The reading reported the unknown icons already.
    resolve_label_icons(build.graph, {}, nullptr);
    // Defined names are shown replaced; the view's labels stay as written.
    if (rebuild.view->property("puml_subtype") == "activity") {
        const std::vector<std::string> directives = directive_texts(*rebuild.view);
        diagram::parser::plantuml::apply_simple_defines(build.graph, directives,
                                                        rebuild.view->property("plantuml_activity_definition_scopes"));
        diagram::plantuml::apply_activity_style_statements(build.graph, directives);
    }
    return build;
}

// The geometry pass calls this on its copy as well, so that the copy takes the current view's
// subtype and arrow spacing instead of those it was copied with.
void apply_flowchart_view_settings(FlowchartFamilyState& state, const ViewRebuild& rebuild) {
    state.subtype = subtype_of(rebuild.view->property("puml_subtype"));
    state.arrow_separation = diagram::plantuml::arrow_separation_space(directive_texts(*rebuild.view));
}

// The callbacks read and write one set of overrides, so a position set for one new node is already
// known when a later node is looked up. Without a previous flowchart there is nothing to place new
// nodes against, and the overrides stay as they are.
void seed_new_flowchart_nodes(const diagram::DiagramGraph& graph, const ViewRebuild& rebuild,
                              diagram::layout::LayoutOverrides& overrides) {
    const FlowchartFamilyState* previous = previous_flowchart(rebuild);
    if (previous == nullptr) return;
    SeedCallbacks callbacks;
    callbacks.known_position = [&overrides](const diagram::DiagramNode& node) -> std::optional<glm::vec2> {
        if (!overrides.has_position(node.id)) return std::nullopt;
        return overrides.position(node.id);
    };
    callbacks.known_size = [&overrides](const diagram::DiagramNode& node) -> std::optional<glm::vec2> {
        // A size counts only beside a position: a node with a stored size alone is reported as
        // having neither.
        if (!overrides.has_position(node.id) || !overrides.has_size(node.id)) return std::nullopt;
        return overrides.size(node.id);
    };
    callbacks.set_position = [&overrides](const diagram::DiagramNode& node, glm::vec2 position) {
        overrides.set_position(node.id, position);
    };
    seed_new_nodes(graph, previous->flowchart.graph, callbacks, rebuild.layout_config->node_spacing);
}

// With no converted overrides, restore_graph_part receives a null pointer rather than an empty
// map. The label lines are measured last, on the layout whose boxes have been restored by then.
void restore_flowchart_layout(FlowchartState& state, const ViewRebuild& rebuild,
                              const diagram::layout::LayoutConfig& config,
                              const diagram::layout::LayoutOverrides* converted) {
    diagram::layout::StoredSubgraphBoxes stored;
    if (converted != nullptr) {
        for (const auto& [id, group] : converted->group_overrides()) {
            diagram::layout::take_group_override(stored[id], group);
        }
    }
    restore_graph_part(state, rebuild, config, converted != nullptr ? &stored : nullptr);
    diagram::layout::measure_node_label_lines(state.graph, config, state.layout);
}

bool reapply_flowchart_geometry(FlowchartState& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    return reapply_stored_geometry(state, rebuild, key_of);
}

}  // namespace app::detail
