/*
 * Plans the two short exits of a self-loop and later joins them to the route found between their
 * outer ends. plan_loop_stubs tries each pairing of far and near sides, drops pairings whose stubs
 * hit an obstacle, and keeps the one with the closest ends. attach_loop_stubs runs after routing
 * and puts the border points back on both ends of the path.
 */
#include "layout/routing/loop_stubs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diagram::layout {

namespace {

// Slightly more than kObstacleMargin, so an outer end lies just outside a margin of that width
// around its own box.
constexpr float kStubLength = 20.01f;
constexpr float kObstacleMargin = 20.0f;

struct Stub {
    glm::vec2 point{0.0f};
    glm::vec2 end{0.0f};
};

bool horizontal_axis(const EdgePortPin& port) noexcept { return port.axis == PortAxis::left_right; }

// One end on its far (right or bottom) or near side. Without a port, the end
// sits at a side's middle: on the top or bottom when the other end has a port
// there, else on the left or right.
Stub place_end(const ui2::Rect& b, const std::optional<EdgePortPin>& port, const std::optional<EdgePortPin>& other,
               bool far) {
    const float step = far ? kStubLength : -kStubLength;
    Stub s;
    bool along_x = false;
    if (port) {
        along_x = horizontal_axis(*port);
        if (along_x) {
            // For a box at (10, 0) that is 100 wide, a far end with offset 15 starts at (110, 15)
            // and ends at (130.01, 15).
            s.point = {far ? b.x + b.width : b.x, b.y + port->offset};
        } else {
            s.point = {b.x + port->offset, far ? b.y + b.height : b.y};
        }
    } else {
        along_x = !(other && !horizontal_axis(*other));
        if (along_x) {
            s.point = {far ? b.x + b.width : b.x, b.y + b.height / 2.0f};
        } else {
            s.point = {b.x + b.width / 2.0f, far ? b.y + b.height : b.y};
        }
    }
    s.end = s.point + (along_x ? glm::vec2(step, 0.0f) : glm::vec2(0.0f, step));
    return s;
}

// Accepts a0 and a1 in either order because near-side stubs run backwards. Ranges that merely
// touch do not overlap.
bool open_overlap(float a0, float a1, float b0, float b1) noexcept {
    return std::min(a0, a1) < b1 && std::max(a0, a1) > b0;
}

bool stub_blocked(const Stub& s, std::span<const ui2::Rect> obstacles) {
    for (const ui2::Rect& o : obstacles) {
        const float x0 = o.x - kObstacleMargin;
        const float y0 = o.y - kObstacleMargin;
        const float x1 = o.x + o.width + kObstacleMargin;
        const float y1 = o.y + o.height + kObstacleMargin;
        // Exact comparison works because place_end adds zero on the axis the stub does not run
        // along.
        if (s.point.y == s.end.y) {
            if (s.point.y > y0 && s.point.y < y1 && open_overlap(s.point.x, s.end.x, x0, x1)) return true;
        } else if (s.point.x > x0 && s.point.x < x1 && open_overlap(s.point.y, s.end.y, y0, y1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

LoopStubs plan_loop_stubs(const ui2::Rect& box, const std::optional<EdgePortPin>& source_port,
                          const std::optional<EdgePortPin>& target_port, std::span<const ui2::Rect> obstacles) {
    LoopStubs best;
    float best_cost = std::numeric_limits<float>::infinity();
    const bool sides[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& side : sides) {
        const Stub src = place_end(box, source_port, target_port, side[0]);
        const Stub dst = place_end(box, target_port, source_port, side[1]);
        // Coinciding outer ends would leave nothing to route between.
        if (src.end == dst.end) continue;
        if (stub_blocked(src, obstacles) || stub_blocked(dst, obstacles)) continue;
        const float cost = std::fabs(src.end.x - dst.end.x) + std::fabs(src.end.y - dst.end.y);
        // Strict comparison keeps the earlier pairing on a tie. Left-right ports at offsets 10 and
        // 30 cost 20 for far/far and for near/near, so far/far stays.
        if (!(cost < best_cost)) continue;
        best_cost = cost;
        best = {src.point, dst.point, src.end, dst.end, true};
    }
    return best;
}

void attach_loop_stubs(std::vector<glm::vec2>& route, const LoopStubs& stubs) {
    // A route too short to be a path stays as it is, so stubs alone never pass for a loop.
    if (route.size() < 2) return;
    route.insert(route.begin(), stubs.source_point);
    route.push_back(stubs.target_point);
    std::vector<glm::vec2> merged;
    merged.reserve(route.size());
    for (glm::vec2 p : route) {
        if (merged.empty() || merged.back() != p) merged.push_back(p);
    }
    route = std::move(merged);
}

}  // namespace diagram::layout
