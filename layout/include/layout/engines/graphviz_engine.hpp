#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "layout/engines/fixed_position_router.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/graphviz/graphviz_runner.hpp"

namespace layout {

// The "graphviz" engine: Graphviz's dot in process. Self-contained groups are
// laid out on their own and placed as one node; locked nodes never reach
// Graphviz. Its second face routes edges orthogonally between fixed nodes.
// Keeps no state between calls; the runner serialises Graphviz.
class GraphvizEngine final : public ILayoutEngine, public IFixedPositionRouter {
public:
    GraphvizEngine();
    // A null runner is replaced by the native one.
    explicit GraphvizEngine(std::unique_ptr<IGraphvizRunner> runner);

    LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const override;
    std::string_view name() const override { return "graphviz"; }
    EngineClass engine_class() const override { return EngineClass::outside_program; }

    bool route_only_available() const override { return false; }
    std::optional<LayoutOutput> route(const LayoutInput& input, const NodePositions& positions) const override;

    bool runner_available() const { return runner_->available(); }
    // Routes a two-node graph; on failure says so on standard error.
    bool probe_route_only() const;

    // Groups nested deeper than this stay clusters of the layout around them.
    static constexpr int max_sublayout_depth = 32;

private:
    LayoutOutput lay_out(const LayoutInput& input, const NodeOverrideMap& overrides, int depth) const;

    std::unique_ptr<IGraphvizRunner> runner_;
};

}  // namespace layout
