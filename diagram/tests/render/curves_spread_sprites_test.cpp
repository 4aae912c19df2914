/*
 * Covers three drawing helpers that share no state. Curve names are mapped to kinds and routes are
 * sampled into points; edge labels that overlap are pushed apart along or across their edge; and
 * sprite text is parsed into pixels, looked up by name and drawn as rectangles. The expected
 * numbers are small enough to work out by hand.
 */
#include "diagram/plantuml/sprites.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/sprite_draw.hpp"
#include "diagram/style/edge_curves.hpp"
#include "../support/recording_canvas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram;
using namespace diagram::render;
using diagram::parser::plantuml::SpriteDefinition;

// Names are matched by exact case, and an unknown or empty name gives a straight line instead of
// an error.
TEST(EdgeCurves, NamesMapToKinds) {
    struct Case {
        const char* name;
        CurveKind kind;
    } cases[] = {{"basis", CurveKind::Basis},         {"basisClosed", CurveKind::Basis},
                 {"bundle", CurveKind::Basis},        {"cardinalOpen", CurveKind::Cardinal},
                 {"catmullRom", CurveKind::Cardinal}, {"monotoneX", CurveKind::Monotone},
                 {"step", CurveKind::Step},           {"stepBefore", CurveKind::StepBefore},
                 {"stepAfter", CurveKind::StepAfter}, {"Basis", CurveKind::Linear},
                 {"CatmullRom", CurveKind::Linear},   {"stepafter", CurveKind::Linear},
                 {"monotone", CurveKind::Linear},     {"", CurveKind::Linear}};
    for (const Case& c : cases) EXPECT_EQ(curve_kind_of(c.name), c.kind) << c.name;
    EXPECT_TRUE(is_linear_curve("natural"));
}

TEST(EdgeCurves, Sampling) {
    std::vector<glm::vec2> out;
    const glm::vec2 two[] = {{0, 0}, {10, 10}};
    // Eight steps for each piece plus the starting point: two points give 9 samples, and the three
    // points further down give 2 * 8 + 1 = 17.
    sample_curve(two, 2, "basis", 8, out);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out.front(), two[0]);
    EXPECT_EQ(out.back(), two[1]);
    sample_curve(two, 2, "cardinal", 8, out);
    for (const glm::vec2& p : out) EXPECT_NEAR(p.x, p.y, 1e-4f);
    sample_curve(two, 2, "step", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {5, 0}, {5, 10}, {10, 10}}));
    sample_curve(two, 2, "stepBefore", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {0, 10}, {10, 10}}));
    sample_curve(two, 2, "stepAfter", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {10, 0}, {10, 10}}));
    const glm::vec2 corner[] = {{0, 0}, {10, 0}, {10, 10}};
    sample_curve(corner, 3, "monotoneX", 8, out);
    ASSERT_EQ(out.size(), 17u);
    // The first piece is flat and the next one turns down; the curve must not swing past y = 0
    // before the corner.
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(out[i].y, 0.0f, 1e-5f);
    // With zero steps there is nothing to sample, and three points come back.
    sample_curve(corner, 3, "basis", 0, out);
    EXPECT_EQ(out.size(), 3u);
    sample_curve(corner, 1, "basis", 8, out);
    EXPECT_EQ(out.size(), 1u);
    sample_curve(corner, 0, "basis", 8, out);
    EXPECT_TRUE(out.empty());
    // The badge is set in from the right edge: x = 100 + 80 - 12 - 4 = 164. The corner version
    // adds the inset to y, giving 54; the right version centres it in the height, 50 + (30 - 12) /
    // 2 = 59.
    EXPECT_EQ(corner_badge_origin({100, 50}, 80, 12, 4), glm::vec2(164, 54));
    EXPECT_EQ(right_badge_origin({100, 50}, 80, 12, 4, 30), glm::vec2(164, 59));
}

EdgeLabelSlot slot(std::uint64_t id, glm::vec2 anchor, float room = 0.0f, int group = 0) {
    EdgeLabelSlot s;
    s.edge_id = id;
    s.anchor = anchor;
    // These are half extents, so a label covers 20 by 10. Two labels whose anchors are 16 apart in
    // x overlap by 4.
    s.size = {10, 5};
    s.direction = {1, 0};
    s.room_before = room;
    s.room_after = room;
    s.group = group;
    return s;
}

