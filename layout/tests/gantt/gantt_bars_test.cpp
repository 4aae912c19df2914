/*
 * Checks how a task and its day span become a bar's pixel geometry, how fill colour and note size
 * are derived, and how the words of a link style are read. make_bar_layout takes the time scale,
 * the config and the row's top, and lowers the caller's min_x when a milestone label reaches
 * further left; bar_box then gives the box to draw from the stored layout.
 */
#include "layout/gantt/gantt_bars.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttTask;

GanttTask task_with(std::uint8_t tags = 0, std::int32_t completion = -1) {
    GanttTask t;
    t.id = "t";
    t.label = "Build";
    t.tags = tags;
    t.completion = completion;
    return t;
}

TEST(GanttBarLayout, Geometry) {
    const GanttLayoutConfig config;
    const GanttTimeScale scale{10.0f, 100.0f, 30.0f, 0.0f};
    float min_x = 0.0f;

    // At 10 pixels a day from x 100, days 2 to 5 give x 120 and width 30. The default completion
    // of -1 leaves progress_x at the left edge.
    const GanttBarLayout bar = make_bar_layout(task_with(), 2, 5, scale, config, &min_x, 90);
    EXPECT_EQ(bar.box, (ui2::Rect{120, 90, 30, 20}));
    EXPECT_EQ(bar.center_y, 100);
    EXPECT_EQ(bar.progress_x, 120);
    EXPECT_GT(bar.label_width, 0);
    EXPECT_EQ(bar.task_id, "t");
    EXPECT_TRUE(bar.display_label.empty());
    EXPECT_EQ(min_x, 0.0f);

    // Empty and backwards spans keep a width of 2.
    EXPECT_EQ(make_bar_layout(task_with(), 4, 4, scale, config, &min_x, 0).box.width, 2);
    EXPECT_EQ(make_bar_layout(task_with(), 4, 1, scale, config, &min_x, 0).box.width, 2);
    for (const auto& [completion, x] : {std::pair{-5, 120.0f}, {0, 120.0f}, {50, 135.0f}, {100, 150.0f}}) {
        EXPECT_EQ(make_bar_layout(task_with(0, completion), 2, 5, scale, config, &min_x, 0).progress_x, x) << completion;
    }

    // Tag value 8 makes a milestone, whose box.x is its centre: the middle of day 0 to 1 is 105.
    // bar_box later turns that into a 20-wide square from 95.
    const GanttBarLayout milestone = make_bar_layout(task_with(8), 0, 1, scale, config, &min_x, 0);
    EXPECT_TRUE(milestone.milestone);
    EXPECT_EQ(milestone.box.x, 105);
    EXPECT_EQ(min_x, 0.0f);  // its label still lies right of x 0
    const GanttBarLayout at_edge = make_bar_layout(task_with(8), 0, 1, {10.0f, 0.0f, 30.0f, 0.0f}, config, &min_x, 0);
    EXPECT_FLOAT_EQ(min_x, 5 - (8 + at_edge.label_width) - 10 - 4);

    GanttLayoutResult result;
    result.milestone_half_size = config.milestone_half_size;
    EXPECT_EQ(result.bar_box(milestone), (ui2::Rect{95, 0, 20, 20}));
    EXPECT_EQ(result.bar_box(bar), bar.box);
}

TEST(GanttBarLayout, ResourceShareAndColours) {
    GanttLayoutConfig config;
    config.group_by_resource = true;
    const GanttTimeScale scale{10.0f, 0.0f, 30.0f, 0.0f};
    for (const auto& [load, height] : {std::pair{50, 10.0f}, {0, 0.2f}, {250, 20.0f}}) {
        GanttTask t = task_with();
        // The first resource's load scales the height of 20 and Bob's is ignored: 50 gives 10, 250
        // is capped at 20, and 0 still leaves 0.2. The bar stays centred on 50.
        t.resources = {{"Alice", load, 0}, {"Bob", 100, 0}};
        const GanttBarLayout bar = make_bar_layout(t, 0, 1, scale, config, nullptr, 40);
        EXPECT_FLOAT_EQ(bar.box.height, height) << load;
        EXPECT_FLOAT_EQ(bar.box.y + bar.box.height / 2, 50) << load;
    }
    GanttTask coloured = task_with();
    coloured.colour = "red";
    EXPECT_TRUE(make_bar_layout(coloured, 0, 1, scale, config, nullptr, 0).fill_colour.has_value());
    coloured.colour = "#ff000000";
    EXPECT_FALSE(make_bar_layout(coloured, 0, 1, scale, config, nullptr, 0).fill_colour.has_value());
    EXPECT_FALSE(parse_visible_colour("no colour").has_value());

    GanttTask noted = task_with();
    noted.note = "two\nlines";
    const GanttBarLayout bar = make_bar_layout(noted, 0, 1, scale, config, nullptr, 0);
    EXPECT_GT(bar.note_size.x, 0);
    EXPECT_GT(bar.note_size.y, 0);
}

TEST(GanttLinkStyle, Words) {
    const GanttLinkStyle red = parse_link_style("red dashed bold line");
    EXPECT_TRUE(red.dashed);
    EXPECT_EQ(red.colour, (glm::vec4{1, 0, 0, 1}));
    // A text that names no colour leaves the colour all zero.
    const GanttLinkStyle with = parse_link_style("with");
    EXPECT_FALSE(with.dashed);
    EXPECT_EQ(with.colour, glm::vec4(0.0f));
    // Unknown words are skipped, dotted counts as dashed, and a later colour replaces an earlier
    // one, so green wins over blue.
    const GanttLinkStyle last = parse_link_style("blue  nonsense dotted #00ff00");
    EXPECT_TRUE(last.dashed);
    EXPECT_EQ(last.colour, (glm::vec4{0, 1, 0, 1}));
}

}  // namespace
