#pragma once

#include <optional>
#include <span>
#include <vector>

#include "lumaret/router/scene.hpp"
#include "lumaret/router/sides.hpp"

// Where a straight connection can cross the gap between two nodes that face
// each other, past the other nodes of the scene.
namespace lumaret::router {

// An interval of the along coordinate.
struct Interval {
    float lo = 0.0f;
    float hi = 0.0f;

    bool operator==(const Interval&) const = default;
};

// Clears out, then appends the along extent, grown by the inflation, of
// every obstacle other than the two nodes whose grown box reaches into the
// band (across) and the window (along). Obstacle order is kept.
void blocking_intervals(const SceneNode& node, Side side, const SceneNode& other, std::span<const SceneNode> obstacles,
                        std::vector<Interval>& out, float inflation, float window_lo, float window_hi, float band_lo,
                        float band_hi);

// The point nearest target in lo..hi that lies strictly inside no interval
// (sorted by lo, then hi); interval ends are free. The earlier of equally
// near gaps wins.
std::optional<float> nearest_free_position(std::span<const Interval> intervals, float lo, float hi, float target);

// The along position of a straight lane from node's side across the gap to
// other, nearest the middle of the two usable spans' overlap: first with
// the first inflation around obstacles, then with the fallback one.
std::optional<float> straight_channel_position(const SceneNode& node, Side side, const SceneNode& other,
                                               std::span<const SceneNode> obstacles, std::vector<Interval>& scratch,
                                               float fallback_inflation, float first_inflation);

}  // namespace lumaret::router
