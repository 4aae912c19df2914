#pragma once

#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/node_shape.hpp"

// Short perpendicular stubs where a self-loop with a port leaves its node and
// where it comes back; the obstacle router routes between the stub ends.
namespace diagram::layout {

struct LoopStubs {
    glm::vec2 source_point{0.0f};
    glm::vec2 target_point{0.0f};
    glm::vec2 source_stub_end{0.0f};
    glm::vec2 target_stub_end{0.0f};
    bool found = false;
};

// Obstacles are the other nodes' boxes. Not found when every placement of
// the two stubs runs through an obstacle grown by the margin.
LoopStubs plan_loop_stubs(const ui2::Rect& box, const std::optional<EdgePortPin>& source_port,
                          const std::optional<EdgePortPin>& target_port, std::span<const ui2::Rect> obstacles);
// Adds the attachment points before and after a route between the stub ends.
void attach_loop_stubs(std::vector<glm::vec2>& route, const LoopStubs& stubs);

}  // namespace diagram::layout
