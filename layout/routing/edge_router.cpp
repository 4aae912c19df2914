/*
 * Bundles the engine kind, the diagram kind's default arrow length and a flag that is off for C4
 * kinds.
 */
#include "layout/routing/edge_router.hpp"

#include "diagram/layout/marker_lengths.hpp"

namespace diagram::layout {

RouterSelection router_options_for(DiagramType kind, ::layout::LayoutEngineKind engine_kind) noexcept {
    return RouterSelection{engine_kind, default_arrow_length(kind), !is_c4_kind(kind)};
}

}  // namespace diagram::layout
