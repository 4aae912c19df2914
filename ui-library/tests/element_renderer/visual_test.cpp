/*
 * Checks how visuals and panels become draw calls. DrawBackend records the name, arguments and z
 * of each call, and LogCapture collects log lines so that warnings can be counted. The first group
 * of tests passes a hand-built RenderVisual straight to the renderer. The image and shimmer tests
 * call free functions and need no renderer. The last group puts an element into a UIContext, edits
 * its fields and renders a whole frame, so what it checks also includes the calls that close a
 * frame.
 */
#include "ui2/element_renderer/visual.hpp"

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
using ui2::CornerRadii;
using ui2::ElementId;
using ui2::Rect;
using ui2::RenderVisual;

constexpr char kCornerWarning[] = "corner_radius not supported for non-solid visual";
// This is matched as a substring of the logged line, so it must equal the renderer's text exactly,
// and the 'card' in it is the element name that both fixtures set. Renaming the element makes the
// count drop to zero.
constexpr char kSidesWarning[] =
    "UIRenderer: border_sides!=All + corner_radius>0 не поддерживается для elem='card'; рисуем прямые стороны";
constexpr char kNineSliceWarning[] = "NineSlice rendering not implemented for elem='card'";

class VisualTest : public ::testing::Test {
protected:
    VisualTest() : renderer(backend, nullptr, ui2::TextServices{}) { element.name = "card"; }

    // Gives the tests a plain fill to start from. They then change the kind, texture, gradient or
    // material, and fields they leave alone keep the RenderVisual defaults.
    static RenderVisual flat(glm::vec4 color) {
        RenderVisual v;
        v.kind = ui2::VisualKind::Fill;
        v.color = color;
        return v;
    }

    // Members are built in declaration order, so backend has to stay above renderer, whose
    // constructor receives it.
    DrawBackend backend;
    ui2::UIRenderer renderer;
    ui2::Element element;
    LogCapture log;
};

