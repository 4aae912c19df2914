/*
 * Checks that a sprite is painted as horizontal runs of equal gray level, centred on a point and
 * mapped through zoom and offset. It also pins the scale for a given height, which shrinks tall
 * sprites and leaves short ones at 1.
 */
#include "diagram/render/sprite_draw.hpp"
#include "../support/recording_canvas.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::render;
using diagram::parser::plantuml::SpriteDefinition;

TEST(Sprites, DrawnAsRunsOfEqualLevel) {
    SpriteDefinition sprite;
    sprite.width = 4;
    sprite.height = 2;
    sprite.gray_levels = 16;
    // Row 0 is one run of four; row 1 has one run of two, since level 0 paints nothing.
    sprite.pixels = {15, 15, 15, 15, 0, 5, 5, 0};
    diagram_test::Canvas canvas;
    diagram::render::RenderViewport view;
    view.zoom = 2.0f;
    view.offset = {10, 0};
    draw_sprite(canvas, sprite, glm::vec4(0, 0, 0, 0.6f), 3, view, {50, 50}, 18.0f);
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.rects[0], (ui2::Rect{(50 - 2) * 2.0f + 10, (50 - 1) * 2.0f, 8, 2}));
    EXPECT_FLOAT_EQ(canvas.fill_colors[0].a, 0.6f);
    EXPECT_FLOAT_EQ(canvas.fill_colors[1].a, 5 * 0.6f / 15);
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 4.0f);
    EXPECT_FLOAT_EQ(sprite.scale_for_height(18.0f), 1.0f);
    sprite.height = 36;
    EXPECT_FLOAT_EQ(sprite.scale_for_height(18.0f), 0.5f);
    sprite.height = 2;
    // With one level the highest level is 0, which leaves nothing to divide by; no rectangle is
    // drawn.
    sprite.gray_levels = 1;
    diagram_test::Canvas none;
    draw_sprite(none, sprite, glm::vec4(1), 0, view, {0, 0}, 18.0f);
    EXPECT_TRUE(none.rects.empty());
}

}  // namespace