TEST(LabelSpreading, SidewaysWhenThereIsNoRoom) {
    LabelSpreadOptions o;
    o.gap = 0.0f;
    // Edge 2 is listed first on purpose. Labels are treated in order of edge id, but results come
    // back in the order of the input, so r[1] belongs to edge 1.
    const EdgeLabelSlot slots[] = {slot(2, {0, 0}), slot(1, {0, 0})};
    LabelSpreadStats stats;
    std::vector<SpreadLabel> r = spread_labels(slots, 2, nullptr, 0, o, &stats);
    ASSERT_EQ(r.size(), 2u);
    // Edge 1 comes first: it moves along +normal (0, 1) by half the overlap.
    EXPECT_NEAR(r[1].position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(r[0].position.y, -5.0f, 1e-4f);
    EXPECT_EQ(stats.moved, 2);
    EXPECT_TRUE(r[0].moved && r[1].moved);
}

TEST(LabelSpreading, SlidesAlongTheSegmentWhenCheaper) {
    LabelSpreadOptions o;
    o.gap = 0.0f;
    const EdgeLabelSlot slots[] = {slot(1, {0, 0}, 50.0f), slot(2, {16, 0}, 50.0f)};
    std::vector<SpreadLabel> r = spread_labels(slots, 2, nullptr, 0, o, nullptr);
    // x overlap 4 is smaller than y overlap 10: each slides 2 apart.
    EXPECT_NEAR(r[0].position.x, -2.0f, 1e-4f);
    EXPECT_NEAR(r[1].position.x, 18.0f, 1e-4f);
    EXPECT_NEAR(r[0].position.y, 0.0f, 1e-4f);
}

TEST(LabelSpreading, GroupsDisabledRunsAndSignatures) {
    LabelSpreadOptions o;
    // Labels at the same spot but in different groups do not push each other.
    const EdgeLabelSlot apart[] = {slot(1, {0, 0}, 0, 1), slot(2, {0, 0}, 0, 2)};
    std::vector<SpreadLabel> r = spread_labels(apart, 2, nullptr, 0, o, nullptr);
    EXPECT_FALSE(r[0].moved || r[1].moved);
    o.max_iterations = 0;
    const EdgeLabelSlot same[] = {slot(1, {0, 0}), slot(2, {0, 0})};
    r = spread_labels(same, 2, nullptr, 0, o, nullptr);
    EXPECT_EQ(r[0].position, glm::vec2(0, 0));
    o.max_iterations = 24;
    const std::uint64_t ids[] = {1, 2};
    const std::uint64_t a = label_spread_signature(same, 2, nullptr, 0, ids, 2, o);
    EXPECT_EQ(a, label_spread_signature(same, 2, nullptr, 0, ids, 2, o));
    EdgeLabelSlot changed[] = {same[0], same[1]};
    // Changing a single room value must change the signature, or a stored layout could be reused
    // for different input.
    changed[1].room_after = 3.0f;
    EXPECT_NE(a, label_spread_signature(changed, 2, nullptr, 0, ids, 2, o));

    // An obstacle pushes a label off it.
    const LabelObstacle box{{0, 0}, {20, 3}};
    const EdgeLabelSlot one[] = {slot(1, {0, 0})};
    o.gap = 0.0f;
    r = spread_labels(one, 1, &box, 1, o, nullptr);
    // The half heights add up to 3 + 5 = 8. There is no room along the edge, so the label leaves
    // sideways; the test accepts either direction.
    EXPECT_NEAR(std::abs(r[0].position.y), 8.0f, 1e-4f);

    std::unordered_map<std::uint32_t, glm::vec4> rects{{7, {10, 20, 30, 40}}};
    const std::uint32_t node_ids[] = {7, 8};
    std::vector<LabelObstacle> boxes;
    // Rectangles are given as x, y, width and height, so the centre is (10 + 15, 20 + 20). Id 8
    // has no rectangle and is skipped.
    collect_node_boxes(node_ids, 2, rects, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].centre, glm::vec2(25, 40));
    EXPECT_EQ(boxes[0].half, glm::vec2(15, 20));
}

