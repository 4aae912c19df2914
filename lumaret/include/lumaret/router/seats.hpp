#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/facing_channels.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/side_probes.hpp"
#include "lumaret/router/sides.hpp"

// Endpoint seats: the side of its node and the position along that side
// where each edge end attaches, and what the seating pass shares to give
// them: tip offsets, the grouping of edges, and the registration of seats.
namespace lumaret::router {

// node id x 4 + side.
using SideKey = std::uint64_t;

SideKey side_key(std::uint32_t node, Side side);
std::uint32_t side_key_node(SideKey key);
Side side_key_side(SideKey key);
// The smaller id high, the larger low: one key for both directions.
std::uint64_t node_pair_key(std::uint32_t a, std::uint32_t b);

struct EndSeat {
    std::uint32_t node = 0;
    Side side = Side::Top;
    float position = 0.0f;  // along the side

    bool operator==(const EndSeat&) const = default;
};

// One edge end on one node side.
struct EndpointSeat {
    std::uint32_t edge = 0;
    std::uint32_t node = 0;
    Side side = Side::Left;
    float turn = 0.0f;         // -1, 0, +1: which end of the side a one-bend route turns toward
    float turn_weight = 0.0f;  // -turn x the gap to the other node
    float position = 0.0f;     // preferred along coordinate
    bool is_source = false;
    std::uint32_t other_node = 0;
    bool is_loop = false;
    float final_position = 0.0f;  // from the last layout of the side
    bool straight = false;        // held by a straight lane or a port
    bool aligned = false;         // set by bundle alignment
    bool pinned = false;          // from an endpoint port

    bool operator==(const EndpointSeat&) const = default;
};

struct SeatAssignment {
    std::unordered_map<std::uint32_t, EndSeat> source_ends;  // by edge id
    std::unordered_map<std::uint32_t, EndSeat> target_ends;
    std::map<SideKey, std::vector<EndpointSeat>> side_seats;
};

// Two or more edges between one pair of nodes: a run of the planner's
// bundle_edges.
struct EdgeBundle {
    std::uint32_t first_edge = 0;
    std::uint32_t start = 0;
    std::uint32_t count = 0;

    bool operator==(const EdgeBundle&) const = default;
};

struct SelfLoop {
    std::uint32_t edge = 0;
    std::uint32_t node = 0;
    float size = 0.0f;

    bool operator==(const SelfLoop&) const = default;
};

// Positions of both ends of an edge's one-bend route (or of fixed ends).
struct OneBend {
    bool found = false;
    float source_position = 0.0f;
    float target_position = 0.0f;

    bool operator==(const OneBend&) const = default;
};

struct TipOffsets {
    float source = 0.0f;
    float target = 0.0f;

    bool operator==(const TipOffsets&) const = default;
};

// How far from its side an edge end's first bend may come: the stubs of
// markers and arrows, at least max(16, clearance).
TipOffsets tip_offsets(const Scene& scene, const Config& config);
// The seat moved out of the box by the offset, square to its side.
Point tip_point(const Box& box, const EndSeat& seat, float offset);

// The state of one seating pass over a scene; the scene and the
// configuration outlive it.
struct SeatPlanner {
    SeatPlanner(const Scene& scene, const Config& config);

    const Scene* scene;
    const Config* config;
    NodeIndex nodes;
    ObstacleProbe probe;
    float source_tip = 0.0f;
    float target_tip = 0.0f;
    float margin = 0.0f;  // the configuration's search margin
    std::unordered_map<std::uint32_t, EndSeat> source_ends;
    std::unordered_map<std::uint32_t, EndSeat> target_ends;
    std::map<SideKey, std::vector<EndpointSeat>> side_seats;
    std::vector<const SceneEdge*> bundle_edges;  // non-loops by node pair, then id
    std::vector<const SceneEdge*> singles;       // pairs joined once, by id
    std::vector<EdgeBundle> bundles;             // by first edge
    std::vector<SelfLoop> loops;                 // scene order
    std::vector<Interval> lane_scratch;

    void group_edges();
    // Both seats of an edge, at a straight lane across the gap when the
    // sides face each other, else at the fixed or one-bend positions.
    void register_edge(const SceneEdge& edge, const SceneNode& source, const SceneNode& target, Side source_side,
                       Side target_side, const OneBend& bend, const OneBend& fixed);
    void add_seat(const SceneNode& node, std::uint32_t edge, const SceneNode& other, Side side, Side other_side,
                  bool bent, bool is_source, std::optional<float> straight, std::optional<float> hint);
    // Replaces the seat of an end that has an endpoint port by one pinned at
    // the port, on the side the port's axis and the other node call for.
    void seat_port(const SceneEdge& edge, bool is_source);
    // The first side of first, the other axis' facing side and their
    // opposites whose stub is clear; first when none is.
    Side side_with_fallback(const SceneNode& node, const FacingSides& facing, Side first, std::uint32_t other,
                            float depth) const;

private:
    // The side a self-loop's source port took in the current seat_port step.
    std::optional<std::pair<std::uint32_t, Side>> loop_source_port_side_;
};

}  // namespace lumaret::router
