#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/entry/layout_run.hpp"

// The door into the layered layout: components laid out one by one, closed
// groups boxed into domains of their own, then packed side by side.
namespace lumaret::layout {

// With routes not null, every component run under a router reserve appends
// its route record to the list, after what it held.
LayeredOutput computeLayout(const LayeredInput& input, const LayoutRun& run, std::vector<RouteRecord>* routes = nullptr);
// The same with the staged layered layout as the run.
LayeredOutput computeLayout(const LayeredInput& input);
LayeredOutput computeLayout(const LayeredInput& input, std::vector<RouteRecord>* routes);

// Appends one entry per domain the component's result knows of.
void appendDomainEntries(const ComponentResult& result, const LayeredInput& input, std::int32_t componentBase,
                         LayeredOutput& output);
// Appends one report per input group, in input order.
void buildGroupReports(const LayeredInput& input, LayeredOutput& output);
// The offset of each component of the given extents: along x for directions
// 0 and 1 (bottom-aligned for 1), along y for 2 and 3 (right-aligned for 3).
std::vector<glm::vec2> packComponents(const std::vector<glm::vec2>& extents, std::int32_t direction, float margin,
                                      float gap);

}  // namespace lumaret::layout
