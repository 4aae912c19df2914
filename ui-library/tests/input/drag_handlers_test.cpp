/*
 * Drives the drag handlers for move handles, resize grips, scrollbars and splitters directly,
 * without the input frame around them. A test builds elements, runs the layout so that computed
 * positions exist, and then takes a handler through hover, try_begin, update and release. The
 * handlers write to the elements and traits in the context, and the tests read the results from
 * there. Further tests destroy an element during a drag and expect drop_if_stale to end it.
 */
#include "ui2/input/drag_handlers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/containers/split_pane.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/elements/splitter_ops.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using ui2::ElementId;
using ui2::input::CursorKind;

// Pointer ids. A drag belongs to the pointer that began it, and the tests use the second id to
// show that another pointer cannot move or end it.
constexpr int64_t kMouse = 0;
constexpr int64_t kTouch = 7;

// Base fixture with a context, a layout pass and a log capture. The scrollbar and splitter
// fixtures below build their elements on top of it.
class DragHandlersTest : public ::testing::Test {
protected:
    DragHandlersTest() {
        ui2::install_layout_pass(ctx);
        // The viewport size is part of the expected values: moved targets stay inside it, and a
        // resize without a limit stops at its bottom edge.
        ctx.set_viewport_size({800.0f, 600.0f});
    }

    // Creates an element of fixed size. The position is relative to the parent, and on screen
    // coordinates exist only after the next layout update.
    ElementId box(const std::string& name, glm::vec2 pos, glm::vec2 size, ElementId parent = 0, int32_t z = 0) {
        ui2::Element e;
        e.name = name;
        e.position = pos;
        e.width = ui2::Size::fixed(size.x);
        e.height = ui2::Size::fixed(size.y);
        e.z_order = z;
        return ctx.create(std::move(e), parent);
    }
    // Dereferences the lookup without a check, so the id must belong to a living element.
    ui2::Element& at(ElementId id) { return *ctx.find_element(id); }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;
};

// ---- move handles

TEST_F(DragHandlersTest, MoveHandleDragsItsTargetUntilItsPointerReleases) {
    const ElementId window = box("window", {100, 100}, {300, 200});
    const ElementId bar = box("bar", {0, 0}, {300, 20}, window);
    std::vector<glm::vec2> moves;
    ui2::MoveHandleTrait grip;
    // The handle is the bar and the target is its parent, so the drag moves a different element
    // from the one that is pressed.
    grip.target = window;
    grip.on_move = [&](glm::vec2 p) { moves.push_back(p); };
    ctx.set_trait<ui2::MoveHandleTrait>(bar, std::move(grip));
    ctx.update_layout();

    ui2::MoveInputHandler move;
    EXPECT_FALSE(move.try_begin(ctx, 0, {50, 50}, kMouse));  // nothing there
    EXPECT_FALSE(move.cursor());
    // The press is 10 px right and 5 px below the window's corner. This grab offset is kept for
    // the whole drag, so the pointer at (140, 125) puts the corner at (130, 120).
    ASSERT_TRUE(move.try_begin(ctx, 0, {110, 105}, kMouse));
    EXPECT_TRUE(move.is_active());
    EXPECT_FALSE(move.is_hovering());
    EXPECT_EQ(move.target(), window);
    EXPECT_TRUE(ctx.trait<ui2::MoveHandleTrait>(bar).dragging);
    EXPECT_EQ(move.cursor(), CursorKind::Move);

    move.update(ctx, kMouse, {140, 125}, 0.016f);
    EXPECT_EQ(at(window).position, glm::vec2(130, 120));
    // The computed position follows at once. No layout update runs between the move and this
    // check.
    EXPECT_EQ(at(window).computed_position, glm::vec2(130, 120));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], glm::vec2(130, 120));
    // Kept inside the viewport.
    move.update(ctx, kMouse, {-500, 125}, 0.016f);
    EXPECT_EQ(at(window).position, glm::vec2(0, 120));

    // A release by another pointer leaves the drag as it is.
    move.release(ctx, kTouch);
    EXPECT_TRUE(move.is_active());
    move.release(ctx, kMouse);
    EXPECT_FALSE(move.is_active());
    EXPECT_FALSE(ctx.trait<ui2::MoveHandleTrait>(bar).dragging);
    // -1 is the value for no pointer, since 0 is the id of the mouse in these tests.
    EXPECT_EQ(move.pointer(), -1);
}

