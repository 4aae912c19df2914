#include "lumaret/router/dirty_edges.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace lumaret::router;

// Three nodes in a row; edge 1 joins A and B, edge 2 B and C, edge 3 A and C
// round below B, edge 4 A and C round above B, well clear of it.
Scene row_scene() {
    Scene s;
    s.nodes = {{1, {0, 0, 40, 20}}, {2, {100, 0, 140, 20}}, {3, {200, 0, 240, 20}}};
    s.edges = {{1, 1, 2, 6, 0, {}, {}}, {2, 2, 3, 6, 0, {}, {}}, {3, 1, 3, 6, 0, {}, {}}, {4, 1, 3, 6, 0, {}, {}}};
    return s;
}

std::vector<EdgeRoute> row_routes() {
    return {
        {1, {{40, 10}, {100, 10}}},
        {2, {{140, 10}, {200, 10}}},
        {3, {{20, 20}, {20, 50}, {220, 50}, {220, 20}}},
        {4, {{20, 0}, {20, -80}, {220, -80}, {220, 0}}},
    };
}

Scene moved(Scene s, std::uint32_t id, Box box) {
    for (SceneNode& n : s.nodes)
        if (n.id == id) n.box = box;
    return s;
}

TEST(RouterDirtyEdges, NothingMovedNothingDirty) {
    // Route 3 runs through node B's box, but B did not move.
    std::vector<EdgeRoute> routes = row_routes();
    routes[2].points = {{20, 10}, {220, 10}};
    EXPECT_EQ(find_dirty_edges(row_scene(), row_scene(), routes, Config{}), DirtyEdges{});
}

TEST(RouterDirtyEdges, TouchingAndCrossingEdges) {
    Config config;
    config.clearance = 20;
    struct Case {
        const char* what;
        Scene next;
        DirtyEdges dirty;
    };
    const Scene base = row_scene();
    const std::vector<Case> cases = {
        // B's grown box reaches y 40: route 3 at y 50 stays clean.
        {"B moved up a little", moved(base, 2, {100, -5, 140, 15}), {{1, 2}, 2, 0}},
        // B grown by 20 now covers y 50: route 3 crosses it.
        {"B moved down", moved(base, 2, {100, 20, 140, 40}), {{1, 2, 3}, 2, 1}},
        // Grown box bottom is exactly 50: a route along its border is clean.
        {"B down to touch route 3", moved(base, 2, {100, 10, 140, 30}), {{1, 2}, 2, 0}},
        // A moved: its three edges touch it; none of the others crosses.
        {"A moved", moved(base, 1, {0, 5, 40, 25}), {{1, 3, 4}, 3, 0}},
        {"NaN counts as a move", moved(base, 3, {200, 0, 240, std::numeric_limits<float>::quiet_NaN()}),
         {{2, 3, 4}, 3, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(find_dirty_edges(base, c.next, row_routes(), config), c.dirty) << c.what;
}

TEST(RouterDirtyEdges, NewNodesAndCountsOnce) {
    Scene previous = row_scene();
    previous.nodes.pop_back();  // C is new in the next scene
    Scene next = moved(row_scene(), 2, {100, 20, 140, 40});
    const DirtyEdges dirty = find_dirty_edges(previous, next, row_routes(), Config{});
    // Edge 3 touches new node C and also crosses moved B: counted once, as touching.
    EXPECT_EQ(dirty, (DirtyEdges{{1, 2, 3, 4}, 4, 0}));
}

TEST(RouterDirtyEdges, RoutesOfOtherEdgesAndSinglePointsAreIgnored) {
    Scene next = moved(row_scene(), 2, {100, 20, 140, 40});
    std::vector<EdgeRoute> routes = row_routes();
    routes.push_back({99, {{120, -100}, {120, 100}}});  // no such edge in the new scene
    routes[2].points = {{120, 30}};                      // a single point inside B
    const DirtyEdges dirty = find_dirty_edges(row_scene(), next, routes, Config{});
    EXPECT_EQ(dirty, (DirtyEdges{{1, 2}, 2, 0}));
}

}  // namespace
