#include "ui2/containers/tooltip.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

TEST(TooltipPlacement, FlipsAtTheEdgesAndClamps) {
    const glm::vec2 view{800, 600};
    const glm::vec2 pop{100, 30};
    struct Case {
        glm::vec4 anchor;
        ui2::PopupPlacement placement;
        glm::vec2 at;
    };
    const Case cases[] = {
        {{10, 10, 50, 20}, ui2::PopupPlacement::Auto, {10, 30}},
        {{10, 10, 50, 20}, ui2::PopupPlacement::Bottom, {10, 30}},
        {{10, 580, 50, 20}, ui2::PopupPlacement::Auto, {10, 550}},   // near the bottom: above
        {{10, 100, 50, 20}, ui2::PopupPlacement::Top, {10, 70}},
        {{10, 10, 50, 20}, ui2::PopupPlacement::Top, {10, 30}},      // no room above: below
        {{760, 10, 30, 20}, ui2::PopupPlacement::Auto, {700, 30}},   // pushed left to end at the edge
        {{760, 10, 30, 20}, ui2::PopupPlacement::Right, {660, 10}},  // flips to the left side
        {{200, 10, 30, 20}, ui2::PopupPlacement::Right, {230, 10}},
        {{50, 10, 30, 20}, ui2::PopupPlacement::Left, {80, 10}},     // no room on the left
        {{-50, -40, 10, 10}, ui2::PopupPlacement::Auto, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::place_tooltip(c.anchor, pop, view, c.placement), c.at)
            << c.anchor.x << "," << c.anchor.y << " placement " << static_cast<int>(c.placement);
    }
}

class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ctx.set_viewport_size({800.0f, 600.0f});
    }
    void use_fonts() {
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
    }
    ui2::ElementId anchor(const std::string& name, glm::vec2 at, const std::string& tip) {
        ui2::ElementBuilder b;
        b.name(name).position(at).width(ui2::Size::fixed(60)).height(ui2::Size::fixed(20));
        if (!tip.empty()) b.tooltip(tip);
        const ui2::ElementId id = ctx.create(std::move(b), 0);
        ctx.update_layout();
        return id;
    }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
};

TEST_F(TooltipTest, OpensBesideTheAnchorAndWraps) {
    use_fonts();
    const ui2::ElementId a = anchor("save", {100, 100}, std::string(60, 'x') + " " + std::string(60, 'y'));
    const uint32_t popup = ui2::open_tooltip(ctx, a);
    ASSERT_NE(popup, 0u);
    const ui2::Element& p = *ctx.find_element(popup);
    EXPECT_EQ(p.name, "save_tooltip");
    EXPECT_EQ(p.computed_z, ui2::kTooltipZ);
    EXPECT_FLOAT_EQ(p.computed_position.x, 100.0f);
    EXPECT_FLOAT_EQ(p.computed_position.y, 120.0f);
    const ui2::ElementId label = ctx.find_descendant(popup, "save_tooltip_label");
    ASSERT_NE(label, 0u);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::LabelTrait>(label).max_width, 228.0f);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(label).style.size, 11);
    EXPECT_LE(p.computed_size.x, 240.0f + 0.5f);
    EXPECT_GT(p.computed_size.y, 30.0f);  // wrapped onto more lines
    EXPECT_EQ(ui2::open_tooltip_count(ctx), 1);
    EXPECT_EQ(log.count_containing("no font available"), 0u);
}

TEST_F(TooltipTest, OneAtATimeAndGoneWithItsAnchor) {
    use_fonts();
    const ui2::ElementId a = anchor("a", {10, 10}, "first");
    const ui2::ElementId b = anchor("b", {10, 200}, "second");
    const uint32_t pa = ui2::open_tooltip(ctx, a);
    const uint32_t pb = ui2::open_tooltip(ctx, b);
    EXPECT_FALSE(ctx.contains(pa));
    EXPECT_TRUE(ctx.contains(pb));
    EXPECT_EQ(ui2::open_tooltip_count(ctx), 1);
    EXPECT_EQ(ui2::tooltip_popup_of(ctx, b), pb);
    ctx.destroy(b);
    EXPECT_EQ(ui2::open_tooltip_count(ctx), 0);

    const ui2::ElementId c = anchor("c", {10, 10}, "third");
    ui2::open_tooltip(ctx, c);
    ui2::close_all_tooltips(ctx);
    EXPECT_EQ(ui2::open_tooltip_count(ctx), 0);
}

TEST_F(TooltipTest, NothingToShowOrNoFont) {
    const ui2::ElementId plain = anchor("plain", {10, 10}, "");
    EXPECT_EQ(ui2::open_tooltip(ctx, plain), 0u);
    EXPECT_EQ(ui2::open_tooltip(ctx, 424242), 0u);

    const ui2::ElementId bare = anchor("bare", {10, 10}, "text");
    EXPECT_NE(ui2::open_tooltip(ctx, bare), 0u);  // the built-in theme has no font
    EXPECT_TRUE(log.has(2, "Tooltip on 'bare': no font available (set .tooltip_font() or register UITheme with "
                           "fonts). Tooltip may render empty."));
}

TEST_F(TooltipTest, HooksServeTheController) {
    use_fonts();
    ui2::install_tooltip_hooks();
    auto& hooks = ui2::runtime::widget_hooks();
    const ui2::ElementId a = anchor("a", {10, 10}, "tip");
    const uint32_t popup = hooks.open_tooltip(ctx, a);
    EXPECT_EQ(hooks.find_open_tooltip(ctx, 0).popup, popup);
    EXPECT_FLOAT_EQ(hooks.tooltip_delay_ms(ctx), 400.0f);
    hooks.close_tooltip(ctx, a);
    EXPECT_FALSE(ctx.contains(popup));
    hooks.open_tooltip = nullptr;
    hooks.close_tooltip = nullptr;
    hooks.find_open_tooltip = nullptr;
    hooks.tooltip_delay_ms = nullptr;
}

}  // namespace
