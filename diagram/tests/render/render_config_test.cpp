/*
 * Checks how values from FlowchartRenderConfig reach the code that uses them: hit testing, label
 * settings and node badges. The first two are plain copies between structs, tested by changing the
 * source and reading the result; the badges are drawn into a Recording and read back as commands.
 */
#include "diagram/render/render_config.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "../support/recorded_drawing.hpp"

namespace {

using diagram::render::FlowchartRenderConfig;
using diagram_test::Recording;

TEST(HitOptionsFromConfig, FollowTheConfiguration) {
    FlowchartRenderConfig config;
    diagram::interaction::HitOptions m = diagram::render::hit_options_from_config(config);
    // These are the values an untouched configuration gives, so changing a default there changes
    // hit areas too.
    EXPECT_FLOAT_EQ(m.edge_width, 1.5f);
    EXPECT_FLOAT_EQ(m.toggle_size, 16.0f);
    EXPECT_FLOAT_EQ(m.toggle_inset, 4.0f);
    EXPECT_FLOAT_EQ(m.title_band_height, 20.0f);
    EXPECT_FLOAT_EQ(m.label_font_size, 11.0f);
    EXPECT_FLOAT_EQ(m.label_padding, 3.0f);

    // Each new value differs from its default, so a field still filled from a constant would be
    // noticed. The names differ between the structs: margin becomes toggle_inset and title_band
    // becomes title_band_height.
    config.edge_width = 3;
    config.toggle_paint.size = 20;
    config.toggle_paint.margin = 6;
    config.group_box_style.title_band = 26;
    config.edge_label_style.font_size = 14;
    config.edge_label_style.padding = 5;
    m = diagram::render::hit_options_from_config(config);
    EXPECT_FLOAT_EQ(m.edge_width, 3.0f);
    EXPECT_FLOAT_EQ(m.toggle_size, 20.0f);
    EXPECT_FLOAT_EQ(m.toggle_inset, 6.0f);
    EXPECT_FLOAT_EQ(m.title_band_height, 26.0f);
    EXPECT_FLOAT_EQ(m.label_font_size, 14.0f);
    EXPECT_FLOAT_EQ(m.label_padding, 5.0f);
}

TEST(RenderConfig, LabelSettingsCarryTheHeadMembers) {
    const diagram::render::LabelImageRenderer drawer;
    diagram::render::RenderCache cache;
    FlowchartRenderConfig config;
    config.image_drawer = &drawer;
    config.label_format = diagram::LabelTextFormat::Markdown;
    config.label_layout_cache = &cache;
    const diagram::render::LabelSettings settings = config.label_settings();
    // The drawer and the cache are passed on by address, so both must outlive the settings.
    EXPECT_EQ(settings.image_renderer, &drawer);
    EXPECT_EQ(settings.format, diagram::LabelTextFormat::Markdown);
    EXPECT_EQ(settings.layout_cache, &cache);
    EXPECT_FALSE(config.label_placement.active());
}

TEST(DrawNodeBadges, OnlyTaggedNodesWithABox) {
    std::vector<diagram::DiagramNode> nodes(3);
    nodes[0].id = 1;
    nodes[0].tag_text = "v2";
    nodes[1].id = 2;
    nodes[1].tag_text = "orphan";  // no box
    nodes[2].id = 3;               // no tag
    // Boxes are looked up by node id. Node 2 has a tag but no entry here, node 3 has an entry but
    // no tag, and only node 1 has both.
    diagram::layout::NodeBoxMap boxes;
    boxes[1] = {10, 20, 100, 50};
    boxes[3] = {200, 20, 100, 50};
    Recording rec;
    diagram::render::RenderViewport view;
    const FlowchartRenderConfig config;
    diagram::render::draw_node_badges(rec.context, nodes, boxes, config.badge_style, diagram::render::TextCarrier{},
                                      view, 0);
    const auto pills = rec.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_FLOAT_EQ(pills[0]->rect.x, 10.0f);
    // The pill starts at the box's left edge and is centred on its top edge, so half of its height
    // lies above y 20.
    EXPECT_FLOAT_EQ(pills[0]->rect.y, 20.0f - config.badge_style.height / 2);
    EXPECT_EQ(pills[0]->color, config.badge_style.fill);
}

}  // namespace
