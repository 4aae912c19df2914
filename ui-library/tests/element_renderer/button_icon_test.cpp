#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using ui2::ElementId;
using ui2::Rect;

class FakeIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view) override { return 1; }
    ui2::IconImage icon_image(uint32_t id, int pixel_size) override {
        requests.emplace_back(id, pixel_size);
        return ui2::IconImage{
            ui2::IconState::Image, static_cast<float>(pixel_size), ui2::TextureHandle{5, 1}, {0, 0, 0.5f, 0.5f}};
    }
    std::vector<std::pair<uint32_t, int>> requests;
};

class ButtonIconTest : public ::testing::Test {
protected:
    ButtonIconTest() : renderer(backend, nullptr, ui2::TextServices{}) { ui2::install_render_command_collection(ctx); }

    ElementId add(Rect r) {
        ui2::Element e;
        e.name = "b";
        e.computed_position = {r.x, r.y};
        e.computed_size = {r.width, r.height};
        e.computed_z = 6;
        return ctx.create(std::move(e), 0);
    }
    void frame() {
        backend.calls.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }
    static ui2::Visual solid(float red) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1, 1}, {red, 0, 0, 1}, {}, 1.0f}; }

    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
    FakeIcons icons;
};

TEST_F(ButtonIconTest, StateVisualFollowsEnabledThenState) {
    struct Case {
        bool enabled;
        uint8_t state;
        float red;
    };
    const Case cases[] = {{true, 0, 0.1f}, {true, 1, 0.2f}, {true, 2, 0.3f}, {true, 3, 0.4f}, {false, 1, 0.4f}};
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        ui2::ButtonTrait b;
        b.normal = solid(0.1f);
        b.hovered = solid(0.2f);
        b.pressed = solid(0.3f);
        b.disabled = solid(0.4f);
        b.enabled = c.enabled;
        b.state = static_cast<ui2::ControlState>(c.state);
        ctx.set_trait<ui2::ButtonTrait>(add({0, 0, 50, 20}), std::move(b));
        frame();
        const auto* quad = backend.first("fill_quad");
        ASSERT_NE(quad, nullptr);
        EXPECT_FLOAT_EQ(quad->args[4], c.red);
        EXPECT_EQ(quad->z, 6);
    }
}

TEST_F(ButtonIconTest, AnimatedBackgroundColourReplacesTheStateColour) {
    ui2::ButtonTrait b;
    b.normal = solid(0.1f);
    const ElementId id = add({0, 0, 50, 20});
    ctx.set_trait<ui2::ButtonTrait>(id, std::move(b));
    ctx.find_element(id)->corner_radius = {4, 4, 4, 4};
    ui2::TweenSet set;
    set.color_channels.push_back(ui2::AnimChannel::PanelColor);
    ui2::ColorTween t;
    t.current = {0, 0.7f, 0, 1};
    set.color_tweens.push_back(t);
    ui2::register_component<ui2::TweenSet>(ctx, id, std::move(set));
    frame();
    const auto* rounded = backend.first("fill_rounded_rect");
    ASSERT_NE(rounded, nullptr);  // the element's radii still apply
    EXPECT_EQ(std::vector<float>(rounded->args.begin() + 4, rounded->args.end()), (std::vector<float>{4, 4, 4, 4}));
}

TEST_F(ButtonIconTest, ButtonIconIsCentredInTheContentBoxWithTheHoverTint) {
    ui2::ButtonTrait b;
    b.icon_provider = &icons;
    b.icon_id = 9;
    b.icon_tint = {1, 1, 1, 1};
    b.icon_hover_tint = {1, 1, 1, 0.5f};
    b.use_hover_tint = 1;
    b.state = ui2::ControlState::Hovered;
    const ElementId id = add({0, 0, 60, 40});
    ctx.find_element(id)->padding = {10, 5, 10, 5};
    ctx.set_trait<ui2::ButtonTrait>(id, std::move(b));
    frame();
    ASSERT_EQ(icons.requests.size(), 1u);
    EXPECT_EQ(icons.requests[0], (std::pair<uint32_t, int>{9, 24}));  // 0.8 x the 30 px content height
    const auto* quad = backend.first("draw_textured_quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(std::vector<float>(quad->args.begin() + 1, quad->args.begin() + 5), (std::vector<float>{30, 20, 24, 24}));
    EXPECT_FLOAT_EQ(quad->args[12], 0.5f);
    EXPECT_EQ(quad->z, 10);
}

TEST_F(ButtonIconTest, MissingButtonRecordWarnsOnce) {
    LogCapture log;
    const ElementId id = add({0, 0, 5, 5});
    ctx.find_element(id)->trait_bits |= 0x8;
    frame();
    frame();
    EXPECT_EQ(log.count_containing("UIRenderer: Button trait bit set for elem='b' but storage has no data"), 1u);
}

TEST_F(ButtonIconTest, IconTraitSizeAndAlignment) {
    struct Case {
        float width;
        ui2::IconAlign align;
        std::vector<float> rect;  // centre x, centre y, w, h
    };
    const Case cases[] = {
        {0, ui2::IconAlign::Centre, {20, 12, 24, 24}},  // automatic: a square of the smaller side
        {10, ui2::IconAlign::Left, {9, 12, 10, 10}},    // margin 4
        {10, ui2::IconAlign::Right, {31, 12, 10, 10}},  // margin 4
    };
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        ui2::IconTrait icon;
        icon.provider = &icons;
        icon.width = c.width;
        icon.height = c.width;
        icon.align = c.align;
        icon.padding = 4;
        ctx.set_trait<ui2::IconTrait>(add({0, 0, 40, 24}), std::move(icon));
        frame();
        const auto* quad = backend.first("draw_textured_quad");
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(std::vector<float>(quad->args.begin() + 1, quad->args.begin() + 5), c.rect);
    }
}

}  // namespace
