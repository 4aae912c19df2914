#pragma once

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

struct LayoutConfig;
struct LayoutResult;

// Routes the edges of a finished placement when no edge router is given.
class IInitialEdgeRouter {
public:
    virtual ~IInitialEdgeRouter() = default;
    // True when the graph's edges have routes in the result, or there was
    // nothing to route; false sends the caller to its own routing.
    virtual bool route_initial(const DiagramGraph& graph, LayoutResult& result, const LayoutConfig& config) const = 0;
};

}  // namespace diagram::layout
