/*
 * Sorts engine kinds into the modes the C4 layout distinguishes, and runs that layout on a request
 * whose metrics it takes over.
 */
#include "layout/routing/c4_kernel.hpp"

#include <utility>

namespace diagram::layout {

bool is_dagre_kind(::layout::LayoutEngineKind kind) noexcept {
    const auto k = static_cast<std::int32_t>(kind);
    // Values outside 1 to 8 count as layered, including 0 and negative ones. This test precedes
    // the ELK test in the mode choice.
    return k < 1 || k > 8;
}

C4EngineMode c4_engine_mode(::layout::LayoutEngineKind kind) noexcept {
    if (is_dagre_kind(kind)) return C4EngineMode::Layered;
    if (::layout::engine_is_elk(kind)) return C4EngineMode::Elk;
    return C4EngineMode::NullEngine;
}

LayoutResult C4LayoutKernel::layout(c4::C4LayoutRequest&& request, const ::layout::ILayoutEngine& engine) const {
    c4::C4LayoutRequest local = request;  // plain fields copied, functions too
    local.metrics = std::move(request.metrics);
    local.layout_config.metrics_provider = std::move(request.layout_config.metrics_provider);
    // Clearing both fields leaves the caller's request without metrics, so it needs new ones
    // before another layout.
    request.metrics = nullptr;
    request.layout_config.metrics_provider = nullptr;
    return c4::compute_c4_layout(std::move(local), engine);
}

}  // namespace diagram::layout
