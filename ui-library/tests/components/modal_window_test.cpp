/*
 * Checks the framed window that open_modal_window builds on top of a plain modal: title bar,
 * title, close button, size rule and behaviour when the viewport changes. Tests open a window from
 * a small config, then read its elements by the returned ids. Resizing and dragging are imitated
 * by writing width or position straight into the element, after which set_viewport_size triggers
 * the new fit. SizeRule tests the arithmetic alone, through WindowBounds::fit.
 */
#include "ui2/containers/modal_window.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"

namespace {

class ModalWindowTest : public ::testing::Test {
protected:
    ModalWindowTest() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1200.0f, 800.0f});
        ctx.update_layout();
    }
    ui2::ModalWindowConfig config(const std::string& id = "recover") {
        ui2::ModalWindowConfig c;
        c.id = id;
        c.title = "Recover documents";
        return c;
    }
    // Reads the size set on the element, not the computed one; windows sized by a fraction store
    // pixels here too, such as 600 for half of 1200.
    glm::vec2 size_of(uint32_t id) {
        const ui2::Element& e = *ctx.find_element(id);
        return {e.width.value, e.height.value};
    }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;
};

TEST_F(ModalWindowTest, BuildsTheFramedWindow) {
    const ui2::ModalWindowIds ids = ui2::open_modal_window(ctx, config(), {});
    ASSERT_NE(ids.window, 0u);
    EXPECT_EQ(ctx.find_element(ids.window)->name, "recover");
    EXPECT_EQ(ctx.find_element(ids.title_bar)->name, "recover_title_bar");
    EXPECT_EQ(ctx.find_element(ids.title)->name, "recover_title");
    EXPECT_EQ(ctx.find_element(ids.close_button)->name, "recover_close");
    EXPECT_EQ(ctx.parent_of(ids.window)->id, ids.overlay);
    EXPECT_FLOAT_EQ(ctx.find_element(ids.title_bar)->computed_size.y, 30.0f);
    EXPECT_FLOAT_EQ(ctx.find_element(ids.close_button)->computed_size.x, 30.0f);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ids.close_button).label, "\xC3\x97");
    EXPECT_EQ(ctx.trait<ui2::TooltipTrait>(ids.close_button).text, "Close");
    // Dragging the bar moves the whole window, so the handle points at the window and not at
    // itself.
    EXPECT_EQ(ctx.trait<ui2::MoveHandleTrait>(ids.title_bar).target, ids.window);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(ids.title).text, "Recover documents");
    EXPECT_EQ(size_of(ids.window), glm::vec2(400.0f, 300.0f));

    ui2::ModalWindowConfig named = config("other");
    named.window_name = "other_window";
    EXPECT_EQ(ctx.find_element(ui2::open_modal_window(ctx, named, {}).window)->name, "other_window");
}