TEST_F(VisualTest, FlatVisualWithRadiiIsOneRoundedRect) {
    // The single radius 4 and the per-corner radii are both passed. The recorded arguments are x,
    // y, width, height and then four radii, and 4, 0, 0, 0 shows that the per-corner values win
    // over a uniform 4.
    renderer.draw_visual(flat({1, 0, 0, 1}), {0, 0, 50, 20}, 4, nullptr, &element, CornerRadii{4, 0, 0, 0});
    EXPECT_EQ(backend.ops(), (std::vector<std::string>{"fill_rounded_rect"}));
    EXPECT_EQ(backend.calls[0].args, (std::vector<float>{0, 0, 50, 20, 4, 0, 0, 0}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VisualTest, TexturedVisualIgnoresRadiiAndWarnsOnce) {
    RenderVisual v = flat({1, 1, 1, 1});
    v.texture = ui2::TextureHandle{9, 1};
    v.uv = {0.25f, 0.0f, 0.5f, 1.0f};
    // Two draws are needed to tell a warning given once from one given per draw. The quad itself
    // must still go out both times.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.draw_visual(v, {0, 0, 100, 100}, 0, nullptr, &element, CornerRadii{2, 2, 2, 2});
    }
    EXPECT_EQ(backend.ops(), (std::vector<std::string>{"draw_textured_quad", "draw_textured_quad"}));
    // uv goes out as left, top, right, bottom.
    EXPECT_EQ(std::vector<float>(backend.calls[0].args.begin() + 5, backend.calls[0].args.begin() + 9),
              (std::vector<float>{0.25f, 0.0f, 0.75f, 1.0f}));
    EXPECT_EQ(log.count_containing(kCornerWarning), 1u);
}

TEST_F(VisualTest, NineSliceWarnsOnceAndDrawsOneTexturedQuad) {
    RenderVisual v = flat({1, 1, 1, 1});
    v.kind = ui2::VisualKind::Image;
    v.nine_slice = true;
    v.texture = ui2::TextureHandle{9, 1};
    renderer.draw_visual(v, {0, 0, 10, 10}, 0, nullptr, &element, CornerRadii{});
    renderer.draw_visual(v, {0, 0, 10, 10}, 0, nullptr, &element, CornerRadii{});
    // The flag does not suppress drawing: each of the two calls still yields one plain textured
    // quad, while the warning appears once.
    EXPECT_EQ(backend.count("draw_textured_quad"), 2u);
    EXPECT_EQ(log.count_containing(kNineSliceWarning), 1u);
}

TEST_F(VisualTest, GradientsDrawWhenEitherColourShowsWithTheLargestRadius) {
    struct Case {
        ui2::VisualKind kind;
        float alpha;
        float alpha2;
        const char* op;
    };
    // The first case has a transparent first colour and the second a transparent second colour, so
    // a test of one alpha alone would wrongly skip one of them. Only the pair with both alphas at
    // zero draws nothing.
    const Case cases[] = {
        {ui2::VisualKind::LinearGradient, 0.0f, 0.5f, "fill_linear_gradient_rect"},
        {ui2::VisualKind::RadialGradient, 0.3f, 0.0f, "fill_radial_gradient_rect"},
        {ui2::VisualKind::LinearGradient, 0.0f, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        // The backend is shared by the cases, and calls[0] below must belong to the current one.
        backend.calls.clear();
        RenderVisual v = flat({1, 1, 1, c.alpha});
        v.kind = c.kind;
        v.color2 = {0, 0, 0, c.alpha2};
        v.point1 = {0.7f, 1.0f};
        renderer.draw_visual(v, {0, 0, 10, 10}, 2, nullptr, &element, CornerRadii{2, 8, 4, 0});
        if (c.op == nullptr) {
            EXPECT_TRUE(backend.calls.empty());
            continue;
        }
        ASSERT_EQ(backend.ops(), (std::vector<std::string>{c.op}));
        // The gradient call carries one radius, not four, so the largest of 2, 8, 4 and 0 is
        // expected. The uniform radius 2 passed beside them is not used.
        EXPECT_EQ(backend.calls[0].args[4], 8.0f);
        if (c.kind == ui2::VisualKind::RadialGradient) {
            // For the radial gradient, argument 9 carries point1.x.
            EXPECT_FLOAT_EQ(backend.calls[0].args[9], 0.7f);
        }
    }
}

TEST_F(VisualTest, MaterialsGetParameterAndBuiltInUniforms) {
    struct Case {
        uint8_t interaction;
        float hover;
        float pressed;
    };
    // Interaction 2 sets both uniforms: a pressed element also counts as hovered.
    const Case cases[] = {{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 1.0f, 1.0f}};
    ui2::ShaderUniformsTrait params;
    ui2::ShaderUniform t;
    t.name = "u_time";
    // This value must lose to the built-in time: the pass is expected to carry renderer.time, 2.5,
    // under the same name.
    t.value[0] = -5.0f;
    params.push_back(t);
    ui2::ShaderUniform tint;
    tint.name = "tint";
    tint.value[0] = 0.1f;
    params.push_back(tint);
    tint.value[0] = 0.9f;  // the later of two equal names wins
    params.push_back(tint);
    renderer.time = 2.5f;
    RenderVisual v = flat({1, 1, 1, 1});
    v.material = 7;
    for (const Case& c : cases) {
        backend.calls.clear();
        renderer.draw_flat_visual(v, {0, 0, 20, 10}, 3, &params, c.interaction, &element);
        EXPECT_EQ(backend.ops(),
                  (std::vector<std::string>{"begin_material_pass", "draw_material_quad", "end_material_pass"}));
        // Three parameters with two distinct names, plus u_resolution, u_hover and u_pressed, make
        // five. The uniforms are not cleared between cases, so the count also relies on the
        // backend keeping just the latest pass. ASSERT stops the test before the indexing below.
        ASSERT_EQ(backend.uniforms.size(), 5u);
        EXPECT_EQ(backend.uniforms[0].name, "u_time");
        EXPECT_EQ(backend.uniform("u_time")->value[0], 2.5f);
        EXPECT_EQ(backend.uniform("tint")->value[0], 0.9f);
        EXPECT_EQ(backend.uniform("u_resolution")->type, ui2::UniformType::Vec2);
        EXPECT_EQ(backend.uniform("u_hover")->value[0], c.hover);
        EXPECT_EQ(backend.uniform("u_pressed")->value[0], c.pressed);
    }
    backend.calls.clear();
    // The visual here has no material set, so nothing is drawn even though parameters are
    // supplied.
    renderer.draw_material_visual(flat({1, 1, 1, 1}), {0, 0, 1, 1}, 0, &params, 0);
    EXPECT_TRUE(backend.calls.empty());
}

TEST(ImageSubstitution, FitModesCropTheTexture) {
    struct Case {
        uint8_t fit;
        int w;
        int h;
        Rect rect;
        glm::vec4 uv;
    };
    // The visible share of the image is the ratio of the aspect ratios, centred. A 200 x 100 image
    // in a square shows 100 / 200 = 0.5 of its width, starting at (1 - 0.5) / 2 = 0.25. Mode 2
    // crops whichever axis is too long, mode 4 crops only the height and mode 5 only the width;
    // where the other axis would need cropping, modes 4 and 5 give the full texture.
    const Case cases[] = {
        {2, 200, 100, {0, 0, 100, 100}, {0.25f, 0.0f, 0.5f, 1.0f}},
        {2, 100, 200, {0, 0, 100, 100}, {0.0f, 0.25f, 1.0f, 0.5f}},
        {4, 100, 100, {0, 0, 200, 100}, {0.0f, 0.25f, 1.0f, 0.5f}},
        {4, 200, 100, {0, 0, 100, 100}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {5, 200, 100, {0, 0, 100, 100}, {0.25f, 0.0f, 0.5f, 1.0f}},
        {5, 100, 100, {0, 0, 200, 100}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {0, 200, 100, {0, 0, 100, 100}, {0.1f, 0.2f, 0.3f, 0.4f}},  // stretch keeps the style's uv
    };
    for (const Case& c : cases) {
        RenderVisual v;
        v.kind = ui2::VisualKind::Image;
        v.texture = ui2::TextureHandle{1, 1};
        // An unusual starting uv makes it visible whether the fit mode replaced it or left it
        // alone.
        v.uv = {0.1f, 0.2f, 0.3f, 0.4f};
        ui2::ImageDrawState image;
        image.fit_mode = static_cast<ui2::ImageFit>(c.fit);
        image.image_width = c.w;
        image.image_height = c.h;
        image.tint = {1, 0.5f, 0.5f, 0.8f};
        image.fade_alpha = 0.5f;
        const RenderVisual out = ui2::substitute_image_visual(v, image, c.rect);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out.uv[i], c.uv[i]) << "fit " << int(c.fit) << " component " << i;
        // The tint's alpha and the fade multiply, 0.8 x 0.5 = 0.4, whatever the fit mode.
        EXPECT_FLOAT_EQ(out.color.a, 0.4f);
    }
}

TEST(ImageSubstitution, PlaceholderTexturesFollowTheLoadState) {
    RenderVisual v;
    v.kind = ui2::VisualKind::Image;
    v.texture = ui2::TextureHandle{1, 1};
    ui2::ImageDrawState image;
    image.load_state = ui2::ImageLoadStatus::Loading;
    // Without a loading texture the visual keeps its own one, even while the state is Loading.
    EXPECT_EQ(ui2::substitute_image_visual(v, image, {0, 0, 1, 1}).texture, (ui2::TextureHandle{1, 1}));
    image.loading_texture = ui2::TextureHandle{2, 1};
    EXPECT_EQ(ui2::substitute_image_visual(v, image, {0, 0, 1, 1}).texture, (ui2::TextureHandle{2, 1}));
    // The loading texture is still set at this point, so the next check also shows that the state
    // picks the placeholder, not whichever handle happens to be filled in.
    image.load_state = ui2::ImageLoadStatus::Failed;
    image.failed_texture = ui2::TextureHandle{3, 1};
    EXPECT_EQ(ui2::substitute_image_visual(v, image, {0, 0, 1, 1}).texture, (ui2::TextureHandle{3, 1}));
}

// The three samples fit 0.35 + 0.25 * sin(3 * time), multiplied by the last argument. At pi/6 the
// sine is 1, giving 0.60; at pi/2 it is -1, giving 0.10, which the factor 0.5 halves to 0.05.
TEST(Shimmer, PulsesBetweenATenthAndSixTenths) {
    EXPECT_NEAR(ui2::shimmer_alpha(0.0f, 0.0f, 1.0f), 0.35f, 1e-6f);
    EXPECT_NEAR(ui2::shimmer_alpha(3.14159265f / 6.0f, 0.0f, 1.0f), 0.60f, 1e-5f);
    EXPECT_NEAR(ui2::shimmer_alpha(3.14159265f / 2.0f, 0.0f, 0.5f), 0.05f, 1e-5f);
}

// Panels drawn through a full frame, with opacity and animation overrides.
class PanelTest : public ::testing::Test {
protected:
    // Command collection is installed per context, so a test that replaces ctx has to install it
    // again before its next frame.
    PanelTest() : renderer(backend, nullptr, ui2::TextServices{}) { ui2::install_render_command_collection(ctx); }

    // Creates an opaque panel whose shadow is transparent, with its position and size written in
    // directly. The returned reference is the element stored in ctx, so later edits by a test
    // reach the next frame. The id is kept for tests that attach components.
    ui2::Element& card(Rect r, int z = 0) {
        ui2::Element e;
        e.name = "card";
        e.computed_position = {r.x, r.y};
        e.computed_size = {r.width, r.height};
        e.computed_z = z;
        e.trait_bits |= 0x1;
        e.fill_kind = ui2::VisualKind::Fill;
        e.panel_color = {0.2f, 0.3f, 0.4f, 1.0f};
        e.shadow_color = {0, 0, 0, 0};
        id = ctx.create(std::move(e), 0);
        // The local element has been moved from, so the stored one is looked up by its id.
        return *ctx.find_element(id);
    }
    void frame() {
        // Tests write to element fields directly, so the render list is invalidated here to have
        // the next render pick up those changes.
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }

    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
    ElementId id = 0;
    LogCapture log;
};

TEST_F(PanelTest, ShadowFillAndBorderInLayerOrder) {
    ui2::Element& e = card({10, 10, 100, 50}, 20);
    e.shadow_color = {0, 0, 0, 0.3f};
    e.shadow_offset = {0, 2};
    e.border_width = 1.5f;
    e.border_color = {1, 1, 1, 1};
    e.corner_radius = {3, 3, 3, 3};
    e.opacity = 0.5f;
    frame();
    // The last two calls close the frame and also appear when no panel is visible.
    EXPECT_EQ(backend.ops(), (std::vector<std::string>{"draw_box_shadow", "fill_rounded_rect", "stroke_rounded_rect",
                                                        "add_clip_counts", "flush"}));
    const auto* shadow = backend.first("draw_box_shadow");
    ASSERT_NE(shadow, nullptr);
    // The element's opacity scales the shadow's alpha: 0.3 x 0.5 = 0.15.
    EXPECT_FLOAT_EQ(shadow->args[4], 0.15f);
    EXPECT_EQ(shadow->z, 20);
    EXPECT_EQ(backend.first("fill_rounded_rect")->z, 20);
    // The border goes one layer above the fill and shadow, 20 + 1, so it stays on top of its own
    // panel.
    EXPECT_EQ(backend.first("stroke_rounded_rect")->z, 21);
    EXPECT_FLOAT_EQ(backend.first("stroke_rounded_rect")->args[8], 1.5f);
}

TEST_F(PanelTest, ATextureFillDrawsTheTextureTintedByTheFillColour) {
    ui2::Visual fill;
    fill.kind = ui2::VisualKind::Image;
    fill.color = {1, 1, 1, 0.5f};
    fill.texture = ui2::TextureHandle{7, 1};
    ui2::ElementBuilder b;
    b.name("picture").panel(fill);
    id = ctx.create(std::move(b), 0);
    ui2::Element& e = *ctx.find_element(id);
    e.computed_position = {10, 20};
    e.computed_size = {40, 30};
    frame();
    const auto* quad = backend.first("draw_textured_quad");
    ASSERT_NE(quad, nullptr) << ::testing::PrintToString(backend.ops());
    // The order is texture id, centre, size, uv edges and colour. The centre is 10 + 40 / 2 = 30
    // and 20 + 30 / 2 = 35.
    EXPECT_EQ(quad->args, (std::vector<float>{7, 30, 35, 40, 30, 0, 0, 1, 1, 1, 1, 1, 0.5f}));
    EXPECT_EQ(backend.count("fill_quad"), 0u);
}

TEST_F(PanelTest, ShadowNeedsBlurSpreadOrOffset) {
    struct Case {
        glm::vec2 offset;
        float blur;
        float spread;
        bool drawn;
    };
    // A shadow with no offset, blur or spread is skipped. A spread of -1 still counts, so the
    // condition is "not zero" rather than "positive".
    const Case cases[] = {{{0, 2}, 0, 0, true}, {{0, 0}, 0, 0, false}, {{0, 0}, 4, 0, true}, {{0, 0}, 0, -1, true}};
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        // Each case gets an empty context; cards left from earlier cases would add their own
        // shadows to the count. The old context ends up in fresh and is destroyed with it at the
        // end of the iteration.
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        ui2::Element& e = card({0, 0, 10, 10});
        e.shadow_color = {0, 0, 0, 0.3f};
        e.shadow_offset = c.offset;
        e.shadow_blur = c.blur;
        e.shadow_spread = c.spread;
        frame();
        EXPECT_EQ(backend.count("draw_box_shadow"), c.drawn ? 1u : 0u);
    }
}

TEST_F(PanelTest, PartialBorderSidesAreStripsAndWarnOnceWhenRounded) {
    ui2::Element& e = card({0, 0, 100, 40});
    // With the fill invisible, the only fill_quad calls left are the border strips.
    e.panel_color = {0, 0, 0, 0};
    e.border_width = 2;
    e.border_color = {1, 1, 1, 1};
    // The value 5 selects the top and bottom sides, as the strips below show.
    e.border_sides = 5;
    e.corner_radius = {6, 6, 6, 6};
    frame();
    frame();
    EXPECT_EQ(log.count_containing(kSidesWarning), 1u);
    std::vector<std::vector<float>> strips;
    for (const auto& c : backend.calls) {
        if (c.op == "fill_quad") strips.push_back({c.args[0], c.args[1], c.args[2], c.args[3]});
    }
    // Top then bottom, twice.
    ASSERT_EQ(strips.size(), 4u);
    // Strips are recorded as centre and size. With a width of 2 the top strip is centred at y = 1
    // and the bottom one at 40 - 1 = 39, both inside the panel.
    EXPECT_EQ(strips[0], (std::vector<float>{50, 1, 100, 2}));
    EXPECT_EQ(strips[1], (std::vector<float>{50, 39, 100, 2}));
}

TEST_F(PanelTest, AnimatedChannelsOverrideTheStyle) {
    ui2::Element& e = card({0, 0, 10, 10});
    e.border_width = 1;
    e.border_color = {1, 1, 1, 1};
    ui2::TweenSet set;
    // Channels and tweens are parallel vectors: the entry at one index names what the tween at the
    // same index drives, so both must be pushed together.
    set.float_channels.push_back(ui2::AnimChannel::CornerRadius);
    ui2::FloatTween radius;
    radius.current = 5.0f;
    set.float_tweens.push_back(radius);
    set.color_channels.push_back(ui2::AnimChannel::PanelColor);
    ui2::ColorTween color;
    color.current = {0, 1, 0, 0.25f};
    set.color_tweens.push_back(color);
    ui2::register_component<ui2::TweenSet>(ctx, id, std::move(set));
    frame();
    const auto* fill = backend.first("fill_rounded_rect");
    ASSERT_NE(fill, nullptr);
    // The one animated radius is applied to all four corners.
    EXPECT_EQ(std::vector<float>(fill->args.begin() + 4, fill->args.end()), (std::vector<float>{5, 5, 5, 5}));
    ASSERT_NE(backend.first("stroke_rounded_rect"), nullptr);
}

TEST_F(PanelTest, InvisiblePanelsDrawNothing) {
    ui2::Element& e = card({0, 0, 10, 10});
    // Zero alpha alone hides the panel, whatever its colour.
    e.panel_color = {1, 1, 1, 0};
    frame();
    EXPECT_EQ(backend.ops(), (std::vector<std::string>{"add_clip_counts", "flush"}));
}

}  // namespace
