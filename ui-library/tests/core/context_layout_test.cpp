// Dirty propagation, presentation marks and the layout update.

#include "ui2/core/context.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;

namespace {

using ui2::ElementId;
using ui2::UIContext;
namespace Dirty = ui2::Dirty;

// Checks how a change to an element becomes a layout or paint request and what update_layout then
// does with it. mark_dirty sets bits on the element, leaves markers on its ancestors and, where
// the change can be seen, raises a pending layout and the presentation marks. The marks exist only
// when a test installs them here as trait storage; the context works without them. The layout work
// itself is done by services, which the tests replace with small recording functions to see order,
// arguments and number of calls.
ui2::PresentationMarks& install_marks(UIContext& ctx) {
    auto marks = std::make_shared<ui2::PresentationMarks>();
    return *static_cast<ui2::PresentationMarks*>(
        ctx.install_trait_storage(ui2::detail::type_id<ui2::PresentationMarks>(), std::move(marks)));
}

class DirtyAndLayout : public testing::Test {
protected:
    void SetUp() override {
        root = ctx.create("root", 0);
        mid = ctx.create("mid", root);
        leaf = ctx.create("leaf", mid);
        other = ctx.create("other", mid);
        // Creating elements requests a layout and sets dirty bits, so each test starts from a
        // cleared state.
        settle();
    }
    // Runs a layout update and clears the flags a layout pass would consume.
    void settle() {
        ctx.update_layout();
        for (size_t i = 0; i < ctx.slot_count(); ++i) {
            // Slots can be empty, so the lookup may give null.
            if (ui2::Element* e = ctx.element_at(i)) {
                e->dirty = 0;
                e->subtree_layout_dirty = false;
            }
        }
    }
    const ui2::Element& el(ElementId id) const { return *ctx.find_element(id); }

