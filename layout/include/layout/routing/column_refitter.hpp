#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph_codes.hpp"
#include "lumaret/layout/column_refit/column_refit_entry.hpp"

namespace layout {

// The router reserve's settings as the routing code keeps them.
struct RefitReserve {
    float track_margin = 0.0f;
    float track_pitch = 0.0f;
    float end_clearance_min = 0.0f;
    float end_clearance_pad = 0.0f;
    float end_clearance_base = 0.0f;
};

// A column refit of an already laid-out layered scene, as the routing code
// asks for it; the same members as the layered engine's refit input.
struct ColumnRefitRequest {
    diagram::Direction direction = diagram::Direction::top_bottom;
    std::vector<lumaret::layout::ColumnNode> nodes;
    std::vector<lumaret::layout::ColumnEdge> edges;
    std::vector<lumaret::layout::ColumnBand> bands;
    std::vector<lumaret::layout::ColumnDomain> domains;
    std::vector<lumaret::layout::ColumnSpan> spans;
    std::vector<lumaret::layout::ColumnLink> links;
    float nodesep = 0.0f;
    std::optional<RefitReserve> router_reserve;
    std::unordered_map<std::int32_t, std::vector<glm::vec2>> routes;  // bend points by edge id
};

class IColumnRefitter {
public:
    virtual ~IColumnRefitter() = default;
    virtual lumaret::layout::ColumnRefitResult refit(const ColumnRefitRequest& request) const = 0;
};

// Hands the request to the layered engine's column refit.
class DagreColumnRefitter final : public IColumnRefitter {
public:
    lumaret::layout::ColumnRefitResult refit(const ColumnRefitRequest& request) const override;
};

// The refit input of a request: the direction in the layered engine's code,
// the reserve widened to double, the rest copied.
lumaret::layout::ColumnRefitInput column_refit_input(const ColumnRefitRequest& request);

}  // namespace layout
