#pragma once

namespace diagram {
class DiagramGraph;
}

namespace layout {
class IFixedPositionRouter;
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

// Routes through a fixed-position router (not owned; it must outlive this),
// with the in-house router behind it when it declines. Holds no other state.
class FixedPositionInitialEdgeRouter final : public IInitialEdgeRouter {
public:
    explicit FixedPositionInitialEdgeRouter(const ::layout::IFixedPositionRouter* router) : router_(router) {}
    bool route_initial(const DiagramGraph& graph, LayoutResult& result, const LayoutConfig& config) const override;

private:
    const ::layout::IFixedPositionRouter* router_;
};

}  // namespace diagram::layout
