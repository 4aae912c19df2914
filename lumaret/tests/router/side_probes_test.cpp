#include "lumaret/router/side_probes.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace lumaret::router;

TEST(RouterSideProbes, FacingSidesByGapsAndCentres) {
    struct Case {
        const char* what;
        Box b;
        Side primary;
        bool diagonal, ambiguous;
    };
    const Box a{0, 0, 10, 10};
    const Case cases[] = {
        {"right, overlapping in y", {30, 2, 40, 8}, Side::Right, false, false},
        {"touching along an edge", {10, 0, 20, 10}, Side::Right, false, false},  // no gap: not diagonal
        {"above", {0, -40, 10, -30}, Side::Top, false, false},
        {"diagonal, gaps 10 and 11", {20, 21, 30, 31}, Side::Bottom, true, true},
        {"diagonal, gaps 10 and 14", {20, 24, 30, 34}, Side::Bottom, true, false},
        {"equal gaps go along x", {-30, -30, -20, -20}, Side::Left, true, true},
        {"overlapping boxes, centre below", {2, 5, 8, 30}, Side::Bottom, false, false},
    };
    for (const Case& c : cases) {
        const FacingSides f = facing_sides(a, c.b);
        EXPECT_EQ(f.primary, c.primary) << c.what;
        EXPECT_EQ(facing_side(a, c.b), c.primary) << c.what;
        EXPECT_EQ(f.diagonal, c.diagonal) << c.what;
        EXPECT_EQ(f.ambiguous, c.ambiguous) << c.what;
    }
    const FacingSides f = facing_sides(a, {-30, 40, -20, 50});
    EXPECT_EQ(f.x_side, Side::Left);
    EXPECT_EQ(f.y_side, Side::Bottom);
}

TEST(RouterSideProbes, StubAndLaneRegions) {
    // Node 1 with room to its right; node 2 sits 30 to the right, node 3 is
    // the other end of the edge, node 4 touches the stub region's far end.
    const std::vector<SceneNode> nodes = {
        {1, {0, 0, 40, 20}}, {2, {70, 30, 90, 50}}, {3, {60, -10, 80, 10}}, {4, {0, -60, 40, -40}}};
    const ObstacleProbe probe{nodes, 20.0f};
    // Right: x 40..70 (clearance 20 + depth 10), y -20..40: node 2 at x 70 only touches.
    EXPECT_TRUE(probe.stub_clear(nodes[0], Side::Right, 3, 10));
    EXPECT_FALSE(probe.stub_clear(nodes[0], Side::Right, 3, 11));
    // With depth 1 node 3 overlaps the region: it blocks unless it is the other end.
    EXPECT_TRUE(probe.stub_clear(nodes[0], Side::Right, 3, 1));
    EXPECT_FALSE(probe.stub_clear(nodes[0], Side::Right, 99, 1));
    // Top: y -30..0 with depth 10, then -40 reaches node 4 only at its border.
    EXPECT_TRUE(probe.stub_clear(nodes[0], Side::Top, 3, 20));
    EXPECT_FALSE(probe.stub_clear(nodes[0], Side::Top, 3, 21));
    // A lane at y 0 (half-width 20, so y -20..20) to the right misses node 2 at y 30.
    EXPECT_TRUE(probe.lane_clear(nodes[0], Side::Right, 3, 0, 40));
    EXPECT_FALSE(probe.lane_clear(nodes[0], Side::Right, 3, 15, 40));
    const ObstacleProbe empty{std::span<const SceneNode>{}, 20.0f};
    EXPECT_TRUE(empty.stub_clear(nodes[0], Side::Left, 0, 100));
}

TEST(RouterSideProbes, TurnBias) {
    const Box a{0, 0, 100, 20};
    struct Case {
        const char* what;
        Box b;
        Side side_b;
        TurnBias bias;
    };
    const Case cases[] = {
        // Bottom of a against the Left side of b: b's side line x = 200 is past a's usable span.
        {"perpendicular, beyond the high end", {200, 60, 240, 80}, Side::Left, {1, -40}},
        {"perpendicular, before the low end", {-80, 50, -40, 70}, Side::Right, {-1, 30}},
        {"perpendicular, on the span's end", {97, 60, 140, 80}, Side::Left, {0, 0}},
        // Parallel: a's centre x 50 clamped into b's usable span 203..237 lies beyond.
        {"parallel, clamped", {200, 60, 240, 80}, Side::Top, {1, -40}},
        {"parallel, inside", {0, 60, 100, 80}, Side::Top, {0, 0}},
        {"overlapping boxes weigh 0", {150, 10, 190, 30}, Side::Left, {1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(turn_bias(a, Side::Bottom, c.b, c.side_b), c.bias) << c.what;
}

// The grid only narrows the nodes tested: every answer stays the same, on
// boxes that touch, overlap, sit inside one another and lie far apart.
TEST(RouterSideProbes, GridBackedProbeAnswersAsThePlainOne) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-300, 300), size(0, 60), pick(0, 3);
    std::vector<SceneNode> nodes;
    for (std::uint32_t id = 1; id <= 80; ++id) {
        const float x = static_cast<float>(coord(rng)), y = static_cast<float>(coord(rng));
        nodes.push_back({id, {x, y, x + static_cast<float>(size(rng)), y + static_cast<float>(size(rng))}});
    }
    nodes.push_back({81, {-2000, -2000, -1990, -1990}});  // far off, stretching the grid
    const ObstacleProbe plain{nodes, 12.0f};
    const ObstacleProbe gridded{nodes, 12.0f, node_box_grid(nodes)};
    int blocked = 0;
    for (const SceneNode& n : nodes) {
        const std::uint32_t other = nodes[static_cast<std::size_t>(n.id * 7 % nodes.size())].id;
        for (int s = 0; s < 4; ++s) {
            const Side side = static_cast<Side>(s);
            for (const float depth : {0.0f, 8.0f, 40.0f, 400.0f}) {
                const bool stub = plain.stub_clear(n, side, other, depth);
                EXPECT_EQ(gridded.stub_clear(n, side, other, depth), stub) << n.id << " side " << s;
                const float at = static_cast<float>(coord(rng));
                EXPECT_EQ(gridded.lane_clear(n, side, other, at, depth), plain.lane_clear(n, side, other, at, depth))
                    << n.id << " side " << s << " at " << at;
                blocked += stub ? 0 : 1;
            }
        }
    }
    EXPECT_GT(blocked, 100);  // the scene is crowded enough to block often
    EXPECT_LT(blocked, 81 * 16);
}

}  // namespace
