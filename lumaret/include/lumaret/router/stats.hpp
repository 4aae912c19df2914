#pragma once

#include <cstdint>

#include "lumaret/router/trace.hpp"

namespace lumaret::router {

// The statistics of a result: its search counters, the settling figures
// (0 when settling did not run) and the given number of failed edges.
RouterStats collect_stats(const RouteResult& result, std::uint64_t failed);

// The trace of a rejected request: one edge-dropped event per scene edge
// with the cause, then the statistics. Nothing without an active trace.
void emit_rejection(const Scene& scene, DropCause cause, const RouteResult& result, RouteTrace& trace);

}  // namespace lumaret::router
