/*
 * Gives new layout settings each diagram type's default engine, and copies the spacing values
 * between the app's settings and the layout configuration. The two copy functions must cover the
 * same fields, or a value changed on one side would not survive the trip to the other and back.
 */
#include "app/settings/layout_settings.hpp"

#include "app/settings/engine_table.hpp"
#include "diagram/layout/layout_config.hpp"

namespace app {

LayoutSettings::LayoutSettings() { fill_default_engine_by_type(engine_by_type); }

}  // namespace app

namespace diagram::layout {

void copy_layout_settings(LayoutConfig& config, const app::LayoutSettings& settings) {
    config.layer_spacing = settings.layer_spacing;
    config.node_spacing = settings.node_spacing;
    config.edge_label_pad = settings.edge_label_pad;
    config.edge_node_spacing = settings.edge_node_spacing;
    config.subgraph_margin = settings.subgraph_margin;
}

void read_layout_settings(app::LayoutSettings& settings, const LayoutConfig& config) {
    settings.layer_spacing = config.layer_spacing;
    settings.node_spacing = config.node_spacing;
    settings.edge_label_pad = config.edge_label_pad;
    settings.edge_node_spacing = config.edge_node_spacing;
    settings.subgraph_margin = config.subgraph_margin;
}

RoutingOptions routing_options_from(const app::LayoutSettings& settings) {
    // Apart from the live drag flag, whatever RoutingOptions holds keeps its default.
    RoutingOptions options;
    options.live_drag_routing = settings.libavoid_drag_live_route;
    return options;
}

}  // namespace diagram::layout
