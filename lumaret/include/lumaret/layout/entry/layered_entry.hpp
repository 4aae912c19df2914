#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/component_graph.hpp"
#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/run/layered_run.hpp"

// The door into the layered layout: components laid out one by one, closed
// groups boxed into domains of their own, then packed side by side; and the
// run of one component, from its layout graph back to the caller's ids.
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

namespace router_reserve {
class RouterReserve;
}

// Builds the component's layout graph, runs the layout on it and reads the
// boxes, ranks and bend points back. With a router reserve in the options
// the run gets a reserve as its plug-in, and what it recorded comes back too;
// its route record only when asked for. A reserve whose margin or pitch is
// not a finite, non-negative distance is not applied.
ComponentResult layoutComponent(const LayoutRun& run, const InputGraph& input, const std::vector<std::string>& ids,
                                const LayeredOptions& options, const GroupCrossingMap& crossing,
                                const NodeSizeSource& sizes, float nodesep, float ranksep,
                                bool wantRouteRecords = false);
// Splits the input and lays the components side by side along x, whatever
// the direction.
ComponentResult layoutComponents(const LayoutRun& run, const InputGraph& input, const LayeredOptions& options,
                                 const GroupCrossingMap& crossing, const NodeSizeSource& sizes, float nodesep,
                                 float ranksep, float componentGap, bool wantRouteRecords = false);

// Copies the reserve's lane shifts, pass count and flag into the result and,
// when asked for and the reserve laid out any node side, moves its route
// record there with the caller's node ids. An id without an input id fails
// with std::out_of_range.
void collectReserveOutput(router_reserve::RouterReserve& reserve, const IdMap& layoutToInput, bool wantRouteRecords,
                          ComponentResult& result);

// Frames the cluster groups of the component (crossing value 1) around their
// members and child groups, innermost first.
void frameClusterGroups(ComponentResult& result, const InputGraph& input, const std::vector<std::string>& ids,
                        const GroupCrossingMap& crossing);

}  // namespace lumaret::layout
