/*
 * Entry points that unpack a layout request, fill in defaults for what it leaves out and hand over
 * to the full layout or to the engine-only one. A request without a graph gives an empty result,
 * and the engine isn't run.
 */
#include "layout/flowchart/layout_entries.hpp"

#include "diagram/layout/layout_overrides.hpp"
#include "layout/flowchart/flowchart_layout.hpp"

namespace diagram::layout::flowchart {
namespace {

// The default is static because a reference to it is returned and must outlive this call. It is
// shared by all requests without a config, hence const.
const LayoutConfig& config_of(const FlowchartLayoutRequest& request) {
    static const LayoutConfig defaults;
    return request.config != nullptr ? *request.config : defaults;
}

const LayoutOverrides& overrides_of(const FlowchartLayoutRequest& request) {
    static const LayoutOverrides none;
    return request.overrides != nullptr ? *request.overrides : none;
}

}  // namespace

LayoutResult run_flowchart_layout(const FlowchartLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    if (request.graph == nullptr) return {};
    return compute_flowchart_layout_full(engine, *request.graph, config_of(request), overrides_of(request),
                                         request.router, request.debug_report, request.initial_router,
                                         request.track_reserve, request.orphan_arrangement);
}

StructureLayout run_flowchart_engine_layout(const FlowchartLayoutRequest& request,
                                            const ::layout::ILayoutEngine& engine) {
    // Checked before the dereference below; config and overrides may be null as well, but those
    // have defaults.
    if (request.graph == nullptr) return {};
    return compute_flowchart_engine_layout(engine, *request.graph, config_of(request), overrides_of(request),
                                           request.track_reserve, request.orphan_arrangement);
}

}  // namespace diagram::layout::flowchart
