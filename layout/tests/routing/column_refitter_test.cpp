/*
 * Checks how a column refit request is translated into the layered engine's input, and where the
 * bend points of a route end up after a refit. The first test calls column_refit_input directly
 * and compares fields; the second goes through the IColumnRefitter interface and compares finished
 * routes. Both build their requests with box and add_bands, whose measures fit together: a 40 by
 * 40 box placed at y = 100 * r exactly fills the band of rank r.
 */
#include "layout/routing/column_refitter.hpp"

#include <gtest/gtest.h>

namespace {

using layout::column_refit_input;
using layout::ColumnRefitRequest;
using layout::DagreColumnRefitter;
using lumaret::layout::ColumnEdge;
using lumaret::layout::ColumnNode;
using Route = std::vector<glm::vec2>;

ColumnNode box(std::string id, std::int32_t rank, float x, float y, bool moved = false) {
    return ColumnNode{std::move(id), "", 0, rank, x, y, 40, 40, moved};
}

void add_bands(ColumnRefitRequest& request, std::int32_t ranks) {
    for (std::int32_t r = 0; r < ranks; ++r)
        request.bands.push_back({"", 0, r, 100.0f * float(r), 100.0f * float(r) + 40});
}

TEST(ColumnRefitter, TheInputRecodesTheDirectionAndWidensTheReserve) {
    // Codes 1 and 2 change places and 3 stays, while 4 and 255 come out as 0 instead of being
    // passed on.
    const std::pair<int, int> directions[] = {{0, 0}, {4, 0}, {255, 0}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& [given, passed] : directions) {
        ColumnRefitRequest request;
        request.direction = static_cast<diagram::Direction>(given);
        EXPECT_EQ(column_refit_input(request).direction, passed) << given;
    }

    ColumnRefitRequest empty;
    // A request without a reserve must give an input without one, not a reserve filled with zeros.
    const auto bare = column_refit_input(empty);
    EXPECT_FALSE(bare.routerReserve.has_value());
    EXPECT_TRUE(bare.nodes.empty() && bare.edges.empty() && bare.bands.empty() && bare.domains.empty() &&
                bare.spans.empty() && bare.links.empty() && bare.routes.empty());

    ColumnRefitRequest full;
    // Five different values, so two swapped fields would show. Halves are exact in float and in
    // double, which lets the checks below use plain equality.
    full.router_reserve = layout::RefitReserve{1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    full.nodesep = 50;
    full.nodes = {box("a", 0, 0, 0)};
    full.edges = {ColumnEdge{7, "a", "b", 3, 4}};
    add_bands(full, 2);
    full.domains.push_back({"d", "", 0, 1, 0, 1, 2, 3, 4});
    full.spans.push_back({"d", 0, 0, 1, 1, 2, 3, 4});
    full.links.push_back({1, "a", "b", 7, true});
    full.routes[7] = {{1, 2}};
    const auto input = column_refit_input(full);
    ASSERT_TRUE(input.routerReserve.has_value());
    EXPECT_EQ(input.routerReserve->trackMargin, 1.5);
    EXPECT_EQ(input.routerReserve->trackPitch, 2.5);
    EXPECT_EQ(input.routerReserve->endClearanceMin, 3.5);
    EXPECT_EQ(input.routerReserve->endClearancePad, 4.5);
    EXPECT_EQ(input.routerReserve->endClearanceBase, 5.5);
    EXPECT_EQ(input.nodesep, 50);
    ASSERT_EQ(input.nodes.size(), 1u);
    EXPECT_EQ(input.nodes[0].id, "a");
    ASSERT_EQ(input.edges.size(), 1u);
    EXPECT_EQ(input.edges[0].labelHeight, 4);
    EXPECT_EQ(input.bands.size(), 2u);
    EXPECT_EQ(input.domains.size(), 1u);
    EXPECT_EQ(input.spans.size(), 1u);
    ASSERT_EQ(input.links.size(), 1u);
    EXPECT_TRUE(input.links[0].flag);
    EXPECT_EQ(input.routes.at(7), (Route{{1, 2}}));
}

TEST(ColumnRefitter, RefitsThroughTheLayeredEngine) {
    // a (rank 0) to b (rank 2) past the moved node m on rank 1: the bend
    // leaves m's side, half of m and of both spacings away from its centre.
    ColumnRefitRequest down;
    down.nodesep = 50;
    down.nodes = {box("a", 0, 0, 0), box("b", 2, 0, 200), box("m", 1, 0, 100, true)};
    down.edges = {ColumnEdge{1, "a", "b", 0, 0}};
    down.routes[1] = {{20, 120}};
    add_bands(down, 3);
    const DagreColumnRefitter refitter;
    const layout::IColumnRefitter& any = refitter;
    // The centre of m is at x = 20. Adding half of m (20), half of nodesep (25) and 10 for half of
    // the other spacing gives 75. The y stays at 120, the middle of the band of rank 1.
    EXPECT_EQ(any.refit(down).routes.at(1), (Route{{75, 120}}));

    // A flow to the right reaches the engine as its horizontal code: the bend
    // points are placed along x.
    ColumnRefitRequest right;
    right.direction = diagram::Direction::left_right;
    right.nodes = {ColumnNode{"v", "", 0, 4, 0, 0, 10, 10, false}, ColumnNode{"w", "", 0, 1, 0, 0, 10, 10, false}};
    // Ranks run from 1 to 4 here, so add_bands, which starts at rank 0, does not fit.
    for (std::int32_t r = 1; r <= 4; ++r) right.bands.push_back({"", 0, r, 100.0f * float(r), 100.0f * float(r) + 40});
    right.edges = {ColumnEdge{1, "v", "w", 0, 0}};
    right.routes[1] = {{0, 70}, {0, 60}};
    // The edge runs from rank 4 down to rank 1 and so meets rank 3 first. Its bends take the
    // middles of the bands 300..340 and 200..240, in that order, and keep their y.
    EXPECT_EQ(any.refit(right).routes.at(1), (Route{{320, 70}, {220, 60}}));
}

}  // namespace
