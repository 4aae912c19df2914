/*
 * Checks how a list of pane specs becomes a container with one element per pane and a
 * SplitterTrait that holds the sizes, limits and resize callback. Bad lists must be refused before
 * anything is created. The tests first read the values stored by split_pane and split_two_panes,
 * then run the layout pass on a fixed-size host and compare computed sizes. No pointer input is
 * simulated.
 */
#include "ui2/containers/split_pane.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace {

// The layout pass is installed before the host is created, and the host is 600 x 400, so expected
// pane sizes follow from these numbers and not from the viewport.
class SplitPaneTest : public ::testing::Test {
protected:
    SplitPaneTest() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::Element host;
        host.width = ui2::Size::fixed(600.0f);
        host.height = ui2::Size::fixed(400.0f);
        host.trait_bits |= ui2::ElementFlag::LayoutContainer;
        parent = ctx.create(std::move(host), 0);
    }
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ui2::ElementId parent = 0;
};

TEST_F(SplitPaneTest, BadConfigurationsCreateNothing) {
    struct Case {
        std::vector<ui2::PaneSpec> panes;
        std::string message;
    };
    // The single pane is marked as absorber, so that case can fail on the number of panes alone.
    // The other two have three panes and break just the absorber rule.
    const Case cases[] = {
        {{{100, 0, -1, true}}, "split_pane: requires >= 2 panes, got 1"},
        {{{100, 0, -1, false}, {100, 0, -1, false}, {100, 0, -1, false}},
         "split_pane: exactly one pane must be flex_absorber (found: 0)"},
        {{{100, 0, -1, true}, {100, 0, -1, false}, {100, 0, -1, true}},
         "split_pane: exactly one pane must be flex_absorber (found: 2)"},
    };
    for (const Case& c : cases) {
        // Compared after the call to show that a refused configuration leaves no half-built
        // container behind.
        const size_t before = ctx.element_count();
        ui2::SplitPaneConfig config;
        config.panes = c.panes;
        const ui2::SplitPaneResult r = ui2::split_pane(ctx, parent, config);
        EXPECT_EQ(r.container, 0u);
        EXPECT_TRUE(r.panes.empty());
        EXPECT_EQ(ctx.element_count(), before);
        EXPECT_TRUE(log.has(3, c.message)) << c.message;
    }
}

TEST_F(SplitPaneTest, PanesGetSizesLimitsAndNames) {
    ui2::SplitPaneConfig config;
    config.orientation = ui2::SplitOrientation::Stacked;
    // Each spec holds size, minimum, maximum and the absorber flag. The absorber's 999, 10 and 20
    // must be ignored, since it takes the space left over. A minimum of 0 and a maximum of -1 mean
    // no limit.
    config.panes = {{120, 50, 300, false}, {999, 10, 20, true}, {80, 0, -1, false}};
    int resized = 0;
    const ui2::SplitPaneResult r =
        ui2::split_pane(ctx, parent, config, [&](unsigned, float, const ui2::SplitterTrait::SplitterResizeInfo&) {
            ++resized;
        });
    ASSERT_EQ(r.panes.size(), 3u);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ctx.find_element(r.panes[j])->name, "split_pane_" + std::to_string(j));
    const ui2::Element& first = *ctx.find_element(r.panes[0]);
    EXPECT_EQ(first.height, ui2::Size::fixed(120.0f));
    EXPECT_EQ(first.width, ui2::Size::fill());
    EXPECT_FLOAT_EQ(first.min_height, 50.0f);
    EXPECT_FLOAT_EQ(first.max_height, 300.0f);
    const ui2::Element& absorber = *ctx.find_element(r.panes[1]);
    EXPECT_EQ(absorber.height, ui2::Size::flex());
    EXPECT_FLOAT_EQ(absorber.min_height, -1.0f);
    const ui2::Element& last = *ctx.find_element(r.panes[2]);
    EXPECT_FLOAT_EQ(last.min_height, -1.0f);
    EXPECT_FLOAT_EQ(last.max_height, -1.0f);

    const ui2::SplitterTrait& s = ctx.trait<ui2::SplitterTrait>(r.container);
    EXPECT_EQ(s.flex_absorber, r.panes[1]);
    EXPECT_EQ(s.direction, ui2::LayoutDirection::Vertical);
    EXPECT_FLOAT_EQ(s.size_overrides.at(r.panes[1]), 0.0f);
    EXPECT_FLOAT_EQ(s.size_overrides.at(r.panes[0]), 120.0f);
    // An unlimited pane is stored in two ways: -1 for both limits on the element, but 0 up to the
    // largest float in the trait.
    EXPECT_EQ(s.pane_limits.at(r.panes[2]), (std::pair<float, float>{0.0f, std::numeric_limits<float>::max()}));
    ASSERT_TRUE(s.on_resize);
    // Calls the stored callback directly, which shows that the one passed to split_pane reached
    // the trait.
    s.on_resize(r.panes[0], 4.0f, {});
    EXPECT_EQ(resized, 1);

    ctx.update_layout();
    EXPECT_FLOAT_EQ(ctx.find_element(r.container)->computed_size.y, 400.0f);
    EXPECT_FLOAT_EQ(first.computed_size.y, 120.0f);
}

TEST_F(SplitPaneTest, TwoPanesAsTheFileDialogAsks) {
    // The numbers are the first pane's start size, minimum and maximum. The second pane becomes
    // the absorber.
    const ui2::SplitPaneResult r = ui2::split_two_panes(ctx, parent, 240.0f, 80.0f, 480.0f);
    ASSERT_EQ(r.panes.size(), 2u);
    const ui2::Element& side = *ctx.find_element(r.panes[0]);
    EXPECT_EQ(side.width, ui2::Size::fixed(240.0f));
    EXPECT_FLOAT_EQ(side.min_width, 80.0f);
    EXPECT_FLOAT_EQ(side.max_width, 480.0f);
    const ui2::SplitterTrait& s = ctx.trait<ui2::SplitterTrait>(r.container);
    EXPECT_EQ(s.handle_thickness, 4u);
    EXPECT_EQ(s.flex_absorber, r.panes[1]);
    EXPECT_EQ(s.handle_active_color, glm::vec4(0.4f, 0.7f, 1.0f, 0.6f));
    ctx.update_layout();
    EXPECT_FLOAT_EQ(side.computed_size.x, 240.0f);
    // The 600 px host leaves 360 px beside the first pane, less the handle, so 300 is a loose
    // lower bound.
    EXPECT_GT(ctx.find_element(r.panes[1])->computed_size.x, 300.0f);
}

}  // namespace
