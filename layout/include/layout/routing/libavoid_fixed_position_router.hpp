#pragma once

#include <optional>

#include "layout/engines/fixed_position_router.hpp"

namespace diagram::layout {

// Routes the input's edges over ext/avoid between nodes at the given
// corners. Keeps nothing between calls. Ends are not fitted to outlines.
class LibavoidFixedPositionRouter final : public ::layout::IFixedPositionRouter {
public:
    explicit LibavoidFixedPositionRouter(float loop_size) : loop_size_(loop_size) {}

    bool supports_edge_ports() const override { return true; }
    bool route_only_available() const override { return true; }
    // One route per input edge, empty where an end has no position. Nothing
    // when ext/avoid refuses the scene (too large, non-finite boxes).
    std::optional<::layout::LayoutOutput> route(const ::layout::LayoutInput& input,
                                                const ::layout::NodePositions& positions) const override;

private:
    float loop_size_;
};

}  // namespace diagram::layout
