// The input frame with its own drag handlers and text selection: what a
// press and a drag on a grip, a scrollbar, a divider, a label or a text
// input does, fed through the window's input record.

#include <optional>
#include <string>

#include "../element_renderer/draw_test_support.hpp"
#include "ui_input_fixture.hpp"
#include "ui2/containers/split_pane.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/drag_handlers.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/input/text_selection_handler.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/text/multiline_model_store.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using namespace ui_input_test;
using ui2::input::CursorKind;

// Places elements through the layout pass, where the base fixture's box writes computed rectangles
// by hand. A drag changes positions and sizes, so a test calls update_layout before it reads a
// computed value.
class Grips : public InputFrame {
protected:
    Grips() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({800.0f, 600.0f});
    }

    // An element the layout pass places at pos with a fixed size.
    ElementId placed(const std::string& name, glm::vec2 pos, glm::vec2 size, ElementId parent = 0, int32_t z = 0) {
        ui2::Element e;
        e.name = name;
        e.position = pos;
        e.width = ui2::Size::fixed(size.x);
        e.height = ui2::Size::fixed(size.y);
        e.z_order = z;
        const ElementId id = ctx.create(std::move(e), parent);
        // The layout runs at once, so the next press can already aim at the computed box. A
        // child's pos counts from its parent: a bar at (0, 0) in a window at (100, 100) lands at
        // (100, 100).
        ctx.update_layout();
        return id;
    }
    ElementId resizable(const std::string& name, glm::vec2 pos, glm::vec2 size, int32_t z = 0) {
        const ElementId id = placed(name, pos, size, 0, z);
        ctx.set_trait<ui2::ResizableTrait>(id, ui2::ResizableTrait{});
        return id;
    }
    ui2::Element& at(ElementId id) { return *ctx.find_element(id); }
    // Moves the pointer and leaves the button as it is, so this drags after a press but hovers
    // after a release, which is how the tests show that a drag has ended.
    void drag(glm::vec2 p) { move(p); }
    std::optional<uint32_t> cursor() const {
        if (platform.cursors.empty()) return std::nullopt;
        return platform.cursors.back();
    }
    static uint32_t kind(CursorKind k) { return static_cast<uint32_t>(k); }
};

// The bar carries the trait and names the window as the element to move, so the flag is read from
// one and the position from the other. The first pass takes the window from (100, 100) to (130,
// 120); the second starts there and ends at (160, 140).
TEST_F(Grips, APressOnAMoveHandleOrItsTitleMovesTheWindow) {
    const ElementId window = placed("window", {100, 100}, {300, 200});
    const ElementId bar = placed("bar", {0, 0}, {300, 20}, window);
    ctx.set_trait<ui2::MoveHandleTrait>(bar, ui2::MoveHandleTrait{window, {}, false});
    const ElementId title = placed("title", {10, 2}, {100, 16}, bar);
    for (const glm::vec2 on : {glm::vec2{150, 5}, glm::vec2{20, 10}}) {  // the bar, then its title
        const glm::vec2 start = at(window).position;
        const glm::vec2 grab = start + on;
        press(grab);
        EXPECT_TRUE(ctx.trait<ui2::MoveHandleTrait>(bar).dragging) << grab.x;
        drag(grab + glm::vec2{30, 20});
        EXPECT_EQ(at(window).position, start + glm::vec2(30, 20)) << grab.x;
        EXPECT_EQ(cursor(), kind(CursorKind::Move));
        EXPECT_TRUE(ui.input_state().pointer_claimed);
        release(grab + glm::vec2{30, 20});
        EXPECT_FALSE(ctx.trait<ui2::MoveHandleTrait>(bar).dragging);
        drag(grab + glm::vec2{90, 90});
        EXPECT_EQ(at(window).position, start + glm::vec2(30, 20)) << "released: the window stays";
        // The next press is aimed from the moved window, so the computed boxes must catch up
        // first: the second grab is at (150, 130), while the bar's old box ends at y 120.
        ctx.update_layout();
    }
    (void)title;

    // A button in the bar keeps its press.
    const ElementId close = placed("close", {280, 2}, {16, 16}, bar);
    at(close).interactable = true;
    ui2::ButtonTrait b;
    b.on_click = [this, close] { clicks.push_back(close); };
    ctx.set_trait<ui2::ButtonTrait>(close, std::move(b));
    const glm::vec2 start = at(window).position;
    const glm::vec2 on_close = at(close).computed_position + glm::vec2{4, 4};
    press(on_close);
    // One pixel would show in the window's position if the handle had taken the press, yet it
    // keeps the pointer on the button.
    drag(on_close + glm::vec2{1, 1});
    release(on_close + glm::vec2{1, 1});
    EXPECT_EQ(at(window).position, start);
    EXPECT_EQ(clicks, (std::vector<ElementId>{close}));
}