// Sets up one handle for each reason to refuse, spread out in x, so that a press at one point
// meets one reason.
TEST_F(DragHandlersTest, MoveHandleRefusals) {
    // A destroyed target.
    const ElementId lost = box("lost", {0, 0}, {10, 10});
    const ElementId h1 = box("h1", {0, 0}, {50, 50});
    // The target is destroyed after the handle was set, so the trait still holds an id that no
    // longer leads to an element.
    ctx.set_trait<ui2::MoveHandleTrait>(h1, ui2::MoveHandleTrait{lost, {}, false});
    ctx.destroy(lost);
    // A target whose parent lays it out.
    ui2::Element column;
    column.name = "column";
    column.position = {200, 0};
    column.trait_bits |= ui2::ElementFlag::LayoutContainer;
    const ElementId col = ctx.create(std::move(column), 0);
    const ElementId cell = box("cell", {0, 0}, {50, 50}, col);
    // A handle without a target moves its own element. The cell's parent is a layout container,
    // which would put it back at the next layout, so the drag is refused.
    ctx.set_trait<ui2::MoveHandleTrait>(cell, ui2::MoveHandleTrait{});
    // A handle outside the press scope.
    const ElementId other = box("other", {400, 0}, {50, 50});
    const ElementId h3 = box("h3", {500, 0}, {50, 50});
    ctx.set_trait<ui2::MoveHandleTrait>(h3, ui2::MoveHandleTrait{});
    // A hidden handle.
    const ElementId h4 = box("h4", {600, 0}, {50, 50});
    ctx.set_trait<ui2::MoveHandleTrait>(h4, ui2::MoveHandleTrait{});
    ctx.set_visible(h4, false);
    ctx.update_layout();

    ui2::MoveInputHandler move;
    EXPECT_FALSE(move.try_begin(ctx, 0, {10, 10}, kMouse));
    EXPECT_TRUE(log.has(2, "MoveHandleTrait: handle " + std::to_string(h1) + " points at a destroyed target " +
                               std::to_string(lost)));
    EXPECT_FALSE(move.try_begin(ctx, 0, {210, 10}, kMouse));
    EXPECT_TRUE(log.has(2,
                        "MoveHandleTrait: target 'cell' is a child of layout container 'column'; its position is "
                        "container-driven -- move handle ignored"));
    // The scope limits which handles can be pressed. The point is on h3, but h3 is not inside the
    // element given as scope; with h3 itself as scope the same press works.
    EXPECT_FALSE(move.try_begin(ctx, other, {510, 10}, kMouse));
    EXPECT_TRUE(move.try_begin(ctx, h3, {510, 10}, kMouse));  // its own scope
    move.release(ctx, kMouse);
    EXPECT_FALSE(move.try_begin(ctx, 0, {610, 10}, kMouse));
    EXPECT_FALSE(move.is_active());
}

TEST_F(DragHandlersTest, AnchoredTargetIsFrozenToTopLeftWhereItStands) {
    const ElementId parent = box("parent", {100, 50}, {400, 300});
    const ElementId panel = box("panel", {-10, -20}, {100, 80}, parent);
    at(panel).anchor = ui2::Anchor::BottomRight;
    ctx.set_trait<ui2::MoveHandleTrait>(panel, ui2::MoveHandleTrait{});
    ctx.update_layout();
    const glm::vec2 shown = at(panel).computed_position;
    // The anchor moves the origin to the parent's bottom right corner and does not subtract the
    // panel's size: 100 + 400 - 10 = 490 and 50 + 300 - 20 = 330.
    ASSERT_EQ(shown, glm::vec2(100 + 400 - 10, 50 + 300 - 20));

    ui2::MoveInputHandler move;
    ASSERT_TRUE(move.try_begin(ctx, 0, shown + glm::vec2(5, 5), kMouse));
    // A drag writes plain offsets from the parent's top left corner, so the anchor is changed at
    // the press. The position is rewritten with it, 490 - 100 = 390 and 330 - 50 = 280, or the
    // panel would jump.
    EXPECT_EQ(at(panel).anchor, ui2::Anchor::TopLeft);
    EXPECT_EQ(at(panel).position, shown - glm::vec2(100, 50));
    EXPECT_TRUE(log.has(0, "MoveHandleTrait: froze target 'panel' anchor to TopLeft at parent-relative (390, 280)"));
    // A full layout with the new anchor must give the same place on screen as before the press.
    ctx.update_layout();
    EXPECT_EQ(at(panel).computed_position, shown);
    // The press was at +5 and the pointer is now at -95, so the panel moves by -100 on both axes,
    // from (390, 280) to (290, 180).
    move.update(ctx, kMouse, shown + glm::vec2(-95, -95), 0.0f);
    EXPECT_EQ(at(panel).position, glm::vec2(290, 180));
}

