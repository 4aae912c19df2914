#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace layout {

using NodePositions = std::unordered_map<std::string, glm::vec2>;  // top-left corners by node id

// Routes edges between nodes whose places are decided, as during a drag.
class IFixedPositionRouter {
public:
    virtual ~IFixedPositionRouter() = default;
    // Whether routes start and end on the edges' fixed ports.
    virtual bool supports_edge_ports() const { return false; }
    virtual bool route_only_available() const = 0;
    // Boxes and one route per input edge; nothing when the caller should
    // route in-house instead.
    virtual std::optional<LayoutOutput> route(const LayoutInput& input, const NodePositions& positions) const = 0;
};

}  // namespace layout