TEST_F(Grips, AFingerDragsAHandleAndADestroyedTargetEndsTheDragQuietly) {
    const ElementId window = placed("window", {100, 100}, {300, 200});
    const ElementId bar = placed("bar", {0, 0}, {300, 20}, window);
    ctx.set_trait<ui2::MoveHandleTrait>(bar, ui2::MoveHandleTrait{window, {}, false});
    frame([](ui2::input::Input& i) { i.touch_down(3, 150, 105, 1.0f); });
    frame([](ui2::input::Input& i) { i.touch_move(3, 170, 125, 1.0f); });
    EXPECT_EQ(at(window).position, glm::vec2(120, 120));
    EXPECT_TRUE(ui.input_state().pointer_claimed);

    ctx.destroy(window);
    // The finger is still down here, so the claim has to go because the target is missing, not
    // because of the touch_up that follows.
    frame([](ui2::input::Input& i) { i.touch_move(3, 180, 135, 1.0f); });
    EXPECT_FALSE(ui.input_state().pointer_claimed) << "the drag ended with its elements";
    frame([](ui2::input::Input& i) { i.touch_up(3, 180, 135); });
    EXPECT_FALSE(ui.element_drag_handlers().move.is_active());
}

// The pane spans (100, 100) to (300, 200). The probes sit 5 pixels inside its corner and 2 pixels
// inside an edge; the last one is on no grip and gets the default cursor.
TEST_F(Grips, AResizeGripShowsItsCursorAndResizesByTheDrag) {
    const ElementId pane = resizable("pane", {100, 100}, {200, 100});
    // Hover: the corner, the right edge, the bottom edge, then inside.
    const std::pair<glm::vec2, CursorKind> hovers[] = {{{295, 195}, CursorKind::ResizeNWSE},
                                                       {{298, 150}, CursorKind::ResizeEW},
                                                       {{200, 198}, CursorKind::ResizeNS},
                                                       {{200, 150}, CursorKind::Default}};
    for (const auto& [p, want] : hovers) {
        move(p);
        EXPECT_EQ(cursor(), kind(want)) << p.x << "," << p.y;
    }
    press({298, 150});
    // The pointer moves by (40, 30), but a right-edge grip takes the horizontal part alone: 200 +
    // 40 gives 240.
    drag({338, 180});
    ctx.update_layout();
    EXPECT_EQ(at(pane).computed_size, glm::vec2(240, 100)) << "the right edge changes the width only";
    EXPECT_EQ(cursor(), kind(CursorKind::ResizeEW)) << "while dragging, away from the grip";
    release({338, 180});
    EXPECT_FALSE(ctx.trait<ui2::ResizableTrait>(pane).dragging);
    drag({400, 300});
    ctx.update_layout();
    EXPECT_EQ(at(pane).computed_size, glm::vec2(240, 100));
}

// Both bottom-right corners meet at (300, 200), so the press at (295, 195) falls on two resize
// grips and a move handle at once. Resize comes before move, and z 9 wins over z 1, so the upper
// pane grows from 150 by 50 to 160 by 60.
TEST_F(Grips, WhereGripsOverlapTheResizeGripWinsAndThenTheTopmost) {
    const ElementId window = placed("window", {100, 100}, {200, 100}, 0, 1);
    ctx.set_trait<ui2::MoveHandleTrait>(window, ui2::MoveHandleTrait{});
    ctx.set_trait<ui2::ResizableTrait>(window, ui2::ResizableTrait{});
    const ElementId above = resizable("above", {150, 150}, {150, 50}, 9);
    press({295, 195});  // both corners, inside the move handle
    EXPECT_TRUE(ctx.trait<ui2::ResizableTrait>(above).dragging);
    EXPECT_FALSE(ctx.trait<ui2::ResizableTrait>(window).dragging);
    EXPECT_FALSE(ctx.trait<ui2::MoveHandleTrait>(window).dragging);
    drag({305, 205});
    ctx.update_layout();
    EXPECT_EQ(at(above).computed_size, glm::vec2(160, 60));
    EXPECT_EQ(at(window).computed_position, glm::vec2(100, 100));
    release({305, 205});

    press({200, 120});  // no grip: the handle moves the window
    drag({210, 130});
    EXPECT_EQ(at(window).position, glm::vec2(110, 110));
    release({210, 130});
}

