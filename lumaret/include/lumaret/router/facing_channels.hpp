#pragma once

#include <cstdint>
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

// The two boxes' extents along the side overlap with positive length.
bool spans_overlap(const Box& a, const Box& b, Side side);
// The overlap of a's usable span on side and b's on the opposite side, at least 0.
float side_overlap_length(const Box& a, Side side, const Box& b);
// The along coordinate of b's centre clamped into a's usable span on side.
float seat_toward(const Box& a, Side side, const Box& b);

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

// How the window of a channel is taken from the two usable spans.
enum class ChannelMode : std::uint8_t { intersection = 0, union_of_spans = 1 };

// The widest free stretch of the window across the gap between node's side
// and other; false when there is none.
bool widest_channel(const SceneNode& node, Side side, const SceneNode& other, std::span<const SceneNode> obstacles,
                    std::vector<Interval>& scratch, float inflation, Interval& out, ChannelMode mode);
float widest_channel_width(const SceneNode& node, Side side, const SceneNode& other,
                           std::span<const SceneNode> obstacles, std::vector<Interval>& scratch, float inflation,
                           ChannelMode mode);

// The room beside a pair of nodes: the obstacles and the margin kept from them.
struct SeatContext {
    std::span<const SceneNode> nodes;
    float margin = 0.0f;
};

// A side perpendicular to side on which both nodes can take a bundle of
// bundle_size ends and leave room beyond the pair; none when the preferred
// side's strips are not free or neither side has the room.
std::optional<Side> choose_detour_side(const SeatContext& context, const SceneNode& a, const SceneNode& b, Side side,
                                       std::uint32_t bundle_size, float lead_a, float lead_b);

}  // namespace lumaret::router
