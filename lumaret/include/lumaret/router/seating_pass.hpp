#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/records.hpp"
#include "lumaret/router/seats.hpp"

// The first seating pass: a side and a position for every edge end.
namespace lumaret::router {

// An L from the end on a Top or Bottom side to the end on a Left or Right
// side past the scene's nodes grown by margin, whose ends the sides'
// current seats leave where the L needs them. A grid over the nodes' boxes
// only narrows which nodes are tested.
OneBend find_one_bend(std::uint32_t edge, const SceneNode& source, Side source_side, const SceneNode& target,
                      Side target_side, const std::vector<EndpointSeat>* source_seats, float margin,
                      const std::vector<EndpointSeat>* target_seats, std::span<const SceneNode> nodes,
                      const BoxGrid* grid = nullptr);

// Lays the side out with the candidate added and answers whether the
// candidate keeps its requested position exactly.
bool seat_keeps_position(const std::vector<EndpointSeat>* seats, const EndpointSeat& candidate, float lo, float hi);

// Sides and position hints of the only edge between its two nodes.
void seat_single_edge(SeatPlanner& planner, const SceneEdge& edge);
// One pair of sides for all edges between two nodes, or a common side
// with evenly spaced ends when the passage is too narrow for them.
void seat_bundle(SeatPlanner& planner, const EdgeBundle& bundle);
// Two seats on the least crowded clear side of the loop's node.
void seat_self_loop(SeatPlanner& planner, const SelfLoop& loop);

// Seats every edge end of a scene that passed validation; an end whose
// node is missing gets no seat.
SeatAssignment plan_seats(const Scene& scene, const Config& config);

}  // namespace lumaret::router