// Content 1000 high in a list of 400 leaves 600 to scroll, so half of the thumb's travel must give
// an offset of 300. Travel is read from the laid-out bar, so no thumb size is assumed.
TEST_F(Grips, DraggingAScrollbarThumbScrollsItsContainer) {
    const ElementId list = placed("list", {0, 100}, {300, 400});
    at(list).trait_bits |= ui2::ElementFlag::LayoutContainer;
    ui2::ScrollTrait s;
    s.flags = 1;
    ctx.set_trait<ui2::ScrollTrait>(list, std::move(s));
    placed("content", {0, 0}, {280, 1000}, list);
    ui2::ensure_scrollbars(ctx);
    ctx.update_layout();
    ui2::layout_scrollbars(ctx);
    ui2::set_scrollbar_thumb_refresh(ctx, [](ui2::UIContext& c, ElementId id) { ui2::sync_scrollbars_of(c, id); });
    const ElementId bar = ctx.trait<ui2::ScrollTrait>(list).v_scrollbar;
    ASSERT_NE(bar, 0u);
    const ui2::ScrollbarTrait& geometry = ctx.trait<ui2::ScrollbarTrait>(bar);
    const float travel = geometry.track.height - geometry.thumb.height;
    ASSERT_GT(travel, 0.0f);
    // Copied before the drag, because geometry refers to the live trait. The point is 5 pixels
    // below the thumb's top, and pressing there must not scroll.
    const glm::vec2 grab{geometry.thumb.x + 1, geometry.thumb.y + 5};

    press(grab);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(list).offset.y, 0.0f);
    drag(grab + glm::vec2{0, travel / 2});
    EXPECT_NEAR(ctx.trait<ui2::ScrollTrait>(list).offset.y, 300.0f, 0.01f);
    EXPECT_EQ(cursor(), kind(CursorKind::ResizeNS));
    release(grab + glm::vec2{0, travel / 2});
    // Back at the grab point a live drag would return the offset to 0, so an unchanged 300 shows
    // that the release ended it.
    drag(grab);
    EXPECT_NEAR(ctx.trait<ui2::ScrollTrait>(list).offset.y, 300.0f, 0.01f) << "released: no more scrolling";
}

TEST_F(Grips, DraggingASplitterDividerResizesItsPanes) {
    ui2::Element host;
    host.width = ui2::Size::fixed(600.0f);
    host.height = ui2::Size::fixed(400.0f);
    host.trait_bits |= ui2::ElementFlag::LayoutContainer;
    const ElementId parent = ctx.create(std::move(host), 0);
    ui2::SplitPaneConfig config;
    config.panes = {{200, 50, -1, false}, {200, 50, -1, true}};
    const ui2::SplitPaneResult split = ui2::split_pane(ctx, parent, config);
    ctx.update_layout();
    // The second pane's left edge lies within the divider's grab area, so it serves as the grab
    // point. Pulling it 60 to the right widens the first pane from 200 to 260.
    const float x = at(split.panes[1]).computed_position.x;
    move({x, 200});
    EXPECT_EQ(cursor(), kind(CursorKind::ResizeEW)) << "hovering the divider";
    press({x, 200});
    drag({x + 60, 200});
    ctx.update_layout();
    EXPECT_FLOAT_EQ(at(split.panes[0]).computed_size.x, 260.0f);
    EXPECT_EQ(cursor(), kind(CursorKind::ResizeEW));
    release({x + 60, 200});
    EXPECT_EQ(ctx.trait<ui2::SplitterTrait>(split.container).active_handle, -1);
    EXPECT_EQ(ui.focused_element(), 0u);
}

