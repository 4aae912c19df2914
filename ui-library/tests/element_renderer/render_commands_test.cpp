/*
 * Checks how the element tree is flattened into the list of draw, push-clip and pop-clip commands
 * that the renderer follows. Tests build a tree with add(), and sequence() collects it afresh and
 * turns the commands into short strings, so order, clip rectangles and dropped elements can be
 * compared in one step. Covered are sibling order, visibility, scroll and element clips, culling,
 * the depth limit, inherited opacity and caching of the list.
 */
#include "ui2/element_renderer/render_commands.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"

namespace {

using ui2::ElementId;
using ui2::Rect;
using ui2::RenderCommandKind;
using ui2::UIContext;

class RenderCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ui2::install_render_command_collection(ctx); }

    ElementId add(ElementId parent, Rect r, int z = 0) {
        ui2::Element e;
        e.name = "e" + std::to_string(++made);
        e.computed_position = {r.x, r.y};
        e.computed_size = {r.width, r.height};
        e.computed_z = z;
        return ctx.create(std::move(e), parent);
    }
    ui2::Element& el(ElementId id) { return *ctx.find_element(id); }

    // "D<id>" for draws, "P x y w h" for pushes, "X" for pops.
    std::vector<std::string> sequence() {
        // Edits made through el() or a trait could otherwise be hidden by a list cached from an
        // earlier call.
        ctx.invalidate_render_list();
        std::vector<std::string> out;
        for (const auto& c : ui2::render_command_list(ctx).commands) {
            switch (c.kind) {
                case RenderCommandKind::DrawElement:
                    out.push_back("D" + std::to_string(c.element_id));
                    break;
                case RenderCommandKind::PushClip:
                    out.push_back("P " + num(c.clip.x) + " " + num(c.clip.y) + " " + num(c.clip.width) + " " +
                                  num(c.clip.height));
                    break;
                case RenderCommandKind::PopClip:
                    out.push_back("X");
                    break;
            }
        }
        return out;
    }
    // Fractions are cut off, so clip rectangles compared through sequence() should have
    // whole-number sides.
    static std::string num(float v) { return std::to_string(static_cast<int>(v)); }
    static std::string d(ElementId id) { return "D" + std::to_string(id); }

    UIContext ctx;
    int made = 0;
};

TEST_F(RenderCommandsTest, SiblingsByZThenSlotRootsInRootOrder) {
    const ElementId root_a = add(0, {0, 0, 100, 100}, 5);
    const ElementId first = add(root_a, {0, 0, 10, 10}, 2);
    const ElementId second = add(root_a, {0, 0, 10, 10}, 1);
    const ElementId third = add(root_a, {0, 0, 10, 10}, 2);
    const ElementId root_b = add(0, {0, 0, 100, 100}, -3);
    // The children come out as z 1, then the two with z 2 in slot order. The roots keep their own
    // order: root_b follows although its z of -3 is below the 5 of root_a.
    EXPECT_EQ(sequence(), (std::vector<std::string>{d(root_a), d(second), d(first), d(third), d(root_b)}));
}

TEST_F(RenderCommandsTest, InvisibleContainerHidesItsWholeSubtree) {
    const ElementId root = add(0, {0, 0, 100, 100});
    const ElementId box = add(root, {0, 0, 50, 50});
    const ElementId bar = add(box, {40, 0, 10, 50});
    // Scrollbar children are emitted separately from the other children, so this checks that a
    // hidden container drops them too.
    el(bar).trait_bits |= 0x200;
    el(box).visible = false;
    EXPECT_EQ(sequence(), (std::vector<std::string>{d(root)}));
}

