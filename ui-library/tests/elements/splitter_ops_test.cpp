// Pinned pane sizes, limits and the flex absorber of splitters.

#include <gtest/gtest.h>

#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/splitter_ops.hpp"

namespace {

using namespace ui2;
using ui2_test::LogCapture;

// Checks how a splitter pins its panes at their current sizes. Each test describes panes as
// PaneSetup rows, make_splitter turns them into children of one container, and snapshot_pane_sizes
// fills the container's SplitterTrait with sizes, limits and the absorber, which the tests read
// back. Computed sizes are written by hand, so no layout services are needed. Pinning, clearing
// and resetting single panes are tested on a splitter that already has a snapshot.
struct PaneSetup {
    float size;  // computed along the main axis
    Size::Mode mode;
    bool active = true;
    bool excluded = false;
    bool overlay = false;
    // A negative maximum stands for no limit and is recorded as kUnlimitedPaneSize.
    float max = -1.0f;
};

class SplitterFixture : public ::testing::Test {
protected:
    // The direction picks the axis for size, mode and limits: height and y for a vertical
    // splitter, width and x for a horizontal one. Each pane gets a minimum of 10.
    ElementId make_splitter(LayoutDirection direction, const std::vector<PaneSetup>& setups) {
        split = ctx.create("split", 0);
        Element* e = ctx.find_element(split);
        e->trait_bits |= ElementFlag::LayoutContainer;
        e->direction = direction;
        ctx.set_trait<SplitterTrait>(split, SplitterTrait{});
        // The pane names use the list's size and the tests use its indexes, so both have to start
        // at zero for every splitter.
        panes.clear();
        for (const PaneSetup& s : setups) {
            const ElementId id = ctx.create("pane" + std::to_string(panes.size()), split);
            Element* p = ctx.find_element(id);
            const bool vertical = direction == LayoutDirection::Vertical;
            (vertical ? p->computed_size.y : p->computed_size.x) = s.size;
            (vertical ? p->height : p->width) = Size{1.0f, s.mode};
            (vertical ? p->min_height : p->min_width) = 10.0f;
            (vertical ? p->max_height : p->max_width) = s.max;
            p->layout_excluded = s.excluded;
            p->overlay = s.overlay;
            if (!s.active) ctx.set_active(id, false);
            // Inactive, excluded and overlay panes are stored too, so the indexes match the rows
            // of the setup.
            panes.push_back(id);
        }
        return split;
    }
    SplitterTrait& trait() { return ctx.trait<SplitterTrait>(split); }