// Runs the same steps on a move and then on a resize: one step of (5, 5), the modal, and two more
// moves that must have no effect. The 5 pixels already applied stay, so cancelling does not undo
// them. The expected values use grab.x to tell which element was grabbed.
TEST_F(Grips, AModalOpeningMidDragCancelsIt) {
    const ElementId window = placed("window", {100, 100}, {300, 200});
    ctx.set_trait<ui2::MoveHandleTrait>(window, ui2::MoveHandleTrait{});
    const ElementId pane = resizable("pane", {500, 100}, {100, 100});
    for (const glm::vec2 grab : {glm::vec2{150, 150}, glm::vec2{595, 195}}) {
        const glm::vec2 window_at = at(window).position;
        const glm::vec2 pane_size = at(pane).computed_size;
        press(grab);
        drag(grab + glm::vec2{5, 5});
        // The modal lies away from both grabs, so the drag must end because a modal is registered,
        // not because something covers the pointer.
        const ElementId modal = placed("modal", {0, 500}, {50, 50}, 0, 10000);
        ui2::detail::register_modal(ctx, modal, true, false);
        drag(grab + glm::vec2{40, 40});
        drag(grab + glm::vec2{60, 60});
        ctx.update_layout();
        EXPECT_EQ(at(window).position, window_at + (grab.x < 500 ? glm::vec2(5, 5) : glm::vec2(0)));
        EXPECT_EQ(at(pane).computed_size, pane_size + (grab.x < 500 ? glm::vec2(0) : glm::vec2(5, 5)));
        EXPECT_FALSE(ctx.trait<ui2::MoveHandleTrait>(window).dragging);
        EXPECT_FALSE(ctx.trait<ui2::ResizableTrait>(pane).dragging);
        EXPECT_FALSE(ui.input_state().pointer_claimed);
        release(grab + glm::vec2{60, 60});
        ctx.destroy(modal);
        ctx.update_layout();
    }
}

// Labels and text inputs set in a real font.
class PointerText : public Grips {
protected:
    // The member text is declared before measure, so its fonts and engine exist when measure takes
    // them. Swapping the two declarations would hand over objects not yet constructed.
    PointerText() : measure(text.fonts, text.engine) {
        ui.set_text_measure(&measure);
        ui.set_text_layout_engine(&text.engine);
    }
    void SetUp() override {
        // The base call attaches the platform. After it, a font that failed to load stops the
        // test, since a fatal failure in SetUp skips the body.
        Grips::SetUp();
        ASSERT_TRUE(text.font.valid());
    }
    ui2::LabelTrait styled(std::string s) {
        ui2::LabelTrait l;
        l.text = std::move(s);
        l.style.family.regular = text.font;
        l.style.size = 14;
        return l;
    }
    ElementId label(std::string s, glm::vec2 pos) {
        const ElementId id = placed("label", pos, {300, 20});
        at(id).interactable = false;
        ui2::LabelTrait l = styled(std::move(s));
        l.selectable = 1;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    ElementId text_input(std::string s, glm::vec2 pos) {
        const ElementId id = placed("input", pos, {300, 24});
        at(id).interactable = true;
        ui2::TextInputTrait t;
        t.buffer.replace_all(s);
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(t));
        ctx.set_trait<ui2::LabelTrait>(id, styled(""));
        return id;
    }
    // A point over the caret stop of the byte, as the text is drawn.
    glm::vec2 over_label_byte(ElementId id, int32_t byte) {
        // Uses the start of the first line alone, so the label has to fit on one line. The half
        // pixel lands just past the caret stop and keeps that stop the nearest one.
        const ui2::CaretLayout& l = cache.layout_for(ctx, at(id), measure);
        return at(id).computed_position + glm::vec2(l.line_x[0] + l.index.x_of_offset(byte, 0) + 0.5f, l.top_offset + 2);
    }
    glm::vec2 over_input_byte(ElementId id, int32_t byte) {
        const ui2::CaretLayout& l = cache.layout_for(ctx, at(id), measure);
        // Caret stops are measured from the start of the text, so padding is added and the
        // horizontal scroll subtracted to get the drawn place.
        const ui2::TextInputTrait& t = ctx.trait<ui2::TextInputTrait>(id);
        return at(id).computed_position +
               glm::vec2(t.padding + l.index.x_of_offset(byte, 0) - t.scroll_offset.x + 0.5f, 12);
    }

