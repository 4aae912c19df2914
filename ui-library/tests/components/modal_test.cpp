/*
 * Opens modals on a real UIContext and checks how they stack, where they are placed, how they
 * close and what they leave behind. The fixture lays out a 1000 x 800 viewport, and open() wraps
 * open_modal with a fixed-size dialog and a close counter. Tests keep the returned overlay and
 * content ids and look elements up through them; once a modal may be gone, they ask contains()
 * first.
 */
#include "ui2/containers/modal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

class ModalTest : public ::testing::Test {
protected:
    // No test updates the layout again after opening, so the computed positions checked below have
    // to be current once open_modal returns.
    ModalTest() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1000.0f, 800.0f});
        ctx.update_layout();
    }
    static ui2::BuildResult dialog(ui2::Size w = ui2::Size::fixed(400.0f), ui2::Size h = ui2::Size::fixed(300.0f)) {
        ui2::ElementBuilder b;
        b.name("dialog").width(w).height(h);
        return b.build();
    }
    ui2::ModalIds open(ui2::ModalConfig config = {}, ui2::ModalCallbacks cb = {}) {
        if (!cb.on_close) cb.on_close = [this] { ++closed; };
        return ui2::open_modal(ctx, dialog(), config, cb);
    }
    const ui2::Element& el(uint32_t id) { return *ctx.find_element(id); }

    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    int closed = 0;
};

// Ordinary overlays are 16384 apart, starting at 10000: 10000, 26384, 42768. A topmost overlay
// sits far above them and takes no step in that sequence, so d, opened after c, continues from b.
// The top modal is the last one opened: d, although c has the larger z_order.
TEST_F(ModalTest, OverlaysStackInTheirBands) {
    const ui2::ModalIds a = open();
    EXPECT_EQ(el(a.overlay).name, "modal_overlay_0");
    EXPECT_EQ(el(a.overlay).z_order, 10000);
    EXPECT_EQ(el(a.overlay).width, ui2::Size::fill(1.0f));
    EXPECT_TRUE(el(a.overlay).interactable);
    EXPECT_EQ(el(a.overlay).panel_color, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(ctx.parent_of(a.content)->id, a.overlay);
    EXPECT_EQ(el(a.content).z_order, 1);
    // Centred.
    EXPECT_FLOAT_EQ(el(a.content).computed_position.x, 300.0f);
    EXPECT_FLOAT_EQ(el(a.content).computed_position.y, 250.0f);

    const ui2::ModalIds b = open();
    EXPECT_EQ(el(b.overlay).name, "modal_overlay_1");
    EXPECT_EQ(el(b.overlay).z_order, 26384);
    ui2::ModalConfig top;
    top.topmost = true;
    const ui2::ModalIds c = open(top);
    EXPECT_EQ(el(c.overlay).z_order, 1817360);
    const ui2::ModalIds d = open();
    EXPECT_EQ(el(d.overlay).z_order, 26384 + 16384);
    EXPECT_EQ(ui2::open_modal_count(ctx), 4u);
    EXPECT_EQ(ui2::top_modal(ctx), d.overlay);
    EXPECT_TRUE(ui2::ModalStack::is_blocked_by_modal(ctx, ctx.create("beneath", 0)));

    ui2::close_all_modals(ctx);
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
    EXPECT_EQ(el(open().overlay).name, "modal_overlay_4");  // names are never reused
}

TEST_F(ModalTest, PlacementFollowsTheConfig) {
    struct Case {
        bool resizable;
        std::optional<float> top;
        ui2::Size w, h;
        glm::vec2 at;
    };
    // A top offset replaces y alone; x stays centred. Content larger than the viewport is pinned
    // to 0: centring a width of 2000 would give (1000 - 2000) / 2 = -500 and push the left edge
    // out of view. The last row shows that the offset works without resizable too.
    const Case cases[] = {
        {true, std::nullopt, ui2::Size::fixed(400), ui2::Size::fixed(300), {300, 250}},
        {true, 40.0f, ui2::Size::fixed(400), ui2::Size::fixed(300), {300, 40}},
        {true, std::nullopt, ui2::Size::fixed(2000), ui2::Size::fixed(900), {0, 0}},
        {false, 40.0f, ui2::Size::fixed(400), ui2::Size::fixed(300), {300, 40}},
    };
    for (const Case& c : cases) {
        ui2::ModalConfig config;
        config.resizable = c.resizable;
        config.top_offset = c.top;
        const ui2::ModalIds ids = ui2::open_modal(ctx, dialog(c.w, c.h), config, {});
        EXPECT_EQ(el(ids.content).computed_position, c.at) << c.resizable << " " << c.top.value_or(-1);
        if (c.resizable) {
            const ui2::ResizableTrait& r = ctx.trait<ui2::ResizableTrait>(ids.content);
            EXPECT_EQ(r.min_size, glm::vec2(120.0f, 80.0f));
        }
        ui2::close_modal(ctx, ids.overlay);
    }
    ui2::ModalConfig config;
    config.resizable = true;
    // One non-Fixed axis is enough for the warning: the height is Fixed, but a fit width gives no
    // number to centre with.
    ui2::open_modal(ctx, dialog(ui2::Size::fit(), ui2::Size::fixed(10)), config, {});
    EXPECT_TRUE(log.has(2, "ResizableTrait: resizable modal content has non-Fixed size; using root/2. Set a Fixed "
                           "size for a predictable position."));
}

TEST_F(ModalTest, ClosingPathsAndVetoes) {
    bool allow = false;
    ui2::ModalCallbacks cb;
    cb.on_close = [this] { ++closed; };
    cb.on_close_requested = [&] { return allow; };
    ui2::ModalConfig config;
    config.close_on_backdrop_click = true;
    const ui2::ModalIds a = open(config, cb);
    ctx.trait<ui2::ButtonTrait>(a.overlay).on_click();
    EXPECT_TRUE(ui2::handle_modal_escape(ctx));  // vetoed, still handled
    EXPECT_TRUE(ctx.contains(a.overlay));
    allow = true;
    ui2::install_modal_hooks();
    ui2::InputState esc;
    esc.escape_pressed = true;
    EXPECT_TRUE(ui2::runtime::widget_hooks().modal_dismissal(ctx, esc));
    // The hook table is reached without a context, so an entry left here would stay set for tests
    // that run later.
    ui2::runtime::widget_hooks().modal_dismissal = nullptr;
    EXPECT_FALSE(ctx.contains(a.overlay));
    EXPECT_EQ(closed, 1);
    ui2::close_modal(ctx, a.overlay);
    EXPECT_EQ(closed, 1);

    // A lower modal that allows Escape stays while the top one refuses it.
    const ui2::ModalIds low = open();
    ui2::ModalConfig stubborn;
    stubborn.close_on_escape = false;
    const ui2::ModalIds high = open(stubborn);
    // False, unlike the veto above: the top modal doesn't take Escape at all, and the key is not
    // passed down to low.
    EXPECT_FALSE(ui2::handle_modal_escape(ctx));
    EXPECT_TRUE(ctx.contains(low.overlay));
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(high.overlay));  // no backdrop click

    // Destroyed by other code: no on_close, registration dropped with a warning.
    ctx.destroy(high.overlay);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ui2::top_modal(ctx), low.overlay);

    // on_close may open the next modal.
    ui2::ModalCallbacks chain;
    uint32_t next = 0;
    // Runs as part of closing first. The new modal must survive the rest of that close and end up
    // above low, which is still open.
    chain.on_close = [&] { next = open().overlay; };
    const ui2::ModalIds first = open({}, chain);
    ui2::close_modal(ctx, first.overlay);
    EXPECT_EQ(ui2::top_modal(ctx), next);

    // Drops the bookkeeping only: the count falls to 0 while the overlay element stays in the
    // tree.
    ui2::reset_modal_state(ctx);
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
    EXPECT_TRUE(ctx.contains(next));
}