TEST_F(DragHandlersTest, OverlappingHandlesGoToTheTopmostThenTheFirst) {
    const ElementId low = box("low", {0, 0}, {100, 100}, 0, 1);
    const ElementId high = box("high", {50, 50}, {100, 100}, 0, 5);
    const ElementId twin = box("twin", {50, 50}, {100, 100}, 0, 5);
    for (ElementId id : {low, high, twin}) ctx.set_trait<ui2::MoveHandleTrait>(id, ui2::MoveHandleTrait{});
    ctx.update_layout();
    ui2::MoveInputHandler move;
    // The point (60, 60) lies in all three boxes. The higher z order rules out low, and between
    // high and twin, which have the same order, the one created first wins.
    ASSERT_TRUE(move.try_begin(ctx, 0, {60, 60}, kMouse));
    EXPECT_EQ(move.handle(), high);
    move.release(ctx, kMouse);
    // Only low covers (20, 20), so a handle with a lower order is still reached where nothing lies
    // above it.
    ASSERT_TRUE(move.try_begin(ctx, 0, {20, 20}, kMouse));
    EXPECT_EQ(move.handle(), low);
}

TEST_F(DragHandlersTest, MoveEndsQuietlyWhenItsTargetGoes) {
    const ElementId target = box("target", {0, 0}, {100, 100});
    const ElementId grip = box("grip", {300, 0}, {20, 20});
    ctx.set_trait<ui2::MoveHandleTrait>(grip, ui2::MoveHandleTrait{target, {}, false});
    ctx.update_layout();
    ui2::MoveInputHandler move;
    ASSERT_TRUE(move.try_begin(ctx, 0, {305, 5}, kMouse));
    // With handle and target both alive the check must not end the drag.
    move.drop_if_stale(ctx);
    EXPECT_TRUE(move.is_active());
    // Only the target goes and the grip stays. Its dragging flag therefore has to be cleared when
    // the drag is dropped, or the grip would look held from then on.
    ctx.destroy(target);
    move.update(ctx, kMouse, {400, 50}, 0.0f);  // skipped, no crash
    move.drop_if_stale(ctx);
    EXPECT_FALSE(move.is_active());
    EXPECT_FALSE(ctx.trait<ui2::MoveHandleTrait>(grip).dragging);
}

// ---- resize grips

TEST_F(DragHandlersTest, ResizeZonesByAxes) {
    // Element (100, 100, 200, 100): corner [288, 300) x [188, 200), right
    // edge [296, 300) x [100, 188), bottom edge [100, 288) x [196, 200).
    struct Case {
        // A bit set: 1 allows the width to change, 2 the height, and 3 both. The corner needs both
        // bits.
        uint8_t axes;
        glm::vec2 p;
        ui2::ResizeZone zone;
        std::optional<CursorKind> cursor;
    };
    // The edges keep their length when the corner is not available. With axes 1 the point (298,
    // 195) is below the right edge's end at 188, and with axes 2 the point (298, 198) is past the
    // bottom edge's end at 288; both give no zone.
    const Case cases[] = {
        {3, {295, 195}, ui2::ResizeZone::Corner, CursorKind::ResizeNWSE},
        {3, {288, 188}, ui2::ResizeZone::Corner, CursorKind::ResizeNWSE},  // lower bounds belong
        {3, {300, 195}, ui2::ResizeZone::None, std::nullopt},              // upper bounds do not
        {3, {298, 150}, ui2::ResizeZone::Right, CursorKind::ResizeEW},
        {3, {200, 198}, ui2::ResizeZone::Bottom, CursorKind::ResizeNS},
        {3, {200, 150}, ui2::ResizeZone::None, std::nullopt},
        {1, {298, 195}, ui2::ResizeZone::None, std::nullopt},  // horizontal only: no corner, the edge stops above it
        {1, {298, 150}, ui2::ResizeZone::Right, CursorKind::ResizeEW},
        {1, {200, 198}, ui2::ResizeZone::None, std::nullopt},
        {2, {298, 198}, ui2::ResizeZone::None, std::nullopt},
        {2, {200, 198}, ui2::ResizeZone::Bottom, CursorKind::ResizeNS},
    };
    const ElementId pane = box("pane", {100, 100}, {200, 100});
    for (const Case& c : cases) {
        // Trait and handler are new in each round, because the drag begun at the end of the last
        // one is not released.
        ui2::ResizableTrait t;
        t.axes = c.axes;
        // These two sizes give the bounds above: the corner starts at 300 - 12 = 288 and 200 - 12
        // = 188, the edges at 300 - 4 = 296 and 200 - 4 = 196.
        t.grip_size = 12.0f;
        t.edge_width = 4.0f;
        ctx.set_trait<ui2::ResizableTrait>(pane, std::move(t));
        ctx.update_layout();
        ui2::ResizableInputHandler resize;
        resize.update_hover(ctx, c.p);
        EXPECT_EQ(resize.hover_zone(), c.zone) << int(c.axes) << " " << c.p.x << "," << c.p.y;
        EXPECT_EQ(resize.cursor(), c.cursor) << int(c.axes) << " " << c.p.x << "," << c.p.y;
        EXPECT_EQ(resize.captured_element(), c.zone != ui2::ResizeZone::None ? pane : 0u);
        EXPECT_EQ(ctx.trait<ui2::ResizableTrait>(pane).active, c.zone != ui2::ResizeZone::None);
        // A press must agree with the hover before it, so that the cursor shown is also the action
        // that starts.
        EXPECT_EQ(resize.try_begin(ctx, c.p, kMouse), c.zone != ui2::ResizeZone::None);
        EXPECT_EQ(resize.zone(), c.zone);
    }
}