    LogCapture log;
    UIContext ctx;
    ElementId root = 0, mid = 0, leaf = 0, other = 0;
};

// Paint alone must not request a layout. The bits add up, so after the second call the root
// carries both.
TEST_F(DirtyAndLayout, MarksOnARoot) {
    auto& marks = install_marks(ctx);
    ctx.mark_dirty(root, Dirty::Paint);
    EXPECT_TRUE(marks.paint);
    EXPECT_FALSE(marks.layout);
    EXPECT_FALSE(ctx.layout_pending());
    ctx.mark_dirty(root, Dirty::Layout);
    EXPECT_TRUE(marks.layout);
    EXPECT_TRUE(ctx.layout_pending());
    EXPECT_EQ(el(root).dirty, Dirty::Layout | Dirty::Paint);
}

// The context must not create the marks on its own, and an unknown id must be harmless.
TEST_F(DirtyAndLayout, WithoutMarksOnlyFlagsChange) {
    ctx.mark_dirty(leaf, Dirty::Layout);
    EXPECT_TRUE(ctx.layout_pending());
    ctx.request_repaint();  // no marks: nothing to set, nothing created
    EXPECT_EQ(ctx.trait_storage(ui2::detail::type_id<ui2::PresentationMarks>()), nullptr);
    ctx.mark_dirty(9999, Dirty::Layout);
}

// Ancestors are told that something below them needs layout, not that they need it themselves.
TEST_F(DirtyAndLayout, AncestorWalkStopsAtMarker) {
    ctx.mark_dirty(leaf, Dirty::Layout);
    EXPECT_EQ(el(mid).dirty, Dirty::LayoutBelow);  // the parent's own layout bit stays clear
    EXPECT_EQ(el(root).dirty, Dirty::LayoutBelow);
    EXPECT_TRUE(el(mid).subtree_layout_dirty);
    EXPECT_TRUE(el(root).subtree_layout_dirty);
    // Cleared by hand as a probe: if the second walk went on past mid, it would set this flag
    // again.
    ctx.find_element(root)->subtree_layout_dirty = false;
    ctx.mark_dirty(other, Dirty::Layout);  // stops at mid
    EXPECT_FALSE(el(root).subtree_layout_dirty);
    EXPECT_TRUE(el(mid).subtree_layout_dirty);
}

TEST_F(DirtyAndLayout, InactiveAncestorHidesTheChange) {
    auto& marks = install_marks(ctx);
    // Written straight to the field, because set_active would do its own bookkeeping.
    ctx.find_element(root)->active = false;  // grandparent of leaf, cache still valid
    ctx.update_layout();
    ctx.invalidate_render_list();
    // Runs the same check once with the activity cache stale and once with it fresh, since
    // mark_dirty must come to the same answer either way. The dirty bits are still recorded on the
    // hidden leaf and its ancestors; only the request and the marks are held back.
    for (bool cached : {false, true}) {
        marks = {};
        ctx.find_element(leaf)->dirty = 0;
        if (cached) {
            ASSERT_FALSE(ctx.is_effectively_active(leaf));  // refreshes the cache
        }
        ctx.mark_dirty(leaf, Dirty::Layout | Dirty::Paint);
        EXPECT_EQ(el(leaf).dirty, Dirty::Layout | Dirty::Paint) << cached;
        EXPECT_TRUE(el(mid).dirty & Dirty::LayoutBelow) << cached;
        EXPECT_FALSE(ctx.layout_pending()) << cached;
        EXPECT_FALSE(marks.paint || marks.layout) << cached;
    }
    // While a pass is pending anyway the marks are set.
    ctx.mark_dirty(root, Dirty::Layout);
    // Cleared so that the paint mark can come only from the leaf.
    marks = {};
    ctx.mark_dirty(leaf, Dirty::Paint);
    EXPECT_TRUE(marks.paint);
}

// The context already has a size of 800 x 600, so setting it again must change nothing.
TEST_F(DirtyAndLayout, ViewportChange) {
    const uint32_t sv = ctx.structure_version();
    ctx.set_viewport_size({800.0f, 600.0f});
    EXPECT_EQ(ctx.structure_version(), sv);
    EXPECT_FALSE(ctx.layout_pending());
    int refits = 0;
    ctx.services().refit_window_bounds = [&](UIContext&) { ++refits; };
    // Leaves LayoutBelow and the subtree markers on mid and root. No layout service is installed
    // here, so they survive the update, and the loop below can show that a resize replaces them
    // with a plain Layout bit on each element.
    ctx.mark_dirty(leaf, Dirty::Layout);
    ctx.update_layout();
    ctx.set_viewport_size({640.0f, 480.0f});
    EXPECT_EQ(refits, 1);
    EXPECT_TRUE(ctx.layout_pending());
    for (ElementId id : {root, mid, leaf, other}) {
        EXPECT_TRUE(el(id).dirty & Dirty::Layout);
        EXPECT_FALSE(el(id).dirty & Dirty::LayoutBelow);
        EXPECT_FALSE(el(id).subtree_layout_dirty);
    }
}

// Records the order in which update_layout calls its services; a satellite
// anchored to the leaf shows when anchors are resolved.
class LayoutUpdateSequence : public DirtyAndLayout {
protected:
    // The satellite is 10 wide and the leaf 20, so centring puts it (20 - 10) * 0.5 = 5 to the
    // right of the leaf's x. The services are installed after settle, so that its update isn't
    // recorded in calls.
    void SetUp() override {
        DirtyAndLayout::SetUp();
        satellite = ctx.create("sat", 0);
        ui2::AnchorToElementTrait anchor;
        anchor.target = leaf;
        anchor.side = ui2::AnchorSide::Below;
        anchor.align = {0.5f, 0.5f};
        ctx.set_trait(satellite, std::move(anchor));
        ctx.find_element(satellite)->computed_size = {10.0f, 10.0f};
        ctx.find_element(leaf)->computed_size = {20.0f, 20.0f};
        settle();
        auto& s = ctx.services();
        s.run_layout_pass = [this](UIContext&, ui2::LayoutScratch& scratch, const std::vector<ElementId>& roots,
                                   ui2::LayoutRect rect) {
            calls.push_back("layout");
            EXPECT_EQ(scratch.slot_count, ctx.slot_count());
            EXPECT_EQ(roots, ctx.roots());
            EXPECT_EQ(rect.size, ctx.viewport_size());
        };
        s.sync_auto_scrollbars = [this](UIContext& c) {
            calls.push_back("sync");
            // Creating an element in the middle of an update raises a new layout request, which
            // ScrollbarCreationDropsTheNewRequest relies on.
            if (create_scrollbar) c.create("bar", root);
            return create_scrollbar;
        };
        s.place_scrollbars = [this](UIContext&) { calls.push_back("place"); };
        s.update_popup_positions = [this](UIContext& c) {
            calls.push_back("popups");
            c.find_element(leaf)->computed_position.x += 5.0f;  // anchors must see this
        };
    }
    float satellite_x() const { return el(satellite).computed_position.x; }