    UIContext ctx;
    ElementId split = 0;
    std::vector<ElementId> panes;
};

TEST_F(SplitterFixture, SnapshotPinsPanesAndPicksTheAbsorber) {
    // An absorber is picked when exactly one of at least two counted panes is flex; with two flex
    // panes or a single pane there is none. Inactive, excluded and overlay children are not
    // counted. In the last case four panes are flex, but just index 4 counts, so it becomes the
    // absorber, and 0 and 4 are pinned.
    struct Case {
        const char* name;
        LayoutDirection direction;
        std::vector<PaneSetup> panes;
        std::vector<int> pinned;  // indexes of panes with an override
        int absorber;             // index, -1 for none
    };
    const Case cases[] = {
        {"column, last flex",
         LayoutDirection::Vertical,
         {{100, Size::Mode::Fixed}, {200, Size::Mode::Fixed}, {300, Size::Mode::Flex}},
         {0, 1, 2},
         2},
        {"row, first flex", LayoutDirection::Horizontal, {{100, Size::Mode::Flex}, {200, Size::Mode::Fit}}, {0, 1}, 0},
        {"two flex panes", LayoutDirection::Vertical, {{100, Size::Mode::Flex}, {200, Size::Mode::Flex}}, {0, 1}, -1},
        {"one pane alone", LayoutDirection::Vertical, {{100, Size::Mode::Flex}}, {0}, -1},
        {"skipped children",
         LayoutDirection::Vertical,
         {{100, Size::Mode::Fixed},
          {50, Size::Mode::Flex, false},
          {60, Size::Mode::Flex, true, true},
          {70, Size::Mode::Flex, true, false, true},
          {300, Size::Mode::Flex}},
         {0, 4},
         4},
    };
    for (const Case& c : cases) {
        UIContext fresh;
        // After the swap the fixture holds an empty context, and the previous one is destroyed
        // with fresh at the end of the round, so no pane carries over between cases.
        std::swap(ctx, fresh);
        make_splitter(c.direction, c.panes);
        snapshot_pane_sizes(ctx, split);
        EXPECT_EQ(trait().size_overrides.size(), c.pinned.size()) << c.name;
        EXPECT_EQ(trait().pane_limits.size(), c.pinned.size()) << c.name;
        for (int k : c.pinned) {
            const ElementId id = panes[static_cast<size_t>(k)];
            ASSERT_EQ(trait().size_overrides.count(id), 1u) << c.name << " pane " << k;
            EXPECT_FLOAT_EQ(trait().size_overrides.at(id), c.panes[static_cast<size_t>(k)].size) << c.name;
        }
        // Id 0 means that no pane absorbs.
        EXPECT_EQ(trait().flex_absorber, c.absorber < 0 ? 0u : panes[static_cast<size_t>(c.absorber)]) << c.name;
    }
}

TEST_F(SplitterFixture, LimitsAreRecordedOnce) {
    make_splitter(LayoutDirection::Vertical, {{100, Size::Mode::Fixed, true, false, false, 400}, {200, Size::Mode::Flex}});
    snapshot_pane_sizes(ctx, split);
    EXPECT_EQ(trait().pane_limits.at(panes[0]), std::make_pair(10.0f, 400.0f));
    EXPECT_EQ(trait().pane_limits.at(panes[1]), std::make_pair(10.0f, kUnlimitedPaneSize));

    // Both the limit and the size change before the second snapshot. The size follows to 150,
    // while the limit stays at the 400 recorded first, not 900.
    ctx.find_element(panes[0])->max_height = 900;
    ctx.find_element(panes[0])->computed_size.y = 150;
    snapshot_pane_sizes(ctx, split);
    EXPECT_EQ(trait().pane_limits.at(panes[0]).second, 400.0f);
    EXPECT_FLOAT_EQ(trait().size_overrides.at(panes[0]), 150);
}

TEST_F(SplitterFixture, SnapshotNeedsALayoutContainer) {
    make_splitter(LayoutDirection::Vertical, {{100, Size::Mode::Fixed}});
    // Without the container bit the snapshot leaves the trait empty, although the pane itself
    // would qualify.
    ctx.find_element(split)->trait_bits &= ~ElementFlag::LayoutContainer;
    snapshot_pane_sizes(ctx, split);
    EXPECT_TRUE(trait().size_overrides.empty());
    snapshot_pane_sizes(ctx, 999);
}

TEST_F(SplitterFixture, PinClearAndReset) {
    LogCapture log;
    make_splitter(LayoutDirection::Vertical, {{100, Size::Mode::Fixed}, {200, Size::Mode::Flex}});
    snapshot_pane_sizes(ctx, split);
    // Building the splitter leaves a layout request behind. Consuming it here, and again after
    // each change, ties every later pending check to a single call.
    ctx.update_layout();
    ASSERT_FALSE(ctx.layout_pending());

    // The absorber cannot be pinned to a size: the call returns false, logs the reason once, keeps
    // the override at 200 and requests no layout.
    EXPECT_FALSE(set_pane_size(ctx, split, panes[1], 50));  // the absorber
    EXPECT_EQ(log.count_containing("is splitter " + std::to_string(split) + "'s flex_absorber"), 1u);
    EXPECT_FLOAT_EQ(trait().size_overrides.at(panes[1]), 200);
    EXPECT_FALSE(ctx.layout_pending());

    EXPECT_TRUE(set_pane_size(ctx, split, panes[0], 120));
    EXPECT_FLOAT_EQ(trait().size_overrides.at(panes[0]), 120);
    EXPECT_TRUE(ctx.layout_pending());
    ctx.update_layout();

    EXPECT_TRUE(clear_pane_size(ctx, split, panes[0]));
    EXPECT_TRUE(ctx.layout_pending());
    ctx.update_layout();
    // The override is already gone, so the second clear reports false and must not cause a
    // needless layout.
    EXPECT_FALSE(clear_pane_size(ctx, split, panes[0]));
    EXPECT_FALSE(ctx.layout_pending());

    // Reset removes all three parts of the snapshot, including the limits that a repeated snapshot
    // would have kept.
    reset_pane_sizes(ctx, split);
    EXPECT_TRUE(trait().size_overrides.empty());
    EXPECT_TRUE(trait().pane_limits.empty());
    EXPECT_EQ(trait().flex_absorber, 0u);
    EXPECT_TRUE(ctx.layout_pending());

    const ElementId plain = ctx.create("plain", 0);
    // An element without a SplitterTrait is refused with a logged message that names it, and
    // clearing on it gives false as well.
    EXPECT_FALSE(set_pane_size(ctx, plain, panes[0], 10));
    EXPECT_EQ(log.count_containing("set_pane_size: container " + std::to_string(plain) + " has no SplitterTrait"), 1u);
    EXPECT_FALSE(clear_pane_size(ctx, plain, panes[0]));
}

}  // namespace