TEST_F(DragHandlersTest, PressResizesTheTopmostElementThatHoverShows) {
    // Both elements end at (300, 200), so their corner grips cover the same spot and the z order
    // has to decide.
    const ElementId below = box("below", {100, 100}, {200, 100}, 0, 1);
    const ElementId above = box("above", {150, 150}, {150, 50}, 0, 9);
    ctx.set_trait<ui2::ResizableTrait>(below, ui2::ResizableTrait{});
    ctx.set_trait<ui2::ResizableTrait>(above, ui2::ResizableTrait{});
    ctx.update_layout();
    ui2::ResizableInputHandler resize;
    resize.update_hover(ctx, {295, 195});  // both corners
    EXPECT_EQ(resize.captured_element(), above);
    EXPECT_TRUE(resize.is_hovering());
    ASSERT_TRUE(resize.try_begin(ctx, {295, 195}, kMouse));
    EXPECT_EQ(resize.element(), above);
    EXPECT_TRUE(ctx.trait<ui2::ResizableTrait>(above).dragging);
    // The covered element must not be marked as well, or two elements would count as being resized
    // by one press.
    EXPECT_FALSE(ctx.trait<ui2::ResizableTrait>(below).dragging);
}

TEST_F(DragHandlersTest, CornerDragResizesWithinLimitsAndReportsTheLaidOutSize) {
    const ElementId pane = box("pane", {100, 100}, {200, 100});
    // Neither fit nor fill is a size a drag can write to, so the press has to replace both.
    at(pane).width = ui2::Size::fit();
    at(pane).height = ui2::Size::fill();
    std::vector<glm::vec2> sizes;
    ui2::ResizableTrait t;
    t.min_size = {120, 60};
    t.max_size = {250, 0};  // no height limit: the viewport's bottom edge
    t.on_resize = [&](glm::vec2 s) { sizes.push_back(s); };
    ctx.set_trait<ui2::ResizableTrait>(pane, std::move(t));
    ctx.update_layout();
    const glm::vec2 laid_out = at(pane).computed_size;
    // The layout decides the size here, so the grab point is taken from the result: 2 px inside
    // the bottom right corner, well within the grip.
    const glm::vec2 corner = at(pane).computed_position + laid_out - glm::vec2(2, 2);

    ui2::ResizableInputHandler resize;
    ASSERT_TRUE(resize.try_begin(ctx, corner, kMouse));
    EXPECT_TRUE(log.has(2,
                        "ResizableTrait: drag started on a non-Fixed element; freezing computed_size as Fixed for "
                        "predictable resize."));
    // Frozen at the size on screen, so the element does not change when it is pressed, before the
    // pointer has moved.
    EXPECT_EQ(at(pane).width, ui2::Size::fixed(laid_out.x));
    EXPECT_EQ(at(pane).height, ui2::Size::fixed(laid_out.y));
    EXPECT_EQ(resize.cursor(), CursorKind::ResizeNWSE);

    // Far past the minimum, so both axes stop at min_size.
    resize.update(ctx, kMouse, corner + glm::vec2(-1000, -1000), 0.016f);
    EXPECT_EQ(at(pane).computed_size, glm::vec2(120, 60));
    // The pointer's way is measured from the press and not from the last update. The 1000 px lost
    // past the minimum do not have to be made up first. The width stops at 250, and the height has
    // no maximum and ends at the viewport.
    resize.update(ctx, kMouse, corner + glm::vec2(1000, 1000), 0.016f);
    EXPECT_EQ(at(pane).computed_size, glm::vec2(250, 600 - at(pane).computed_position.y));
    // One callback per update, with the size after the limits were applied and not the size the
    // pointer asked for.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.back(), at(pane).computed_size);

    // The point is away from the pane and would clear the cursor if hover were still followed
    // during a drag.
    resize.update_hover(ctx, {0, 0});  // frozen while dragging
    EXPECT_EQ(resize.cursor(), CursorKind::ResizeNWSE);
    resize.release(ctx, kTouch);
    EXPECT_TRUE(resize.is_active());
    resize.release(ctx, kMouse);
    EXPECT_FALSE(resize.is_active());
    EXPECT_FALSE(ctx.trait<ui2::ResizableTrait>(pane).dragging);
}