TEST_F(ModalTest, APressOutsideEveryModalCountsAsABackdropClick) {
    bool allow = false;
    ui2::ModalCallbacks cb;
    cb.on_close = [this] { ++closed; };
    cb.on_close_requested = [&] { return allow; };
    ui2::ModalConfig config;
    config.close_on_backdrop_click = true;
    const ui2::ModalIds backdrop = open(config, cb);
    // Obeys the same veto as a click on the overlay: on_close_requested is asked and can refuse.
    ui2::ModalStack::dismiss_on_outside_press(ctx);
    EXPECT_TRUE(ctx.contains(backdrop.overlay)) << "vetoed";
    allow = true;
    ui2::ModalStack::dismiss_on_outside_press(ctx);
    EXPECT_FALSE(ctx.contains(backdrop.overlay));
    EXPECT_EQ(closed, 1);

    const ui2::ModalIds plain = open();
    ui2::ModalStack::dismiss_on_outside_press(ctx);
    EXPECT_TRUE(ctx.contains(plain.overlay));
    EXPECT_EQ(closed, 1);
}

TEST_F(ModalTest, ContentDestroyedByItsCreationCallbackClosesTheModal) {
    ui2::BuildResult content = dialog();
    // Destroys the content while open_modal is still at work, so opening has to notice that its
    // own element vanished.
    content.on_created = [](ui2::UIContext& c, unsigned id) { c.destroy(id); };
    ui2::ModalCallbacks cb;
    cb.on_close = [this] { ++closed; };
    const ui2::ModalIds ids = ui2::open_modal(ctx, std::move(content), {}, cb);
    // Zero ids report the failure, and on_close still runs once, so a caller waiting for the end
    // is told.
    EXPECT_EQ(ids.overlay, 0u);
    EXPECT_EQ(ids.content, 0u);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
    EXPECT_EQ(ctx.default_parent(), 0u);
}

}  // namespace
