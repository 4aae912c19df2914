#include "ui2/containers/toast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

using ui2::ToastDismissReason;

class ToastTest : public ::testing::Test {
protected:
    ToastTest() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        ctx.set_viewport_size({800.0f, 600.0f});
        ctx.update_layout();
    }

    uint32_t show(ui2::ToastPosition position, float duration = 0.0f, bool persistent = false, std::string message = "Saved") {
        ui2::ToastConfig c;
        c.message = std::move(message);
        c.position = position;
        c.duration_ms = duration;
        c.persistent = persistent;
        ui2::ToastCallbacks cb;
        cb.on_dismiss = [this, n = next++](ToastDismissReason r) { reasons.emplace_back(n, r); };
        return ui2::show_toast(ctx, c, std::move(cb));
    }

    void tick(float seconds) {
        ui2::InputState s;
        s.frame_time = seconds;
        ui2::update_toasts(ctx, s);
    }

    glm::vec4 rect(uint32_t id) {
        const ui2::Element& e = *ctx.find_element(id);
        return {e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
    }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    int next = 0;
    std::vector<std::pair<int, ToastDismissReason>> reasons;
};

TEST_F(ToastTest, ToastsStackFromTheirCorner) {
    const uint32_t a = show(ui2::ToastPosition::BottomRight);
    const uint32_t b = show(ui2::ToastPosition::BottomRight);
    const uint32_t c = show(ui2::ToastPosition::BottomRight);
    const float h = rect(a).w;
    EXPECT_GE(h, 56.0f);
    EXPECT_FLOAT_EQ(rect(a).z, 280.0f);
    EXPECT_FLOAT_EQ(rect(a).x, 800.0f - 12.0f - 280.0f);
    EXPECT_FLOAT_EQ(rect(a).y, 600.0f - 12.0f - h);
    EXPECT_FLOAT_EQ(rect(b).y, rect(a).y - 8.0f - h);
    EXPECT_FLOAT_EQ(rect(c).y, rect(b).y - 8.0f - h);
    EXPECT_EQ(ctx.find_element(a)->computed_z, ui2::kToastZ);

    const uint32_t d = show(ui2::ToastPosition::TopLeft);
    const uint32_t e = show(ui2::ToastPosition::TopLeft);
    EXPECT_FLOAT_EQ(rect(d).x, 12.0f);
    EXPECT_FLOAT_EQ(rect(d).y, 12.0f);
    EXPECT_FLOAT_EQ(rect(e).y, 12.0f + h + 8.0f);

    const uint32_t f = show(ui2::ToastPosition::Center);
    const uint32_t g = show(ui2::ToastPosition::Center);
    EXPECT_FLOAT_EQ(rect(f).x, (800.0f - 280.0f) / 2.0f);
    EXPECT_FLOAT_EQ(rect(f).y, (600.0f - h) / 2.0f);
    EXPECT_FLOAT_EQ(rect(g).y, rect(f).y + h + 8.0f);

    // A window resize moves them on the next frame.
    ctx.set_viewport_size({1000.0f, 700.0f});
    tick(0.0f);
    EXPECT_FLOAT_EQ(rect(a).x, 1000.0f - 12.0f - 280.0f);
    EXPECT_FLOAT_EQ(rect(a).y, 700.0f - 12.0f - h);
}

TEST_F(ToastTest, ExpiryKeepsTheSurvivorsInTheirPlaces) {
    const uint32_t a = show(ui2::ToastPosition::BottomRight, 1000.0f);
    const uint32_t b = show(ui2::ToastPosition::BottomRight, 5000.0f);
    const uint32_t c = show(ui2::ToastPosition::BottomRight, 5000.0f);
    const uint32_t d = show(ui2::ToastPosition::BottomRight, 5000.0f);
    const float h = rect(a).w;
    tick(1.5f);
    EXPECT_FALSE(ctx.contains(a));
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], std::make_pair(0, ToastDismissReason::Expired));
    // b moves into a's place; c and d follow in their order.
    EXPECT_FLOAT_EQ(rect(b).y, 600.0f - 12.0f - h);
    EXPECT_FLOAT_EQ(rect(c).y, rect(b).y - 8.0f - h);
    EXPECT_FLOAT_EQ(rect(d).y, rect(c).y - 8.0f - h);
}

TEST_F(ToastTest, DurationsAndPersistence) {
    const uint32_t quick = show(ui2::ToastPosition::TopRight, -5.0f);  // the theme's 3000 ms
    const uint32_t kept = show(ui2::ToastPosition::TopRight, 10.0f, true);
    EXPECT_TRUE(ui2::has_running_toasts(ctx));
    tick(2.9f);
    EXPECT_TRUE(ctx.contains(quick));
    tick(0.2f);
    EXPECT_FALSE(ctx.contains(quick));
    EXPECT_TRUE(ctx.contains(kept));
    EXPECT_FALSE(ui2::has_running_toasts(ctx));
    tick(100.0f);
    EXPECT_EQ(ui2::toast_count(ctx), 1);
}