    draw_test::TextStack text;
    ui2::text::EngineTextMeasure measure;
    ui2::CaretLayoutCache cache;
};

// In "alpha beta gamma" the word beta runs from byte 6 up to 10, and byte 7 lies inside it. The
// first click leaves an active but empty selection; the second, at the same point, widens it to
// the word.
TEST_F(PointerText, ADoubleClickInALabelSelectsTheWordUnderThePointer) {
    // The fixture's own platform drops clipboard text, so this test swaps in one that keeps it.
    ui2::input::NullUIInputPlatform clipboard;
    ui.set_platform(&clipboard);
    const ElementId words = label("alpha beta gamma", {10, 10});
    const ui2::TextSelectionHandler& selection = ui.text_selection_handler();
    click(over_label_byte(words, 7));
    EXPECT_TRUE(selection.cross.active);
    EXPECT_TRUE(selection.cross.collapsed());
    click(over_label_byte(words, 7));
    EXPECT_EQ(selection.cross.anchor, (ui2::SelectionPoint{static_cast<int32_t>(words), 6}));
    EXPECT_EQ(selection.cross.focus, (ui2::SelectionPoint{static_cast<int32_t>(words), 10}));
    EXPECT_EQ(selection.cross.selected_text(ctx), "beta");

    key(6, {ui2::input::Key::LeftCtrl});  // Ctrl+C
    EXPECT_EQ(clipboard.clipboard, "beta");
    move({500, 500});
    click({500, 500});  // a press elsewhere ends it
    EXPECT_FALSE(selection.cross.active);
}

// The words of "hello world" run from byte 0 to 5 and from 6 to 11. The anchor is the fixed end of
// a selection and the caret the moving one. Each step starts from the state the last one left.
TEST_F(PointerText, APressInATextInputPutsTheCaretUnderThePointer) {
    const ElementId field = text_input("hello world", {20, 300});
    const ui2::TextEditHandler& edit = ui.text_edit_handler();
    press(over_input_byte(field, 6));
    EXPECT_EQ(ui.focused_element(), field);
    EXPECT_TRUE(platform.text_input_active);
    EXPECT_EQ(edit.element, field);
    EXPECT_EQ(edit.caret, 6);
    EXPECT_EQ(edit.anchor, 6);
    drag(over_input_byte(field, 9));
    EXPECT_EQ(edit.anchor, 6);
    EXPECT_EQ(edit.caret, 9) << "the drag selects";
    release(over_input_byte(field, 9));
    drag(over_input_byte(field, 2));
    EXPECT_EQ(edit.caret, 9) << "released: the caret stays";

    // In the focused input: a press moves the caret, a double click selects the word.
    click(over_input_byte(field, 2));
    EXPECT_EQ(edit.caret, 2);
    EXPECT_EQ(edit.anchor, 2);
    click(over_input_byte(field, 2));
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.caret, 5);
    EXPECT_EQ(edit.granularity, ui2::SelectionGranularity::Word);

    // A triple click selects the line.
    click(over_input_byte(field, 2));
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.caret, 11);

    // A drag after a double click grows by words; Shift with a press extends.
    move({600, 600});
    // A whole second without a press ends the click series, so the next click counts as the first
    // again.
    frame({}, 1.0f);
    click(over_input_byte(field, 1));
    press(over_input_byte(field, 1));
    // The button is still down from the double click that selected 0 to 5. Byte 8 is inside the
    // second word, which is taken whole, so the caret goes to 11.
    drag(over_input_byte(field, 8));
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.caret, 11);
    release(over_input_byte(field, 8));
    frame({}, 1.0f);
    frame([&](ui2::input::Input& i) { i.set_key(ui2::input::Key::LeftShift, true); });
    click(over_input_byte(field, 3));
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.caret, 3);
}

