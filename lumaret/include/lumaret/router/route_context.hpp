#pragma once

#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/lattice.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/seat_refinement.hpp"
#include "lumaret/router/seats.hpp"

// What every edge of one routing request shares: the seats of all edge ends
// and the lattice laid over the scene. Built once, then only read.
namespace lumaret::router {

// The tip and seat coordinates of every seated end that takes part in the
// lattice, each list sorted ascending.
struct LatticeSeedLists {
    std::vector<float> tip_xs;
    std::vector<float> tip_ys;
    std::vector<float> seat_xs;
    std::vector<float> seat_ys;

    LatticeSeeds view() const { return {tip_xs, tip_ys, seat_xs, seat_ys}; }
};

// Plain self-loops (no port at either end) and ends whose edge or node the
// scene does not hold add nothing.
LatticeSeedLists lattice_seeds(const Scene& scene, const RefinedSeats& seats, const TipOffsets& offsets);

class RouteContext {
public:
    // The scene outlives the context.
    RouteContext(const Scene& scene, const Config& config, SeatAssignment seats, RefinedSeats refined,
                 Lattice lattice);
    RouteContext(RouteContext&&) = default;
    RouteContext(const RouteContext&) = delete;
    RouteContext& operator=(const RouteContext&) = delete;

    const Scene& scene() const { return *scene_; }
    const Config& config() const { return config_; }
    const SeatAssignment& seat_assignment() const { return seat_assignment_; }
    const RefinedSeats& refined_seats() const { return refined_seats_; }
    const Lattice& lattice() const { return lattice_; }

private:
    const Scene* scene_;
    Config config_;
    SeatAssignment seat_assignment_;
    RefinedSeats refined_seats_;
    Lattice lattice_;
};

// Seats every edge end, refines the seats and lays the lattice through the
// tips. A scene whose lattice would exceed the node budget gets an empty one
// with over_budget set.
RouteContext build_route_context(const Scene& scene, const Config& config);

}  // namespace lumaret::router