TEST_F(DragHandlersTest, EdgeUnderAShownScrollbarIsLeftToTheScrollbar) {
    const ElementId pane = box("pane", {100, 100}, {200, 100});
    ctx.set_trait<ui2::ResizableTrait>(pane, ui2::ResizableTrait{});
    // Positions are relative to the parent, so x = 196 becomes 296 on screen and the bar covers
    // the 4 px of the right edge over the pane's full height.
    const ElementId bar = box("bar", {196, 0}, {4, 100}, pane, 5);
    ctx.set_trait<ui2::ScrollbarTrait>(bar, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Vertical, pane, {}, {}, true});
    ctx.update_layout();
    ui2::ResizableInputHandler resize;
    EXPECT_FALSE(resize.try_begin(ctx, {298, 150}, kMouse));
    // A hidden scrollbar takes no presses, so the same point now belongs to the edge again.
    ctx.trait<ui2::ScrollbarTrait>(bar).visible = false;
    EXPECT_TRUE(resize.try_begin(ctx, {298, 150}, kMouse));
    EXPECT_EQ(resize.zone(), ui2::ResizeZone::Right);
}

TEST_F(DragHandlersTest, ResizeForgetsDestroyedElements) {
    const ElementId pane = box("pane", {100, 100}, {200, 100});
    ctx.set_trait<ui2::ResizableTrait>(pane, ui2::ResizableTrait{});
    ctx.update_layout();
    ui2::ResizableInputHandler resize;
    // Hover and drag are remembered separately. Both are set here, so that both have to be
    // forgotten after the destruction.
    resize.update_hover(ctx, {295, 195});
    ASSERT_TRUE(resize.try_begin(ctx, {295, 195}, kMouse));
    ctx.destroy(pane);
    // This update comes before the stale check and finds no element; it has to pass without
    // touching one.
    resize.update(ctx, kMouse, {300, 300}, 0.0f);
    resize.drop_if_stale(ctx);
    EXPECT_FALSE(resize.is_active());
    EXPECT_FALSE(resize.is_hovering());
    EXPECT_FALSE(resize.cursor());
}

// ---- scrollbars

class ScrollbarHandlerTest : public DragHandlersTest {
protected:
    // A 400 px high list showing 1000 px of content; the layout gives it a
    // vertical scrollbar.
    ScrollbarHandlerTest() {
        // Builds the list and keeps the ids of the list and of its scrollbar for the tests.
        container = box("list", {0, 100}, {300, 400});
        at(container).trait_bits |= ui2::ElementFlag::LayoutContainer;
        ui2::ScrollTrait s;
        s.flags = 1;
        // The list starts with a scroll velocity, so the tests can see that a press on the
        // scrollbar stops it.
        s.velocity = {0, 900};
        ctx.set_trait<ui2::ScrollTrait>(container, std::move(s));
        box("content", {0, 0}, {280, 1000}, container);
        // The order matters. The overflow is known after the first layout, the scrollbar is made
        // from it, and the second layout places the new element before its track and thumb are
        // computed.
        ctx.update_layout();
        ui2::ensure_scrollbars(ctx);
        ctx.update_layout();
        ui2::layout_scrollbars(ctx);
        // Lets a drag bring the thumb up to date with the offset by itself. The tests read the
        // thumb straight after an update, with no layout in between.
        ui2::set_scrollbar_thumb_refresh(ctx, [](ui2::UIContext& c, ElementId id) { ui2::sync_scrollbars_of(c, id); });
        // Stays 0 if no scrollbar was made, which is why the tests check it before they use the
        // geometry.
        bar = ctx.trait<ui2::ScrollTrait>(container).v_scrollbar;
    }
    float offset() { return ctx.trait<ui2::ScrollTrait>(container).offset.y; }
    ui2::ScrollbarTrait& geometry() { return ctx.trait<ui2::ScrollbarTrait>(bar); }
    // The distance the thumb can move. The whole scroll range of 600 px is spread over it, so d px
    // of thumb movement scroll by d / travel * 600.
    float travel() { return geometry().track.height - geometry().thumb.height; }

    ElementId container = 0;
    ElementId bar = 0;
};