    std::vector<std::string> calls;
    bool create_scrollbar = false;
    ElementId satellite = 0;
};

// Each case goes on from the positions the last one left. The leaf's x runs 5, 10, 10, 17 and the
// satellite's 10, 15, 15, 22. The version rises by one at most, even when a layout pass and a
// moved anchor fall in the same update, while the update count rises each time.
TEST_F(LayoutUpdateSequence, StepsByPendingState) {
    struct Case {
        const char* name;
        bool layout;
        bool positions;
        bool target_moves;
        std::vector<std::string> calls;
        bool bumps;
    };
    const Case cases[] = {
        {"layout", true, false, false, {"layout", "sync", "place", "popups"}, true},
        {"positions", false, true, false, {"popups"}, true},
        {"idle", false, false, false, {}, false},
        {"idle, target moved", false, false, true, {}, true},
    };
    for (const Case& c : cases) {
        calls.clear();
        if (c.layout) ctx.mark_dirty(leaf, Dirty::Layout);
        if (c.positions) ctx.set_positions_dirty();
        // Moves the target without marking anything dirty. No service runs, yet the anchors are
        // resolved on every update, so the satellite follows and the version rises.
        if (c.target_moves) ctx.find_element(leaf)->computed_position.x += 7.0f;
        const uint32_t sv = ctx.structure_version();
        const uint64_t uc = ctx.update_count();
        ctx.update_layout();
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(ctx.structure_version(), sv + (c.bumps ? 1 : 0)) << c.name;
        EXPECT_EQ(ctx.update_count(), uc + 1) << c.name;
        EXPECT_FALSE(ctx.layout_pending()) << c.name;
        // The satellite sits centred below the leaf after every update.
        EXPECT_EQ(satellite_x(), el(leaf).computed_position.x + 5.0f) << c.name;
    }
}

// The request raised by creating the bar must be gone when the update ends, or the next update
// would lay everything out once more.
TEST_F(LayoutUpdateSequence, ScrollbarCreationDropsTheNewRequest) {
    create_scrollbar = true;
    ctx.mark_dirty(leaf, Dirty::Layout);
    ctx.update_layout();
    EXPECT_FALSE(ctx.layout_pending());
    EXPECT_NE(ctx.find_id("bar"), 0u);
}

// The context holds the list as an opaque pointer, so an int with the build number is enough. Two
// calls in a row share one build. Hiding the leaf makes the list stale, and the value 2 shows that
// the new list is the one returned.
TEST_F(DirtyAndLayout, RenderListIsRebuiltOnlyWhenStale) {
    int builds = 0;
    ctx.services().collect_render_commands = [&](UIContext&, const ui2::ElementTreeView& view,
                                                 std::shared_ptr<void>& list) {
        ++builds;
        EXPECT_EQ(view.root_count, 1u);
        EXPECT_EQ(view.max_depth, 64u);
        list = std::make_shared<int>(builds);
    };
    ctx.render_commands();
    ctx.render_commands();
    EXPECT_EQ(builds, 1);
    ctx.set_visible(leaf, false);
    EXPECT_EQ(*static_cast<int*>(ctx.render_commands().get()), 2);
}

// The size passed in is the content size, so padding is added before the service runs: 100 + 1 + 3
// = 104 and 50 + 2 + 4 = 56. Afterwards mid gets its own 10 x 20 back, while sizes given to its
// children stay.
TEST_F(DirtyAndLayout, SubtreeAtSizeRestoresOwnSize) {
    ui2::Element& m = *ctx.find_element(mid);
    m.computed_size = {10.0f, 20.0f};
    m.padding = {1.0f, 2.0f, 3.0f, 4.0f};
    glm::vec2 seen{0.0f};
    ctx.services().layout_subtree = [&](UIContext&, ui2::LayoutScratch&, ui2::Element& e, int flag) {
        EXPECT_EQ(flag, 0);
        seen = e.computed_size;
        ctx.find_element(leaf)->computed_size = {7.0f, 7.0f};
    };
    ctx.layout_subtree_at_size(mid, {100.0f, 50.0f});
    EXPECT_EQ(seen, glm::vec2(104.0f, 56.0f));
    EXPECT_EQ(el(mid).computed_size, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(el(leaf).computed_size, glm::vec2(7.0f, 7.0f));
    seen = {};
    ctx.layout_subtree_at_size(leaf, {1.0f, 1.0f});  // no children: nothing
    EXPECT_EQ(seen, glm::vec2(0.0f));
}

// Setting an empty function doesn't use up the one allowed set. The two functions differ in their
// result, so has_value tells that the first is still in place.
TEST_F(DirtyAndLayout, MeasureFuncIsSetOnce) {
    ctx.set_measure_func({});
    EXPECT_FALSE(ctx.measure_func());
    ctx.set_measure_func([](ui2::Element&, glm::vec2) { return std::optional<glm::vec2>(glm::vec2(1.0f)); });
    ctx.set_measure_func([](ui2::Element&, glm::vec2) { return std::optional<glm::vec2>(); });
    EXPECT_EQ(log.count_containing("measure_func_ is set-once -- cannot be changed after initial set"), 1u);
    ui2::Element e;
    EXPECT_TRUE(ctx.measure_func()(e, {}).has_value());
}

// Reordering children marks their parent. Moving the leaf to another parent must mark the old one
// too, because its remaining children may need to close the gap.
TEST_F(DirtyAndLayout, MoveChildAndSetParentRequestLayout) {
    ctx.move_child(mid, other, 0);
    EXPECT_TRUE(ctx.layout_pending());
    EXPECT_TRUE(el(mid).dirty & Dirty::Layout);
    // Clears the marks from move_child, so that those checked below come from set_parent.
    settle();
    ctx.set_parent(leaf, root);
    EXPECT_TRUE(el(mid).dirty & Dirty::Layout);  // the old parent
    EXPECT_TRUE(el(leaf).dirty & Dirty::Layout);
}

}  // namespace
