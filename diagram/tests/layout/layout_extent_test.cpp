/*
 * Checks how a layout's extent is gathered from node boxes, subgraph boxes and edge routes, and
 * how a box is widened around given bounds. Three of the tests start from one shared sample whose
 * route reaches beyond its boxes, so a result shows which parts were counted. Bounds hold two
 * corners while Rect holds a corner and a size, so the expected values for one area differ in
 * form.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/state_labels.hpp"

namespace {

using diagram::geometry::Bounds;
using diagram::layout::LayoutResult;
using diagram::layout::statediag::PlacedLabel;

const Bounds kZero{0, 0, 0, 0};

// The node boxes span (10, 20)..(40, 60) and (-5, 0)..(5, 10), the subgraph (0, -10)..(20, 10).
// Only the route reaches x 120 and y -50.
LayoutResult boxes_and_route() {
    LayoutResult r;
    r.nodes[1] = {10, 20, 30, 40, 0};
    r.nodes[2] = {-5, 0, 10, 10, 0};
    r.subgraph_boxes[7] = {0, -10, 20, 20};
    r.edge_routes[3] = {{100, 100}, {120, -50}};
    return r;
}

TEST(LayoutExtent, BoundsOverBoxesAndRoutes) {
    const LayoutResult r = boxes_and_route();
    EXPECT_EQ(r.box_bounds(), (Bounds{-5, -10, 40, 60}));
    EXPECT_EQ(r.content_bounds(), (Bounds{-5, -50, 120, 100}));
    const auto rect = diagram::layout::content_rect(r);
    ASSERT_TRUE(rect.has_value());
    // Routes are left out here: the boxes run from -5 to 40 and from -10 to 60, so the size is 45
    // by 70.
    EXPECT_EQ(*rect, (ui2::Rect{-5, -10, 45, 70}));

    LayoutResult empty;
    EXPECT_TRUE(empty.box_bounds().is_empty());
    // A result that holds nothing gives zero bounds here, whereas box_bounds stays empty.
    EXPECT_EQ(empty.content_bounds(), kZero);
    EXPECT_FALSE(diagram::layout::content_rect(empty).has_value());
    // A route map that holds no point is not nothing: the bounds stay empty.
    empty.edge_routes[1] = {};
    EXPECT_TRUE(empty.content_bounds().is_empty());
    // Routes alone make no content rectangle.
    empty.edge_routes[1] = {{1, 1}, {2, 2}};
    EXPECT_FALSE(diagram::layout::content_rect(empty).has_value());
}

TEST(LayoutExtent, BoundsOfListedNodesAndBoxesByName) {
    const LayoutResult r = boxes_and_route();
    const std::vector<std::uint32_t> ids{1, 99};
    // Id 99 has no node and is passed over, so the result is node 1's box.
    EXPECT_EQ(diagram::layout::node_ids_bounds(ids, r), (Bounds{10, 20, 40, 60}));
    EXPECT_TRUE(diagram::layout::node_ids_bounds(std::vector<std::uint32_t>{99}, r).is_empty());

    const std::unordered_map<std::string, std::uint32_t> names{{"a", 1}, {"b", 2}, {"ghost", 99}};
    const auto boxes = diagram::layout::collect_node_boxes_by_id(names, r, {"b"});
    // b is excluded by name and ghost has no box, which leaves a.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.at("a"), (ui2::Rect{10, 20, 30, 40}));
}

TEST(LayoutExtent, BoundsWithExtras) {
    const std::vector<ui2::Rect> extra{{200, 200, 10, 10}};
    const std::vector<PlacedLabel> labels{{5, -100, 0, 20, 10, 0, 0}};
    const LayoutResult r = boxes_and_route();
    // The label at x -100 sets the left edge, the route the top, and the extra rectangle the far
    // corner.
    EXPECT_EQ(r.bounds_with_extras(extra, labels), (Bounds{-100, -50, 210, 210}));

    // Content without an area is dropped before the extras count.
    LayoutResult point;
    point.edge_routes[1] = {{500, 500}, {500, 500}};
    EXPECT_EQ(point.bounds_with_extras(extra, {}), (Bounds{200, 200, 210, 210}));
    EXPECT_EQ(point.bounds_with_extras({}, {}), kZero);
    EXPECT_EQ(LayoutResult{}.bounds_with_extras({}, {}), kZero);
}

TEST(LayoutExtent, GrowBoxToContain) {
    struct Case {
        Bounds bounds;
        ui2::Rect grown;
        bool changed;
    };
    // Box (0, 0, 100, 50), margin 5, tolerance 1.
    const Case cases[] = {
        {{0, 0, 101, 51}, {0, 0, 100, 50}, false},  // out by the tolerance exactly
        {{10, 10, 120, 40}, {0, 0, 125, 50}, true},
        {{10, 10, 90, 70}, {0, 0, 100, 75}, true},
        {{-20, 10, 90, 40}, {-25, 0, 125, 50}, true},  // the right edge stays
        {{10, -30, 90, 40}, {0, -35, 100, 85}, true},
        {{-20, -30, 120, 70}, {-25, -35, 150, 110}, true},
        {Bounds{}, {0, 0, 100, 50}, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh box because the call grows it in place.
        ui2::Rect box{0, 0, 100, 50};
        EXPECT_EQ(diagram::layout::grow_box_to_contain(box, c.bounds, 5, 1), c.changed);
        EXPECT_EQ(box, c.grown) << c.bounds.min_x << "," << c.bounds.min_y;
    }
}

}  // namespace
