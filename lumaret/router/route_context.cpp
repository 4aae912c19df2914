/*
 * Prepares what the routing of a scene needs: planned seats, refined seats and a lattice seeded
 * from them. Each seated edge end adds one tip coordinate and one seat coordinate, filed by axis
 * according to the side it sits on. The steps depend on each other in that order, and the finished
 * parts are moved into the RouteContext.
 */
#include "lumaret/router/route_context.hpp"

#include <algorithm>
#include <unordered_map>

#include "lumaret/router/records.hpp"
#include "lumaret/router/seating_pass.hpp"

namespace lumaret::router {

namespace {

// The first item of each id, as find_node and find_edge answer.
template <typename T>
std::unordered_map<std::uint32_t, const T*> first_by_id(const std::vector<T>& items) {
    std::unordered_map<std::uint32_t, const T*> out;
    out.reserve(items.size());
    for (const T& item : items) out.emplace(item.id, &item);
    return out;
}

// Returns null for an unknown id, which lets add_ends skip it.
template <typename T>
const T* lookup(const std::unordered_map<std::uint32_t, const T*>& map, std::uint32_t id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

struct SceneLookup {
    std::unordered_map<std::uint32_t, const SceneNode*> nodes;
    std::unordered_map<std::uint32_t, const SceneEdge*> edges;
};

// Ends whose edge or node is not in the scene add nothing.
void add_ends(const SceneLookup& scene, const std::unordered_map<std::uint32_t, EndSeat>& ends, float offset,
              LatticeSeedLists& out) {
    for (const auto& [edge_id, seat] : ends) {
        const SceneEdge* edge = lookup(scene.edges, edge_id);
        if (!edge) continue;
        // A self-loop with no port at either end gives no seeds; one port is enough to keep it.
        if (edge->src == edge->dst && !edge->from_port && !edge->to_port) continue;
        const SceneNode* node = lookup(scene.nodes, seat.node);
        if (!node) continue;
        const Point tip = tip_point(node->box, seat, offset);
        // On a horizontal side the seat position is an x and the tip lies at some y beyond it; on
        // the other sides the axes swap.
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
    const SceneLookup lookup{first_by_id(scene.nodes), first_by_id(scene.edges)};
    add_ends(lookup, seats.source_ends, offsets.source, out);
    add_ends(lookup, seats.target_ends, offsets.target, out);
    // The ends come from hash maps with no fixed order, so sorting makes the lists independent of
    // it. Equal values are kept.
    for (std::vector<float>* list : {&out.tip_xs, &out.tip_ys, &out.seat_xs, &out.seat_ys})
        std::sort(list->begin(), list->end());
    return out;
}

// The context keeps the address of the scene, so the scene must outlive it.
RouteContext::RouteContext(const Scene& scene, const Config& config, SeatAssignment seats, RefinedSeats refined,
                           Lattice lattice)
    : scene_(&scene),
      config_(config),
      seat_assignment_(std::move(seats)),
      refined_seats_(std::move(refined)),
      lattice_(std::move(lattice)) {}

RouteContext build_route_context(const Scene& scene, const Config& config) {
    SeatAssignment seats = plan_seats(scene, config);
    // Refinement reads the planned seats, and the seeds read the refined ones, so neither may be
    // moved before the final return.
    RefinedSeats refined = refine_seats(scene, seats);
    const LatticeSeedLists seeds = lattice_seeds(scene, refined, tip_offsets(scene, config));
    Lattice lattice = build_lattice(scene, config, seeds.view());
    return RouteContext(scene, config, std::move(seats), std::move(refined), std::move(lattice));
}

}  // namespace lumaret::router