// The renderer draws carets and selections from the frame's view; without
// it no caret and no selection would ever show.
TEST_F(PointerText, TheFrameViewShowsTheFocusedInputsCaretAndSelection) {
    const ElementId field = text_input("hello world", {20, 300});
    // Fetched once before any input and read again after each step, so the test also relies on the
    // view being updated in place.
    const ui2::TextSelectionView* view = ui.text_edit_state();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->caret_present);

    press(over_input_byte(field, 6));
    drag(over_input_byte(field, 9));
    EXPECT_TRUE(view->applies_to(field));
    EXPECT_TRUE(view->caret_on) << "a caret that just moved shows";
    EXPECT_EQ(view->caret_byte, 9);
    ASSERT_EQ(view->selection_rect_count, 1u);
    // Takes off the half pixel that over_input_byte adds, which leaves the exact caret stops. The
    // drag went right from byte 6 to 9, so the caret sits at the rectangle's right end.
    const float left = over_input_byte(field, 6).x - 0.5f;
    const float right = over_input_byte(field, 9).x - 0.5f;
    EXPECT_FLOAT_EQ(view->selection_rects[0].x, left);
    EXPECT_FLOAT_EQ(view->selection_rects[0].width, right - left);
    EXPECT_FLOAT_EQ(view->caret_x, right);
    release(over_input_byte(field, 9));

    click({600, 100});  // a press on nothing blurs the input
    EXPECT_EQ(ui.focused_element(), 0u);
    EXPECT_FALSE(view->caret_present);
    EXPECT_EQ(view->selection_rect_count, 0u);
}

// Text that arrives after the user pressed in the input again would land
// where they no longer look, even when the caret came back to the same byte.
TEST_F(PointerText, APressInTheEditedInputDropsAPendingInsertion) {
    const ElementId field = text_input("hello world", {20, 300});
    click(over_input_byte(field, 2));
    // Without this pause the press below would make a double click and select "hello", with the
    // caret at 5 instead of 2.
    frame({}, 1.0f);
    ui2::TextEditHandler& edit = ui.text_edit_handler();
    const uint32_t ticket = edit.begin_deferred_insert(ctx, field);
    ASSERT_NE(ticket, 0u);
    press(over_input_byte(field, 2));
    EXPECT_EQ(edit.caret, 2);
    EXPECT_FALSE(edit.deferred_insert_pending());
    EXPECT_FALSE(edit.deliver_deferred_insert(ctx, field, ticket, "late"));
    release(over_input_byte(field, 2));
    EXPECT_EQ(ctx.trait<ui2::TextInputTrait>(field).buffer.text(), "hello world");
}

TEST_F(PointerText, ASelectionAcrossLabelsListsTheScopeAndHighlightsBoth) {
    ui2::Element s;
    s.name = "scope";
    s.trait_bits |= ui2::ElementFlag::SelectionScope;
    s.width = ui2::Size::fixed(400);
    s.height = ui2::Size::fixed(100);
    const ElementId scope = ctx.create(std::move(s), 0);
    const ElementId first = label("alpha beta", {10, 10});
    const ElementId second = label("gamma delta", {10, 40});
    // The labels were laid out at the root, so moving them into the scope calls for a new layout
    // before any aiming.
    ctx.set_parent(first, scope);
    ctx.set_parent(second, scope);
    ctx.update_layout();

    press(over_label_byte(first, 2));
    drag(over_label_byte(second, 3));
    const ui2::TextSelectionView& view = *ui.text_edit_state();
    EXPECT_EQ(view.scope_list, (std::vector<ElementId>{first, second}));
    ASSERT_TRUE(view.cross_range.valid);
    // Collects one id per rectangle, so the comparison demands exactly one highlight for each
    // label, in scope order.
    std::vector<ElementId> lit;
    for (const ui2::LabelHighlightRect& h : view.label_highlights) lit.push_back(h.element);
    EXPECT_EQ(lit, (std::vector<ElementId>{first, second}));
    release(over_label_byte(second, 3));

    // Shift+Right at the end of the first label steps into the second one.
    ui2::TextSelectionHandler& selection = ui.text_selection_handler();
    // Byte 10 is the end of "alpha beta". The step lands on byte 0 of the next label, so crossing
    // over uses up the key press.
    selection.cross.focus = {static_cast<int32_t>(first), 10};
    key(79, {ui2::input::Key::LeftShift});
    EXPECT_EQ(selection.cross.focus, (ui2::SelectionPoint{static_cast<int32_t>(second), 0}));
}