TEST_F(ScrollbarHandlerTest, TrackPressJumpsAndTheThumbStaysCentredUnderThePointer) {
    ASSERT_NE(bar, 0u);
    const ui2::Rect track = geometry().track;
    const float thumb = geometry().thumb.height;
    // 1000 px of content less the 400 px that are shown.
    ASSERT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(container).max_offset.y, 600.0f);
    ASSERT_GT(travel(), 0.0f);
    const float x = track.x + 1;

    ui2::ScrollbarInputHandler drag;
    // One pixel above the track's end. Centring the thumb there would push it past the end, so it
    // stops with its lower edge on the track's end and the offset is at its limit.
    ASSERT_TRUE(drag.try_begin(ctx, bar, {x, track.y + track.height - 1}, kMouse));
    EXPECT_FLOAT_EQ(offset(), 600.0f);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(container).velocity, glm::vec2(0.0f));
    EXPECT_EQ(drag.cursor(), CursorKind::ResizeNS);
    EXPECT_FLOAT_EQ(geometry().thumb.y + thumb / 2, track.y + track.height - thumb / 2);

    // The pointer a third of the way along the travel, at the thumb's centre.
    const float y = track.y + thumb / 2 + travel() / 3;
    // One third of the travel gives one third of the range: 600 / 3 = 200. The thumb's centre ends
    // up under the pointer.
    drag.update(ctx, kMouse, {x, y}, 0.016f);
    EXPECT_NEAR(offset(), 200.0f, 0.01f);
    EXPECT_NEAR(geometry().thumb.y + thumb / 2, y, 0.01f);
    drag.update(ctx, kTouch, {x, track.y + track.height}, 0.016f);  // another pointer
    EXPECT_NEAR(offset(), 200.0f, 0.01f);
    // The pointer is above the track, and the offset stops at 0 instead of going negative.
    drag.update(ctx, kMouse, {x, 0}, 0.016f);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    drag.release(kTouch);
    EXPECT_TRUE(drag.is_active());
    drag.release(kMouse);
    EXPECT_FALSE(drag.is_active());
    EXPECT_FALSE(drag.cursor());
}

TEST_F(ScrollbarHandlerTest, ThumbPressKeepsTheGrabPoint) {
    ASSERT_NE(bar, 0u);
    // A copy, not a reference: the drag changes the live geometry, and the last check needs the
    // place where the thumb started.
    const ui2::Rect thumb = geometry().thumb;
    ui2::ScrollbarInputHandler drag;
    // The press is 10 px below the thumb's top, on the thumb itself. Unlike a press on the bare
    // track it does not centre the thumb, but it does stop the velocity.
    ASSERT_TRUE(drag.try_begin(ctx, bar, {thumb.x + 1, thumb.y + 10}, kMouse));
    EXPECT_FLOAT_EQ(offset(), 0.0f);  // nothing scrolls on the press
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(container).velocity, glm::vec2(0.0f));
    // The pointer moves by 30 px, from 10 to 40 below the old top, and the thumb has to move by
    // the same 30.
    drag.update(ctx, kMouse, {thumb.x + 1, thumb.y + 40}, 0.016f);
    EXPECT_NEAR(offset(), 30.0f / travel() * 600.0f, 0.01f);
    EXPECT_NEAR(geometry().thumb.y, thumb.y + 30.0f, 0.01f);
}

TEST_F(ScrollbarHandlerTest, ThumbFillingTheTrackNeverScrolls) {
    ASSERT_NE(bar, 0u);
    // With the thumb as long as the track the travel is 0, so there is no ratio to turn pointer
    // movement into an offset, and dividing by it would give no usable number.
    geometry().thumb = geometry().track;
    ui2::ScrollbarInputHandler drag;
    const float x = geometry().track.x + 1;
    // The press is still accepted and the drag stays active until its release; it just has no
    // effect on the offset.
    ASSERT_TRUE(drag.try_begin(ctx, bar, {x, 300}, kMouse));
    drag.update(ctx, kMouse, {x, 450}, 0.016f);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    EXPECT_TRUE(drag.is_active());
}

TEST_F(ScrollbarHandlerTest, TextInputsScrollTheirOwnOffsetAndOthersRefuse) {
    const ElementId input = box("input", {400, 100}, {200, 100});
    ui2::TextInputTrait in;
    // A text input keeps its offset and limit in its own trait and has no ScrollTrait here, so the
    // handler needs a second way to scroll.
    in.max_scroll = {300, 0};
    ctx.set_trait<ui2::TextInputTrait>(input, std::move(in));
    // Track and thumb are given in screen coordinates, while the box is placed relative to the
    // input: (0, 92) inside (400, 100) is (400, 192).
    const ElementId hbar = box("hbar", {0, 92}, {200, 8}, input);
    ctx.set_trait<ui2::ScrollbarTrait>(
        hbar, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Horizontal, input, {400, 192, 200, 8}, {400, 192, 50, 8}, true});
    // This element can scroll in neither way. The scrollbar that points at it is refused, and so
    // is a press on the element itself, which has no scrollbar trait.
    const ElementId plain = box("plain", {0, 0}, {10, 10});
    const ElementId stray = box("stray", {0, 0}, {10, 10}, plain);
    ctx.set_trait<ui2::ScrollbarTrait>(
        stray, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Horizontal, plain, {0, 0, 10, 10}, {0, 0, 5, 10}, true});
    ctx.update_layout();

    ui2::ScrollbarInputHandler drag;
    EXPECT_FALSE(drag.try_begin(ctx, stray, {8, 5}, kMouse));
    EXPECT_FALSE(drag.try_begin(ctx, plain, {8, 5}, kMouse));
    // The thumb covers x 400 to 450, so a press at 599 hits the bare track near its end and
    // scrolls to the limit of 300.
    ASSERT_TRUE(drag.try_begin(ctx, hbar, {600 - 1, 195}, kMouse));
    EXPECT_FLOAT_EQ(ctx.trait<ui2::TextInputTrait>(input).scroll_offset.x, 300.0f);
    EXPECT_EQ(drag.cursor(), CursorKind::ResizeEW);
    // The drag was begun through the bar, and the loss of the input it scrolls is enough to end
    // it.
    ctx.destroy(input);
    drag.drop_if_stale(ctx);
    EXPECT_FALSE(drag.is_active());
}

