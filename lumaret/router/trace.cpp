/*
 * Maps outcome kinds to drop causes, fills the counter map and hands trace events to a sink,
 * stamped with the trace's label, fingerprints, mode and sequence number.
 */
#include "lumaret/router/trace.hpp"

#include <utility>

namespace lumaret::router {

DropCause drop_cause_of(RouteKind kind) {
    switch (kind) {
        case RouteKind::unseated:
        case RouteKind::no_tips:
        case RouteKind::tips_coincide: return DropCause::no_tips;
        case RouteKind::astar_no_route: return DropCause::no_route;
        case RouteKind::rejected: return DropCause::route_rejected;
        default: return DropCause::search_capped;
    }
}

void set_stat(RouterStats& stats, const std::string& key, std::uint64_t value) { stats.counters[key] = value; }

std::uint8_t TraceEvent::tag() const {
    // Index 0 is the empty payload, so the others shift down by one: index 3 gives tag 2.
    if (payload.index() == 0) return kEmptyEventTag;
    return static_cast<std::uint8_t>(payload.index() - 1);
}

void RouteTrace::emit(TraceEvent event) {
    if (!active()) return;
    // The number advances only for events handed to the sink, so inactive calls leave no gaps.
    TraceRecord record{label, scene_fingerprint, config_fingerprint, mode, sequence++, std::move(event)};
    sink->on_event(record);
}

}  // namespace lumaret::router