TEST_F(RenderCommandsTest, ScrollClipNeedsMovementOrRangeAboveHalfAPixel) {
    struct Case {
        glm::vec2 offset;
        glm::vec2 range;
        bool clips;
    };
    // A clip needs an offset or a range of more than 0.5 on some axis, in either direction: a
    // range of exactly 0.5 does not clip, while an offset of -0.6 does even with no range.
    const Case cases[] = {
        {{0.0f, 0.4f}, {0.0f, 0.5f}, false},
        {{0.0f, 0.4f}, {0.0f, 0.6f}, true},
        {{-0.6f, 0.0f}, {0.0f, 0.0f}, true},
        {{0.0f, 0.0f}, {0.51f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        const ElementId scroller = add(0, {10, 20, 100, 80});
        // The padding is left, top, right, bottom. The clip becomes x 10 + 2 = 12, y 20 + 3 = 23,
        // width 100 - 2 - 4 = 94 and height 80 - 3 - 5 = 72.
        el(scroller).padding = glm::vec4(2, 3, 4, 5);
        ui2::ScrollTrait scroll;
        scroll.offset = c.offset;
        scroll.max_offset = c.range;
        ctx.set_trait<ui2::ScrollTrait>(scroller, std::move(scroll));
        const ElementId child = add(scroller, {12, 23, 20, 20});
        const auto seq = sequence();
        if (c.clips) {
            EXPECT_EQ(seq, (std::vector<std::string>{d(scroller), "P 12 23 94 72", d(child), "X"}));
        } else {
            EXPECT_EQ(seq, (std::vector<std::string>{d(scroller), d(child)}));
        }
    }
}

TEST_F(RenderCommandsTest, ScrollerWithClipChildrenPushesItsContentBoxOnce) {
    const ElementId scroller = add(0, {0, 0, 100, 100});
    // Element clipping and scrolling both ask for a clip here. Only one push may result, and it
    // uses the padded content box, not the full 100 by 100.
    el(scroller).clip_children = true;
    el(scroller).padding = glm::vec4(10, 10, 10, 10);
    ui2::ScrollTrait scroll;
    scroll.max_offset = {0.0f, 300.0f};
    ctx.set_trait<ui2::ScrollTrait>(scroller, std::move(scroll));
    const ElementId inside = add(scroller, {10, 10, 50, 50});
    const ElementId below = add(scroller, {10, 85, 50, 50});   // reaches into the content box
    const ElementId gone = add(scroller, {10, 90, 50, 50});    // only touches the content box: dropped
    // Despite its z of -10 the bar is emitted last, after the pop. It lies outside the content
    // box, which ends at x 90, so the clip would have hidden it.
    const ElementId bar = add(scroller, {95, 0, 5, 100}, -10);
    el(bar).trait_bits |= 0x200;
    (void)gone;
    EXPECT_EQ(sequence(), (std::vector<std::string>{d(scroller), "P 10 10 80 80", d(inside), d(below), "X", d(bar)}));
}

TEST_F(RenderCommandsTest, ElementClipAndCulling) {
    const ElementId root = add(0, {0, 0, 0, 0});  // a zero-sized root is still drawn
    const ElementId clipper = add(root, {0, 0, 100, 100});
    el(clipper).clip_children = true;
    const ElementId empty_clipper = add(root, {0, 0, 100, 100});
    el(empty_clipper).clip_children = true;
    const ElementId inner = add(clipper, {50, 50, 100, 100});
    // Sharing an edge is not overlap, so this element is dropped, and so is the zero-width one
    // below.
    const ElementId beside = add(clipper, {100, 0, 10, 10});  // touches the right edge only
    const ElementId flat = add(clipper, {10, 10, 0, 10});
    // It starts inside the clip at 80 and runs past it to 120; partial overlap is enough to be
    // drawn.
    const ElementId nested = add(inner, {80, 80, 40, 40});
    (void)beside;
    (void)flat;
    // Children of root are culled against no clip; empty_clipper has no children.
    EXPECT_EQ(sequence(), (std::vector<std::string>{d(root), d(clipper), "P 0 0 100 100", d(inner), d(nested), "X",
                                                    d(empty_clipper)}));
}

TEST_F(RenderCommandsTest, DepthLimitRefusesTheSixtyFifthLevel) {
    ui2_test::LogCapture log;
    ElementId parent = add(0, {0, 0, 10, 10});
    const ElementId root = parent;
    ElementId at63 = 0;
    // The root is depth 0 and the loop adds depths 1 to 65. Depths 0 to 63 are collected, which
    // makes 64 draws. Depth 64 is refused with one warning, and depth 65 below it is never
    // reached.
    for (int depth = 1; depth <= 65; ++depth) {
        parent = add(parent, {0, 0, 10, 10});
        if (depth == 63) at63 = parent;
    }
    const auto seq = sequence();
    ASSERT_EQ(seq.size(), 64u);
    EXPECT_EQ(seq.front(), d(root));
    EXPECT_EQ(seq.back(), d(at63));
    EXPECT_EQ(log.count_containing("collect_render_commands_recursive: depth 64 exceeded at index"), 1u);
}

TEST_F(RenderCommandsTest, OpacityMultipliesDownWithAnimatedValues) {
    const ElementId parent = add(0, {0, 0, 100, 100});
    el(parent).opacity = 0.5f;
    const ElementId child = add(parent, {0, 0, 10, 10});
    el(child).opacity = 0.6f;
    ui2::TweenSet set;
    set.float_channels.push_back(ui2::AnimChannel::Opacity);
    ui2::FloatTween tween;
    // The animated 0.8 replaces the parent's own 0.5, and the child inherits it: 0.8 * 0.6 = 0.48,
    // where the static value would give 0.3.
    tween.current = 0.8f;
    set.float_tweens.push_back(tween);
    ui2::register_component<ui2::TweenSet>(ctx, parent, std::move(set));
    ctx.invalidate_render_list();
    // Read directly because sequence() leaves out opacity.
    const auto& commands = ui2::render_command_list(ctx).commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[0].opacity, 0.8f);
    EXPECT_FLOAT_EQ(commands[1].opacity, 0.48f);
}

TEST_F(RenderCommandsTest, InactiveSubtreesAreNotCollectedAndTheListIsCached) {
    const ElementId root = add(0, {0, 0, 100, 100});
    const ElementId off = add(root, {0, 0, 10, 10});
    add(off, {0, 0, 10, 10});
    // Switching off the parent also removes the child below it, which was never switched off
    // itself.
    ctx.set_active(off, false);
    EXPECT_EQ(sequence(), (std::vector<std::string>{d(root)}));
    const auto* first = &ui2::render_command_list(ctx);
    EXPECT_TRUE(first->built);
    // Nothing was invalidated between the two calls, so the same list object must come back.
    EXPECT_EQ(&ui2::render_command_list(ctx), first);
}

TEST(SortChildrenByZ, OrdersByZThenSlot) {
    std::vector<ui2::Element> elements(4);
    elements[0].computed_z = 3;
    elements[1].computed_z = 1;
    elements[2].computed_z = 3;
    elements[3].computed_z = 1;
    // Slot 2 stands before slot 0 although both have z 3, and the result has 0 first. Ties are
    // therefore settled by slot number, not by the order of the input.
    uint32_t slots[] = {2, 0, 3, 1};
    ui2::sort_children_by_z(slots, 4, elements.data());
    EXPECT_EQ(std::vector<uint32_t>(slots, slots + 4), (std::vector<uint32_t>{1, 3, 0, 2}));
}

}  // namespace