// Newlines count as bytes: "one" runs from 0 to 3, "two" from 4 to 7 and "three" from 8 to 13. A
// press far to the right goes to the end of its line, before the newline; one below the text goes
// to the last line.
TEST_F(PointerText, APressInAMultilineInputFindsTheLineUnderThePointer) {
    const ElementId field = placed("notes", {20, 100}, {300, 200});
    at(field).interactable = true;
    ui2::TextInputTrait t;
    t.buffer.replace_all("one\ntwo\nthree");
    t.multiline = true;
    ctx.set_trait<ui2::TextInputTrait>(field, std::move(t));
    ctx.set_trait<ui2::LabelTrait>(field, styled(""));
    const float line = ui2::text::multiline_model_for(ctx, at(field), text.engine).visual_line_height;
    ASSERT_GT(line, 1.0f);
    const glm::vec2 origin = at(field).computed_position + glm::vec2(ctx.trait<ui2::TextInputTrait>(field).padding);
    struct Case {
        glm::vec2 at;
        int32_t caret;
    };
    const Case cases[] = {{{0.5f, 0.5f * line}, 0},      {{250.0f, 1.5f * line}, 7},  // end of "two"
                          {{0.5f, 2.5f * line}, 8},      {{250.0f, 9.0f * line}, 13},  // below the last line
                          {{0.5f, 1.5f * line}, 4}};
    for (const Case& c : cases) {
        click(origin + c.at);
        frame({}, 1.0f);
        EXPECT_EQ(ui.focused_element(), field);
        EXPECT_EQ(ui.text_edit_handler().caret, c.caret) << c.at.x << "," << c.at.y;
    }
}

// A wrapping input keeps its wrap width through sub-pixel size changes, so a
// long text is not laid out again for them; a real change re-wraps it.
TEST_F(PointerText, AWrappingInputFollowsItsWidthOnlyPastHalfAPixel) {
    // The wrap width is the element's width less the padding on both sides: 300 - 2 * 4 = 292.
    const ElementId field = placed("notes", {20, 100}, {300, 200});
    at(field).interactable = true;
    ui2::TextInputTrait t;
    t.buffer.replace_all("one two three four five six seven eight nine ten");
    t.multiline = true;
    t.padding = 4.0f;
    ctx.set_trait<ui2::TextInputTrait>(field, std::move(t));
    ctx.set_trait<ui2::LabelTrait>(field, styled(""));
    click(at(field).computed_position + glm::vec2(10, 10));
    ASSERT_EQ(ui.focused_element(), field);
    const ui2::TextInputTrait& input = ctx.trait<ui2::TextInputTrait>(field);
    auto model_width = [&] { return ui2::text::multiline_model_for(ctx, at(field), text.engine).params.wrap_width; };
    EXPECT_FLOAT_EQ(input.wrap_width, 292.0f);

    struct Case {
        float width;
        float wrap;
    };
    // The order matters, because each width is compared with the one kept so far. 300.3 and 299.6
    // give 292.3 and 291.6, within half a pixel of 292, so it stays. 301 gives 293, which is
    // taken; 300.6 then gives 292.6, close enough to 293 to keep that.
    const Case cases[] = {{300.3f, 292.0f}, {299.6f, 292.0f}, {301.0f, 293.0f}, {300.6f, 293.0f}, {250.0f, 242.0f}};
    for (const Case& c : cases) {
        at(field).width = ui2::Size::fixed(c.width);
        // The width is written straight into the element, so the layout must be told of it; the
        // input frame afterwards picks up the result.
        ctx.mark_dirty(field, ui2::Dirty::Layout);
        ctx.update_layout();
        frame({}, 1.0f);
        EXPECT_FLOAT_EQ(input.wrap_width, c.wrap) << "width " << c.width;
        EXPECT_FLOAT_EQ(model_width(), c.wrap) << "width " << c.width;
    }

    // With wrapping off, the stored width is 0 in the trait and in the model.
    ui2::text::set_text_input_wrap(ctx, field, false);
    frame({}, 1.0f);
    EXPECT_EQ(input.wrap_width, 0.0f);
    EXPECT_EQ(model_width(), 0.0f);
}

}  // namespace
