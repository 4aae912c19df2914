/*
 * Copies a refit request field by field into lumaret's own input type and runs the column refit on
 * it. The call keeps no state between refits.
 */
#include "layout/routing/column_refitter.hpp"

#include "layout/engines/dagre_request.hpp"

namespace layout {

lumaret::layout::ColumnRefitInput column_refit_input(const ColumnRefitRequest& request) {
    lumaret::layout::ColumnRefitInput input;
    input.direction = to_lumaret_direction(request.direction);
    input.nodes = request.nodes;
    input.edges = request.edges;
    input.bands = request.bands;
    input.domains = request.domains;
    input.spans = request.spans;
    input.links = request.links;
    input.nodesep = request.nodesep;
    if (request.router_reserve) {
        const RefitReserve& r = *request.router_reserve;
        // The fields are filled by position, so their order here must follow the struct's
        // declaration. Without a reserve in the request, routerReserve keeps its default.
        input.routerReserve = lumaret::layout::RouterTrackReserve{r.track_margin, r.track_pitch, r.end_clearance_min,
                                                                  r.end_clearance_pad, r.end_clearance_base};
    }
    input.routes = request.routes;
    return input;
}

lumaret::layout::ColumnRefitResult DagreColumnRefitter::refit(const ColumnRefitRequest& request) const {
    return lumaret::layout::refitColumns(column_refit_input(request));
}

}  // namespace layout