// ---- splitters

class SplitterHandlerTest : public DragHandlersTest {
protected:
    // Four panes side by side in a 600 px row: 100 (min 50), 100 (min 40),
    // 100 (min 30, max 130) and the absorber; 4 px dividers with 5 px reach.
    SplitterHandlerTest() {
        // Builds the row in a fixed host, so that pane positions and sizes do not depend on the
        // viewport.
        ui2::Element host;
        host.width = ui2::Size::fixed(600.0f);
        host.height = ui2::Size::fixed(400.0f);
        host.trait_bits |= ui2::ElementFlag::LayoutContainer;
        const ElementId parent = ctx.create(std::move(host), 0);
        ui2::SplitPaneConfig config;
        // Each entry holds the size, the minimum, the maximum, with -1 for none, and whether the
        // pane is the absorber that takes up the remaining width.
        config.panes = {{100, 50, -1, false}, {100, 40, -1, false}, {100, 30, 130, false}, {100, 0, -1, true}};
        // Copies the fields of each report into the log, so the tests can look at the order and
        // the limit flags after the update.
        split = ui2::split_pane(ctx, parent, config, [&](unsigned pane, float size, const auto& info) {
            calls.push_back({pane, size, info.at_limit, info.partner_at_limit});
        });
        ctx.update_layout();
    }
    // Reads the size the splitter has stored, not the one laid out. The lookup throws if the pane
    // has no stored size, so it needs configured sizes or a drag that has begun.
    float size(size_t pane) { return ctx.trait<ui2::SplitterTrait>(split.container).size_overrides.at(split.panes[pane]); }
    float left_of(size_t pane) { return at(split.panes[pane]).computed_position.x; }

    struct Call {
        unsigned pane;
        float size;
        bool at_limit;
        bool partner_at_limit;
    };
    ui2::SplitPaneResult split;
    std::vector<Call> calls;
};

TEST_F(SplitterHandlerTest, HoverFindsTheDividerWithinItsReach) {
    ui2::SplitterInputHandler drag;
    // Half of the 4 px divider plus 5 px of reach makes 7 px to either side of the boundary. So
    // 6.5 is a hit on both sides and 8 is a miss.
    const float boundary = left_of(1);
    struct Case {
        float x;
        int32_t divider;
    };
    for (const Case c : {Case{boundary + 6.5f, 0}, Case{boundary - 6.5f, 0}, Case{boundary + 8.0f, -1},
                         Case{left_of(2), 1}, Case{50.0f, -1}}) {
        const ui2::SplitterHover h = drag.update_hover(ctx, {c.x, 200});
        EXPECT_EQ(h.divider, c.divider) << c.x;
        EXPECT_EQ(h.container, c.divider >= 0 ? split.container : 0u) << c.x;
        EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.container).hovered_handle, c.divider);
        EXPECT_EQ(drag.cursor(), c.divider >= 0 ? std::optional(CursorKind::ResizeEW) : std::nullopt);
    }
    drag.update_hover(ctx, {boundary, 200});
    EXPECT_EQ(drag.captured_element(), split.container);

    // With a popup open nothing is hovered or dragged.
    const ElementId anchor = box("anchor", {700, 0}, {10, 10});
    // The popup is anchored away from the dividers, so it is the open popup as such that blocks
    // them and not an element lying on top.
    ASSERT_NE(ui2::open_popup(ctx, anchor, ui2::Element{}, true, {}), 0u);
    EXPECT_EQ(drag.update_hover(ctx, {boundary, 200}), ui2::SplitterHover{});
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.container).hovered_handle, -1);
    // The divider is named directly here. The press checks for the popup itself and does not rely
    // on hover having found nothing.
    EXPECT_FALSE(drag.try_begin(ctx, {split.container, 0}, {boundary, 200}));
}

