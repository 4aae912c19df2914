#include "lumaret/router/route_context.hpp"

#include <algorithm>

#include "lumaret/router/records.hpp"
#include "lumaret/router/seating_pass.hpp"

namespace lumaret::router {

namespace {

void add_ends(const Scene& scene, const std::unordered_map<std::uint32_t, EndSeat>& ends, float offset,
              LatticeSeedLists& out) {
    for (const auto& [edge_id, seat] : ends) {
        const SceneEdge* edge = find_edge(scene, edge_id);
        if (!edge) continue;
        if (edge->src == edge->dst && !edge->from_port && !edge->to_port) continue;
        const SceneNode* node = find_node(scene, seat.node);
        if (!node) continue;
        const Point tip = tip_point(node->box, seat, offset);
        if (is_horizontal_side(seat.side)) {
            out.tip_ys.push_back(tip.y);
            out.seat_xs.push_back(seat.position);
        } else {
            out.tip_xs.push_back(tip.x);
            out.seat_ys.push_back(seat.position);
        }
    }
}

}  // namespace

LatticeSeedLists lattice_seeds(const Scene& scene, const RefinedSeats& seats, const TipOffsets& offsets) {
    LatticeSeedLists out;
    add_ends(scene, seats.source_ends, offsets.source, out);
    add_ends(scene, seats.target_ends, offsets.target, out);
    for (std::vector<float>* list : {&out.tip_xs, &out.tip_ys, &out.seat_xs, &out.seat_ys})
        std::sort(list->begin(), list->end());
    return out;
}

RouteContext::RouteContext(const Scene& scene, const Config& config, SeatAssignment seats, RefinedSeats refined,
                           Lattice lattice)
    : scene_(&scene),
      config_(config),
      seat_assignment_(std::move(seats)),
      refined_seats_(std::move(refined)),
      lattice_(std::move(lattice)) {}

RouteContext build_route_context(const Scene& scene, const Config& config) {
    SeatAssignment seats = plan_seats(scene, config);
    RefinedSeats refined = refine_seats(scene, seats);
    const LatticeSeedLists seeds = lattice_seeds(scene, refined, tip_offsets(scene, config));
    Lattice lattice = build_lattice(scene, config, seeds.view());
    return RouteContext(scene, config, std::move(seats), std::move(refined), std::move(lattice));
}

}  // namespace lumaret::router