TEST_F(ModalWindowTest, SizeRule) {
    struct Case {
        ui2::detail::WindowBounds b;
        glm::vec2 view, want;
    };
    ui2::detail::WindowBounds fraction;
    fraction.relative = true;
    fraction.width_fraction = 0.5f;
    fraction.height_fraction = 0.5f;
    ui2::detail::WindowBounds big;
    big.width = 5000;
    big.height = 5000;
    ui2::detail::WindowBounds limited = big;
    limited.max_width = 300;
    limited.max_height = 10;
    limited.min_height = 50;  // a maximum below the minimum is raised to it
    ui2::detail::WindowBounds small;
    small.width = 10;
    small.height = 10;
    small.min_width = 120;
    small.min_height = 80;
    // The order of the limits decides the results. The fraction gives 0.5 * 1200 = 600. The
    // minimum beats the maximum (10 becomes 50), the viewport beats the minimum (120 x 80 shrinks
    // to 100 x 60), and a viewport of 0 or less still leaves 1 x 1.
    const Case cases[] = {
        {fraction, {1200, 800}, {600, 400}},
        {big, {1200, 800}, {1200, 800}},
        {limited, {1200, 800}, {300, 50}},
        {small, {1200, 800}, {120, 80}},
        {small, {100, 60}, {100, 60}},
        {big, {0, -5}, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.b.fit(c.view), c.want) << c.view.x << "x" << c.view.y;
}

TEST_F(ModalWindowTest, FollowsTheRootUnlessTheUserResizedIt) {
    ui2::ModalWindowConfig c = config();
    c.size_is_fraction = true;
    const ui2::ModalWindowIds a = ui2::open_modal_window(ctx, c, {});
    const ui2::ModalWindowIds b = ui2::open_modal_window(ctx, c, {});
    EXPECT_EQ(size_of(a.window), glm::vec2(600.0f, 400.0f));
    ctx.find_element(b.window)->width = ui2::Size::fixed(700.0f);  // the user resized b
    ctx.set_viewport_size({1600.0f, 1000.0f});
    EXPECT_EQ(size_of(a.window), glm::vec2(800.0f, 500.0f));
    // Changing the width alone freezes both axes: the height keeps 400 rather than going to half
    // of 1000.
    EXPECT_EQ(size_of(b.window), glm::vec2(700.0f, 400.0f));
}

TEST_F(ModalWindowTest, ResizableWindowStaysWhereTheUserPutIt) {
    ctx.set_viewport_size({100.0f, 60.0f});
    ui2::ModalWindowConfig c = config();
    c.modal.resizable = true;
    const ui2::ModalWindowIds small = ui2::open_modal_window(ctx, c, {});
    EXPECT_EQ(size_of(small.window), glm::vec2(100.0f, 60.0f));
    // The minimum shrinks with the window; the usual 120 x 80 would be larger than the window
    // itself.
    EXPECT_EQ(ctx.trait<ui2::ResizableTrait>(small.window).min_size, glm::vec2(100.0f, 60.0f));
    ui2::close_modal(ctx, small.overlay);

    ctx.set_viewport_size({1200.0f, 800.0f});
    const ui2::ModalWindowIds w = ui2::open_modal_window(ctx, c, {});
    EXPECT_EQ(ctx.find_element(w.window)->position, glm::vec2(400.0f, 250.0f));
    ctx.find_element(w.window)->position = {900.0f, 600.0f};  // dragged by the title bar
    ctx.set_viewport_size({1100.0f, 800.0f});
    // The largest position that keeps the window inside: 1100 - 400 = 700 and 800 - 300 = 500.
    EXPECT_EQ(ctx.find_element(w.window)->position, glm::vec2(700.0f, 500.0f));  // pushed back inside
    EXPECT_EQ(ctx.trait<ui2::ResizableTrait>(w.window).min_size, glm::vec2(120.0f, 80.0f));
}

TEST_F(ModalWindowTest, CloseButtonAsksFirst) {
    bool allow = false;
    int closed = 0;
    ui2::ModalCallbacks cb;
    cb.on_close_requested = [&] { return allow; };
    cb.on_close = [&] { ++closed; };
    const ui2::ModalWindowIds ids = ui2::open_modal_window(ctx, config(), cb);
    ctx.trait<ui2::ButtonTrait>(ids.close_button).on_click();
    EXPECT_TRUE(ctx.contains(ids.window));
    allow = true;
    ctx.trait<ui2::ButtonTrait>(ids.close_button).on_click();
    EXPECT_FALSE(ctx.contains(ids.window));
    EXPECT_EQ(closed, 1);

    ui2::ModalWindowConfig broken = config("broken");
    // Destroying the bar from its own callback makes the window impossible to finish: the ids are
    // 0, nothing stays registered, and on_close runs once more, taking closed from 1 to 2.
    broken.build_title_bar = [](ui2::UIContext& c, unsigned bar) { c.destroy(bar); };
    const ui2::ModalWindowIds none = ui2::open_modal_window(ctx, broken, cb);
    EXPECT_EQ(none.overlay, 0u);
    EXPECT_EQ(none.window, 0u);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
}

TEST_F(ModalWindowTest, ExtraTitleBarElementsSitBeforeTheCloseButton) {
    ui2::ModalWindowConfig c = config();
    // Parent 0 means the default parent, which is the title bar while this callback runs.
    c.build_title_bar = [](ui2::UIContext& ctx, unsigned) { ctx.create("pin", 0); };
    const ui2::ModalWindowIds ids = ui2::open_modal_window(ctx, c, {});
    const std::vector<uint32_t>& kids = ctx.find_element(ids.title_bar)->children;
    ASSERT_EQ(kids.size(), 3u);
    // Child entries go through element_at and not find_element, so they are not to be compared
    // with ids directly.
    EXPECT_EQ(ctx.element_at(kids[1])->name, "pin");
    EXPECT_EQ(ctx.element_at(kids[2])->id, ids.close_button);
}

}  // namespace
