/*
 * Tests where the texts at the ends of class relations go. A label rectangle follows from the end
 * point, the direction of the relation there and a side; relation segments in the way can flip the
 * side, and the placement call builds the label list for a whole route. The grid answers the same
 * question as the full scan over segments, so the two are compared on pseudo-random data.
 */
#include "diagram/render/class_end_labels.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/render/class_render.hpp"

using namespace diagram::render;
using diagram::classdiag::ClassRelation;

namespace {

// The side is fixed to the page, not to the direction of travel: 1 is right or below, -1 is left
// or above. Down with side -1 gives x = 100 - 8 - 20 = 72 and y = 100 + 8 = 108. A zero direction
// must still give a usable rectangle, here the same one as down with side 1.
TEST(EndLabelRect, AlongTheRelationAndBesideIt) {
    struct Case {
        glm::vec2 dir;
        int side;
        ui2::Rect expected;
    };
    // End (100, 100), gap 8, along 8, label 20 x 10.
    const Case cases[] = {
        {{0, 1}, -1, {72, 108, 20, 10}},   // down, left
        {{0, 1}, 1, {108, 108, 20, 10}},
        {{0, -1}, 1, {108, 82, 20, 10}},   // up: extends upwards
        {{1, 0}, 1, {108, 108, 20, 10}},   // right, below
        {{-1, 0}, -1, {72, 82, 20, 10}},   // left, above
        {{0, 0}, 1, {108, 108, 20, 10}},
    };
    for (const Case& c : cases) {
        const ui2::Rect r = end_label_rect({100, 100}, c.dir, 8, 8, {20, 10}, c.side);
        EXPECT_EQ(r.x, c.expected.x) << c.dir.x << "," << c.dir.y << " " << c.side;
        EXPECT_EQ(r.y, c.expected.y) << c.dir.x << "," << c.dir.y << " " << c.side;
    }
}

TEST(SegmentHitsRect, ClippingIncludingPointLikeSegments) {
    const ui2::Rect r{0, 0, 10, 10};
    struct Case {
        glm::vec2 a, b;
        bool hit;
    };
    // Touching counts as a hit: the segment ending at (10, 10) only reaches the corner. The one
    // from (-5, 4) to (4, 15) has bounds that overlap the rectangle, yet at x = 0 it is already at
    // y = 10.1, so a test on bounds alone would wrongly report it.
    const Case cases[] = {
        {{-5, 5}, {15, 5}, true},   {{-5, -5}, {15, 15}, true}, {{-5, 12}, {15, 12}, false},
        {{11, -5}, {11, 15}, false}, {{5, -5}, {5, 2}, true},   {{5, -5}, {5, -1}, false},
        {{10, 20}, {10, 10}, true},  {{-5, 4}, {4, 15}, false},  {{3, 3}, {3, 3}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segment_hits_rect(c.a, c.b, r), c.hit) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST(ChooseEndLabelSide, PreferenceThenFewerCrossings) {
    // Going down from (100, 100): preferred side -1 (left).
    EXPECT_EQ(choose_end_label_side(true, nullptr, 0, {100, 100}, {0, 1}, 8, 8, {20, 10}, {}), -1);
    EXPECT_EQ(choose_end_label_side(false, nullptr, 0, {100, 100}, {1, 0}, 8, 8, {20, 10}, {}), -1);
    EXPECT_EQ(choose_end_label_side(true, nullptr, 0, {100, 100}, {1, 0}, 8, 8, {20, 10}, {}), 1);
    // A line through the left label only: switch to the right.
    const RelationSegment left[] = {{{80, 90}, {80, 130}}};
    EXPECT_EQ(choose_end_label_side(true, left, 1, {100, 100}, {0, 1}, 8, 8, {20, 10}, {}), 1);
    // Lines on both sides: the tie keeps the preferred side.
    const RelationSegment both[] = {{{80, 90}, {80, 130}}, {{115, 90}, {115, 130}}};
    EXPECT_EQ(choose_end_label_side(true, both, 2, {100, 100}, {0, 1}, 8, 8, {20, 10}, {}), -1);
}

TEST(PlaceRelationEndLabels, SidesByDialectAndNoneWithCrowFeet) {
    ClassRelation r;
    r.multiplicity_from = "1";
    r.role_from = "owner";
    const std::vector<glm::vec2> down = {{100, 100}, {100, 300}};
    ClassRenderConfig config;
    std::vector<EndLabelPlacement> out;
    place_relation_end_labels(r, down.data(), down.size(), config, out, nullptr, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "1");
    EXPECT_EQ(out[0].rect.x, 100 - 8 - out[0].rect.width);  // left of the line
    EXPECT_EQ(out[0].rect.y, 108);
    EXPECT_EQ(out[1].text, "owner");
    EXPECT_EQ(out[1].rect.x, 108);

    // A route of two equal points uses the fallback directions (0, 1) and
    // (0, -1).
    r.multiplicity_to = "2";
    const std::vector<glm::vec2> dot = {{100, 100}, {100, 100}};
    // The list is refilled rather than appended to: it held two labels before and holds three
    // after this call.
    place_relation_end_labels(r, dot.data(), dot.size(), config, out, nullptr, 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].rect.y, 108);
    // The to end runs back upwards, so its label ends 8 above the point and its y depends on the
    // measured text height.
    EXPECT_EQ(out[2].rect.y, 100 - 8 - out[2].rect.height);

    // PlantUML: side -1 whatever the direction; to the right it is above.
    config.label_format = diagram::LabelTextFormat::Creole;
    const std::vector<glm::vec2> right = {{100, 100}, {300, 100}};
    r.role_from.clear();
    r.multiplicity_to.clear();
    place_relation_end_labels(r, right.data(), right.size(), config, out, nullptr, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rect.y, 100 - 8 - out[0].rect.height);

    // The crow foot is at the to end while the remaining multiplicity is at the from end, so one
    // crow foot is enough to drop the label at the other end too.
    r.crow_foot_to = std::uint8_t{1};
    place_relation_end_labels(r, right.data(), right.size(), config, out, nullptr, 0);
    EXPECT_TRUE(out.empty());
}

TEST(RelationSegmentGrid, FindsWhatTheFullScanFinds) {
    // Short orthogonal pieces, long lines across the grid and a diagonal;
    // rectangles inside, across the border and outside the segments' bounds.
    std::vector<RelationSegment> segments;
    // A fixed seed makes every run test the same data. The unsigned product wraps at 32 bits by
    // definition, and the shift leaves 24 bits, which a float holds exactly. The first call gives
    // 1025555898, then 4006077 after the shift, so next(2000) returns about 477.6.
    std::uint32_t seed = 7;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < 300; ++i) {
        // Braces evaluate their elements left to right, which keeps the sequence of draws the same
        // on every compiler; parentheses would not promise that.
        const glm::vec2 a{next(2000), next(1000)};
        segments.push_back({a, i % 2 ? a + glm::vec2(next(60), 0) : a + glm::vec2(0, next(60))});
    }
    segments.push_back({{-50, 500}, {2100, 500}});
    segments.push_back({{0, 0}, {2000, 1000}});
    RelationSegmentGrid grid;
    grid.build(segments.data(), segments.size());
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const ui2::Rect rect{next(2400) - 200, next(1400) - 200, next(40), next(20)};
        const bool expected = segments_hit_rect(rect, segments.data(), segments.size());
        EXPECT_EQ(grid.hits(rect, segments.data()), expected) << rect.x << "," << rect.y;
        hits += expected;
    }
    EXPECT_GT(hits, 100);  // the fixture does exercise both answers

    // Every segment at one point.
    const std::vector<RelationSegment> dot = {{{5, 5}, {5, 5}}};
    // The grid object is reused, so build must drop the 302 earlier segments. These bounds have
    // zero width and height, and the point must still be found.
    grid.build(dot.data(), dot.size());
    EXPECT_TRUE(grid.hits({0, 0, 10, 10}, dot.data()));
    EXPECT_FALSE(grid.hits({6, 6, 10, 10}, dot.data()));
    grid.build(nullptr, 0);
    EXPECT_FALSE(grid.hits({0, 0, 10, 10}, nullptr));
}

}  // namespace
