#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"
#include "layout/routing/routing_options.hpp"

namespace app {

// The layout part of the user settings, as far as the engine provider and
// drag routing read it.
struct LayoutSettings {
    LayoutSettings();  // each kind's engine is its default

    std::string elk_url = "http://127.0.0.1:7777";  // base address of the ELK layout server
    std::int32_t elk_timeout_ms = 5000;             // greater than 0 once read
    // Set from the environment at start-up only; never stored.
    std::int32_t libavoid_drag_route_interval_ms = 100;  // least time between two live reroutes
    bool libavoid_drag_live_route = false;               // reroute the injected router live while dragging
    bool graphviz_drag_live_route = true;
    std::int32_t graphviz_drag_route_interval_ms = 50;
    float layer_spacing = 42.0f;
    float node_spacing = 35.0f;
    float edge_label_pad = 8.0f;
    float edge_node_spacing = 25.0f;
    float subgraph_margin = 0.0f;

    static constexpr std::size_t kDiagramKinds = static_cast<std::size_t>(diagram::DiagramType::PlantumlUnknown) + 1;
    // The engine of each diagram kind, and the one picked in this run, which
    // wins when present and is never stored.
    std::array<layout::LayoutEngineKind, kDiagramKinds> engine_by_type{};
    std::array<std::optional<layout::LayoutEngineKind>, kDiagramKinds> chosen_engine_by_type{};

    // Sets every kind's choice and override to the engine.
    void force_engine(layout::LayoutEngineKind kind);
    layout::LayoutEngineKind engine_for(diagram::DiagramType type) const;

    bool operator==(const LayoutSettings&) const = default;
};

}  // namespace app

namespace diagram::layout {

struct LayoutConfig;

// The engine spacing of the settings into a layout configuration, and back.
void copy_layout_settings(LayoutConfig& config, const app::LayoutSettings& settings);
void read_layout_settings(app::LayoutSettings& settings, const LayoutConfig& config);

// The routing options a build carries: the settings' live drag routing;
// no router tuning and no self-routing of their own.
RoutingOptions routing_options_from(const app::LayoutSettings& settings);

}  // namespace diagram::layout
