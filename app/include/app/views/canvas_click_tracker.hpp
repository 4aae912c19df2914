#pragma once

// Pairs clicks into double clicks: on one target (nodes, edges, subgraphs),
// or on empty canvas by place.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace app {

inline constexpr float kDoubleClickSeconds = 0.3f;

// Two clicks on one key within the time pair up; where on the target they
// land is not compared.
struct DoubleClickTracker {
    float last_time = -1.0f;  // seconds; negative: no pending first click
    std::string last_key;

    // True when this click completes a pair; the pair is then forgotten, so
    // a third click starts a new one. An empty key never pairs.
    bool register_click(std::string_view key, float now);
    void reset();
};

// Two clicks on empty canvas pair up within the time and 20 pixels.
struct PointClickTracker {
    float last_time = -1.0f;
    glm::vec2 last_position{0.0f, 0.0f};  // canvas-local screen pixels

    bool register_click(glm::vec2 position, float now);
    void reset();
};

struct CanvasClickTrackers {
    DoubleClickTracker nodes;
    DoubleClickTracker edges;
    DoubleClickTracker subgraphs;
    PointClickTracker empty_canvas;
};

}  // namespace app
