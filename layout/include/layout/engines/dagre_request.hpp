#pragma once

#include <cstdint>

#include "diagram/layout/router_tuning.hpp"
#include "layout/layout_input.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

namespace layout {

// The four values a Dagre engine hands the layered layout unchanged.
struct DagreParameters {
    float inner_node_spacing = 50.0f;
    float inner_rank_spacing = 30.0f;
    bool single_component = false;
    float inner_rank_step = 20.0f;
};

// A direction as the layered layout codes it (0 down, 1 up, 2 right, 3 left),
// and back; any other value is down.
std::int32_t to_lumaret_direction(diagram::Direction direction);
diagram::Direction from_lumaret_direction(std::int32_t direction);

// The router tuning as the layered layout's reserve settings, in order.
lumaret::layout::RouterTrackReserve router_reserve_from_floats(const diagram::layout::RouterTuning& tuning);

// Everything the Dagre engine tells the layered layout about one input.
// Validates nothing: the layered layout deals with dangling ids.
lumaret::layout::LayeredInput build_lumaret_request(const LayoutInput& input, const DagreParameters& parameters);

}  // namespace layout
