/*
 * Times orthogonal routing on generated scenes of boxes and connectors. makeScene sets up a router
 * and fills it from a seeded number sequence, so equal arguments give equal scenes. BM_FullRoute
 * builds and routes a new scene in each iteration, while BM_RerouteAfterMove routes one scene up
 * front and then times the move of one shape plus the transaction that follows. Routes are
 * computed in processTransaction, so displayRoute is read after it.
 */
#include <avoid/libavoid.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Avoid;

// The router owns the shapes and connectors, so the raw pointers are valid only while it lives.
// Moving a Scene keeps them valid, since the Router itself stays in place.
struct Scene {
    std::unique_ptr<Router> router;
    std::vector<ShapeRef*> shapes;
    std::vector<ConnRef*> conns;
};

// Boxes on a jittered lattice; most links join near neighbours, some go far.
Scene makeScene(int side, int links, std::uint32_t seed) {
    Scene s;
    s.router = std::make_unique<Router>(OrthogonalRouting);
    Router& r = *s.router;
    r.setRoutingParameter(segmentPenalty, 50);
    r.setRoutingParameter(anglePenalty, 0);
    r.setRoutingParameter(crossingPenalty, 500);
    r.setRoutingParameter(fixedSharedPathPenalty, 150);
    r.setRoutingParameter(idealNudgingDistance, 16);
    r.setRoutingParameter(shapeBufferDistance, 20);
    r.setRoutingOption(nudgeOrthogonalSegmentsConnectedToShapes, true);
    r.setRoutingOption(nudgeOrthogonalTouchingColinearSegments, true);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % 1000;
    };
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            const double w = 60 + next() % 80, h = 30 + next() % 30;
            // A box ends at most 39 + 139 = 178 past its column start, so neighbours in a row are
            // at least 42 apart. Grown by the buffer of 20 on each side, they still do not touch.
            const double x = col * 220.0 + next() % 40, y = row * 150.0 + next() % 30;
            auto* shape = new ShapeRef(&r, Rectangle(Point(x, y), Point(x + w, y + h)));
            const double pins[4][2] = {{0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}};
            // Pins are exclusive by default, and several connectors may pick the same shape.
            for (const auto& p : pins)
                (new ShapeConnectionPin(shape, 1, p[0], p[1], true, 0, ConnDirNone))->setExclusive(false);
            s.shapes.push_back(shape);
        }
    }
    const int n = side * side;
    for (int i = 0; i < links; ++i) {
        const int a = static_cast<int>(next() % static_cast<unsigned>(n));
        int b;
        if (next() % 5 == 0) {
            b = static_cast<int>(next() % static_cast<unsigned>(n));
        } else {
            const int dr = static_cast<int>(next() % 5) - 2, dc = static_cast<int>(next() % 5) - 2;
            const int row = std::clamp(a / side + dr, 0, side - 1),
                      col = std::clamp(a % side + dc, 0, side - 1);
            b = row * side + col;
        }
        // Clamping, a zero step or the far draw can give a itself; the next shape is taken then,
        // wrapping from the last to the first.
        if (b == a) b = (a + 1) % n;
        s.conns.push_back(new ConnRef(&r, ConnEnd(s.shapes[a], 1), ConnEnd(s.shapes[b], 1)));
    }
    return s;
}

void BM_FullRoute(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int links = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Building and destroying the scene falls within the measured time.
        Scene s = makeScene(side, links, 42);
        s.router->processTransaction();
        benchmark::DoNotOptimize(s.conns.back()->displayRoute().size());
    }
    state.SetLabel(std::to_string(side * side) + " shapes, " + std::to_string(links) + " connectors");
}

void BM_RerouteAfterMove(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int links = static_cast<int>(state.range(1));
    Scene s = makeScene(side, links, 42);
    s.router->processTransaction();
    // The shape in the middle of the lattice: side 10 gives index 10 * 5 + 5 = 55.
    ShapeRef* moved = s.shapes[static_cast<std::size_t>(side * (side / 2) + side / 2)];
    double dx = 35;
    for (auto _ : state) {
        s.router->moveShape(moved, dx, 25);
        dx = -dx;
        s.router->processTransaction();
        benchmark::DoNotOptimize(s.conns.front()->displayRoute().size());
    }
    state.SetLabel(std::to_string(side * side) + " shapes, " + std::to_string(links) + " connectors");
}

}  // namespace

BENCHMARK(BM_FullRoute)->Args({3, 12})->Args({10, 150})->Args({20, 600})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RerouteAfterMove)
    ->Args({3, 12})
    ->Args({10, 150})
    ->Args({20, 600})
    ->Unit(benchmark::kMillisecond);