TEST(Sprites, DefinitionsAndTable) {
    auto gear = diagram::parser::plantuml::parse_sprite_definition("sprite $gear [8x4/16] {\n0F0F0F0F\nF0F0F0F0\n}");
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->name, "gear");
    EXPECT_EQ(gear->width, 8);
    EXPECT_EQ(gear->height, 4);
    EXPECT_EQ(gear->pixels[1], 15);
    // Only two of the four rows are given, and the pixels of the others are filled with 0.
    EXPECT_EQ(gear->pixels[31], 0);
    // Among the rejected forms are a row longer than the width, more rows than the height, and a
    // digit that is not below the number of levels, such as 8 with 8 levels.
    for (const char* bad : {"sprite $g [8x4/2] {\n}", "sprite $g [0x4/16] {\n}", "sprite $g [8 x 4/16] {\n}",
                            "sprite $g [8/4x16] {\n}", "sprite $g [8x4/16] {\n000000000\n}",
                            "sprite $g [8x1/16] {\n0\n0\n}", "sprite $g [8x4/16] {\nG\n}",
                            "sprite $g [8x4/8] {\n8\n}", "Sprite $g [8x4/16] {\n}", "sprite $ [8x4/16] {}",
                            "sprite $g [99999x99999/16] {}"})
        EXPECT_FALSE(diagram::parser::plantuml::parse_sprite_definition(bad)) << bad;
    EXPECT_TRUE(diagram::parser::plantuml::parse_sprite_definition("sprite$gear [8x4/16] {}"));
    auto table = diagram::parser::plantuml::build_sprite_table(
        {"sprite $gear [2x1/4] {\n1\n}", "sprite $cog [2x1/4] {}", "sprite $gear [2x1/4] {\n2\n}"});
    ASSERT_EQ(table.size(), 2u);
    // A name has one entry and its last definition wins, hence pixel value 2. Gear is at index 1
    // although it was defined first.
    EXPECT_EQ(table[1].name, "gear");
    EXPECT_EQ(table[1].pixels[0], 2);
    // The lookup ignores outer spaces but needs the dollar sign and exact case. It returns a
    // pointer into the table, so the table must outlive it.
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "  $gear "), &table[1]);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "gear"), nullptr);
    EXPECT_EQ(diagram::parser::plantuml::find_sprite(table.data(), table.size(), "$Gear"), nullptr);
}

TEST(Sprites, DrawnAsRunsOfEqualLevel) {
    SpriteDefinition sprite;
    sprite.width = 4;
    sprite.height = 2;
    sprite.gray_levels = 16;
    sprite.pixels = {15, 15, 15, 15, 0, 5, 5, 0};
    diagram_test::Canvas canvas;
    diagram::render::RenderViewport view;
    view.zoom = 2.0f;
    view.offset = {10, 0};
    draw_sprite(canvas, sprite, glm::vec4(0, 0, 0, 0.6f), 3, view, {50, 50}, 18.0f);
    // The first row is a single run of four cells. In the second only the middle pair is drawn, as
    // level 0 leaves no rectangle.
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.rects[0], (ui2::Rect{(50 - 2) * 2.0f + 10, (50 - 1) * 2.0f, 8, 2}));
    EXPECT_FLOAT_EQ(canvas.fill_colors[0].a, 0.6f);
    // Opacity scales with the level over the highest level: 5 / 15 of 0.6 is 0.2.
    EXPECT_FLOAT_EQ(canvas.fill_colors[1].a, 5 * 0.6f / 15);
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 4.0f);
    EXPECT_FLOAT_EQ(sprite.cell_size(18.0f), 1.0f);
    sprite.height = 36;
    // A cell is 1 unit until the sprite would be taller than the given size; 36 rows in 18 units
    // shrink it to 0.5.
    EXPECT_FLOAT_EQ(sprite.cell_size(18.0f), 0.5f);
    sprite.height = 2;
    // With one level the highest level is 0 and could not serve as a divisor, so nothing is drawn.
    sprite.gray_levels = 1;
    diagram_test::Canvas none;
    draw_sprite(none, sprite, glm::vec4(1), 0, view, {0, 0}, 18.0f);
    EXPECT_TRUE(none.rects.empty());
}

}  // namespace
