/*
 * Checks place_new_nodes, which returns a position for each node that has none, in two ways:
 * against points worked out by hand and against a slow reference in this file. The reference seeds
 * a list of occupied boxes from the nodes that already have positions, then places the others in
 * index order and adds each result to that list, so earlier placements limit later ones. The
 * hand-worked cases run through both functions, which ties the reference to known answers before
 * the random scenes rely on it. Results are compared with exact float equality, so both sides must
 * round alike.
 */
#include "layout/routing/new_node_placement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "ui2/rect.hpp"

namespace {

using diagram::layout::place_new_nodes;
using diagram::layout::PlacementNode;
using diagram::layout::PlacementRequest;
using Placed = std::unordered_map<std::int32_t, glm::vec2>;

PlacementNode at(float x, float y, float w = 100, float h = 40) { return {true, {x, y}, {w, h}}; }
// The position here is filler: with the flag false, only the size matters to the placement.
PlacementNode fresh(float w = 100, float h = 40) { return {false, {0, 0}, {w, h}}; }

// The placement written out plainly, every test a scan of all boxes.
Placed reference_placement(const PlacementRequest& r) {
    // One bad side replaces the whole size, so 0 by 30 becomes 100 by 40 and not 100 by 30. A NaN
    // side also ends here, since NaN > 0 is false.
    auto size_of = [](const PlacementNode& n) {
        return n.size.x > 0 && n.size.y > 0 ? n.size : glm::vec2(100, 40);
    };
    const float gap = r.gap;
    std::vector<ui2::Rect> occupied;
    std::vector<int> pending;
    for (std::size_t i = 0; i < r.nodes.size(); ++i) {
        if (r.nodes[i].has_position) {
            const auto s = size_of(r.nodes[i]);
            occupied.push_back({r.nodes[i].position.x, r.nodes[i].position.y, s.x, s.y});
        } else {
            pending.push_back(int(i));
        }
    }
    // The comparisons are strict, so boxes exactly one gap apart do not collide. With gap 20 and a
    // box from x = 0 to 100, a candidate at x = 120 is free because 120 < 120 is false.
    auto collides = [&](const ui2::Rect& c) {
        for (const ui2::Rect& b : occupied)
            if (c.x < b.x + b.width + gap && c.x + c.width > b.x - gap && c.y < b.y + b.height + gap &&
                c.y + c.height > b.y - gap)
                return true;
        return false;
    };
    // Minus infinity for an empty list never reaches a result: both callers run only when at least
    // one box is occupied, as an anchor is itself a placed node.
    auto max_right = [&] {
        float m = -std::numeric_limits<float>::infinity();
        for (const ui2::Rect& b : occupied) m = std::max(m, b.x + b.width);
        return m;
    };
    Placed out;
    for (const int n : pending) {
        const auto s = size_of(r.nodes[std::size_t(n)]);
        int anchor = -1;
        // The first usable link in list order decides the anchor. A self link yields the node
        // itself, which has no position and so is passed over.
        for (const auto& [a, b] : r.links) {
            const int other = a == n ? b : b == n ? a : -1;
            if (a != n && b != n) continue;
            // The flag is read from the request, not from the results, so a node placed earlier in
            // this loop is an obstacle but never an anchor.
            if (other >= 0 && other < int(r.nodes.size()) && r.nodes[std::size_t(other)].has_position) {
                anchor = other;
                break;
            }
        }
        glm::vec2 p{0, 0};
        if (anchor >= 0 || !occupied.empty()) {
            glm::vec2 c;
            if (anchor >= 0) {
                const auto& m = r.nodes[std::size_t(anchor)];
                c = {m.position.x, m.position.y + size_of(m).y + gap};
            } else {
                float top = std::numeric_limits<float>::infinity();
                for (const ui2::Rect& b : occupied) top = std::min(top, b.y);
                // Without an anchor the node goes right of everything, level with the topmost box.
                // With one box 100 wide at the origin and gap 20 that is (120, 0), and the next
                // such node gets (240, 0).
                c = {max_right() + gap, top};
            }
            p = c;
            if (collides({c.x, c.y, s.x, s.y})) {
                bool found = false;
                for (int d = 1; d <= 24 && !found; ++d)
                    for (int k = -d; k <= d && !found; ++k)
                        for (int i = -d; i <= d && !found; ++i) {
                            // Keeps only the border of the square, since the inner cells were
                            // tried in smaller rings. Rows run from the top and columns from the
                            // left, so (-1, -1) is tried first.
                            if (std::max(std::abs(i), std::abs(k)) != d) continue;
                            const ui2::Rect cell{c.x + float(i) * (s.x + gap), c.y + float(k) * (s.y + gap), s.x, s.y};
                            if (!collides(cell)) {
                                p = {cell.x, cell.y};
                                found = true;
                            }
                        }
                // After 24 full rings the node goes right of all boxes but keeps the candidate's
                // height.
                if (!found) p = {max_right() + gap, c.y};
            }
        }
        out[n] = p;
        occupied.push_back({p.x, p.y, s.x, s.y});
    }
    return out;
}

TEST(PlaceNewNodes, TheCasesOfTheRules) {
    struct Case {
        const char* name;
        PlacementRequest request;
        Placed expected;
    };
    // In the first ring case the spot below node 0 is (0, 60), which is taken. Cells step by 120
    // and 60, so the upper left one is (-120, 0).
    const Case cases[] = {
        {"nothing", {{}, {}, 20}, {}},
        {"no node placed", {{fresh(), fresh()}, {}, 20}, {{0, {0, 0}}, {1, {120, 0}}}},
        {"below its neighbour", {{at(50, 60, 120, 30), fresh()}, {{1, 0}}, 20}, {{1, {50, 110}}}},
        {"a link to a new node counts for nothing",
         {{at(0, 0), fresh(), fresh()}, {{1, 2}, {2, 1}}, 20},
         {{1, {120, 0}}, {2, {240, 0}}}},
        {"a zero side counts as 100 by 40", {{at(0, 0, 0, 30), fresh(0, 30)}, {{0, 1}}, 10}, {{1, {0, 50}}}},
        {"links outside the list are skipped",
         {{at(0, 0), fresh()}, {{1, 7}, {-1, 1}, {1, 0}}, 20},
         {{1, {0, 60}}}},
        {"the first ring cell is the upper left",
         // The place below node 0 is taken by node 1.
         {{at(0, 0), at(0, 60), fresh()}, {{2, 0}}, 20},
         {{2, {-120, 0}}}},
        {"ring cells go row by row",
         // Node 2 takes ring 1's first cell, node 0 its second.
         {{at(0, 0), at(0, 60), at(-120, 0), fresh()}, {{3, 0}}, 20},
         {{3, {120, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_new_nodes(c.request), c.expected);
        EXPECT_EQ(reference_placement(c.request), c.expected);
    }
}

TEST(PlaceNewNodes, MatchesThePlainScanOnCrowdedScenes) {
    std::mt19937 rng(20240611);
    for (int scene = 0; scene < 40; ++scene) {
        std::uniform_real_distribution<float> coord(-400, 400);
        std::uniform_real_distribution<float> side(-20, 160);  // some sides fall back to the default
        std::uniform_int_distribution<int> count(1, 60);
        PlacementRequest r;
        r.gap = float(scene % 4) * 10.0f;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            // Braced initializers are evaluated left to right, so the random draws have a fixed
            // order. About two thirds of the nodes get a position.
            PlacementNode node{rng() % 3 != 0, {coord(rng), coord(rng)}, {side(rng), side(rng)}};
            r.nodes.push_back(node);
        }
        // The range overshoots the node list at both ends, so invalid link ends occur too.
        std::uniform_int_distribution<int> index(-2, n + 1);
        for (int i = 0; i < n; ++i) r.links.emplace_back(index(rng), index(rng));
        SCOPED_TRACE(scene);
        EXPECT_EQ(place_new_nodes(r), reference_placement(r));
    }
}

TEST(PlaceNewNodes, PlacedNodesKeepTheGapWhenARingCellIsFree) {
    // A packed row of 30 nodes and 30 new ones linked to its first node.
    PlacementRequest r;
    r.gap = 15;
    // A pitch of 115 is the width 100 plus the gap 15, which leaves no room between neighbours.
    for (int i = 0; i < 30; ++i) r.nodes.push_back(at(float(i) * 115.0f, 0));
    for (int i = 0; i < 30; ++i) {
        r.nodes.push_back(fresh());
        r.links.emplace_back(30 + i, 0);
    }
    const Placed placed = place_new_nodes(r);
    ASSERT_EQ(placed.size(), 30u);
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 30; ++i) corners.push_back(r.nodes[std::size_t(i)].position);
    for (int i = 30; i < 60; ++i) corners.push_back(placed.at(i));
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j) {
            // Two boxes keep the gap when one axis alone separates them, so either test is enough.
            const bool apart_x = std::fabs(corners[i].x - corners[j].x) >= 100 + 15;
            const bool apart_y = std::fabs(corners[i].y - corners[j].y) >= 40 + 15;
            EXPECT_TRUE(apart_x || apart_y) << i << " and " << j;
        }
}

// The expected points are written by hand because the reference would carry the NaN gap into its
// sums. Node 3's NaN width falls back to 100 by 40, and it lands right of node 2 at 100 + 0.
TEST(PlaceNewNodes, BadNumbersPlaceNothingAtNaN) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    PlacementRequest r;
    r.gap = nan;
    r.nodes = {at(nan, 0), at(0, inf), fresh(), fresh(nan, 10)};
    r.links = {{2, 0}, {3, 1}};
    const Placed placed = place_new_nodes(r);
    ASSERT_EQ(placed.size(), 2u);
    // Neither bad box is an obstacle or an anchor, and the gap counts as 0.
    EXPECT_EQ(placed.at(2), glm::vec2(0, 0));
    EXPECT_EQ(placed.at(3), glm::vec2(100, 0));
}

}  // namespace