TEST_F(SplitterHandlerTest, DraggingPastAMinimumPushesTheNextPanesAndBackRestoresThem) {
    ui2::SplitterInputHandler drag;
    const float x = left_of(1);
    const ui2::SplitterHover h = drag.update_hover(ctx, {x, 200});
    // Begins with the divider that hover returned, the same way a press follows a hover.
    ASSERT_TRUE(drag.try_begin(ctx, h, {x, 200}));
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.container).active_handle, 0);
    EXPECT_EQ(drag.update_hover(ctx, {x + 50, 200}), ui2::SplitterHover{});  // none while dragging

    // The first pane wants 150 px. The second gives 100 - 40 = 60, the third 100 - 30 = 70, and
    // the last 20 come from the absorber.
    drag.update(ctx, kMouse, {x + 150, 200}, 0.016f);
    EXPECT_FLOAT_EQ(size(0), 250.0f);
    EXPECT_FLOAT_EQ(size(1), 40.0f);  // gave its 60, then the third pane gave 70
    EXPECT_FLOAT_EQ(size(2), 30.0f);
    // The drag stores sizes, and it takes a layout to turn them into pane widths.
    ctx.update_layout();
    EXPECT_FLOAT_EQ(at(split.panes[0]).computed_size.x, 250.0f);

    // Sizes are worked out again from those at the press, with a way of 10 px. If they were taken
    // from the last update, the third pane would stay squeezed at 30.
    drag.update(ctx, kMouse, {x + 10, 200}, 0.016f);
    EXPECT_FLOAT_EQ(size(0), 110.0f);
    EXPECT_FLOAT_EQ(size(1), 90.0f);
    EXPECT_FLOAT_EQ(size(2), 100.0f);  // not needed any more

    // The first pane can give 100 - 50 = 50 px, and its neighbour gets just that: 100 + 50 = 150.
    drag.update(ctx, kMouse, {x - 500, 200}, 0.016f);  // the first pane stops at its minimum
    EXPECT_FLOAT_EQ(size(0), 50.0f);
    EXPECT_FLOAT_EQ(size(1), 150.0f);
    ASSERT_GE(calls.size(), 2u);
    // An update reports the pane before the divider first and the one after it second. Each report
    // has its own limit and its partner's, so the same stop shows up in both with the flags
    // swapped.
    const Call first = calls[calls.size() - 2], second = calls.back();
    EXPECT_EQ(first.pane, split.panes[0]);
    EXPECT_TRUE(first.at_limit);
    EXPECT_FALSE(first.partner_at_limit);
    EXPECT_EQ(second.pane, split.panes[1]);
    EXPECT_FALSE(second.at_limit);
    EXPECT_TRUE(second.partner_at_limit);

    drag.release(ctx);
    EXPECT_FALSE(drag.is_active());
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.container).active_handle, -1);
}

TEST_F(SplitterHandlerTest, AMaximumStopsTheDivider) {
    ui2::SplitterInputHandler drag;
    const float x = left_of(3);
    const ui2::SplitterHover h = drag.update_hover(ctx, {x, 200});
    // The divider on the left of the absorber, with the limited third pane before it.
    ASSERT_EQ(h.divider, 2);
    ASSERT_TRUE(drag.try_begin(ctx, h, {x, 200}));
    // Of the 100 px asked for, 30 are used, because the pane may grow from 100 to 130 and no
    // further.
    drag.update(ctx, kMouse, {x + 100, 200}, 0.016f);
    EXPECT_FLOAT_EQ(size(2), 130.0f);
    ASSERT_GE(calls.size(), 2u);
    // The report before the last is the third pane's, the one that stopped at its maximum.
    EXPECT_TRUE(calls[calls.size() - 2].at_limit);
    EXPECT_EQ(drag.cursor(), CursorKind::ResizeEW);
}

TEST_F(SplitterHandlerTest, SizesAreSeededFromTheLayoutAndStaleDragsEnd) {
    // Clears the stored sizes, so the drag has none to start from and must take them from the
    // layout.
    ui2::reset_pane_sizes(ctx, split.container);
    ctx.update_layout();
    ui2::SplitterInputHandler drag;
    const float x = left_of(1);
    const ui2::SplitterHover h = drag.update_hover(ctx, {x, 200});
    ASSERT_TRUE(drag.try_begin(ctx, h, {x, 200}));
    // The press has filled in the size. Without that the lookup in size() would throw.
    EXPECT_FLOAT_EQ(size(0), at(split.panes[0]).computed_size.x);
    // Four panes have dividers 0 to 2, so divider 3 would have no pane after it.
    EXPECT_FALSE(drag.try_begin(ctx, {split.container, 3}, {x, 200}));  // no pane beyond the last divider
    // The container is still there, but one of the two panes at the divider is gone, and that is
    // enough to end the drag.
    ctx.destroy(split.panes[1]);
    drag.drop_if_stale(ctx);
    EXPECT_FALSE(drag.is_active());
}

}  // namespace