TEST_F(ToastTest, EveryEndHasItsReason) {
    ui2::ToastConfig c;
    c.message = "Lost lines";
    c.closable = true;
    c.persistent = true;
    std::vector<ToastDismissReason> got;
    ui2::ToastCallbacks cb;
    cb.on_dismiss = [&](ToastDismissReason r) { got.push_back(r); };
    const uint32_t closable = ui2::show_toast(ctx, c, cb);
    const ui2::ElementId close = ctx.find_descendant(closable, "toast_close");
    ASSERT_NE(close, 0u);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(close).label, "\xC3\x97");
    ctx.trait<ui2::ButtonTrait>(close).on_click();
    EXPECT_EQ(got, (std::vector<ToastDismissReason>{ToastDismissReason::Closed}));
    EXPECT_FALSE(ctx.contains(closable));

    const uint32_t other = ui2::show_toast(ctx, c, cb);
    ui2::dismiss_toast(ctx, other);
    EXPECT_EQ(got.back(), ToastDismissReason::Dismissed);

    const uint32_t destroyed = ui2::show_toast(ctx, c, cb);
    ctx.destroy(destroyed);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(ui2::toast_count(ctx), 0);

    ui2::show_toast(ctx, c, cb);
    ui2::show_toast(ctx, c, cb);
    ui2::dismiss_toast(ctx, 0);
    ui2::dismiss_toast(ctx, 987654);
    EXPECT_EQ(ui2::toast_count(ctx), 2);
    ui2::dismiss_all_toasts(ctx);
    EXPECT_EQ(ui2::toast_count(ctx), 0);
    EXPECT_EQ(got.size(), 4u);
}

TEST_F(ToastTest, StructureFollowsTheConfig) {
    ui2::ToastConfig plain;
    plain.message = "Plain";
    const uint32_t a = ui2::show_toast(ctx, plain, {});
    const ui2::ElementId content = ctx.find_descendant(a, "toast_content");
    const ui2::ElementId message = ctx.find_descendant(a, "toast_message");
    EXPECT_EQ(ctx.parent_of(message)->id, content);
    EXPECT_EQ(ctx.find_descendant(a, "toast_close"), 0u);
    EXPECT_EQ(ctx.find_descendant(a, "toast_action_row"), 0u);
    EXPECT_EQ(ctx.find_element(a)->panel_color, ui2::context_theme(ctx).color_accent);

    ui2::ToastConfig rich = plain;
    rich.kind = ui2::ToastKind::Error;
    rich.closable = true;
    rich.action_label = "Details";
    int actions = 0;
    ui2::ToastCallbacks cb;
    cb.on_action = [&] { ++actions; };
    const uint32_t b = ui2::show_toast(ctx, rich, std::move(cb));
    EXPECT_EQ(ctx.find_element(b)->panel_color, ui2::context_theme(ctx).color_accent_danger);
    EXPECT_NE(ctx.find_descendant(b, "toast_message_row"), 0u);
    const ui2::ElementId action = ctx.find_descendant(b, "toast_action");
    ASSERT_NE(action, 0u);
    ctx.trait<ui2::ButtonTrait>(action).on_click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(ctx.contains(b));
}

TEST_F(ToastTest, LongerMessageGrowsAndRestacks) {
    const uint32_t a = show(ui2::ToastPosition::TopLeft, 0.0f, true, "Short");
    const uint32_t b = show(ui2::ToastPosition::TopLeft, 0.0f, true, "Short");
    const float before = rect(a).w;
    ui2::update_toast_message(ctx, a, std::string(400, 'w') + " and more words to wrap over several lines");
    EXPECT_GT(rect(a).w, before);
    EXPECT_FLOAT_EQ(rect(b).y, 12.0f + rect(a).w + 8.0f);
    ui2::update_toast_message(ctx, 0, "ignored");
}

TEST_F(ToastTest, HooksDriveTheRuntime) {
    ui2::install_toast_hooks();
    show(ui2::ToastPosition::TopLeft, 100.0f);
    EXPECT_TRUE(ui2::runtime::widget_hooks().any_toast_running(ctx));
    ui2::InputState s;
    s.frame_time = 1.0f;
    ui2::runtime::widget_hooks().toasts(ctx, s);
    EXPECT_EQ(ui2::toast_count(ctx), 0);
    ui2::runtime::widget_hooks().toasts = nullptr;
    ui2::runtime::widget_hooks().any_toast_running = nullptr;
}

}  // namespace
