// Active and visible flags and the wake counts.

#include "ui2/core/context.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;

namespace {

using ui2::ElementId;
using ui2::UIContext;
namespace Wake = ui2::Wake;

// Checks how wake bits travel through a small tree: root, then mid, then the two children leaf and
// sibling. An element counts as awake when it has bits of its own or an awake child, which is
// noted by ChildAwake and awake_children. The tests wake or sleep elements by slot index, or
// change the tree by deactivating and destroying, and compare the context's totals with the flags
// on the ancestors. The remaining tests cover what changing visible or active marks as dirty, and
// which calls abort.
class ElementActivity : public testing::Test {
protected:
    void SetUp() override {
        root = ctx.create("root", 0);
        mid = ctx.create("mid", root);
        leaf = ctx.create("leaf", mid);
        sibling = ctx.create("sibling", mid);
    }
    size_t at(ElementId id) const { return ctx.index_of(id); }
    const ui2::Element& el(ElementId id) const { return *ctx.find_element(id); }

    LogCapture log;
    UIContext ctx;
    ElementId root = 0, mid = 0, leaf = 0, sibling = 0;
};

// Waking the leaf also counts mid and root, hence 3. Sleep must walk the same path back until
// every bit and child count is zero again.
TEST_F(ElementActivity, WakeWalksUpAndSleepUndoes) {
    ctx.wake(at(leaf), Wake::Animation);
    EXPECT_EQ(ctx.awake_count(), 3);
    EXPECT_TRUE(ctx.has_animation_awake());
    EXPECT_FALSE(ctx.has_input_awake());
    for (ElementId a : {mid, root}) {
        EXPECT_EQ(el(a).wake_bits, Wake::ChildAwake);
        EXPECT_EQ(el(a).awake_children, 1);
    }
    ctx.sleep(at(leaf), Wake::Animation);
    EXPECT_EQ(ctx.awake_count(), 0);
    EXPECT_FALSE(ctx.has_animation_awake());
    for (ElementId a : {leaf, mid, root}) {
        EXPECT_EQ(el(a).wake_bits, 0);
        EXPECT_EQ(el(a).awake_children, 0);
    }
}

// The first wake makes 3 elements awake and the sibling adds only itself, giving 4. Because mid
// was awake already, the walk ends there: mid counts 2 children and root still 1. When the leaf
// sleeps, mid must keep ChildAwake on account of the sibling.
TEST_F(ElementActivity, SecondSiblingStopsAtParent) {
    ctx.wake(at(leaf), Wake::InputMotion);
    ctx.wake(at(sibling), Wake::Animation);
    EXPECT_EQ(ctx.awake_count(), 4);
    EXPECT_EQ(el(mid).awake_children, 2);
    EXPECT_EQ(el(root).awake_children, 1);
    ctx.wake(at(sibling), Wake::Animation);  // nothing new
    EXPECT_EQ(ctx.awake_count(), 4);
    ctx.sleep(at(leaf), Wake::InputMotion);
    EXPECT_EQ(ctx.awake_count(), 3);
    EXPECT_EQ(el(mid).wake_bits, Wake::ChildAwake);
    EXPECT_FALSE(ctx.has_input_awake());
}

// An element's own bits and ChildAwake are kept apart. Waking the leaf adds ChildAwake to mid
// without counting mid twice, and putting the leaf to sleep must leave mid's own Animation bit
// alone.
TEST_F(ElementActivity, AncestorWithOwnBitsStopsTheWalk) {
    ctx.wake(at(mid), Wake::Animation);
    EXPECT_EQ(ctx.awake_count(), 2);  // mid and root
    ctx.wake(at(leaf), Wake::InputMotion);
    EXPECT_EQ(ctx.awake_count(), 3);  // mid already counted
    EXPECT_EQ(el(mid).wake_bits, Wake::Animation | Wake::ChildAwake);
    ctx.sleep(at(leaf), Wake::InputMotion);
    EXPECT_EQ(el(mid).wake_bits, Wake::Animation);
    EXPECT_EQ(ctx.awake_count(), 2);
}

// Deactivating clears the wake state up to the root. Activating doesn't restore it, so whoever
// wants the element awake must wake it again. Setting the value it already has must not raise the
// structure version.
TEST_F(ElementActivity, DeactivationSleepsAndActivationDoesNotWake) {
    ctx.wake(at(leaf), Wake::Animation);
    const uint32_t sv = ctx.structure_version();
    ctx.set_active(leaf, false);
    EXPECT_EQ(ctx.awake_count(), 0);
    EXPECT_FALSE(ctx.has_animation_awake());
    EXPECT_EQ(ctx.structure_version(), sv + 1);
    ctx.set_active(leaf, true);
    EXPECT_EQ(ctx.awake_count(), 0);
    const uint32_t sv2 = ctx.structure_version();
    ctx.set_active(leaf, true);  // unchanged
    EXPECT_EQ(ctx.structure_version(), sv2);
    ctx.toggle_active(leaf);
    EXPECT_FALSE(el(leaf).active);
    ctx.set_active(4242, false);
}

// Destroying mid takes the awake leaf with it. The counts must drop for both, and root must lose
// its awake child, or the context would seem awake for good.
TEST_F(ElementActivity, DestroyedElementLeavesTheCounts) {
    ctx.wake(at(leaf), Wake::Animation | Wake::InputMotion);
    ctx.destroy(mid);
    EXPECT_EQ(ctx.awake_count(), 0);
    EXPECT_FALSE(ctx.has_input_awake());
    EXPECT_FALSE(ctx.has_animation_awake());
    EXPECT_EQ(el(root).awake_children, 0);
}

TEST_F(ElementActivity, SetVisibleMarksPaintOnly) {
    // Takes care of the layout request left by creating the tree, which would otherwise make the
    // last check fail.
    ctx.update_layout();
    ctx.find_element(mid)->dirty = 0;
    ctx.find_element(leaf)->dirty = 0;
    ctx.set_visible(leaf, false);
    EXPECT_FALSE(el(leaf).visible);
    EXPECT_EQ(el(leaf).dirty, ui2::Dirty::Paint);
    EXPECT_EQ(el(mid).dirty, 0);
    EXPECT_FALSE(ctx.layout_pending());
}

// Changing a row by index leaves its dirty flags alone but still raises the structure version. An
// index out of range is ignored.
TEST_F(ElementActivity, SetActiveByIndexOnExcludedRow) {
    ctx.find_element(leaf)->layout_excluded = true;
    ctx.find_element(leaf)->dirty = 0;
    const uint32_t sv = ctx.structure_version();
    ctx.set_active_by_index(at(leaf), false);
    EXPECT_FALSE(el(leaf).active);
    EXPECT_EQ(el(leaf).dirty, 0);
    EXPECT_EQ(ctx.structure_version(), sv + 1);
    ctx.set_active_by_index(9999, true);  // silently ignored
}

using ElementActivityDeathTest = ElementActivity;

// Each death statement runs in a child process, so the aborts don't disturb the context here. The
// leaf is not layout_excluded, which is what the first call trips over.
TEST_F(ElementActivityDeathTest, ProgrammingErrorsAbort) {
    app::set_log_sink({});  // the report must reach standard error
    EXPECT_DEATH(ctx.set_active_by_index(at(leaf), false),
                 "\\[ASSERT\\] set_active_by_index only for layout_excluded elements");
    EXPECT_DEATH(ctx.wake(999, Wake::Animation), "\\[ASSERT\\] wake: index OOB or inactive slot");
    // The index is read while the element still exists; after the destroy it refers to a freed
    // slot, which is a different case from 999, an index out of range.
    const size_t dead = at(sibling);
    ctx.destroy(sibling);
    EXPECT_DEATH(ctx.sleep(dead, Wake::Animation), "\\[ASSERT\\] sleep: index OOB or inactive slot");
}

}  // namespace
