/*
 * Checks how the raster context turns drawing calls into backend calls. A test draws through a
 * TestContext: shapes and icons come out in the RecordingBackend, text in the context's own lists,
 * and the assertions read those records back by index. GoogleTest builds the fixture anew for each
 * test, so records only pile up within one test, and steps that need a clean slate clear them
 * first. Contexts built with null collaborators cover a missing text renderer, icon provider and
 * font resolver.
 */
#include "ui2/render_context/render_context.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "app/log_message.hpp"
#include "recording_backend.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using ui2::Rect;
using ui2::render_testing::RecordingBackend;

const glm::vec4 kWhite{1, 1, 1, 1};

struct DrawnText {
    std::string text;
    glm::vec2 position;
};

// Raster context whose text is 10 px per byte and recorded instead of drawn.
class TestContext : public ui2::RenderContextPrimitivesBase {
public:
    using RenderContextPrimitivesBase::RenderContextPrimitivesBase;

    void draw_text(ui2::FontHandle, int, std::string_view text, const glm::vec2& position, const glm::vec4&,
                   int) override {
        // The view is copied into a string because the caller's buffer need not outlive the call.
        // Font, size and colour are dropped, so tests see only the text and its computed origin.
        texts.push_back({std::string(text), position});
    }
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view text, const Rect&, ui2::TextAlign,
                           ui2::TextAlign, const glm::vec4&, int) override {
        in_rect.emplace_back(text);
    }
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view text) override {
        ui2::TextLayoutSummary s;
        s.width = 10.0f * static_cast<float>(text.size());
        s.height = 12.0f;
        // The whole text counts as one line whatever it holds, so the single line width must equal
        // the total: "ab" gives 20 for both.
        s.line_widths = {s.width};
        s.line_count = 1;
        return s;
    }

    std::vector<DrawnText> texts;
    std::vector<std::string> in_rect;
};

class FakeIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view name) override { return name == "known" ? 42u : 0u; }
    ui2::IconImage icon_image(uint32_t id, int pixel_size) override {
        // Logged before the id is looked at, so requests that yield no image are recorded too.
        asked.push_back({id, pixel_size});
        ui2::IconImage img;
        // The texture below is filled in for every id, so only the state and the size tell the
        // context that there is nothing to draw.
        img.state = id == 42 ? state : ui2::IconState::None;
        img.size = id == 42 ? 16.0f : 0.0f;
        img.texture = ui2::TextureHandle{9, 1};
        img.uv = {0.25f, 0.25f, 0.5f, 0.5f};
        return img;
    }
    std::vector<std::pair<uint32_t, int>> asked;
    ui2::IconState state = ui2::IconState::Image;
};

class FakeResolver : public ui2::text::IFontResolver {
public:
    const ui2::text::FontFamily& resolve(ui2::text::FontRole role) override {
        return role == ui2::text::FontRole::monospace ? mono : ui;
    }
    // The two families differ in the handle's first value, which is how a test tells them apart.
    ui2::text::FontFamily ui{ui2::FontHandle{1, 1}, {}, {}, {}, {}};
    ui2::text::FontFamily mono{ui2::FontHandle{2, 1}, {}, {}, {}, {}};
};

// Stands in for a text renderer; the base only checks it for null.
ui2::text::TextRenderer* fake_text_renderer() {
    // Static, so the address stays valid for the whole run. The pointer must not be dereferenced,
    // as an int lies behind it.
    static int token = 0;
    return reinterpret_cast<ui2::text::TextRenderer*>(&token);
}

class RenderContextBase : public ::testing::Test {
protected:
    RecordingBackend backend;
    FakeIcons icons;
    FakeResolver resolver;
    // Declared after the fakes it is given: members are built in declaration order and destroyed
    // in reverse, so the context never outlives them.
    TestContext ctx{backend, fake_text_renderer(), &icons, &resolver};
    const ui2::FontHandle font{3, 1};
};

TEST_F(RenderContextBase, RectsBecomeCentredQuads) {
    ctx.fill_rect(Rect{10, 20, 30, 40}, kWhite, 5);
    ctx.draw_textured_rect(ui2::TextureHandle{7, 2}, Rect{0, 0, 8, 4}, {0, 0, 1, 1}, kWhite, 6);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[0].op, "fill_quad");
    // The first four arguments are centre and size: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40, then 30
    // x 40.
    EXPECT_EQ(std::vector<float>(backend.calls[0].args.begin(), backend.calls[0].args.begin() + 4),
              (std::vector<float>{25, 40, 30, 40}));
    EXPECT_EQ(backend.calls[0].z, 5);
    // Here the texture index 7 comes first and shifts the geometry by one: centre (4, 2), size 8 x
    // 4.
    EXPECT_EQ(std::vector<float>(backend.calls[1].args.begin(), backend.calls[1].args.begin() + 5),
              (std::vector<float>{7, 4, 2, 8, 4}));
}

TEST_F(RenderContextBase, CubicBecomesEightQuadraticPieces) {
    const glm::vec2 p0{0, 0}, c1{0, 100}, c2{100, 100}, p3{100, 0};
    ctx.draw_cubic_bezier(p0, c1, c2, p3, kWhite, 2, 1.5f);
    ASSERT_EQ(backend.count("draw_quadratic_bezier"), 8u);
    // Reference value straight from the cubic's Bernstein form, independent of how the context
    // splits the curve.
    const auto bez = [&](float t) {
        const float u = 1 - t;
        return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
    };
    // Carries each piece's exact end into the next round, so a gap between neighbouring pieces
    // fails the start check.
    glm::vec2 start = p0;
    for (int k = 1; k <= 8; ++k) {
        const auto& a = backend.calls[static_cast<std::size_t>(k - 1)].args;
        const glm::vec2 end = bez(k / 8.0f);
        const glm::vec2 mid = bez((k - 0.5f) / 8.0f);
        EXPECT_NEAR(a[0], start.x, 1e-3f);
        EXPECT_NEAR(a[1], start.y, 1e-3f);
        EXPECT_NEAR(a[4], end.x, 1e-3f);
        EXPECT_NEAR(a[5], end.y, 1e-3f);
        // The quadratic passes through the cubic's midpoint at t = 1/2.
        const glm::vec2 q = glm::vec2(a[0], a[1]) * 0.25f + glm::vec2(a[2], a[3]) * 0.5f + glm::vec2(a[4], a[5]) * 0.25f;
        EXPECT_NEAR(q.x, mid.x, 1e-3f);
        EXPECT_NEAR(q.y, mid.y, 1e-3f);
        EXPECT_EQ(a[6], 1.5f);
        start = end;
    }
    // Call 3 ends at t = 4/8. With weights 1/8, 3/8, 3/8, 1/8 that is x = 37.5 + 12.5 = 50 and y =
    // 37.5 + 37.5 = 75.
    EXPECT_NEAR(backend.calls[3].args[4], 50.0f, 1e-4f);
    EXPECT_NEAR(backend.calls[3].args[5], 75.0f, 1e-4f);
}

TEST_F(RenderContextBase, ShapesForwardUnchanged) {
    ctx.fill_linear_gradient_rect(Rect{1, 2, 3, 4}, kWhite, {0, 0, 0, 1}, 8, ui2::CornerRadii{2, 8, 4, 0}, {0, 0},
                                  {1, 1});
    ctx.stroke_rect(Rect{0, 0, 5, 5}, kWhite, 1, 2.0f);
    const glm::vec2 pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ctx.fill_polygon(pts, 4, kWhite, 3);
    ctx.draw_dashed_line({0, 0}, {20, 0}, kWhite, 1, 5.0f, 1.0f);
    // A plain stroked rect arrives as a rounded one, four polygon points become two triangles, and
    // the 20 long line with dash 5 becomes two separate lines.
    ASSERT_EQ(backend.ops(), (std::vector<std::string>{"fill_linear_gradient_rect", "stroke_rounded_rect",
                                                      "fill_triangle", "fill_triangle", "draw_line", "draw_line"}));
    EXPECT_EQ(backend.calls[0].args[4], 8.0f);  // the largest radius
    EXPECT_EQ(backend.calls[0].z, 8);
    EXPECT_FLOAT_EQ(ctx.dpi_scale(), 1.0f);
    EXPECT_FALSE(ctx.is_vector_target());
}

TEST_F(RenderContextBase, TextBlockPlacesLines) {
    // A line is 12 high and the next one starts 15 lower, so n lines take 15 * (n - 1) + 12. The
    // last value, 0, leaves centring uncorrected: (40 - 12) / 2 = 14.
    const ui2::TextLineBox box{12.0f, 15.0f, 10.0f, 0.0f};
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Rect rect;
        ui2::TextAlign h;
        ui2::TextAlign v;
        std::vector<DrawnText> expected;
    };
    using A = ui2::TextAlign;
    // An empty line draws nothing but keeps its slot, so "cde" lands at 7 + 2 * 15 = 37. Two lines
    // are 27 high, hence 100 - 27 = 73 at the bottom. Text wider than the rect may stick out on
    // the left: 10 + 20 - 60 = -30. A block that is too tall is not moved up: 50 + 10 - 42 = 18 is
    // held at the rect's top, 50.
    const Case cases[] = {
        {"left_top_skips_empty", {"ab", "", "cde"}, Rect{5, 7, 100, 100}, A::Start, A::Start,
         {{"ab", {5, 7}}, {"cde", {5, 37}}}},
        {"centred", {"ab"}, Rect{0, 0, 100, 40}, A::Centre, A::Centre, {{"ab", {40, 14}}}},
        {"right_bottom", {"ab", "c"}, Rect{0, 0, 100, 100}, A::End, A::End, {{"ab", {80, 73}}, {"c", {90, 88}}}},
        {"right_wider_than_rect", {"abcdef"}, Rect{10, 0, 20, 10}, A::End, A::Start, {{"abcdef", {-30, 0}}}},
        {"bottom_never_above_top", {"a", "b", "c"}, Rect{0, 50, 100, 10}, A::Start, A::End,
         {{"a", {0, 50}}, {"b", {0, 65}}, {"c", {0, 80}}}},
    };
    for (const Case& c : cases) {
        // The context is shared by the cases, so the texts of the previous one must go first.
        ctx.texts.clear();
        ctx.draw_text_block(font, 12, c.lines, c.rect, box, c.h, c.v, kWhite, 4);
        ASSERT_EQ(ctx.texts.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(ctx.texts[i].text, c.expected[i].text) << c.name;
            EXPECT_FLOAT_EQ(ctx.texts[i].position.x, c.expected[i].position.x) << c.name << " " << i;
            EXPECT_FLOAT_EQ(ctx.texts[i].position.y, c.expected[i].position.y) << c.name << " " << i;
        }
    }
}

TEST_F(RenderContextBase, TextBlockCentringUsesCapHeight) {
    // Block of one line 12 high in 40: y' = 14 + ((12 - 10) + (7 - 10)) / 2 = 13.5.
    const ui2::TextLineBox box{12.0f, 15.0f, 10.0f, 7.0f};
    const std::vector<std::string> lines = {"a"};
    ctx.draw_text_block(font, 12, lines, Rect{0, 0, 100, 40}, box, ui2::TextAlign::Start, ui2::TextAlign::Centre,
                        kWhite, 0);
    ASSERT_EQ(ctx.texts.size(), 1u);
    EXPECT_FLOAT_EQ(ctx.texts[0].position.y, 13.5f);
}

TEST_F(RenderContextBase, TextBlockNeedsFontAndRenderer) {
    const std::vector<std::string> lines = {"a"};
    const ui2::TextLineBox box{12, 15, 10, 0};
    // A handle whose second value is 0 counts as no font, even with a renderer present.
    ctx.draw_text_block(ui2::FontHandle{3, 0}, 12, lines, Rect{0, 0, 10, 10}, box, ui2::TextAlign::Start,
                        ui2::TextAlign::Start, kWhite, 0);
    TestContext no_renderer{backend, nullptr, nullptr, nullptr};
    no_renderer.draw_text_block(font, 12, lines, Rect{0, 0, 10, 10}, box, ui2::TextAlign::Start, ui2::TextAlign::Start,
                                kWhite, 0);
    EXPECT_TRUE(ctx.texts.empty());
    EXPECT_TRUE(no_renderer.texts.empty());
}

TEST_F(RenderContextBase, StyledTextDefaultsToPlainText) {
    // Without an override, styled drawing ends in draw_text_in_rect and styled layout in
    // layout_text, hence 3 * 10 = 30 below.
    ctx.draw_styled_text(font, resolver.ui, 12, "styled", nullptr, 0, Rect{0, 0, 10, 10}, ui2::TextAlign::Start,
                         ui2::TextAlign::Start, kWhite, 0);
    EXPECT_EQ(ctx.in_rect, (std::vector<std::string>{"styled"}));
    EXPECT_FLOAT_EQ(ctx.layout_styled_text(font, resolver.ui, 12, "abc", nullptr, 0).width, 30.0f);
    EXPECT_FLOAT_EQ(ctx.measure_text_layout(font, 12, "abcd"), 40.0f);
}

TEST_F(RenderContextBase, IconsAskForTheSmallerSide) {
    ctx.draw_icon("known", Rect{0, 0, 24, 16}, kWhite, 4);
    ASSERT_EQ(icons.asked.size(), 1u);
    EXPECT_EQ(icons.asked[0], (std::pair<uint32_t, int>{42u, 16}));
    ASSERT_EQ(backend.count("draw_textured_quad"), 1u);
    EXPECT_EQ(backend.calls[0].args[0], 9.0f);  // texture, stretched to the rect
    EXPECT_EQ(backend.calls[0].args[3], 24.0f);

    // From here on nothing may be drawn, so the one emptiness check at the end covers the four
    // calls that follow.
    backend.calls.clear();
    ctx.draw_icon("unknown", Rect{0, 0, 24, 16}, kWhite, 4);
    icons.state = ui2::IconState::None;
    ctx.draw_icon("known", Rect{0, 0, 24, 16}, kWhite, 4);
    ctx.draw_icon("known", Rect{0, 0, 0, 16}, kWhite, 4);
    // An empty rect still reaches the provider, with min(0, 16) = 0 as the size.
    EXPECT_EQ(icons.asked.back().second, 0);
    TestContext no_icons{backend, nullptr, nullptr, nullptr};
    no_icons.draw_icon("known", Rect{0, 0, 24, 16}, kWhite, 4);
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(RenderContextBase, FontRolesGoToTheResolver) {
    EXPECT_EQ(ctx.resolve_font_role(1).regular, (ui2::FontHandle{2, 1}));
    EXPECT_EQ(ctx.resolve_font_role(0).regular, (ui2::FontHandle{1, 1}));
}

TEST(RenderContextFonts, MissingResolverWarnsOnceAndGivesEmptyFamily) {
    ui2_test::LogCapture log;
    RecordingBackend backend;
    TestContext ctx{backend, nullptr, nullptr, nullptr};
    const auto& a = ctx.resolve_font_role(0);
    const auto& b = ctx.resolve_font_role(1);
    // Comparing addresses shows that both roles share one fallback object instead of getting a
    // copy each.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(&a, &ui2::text::empty_font_family());
    EXPECT_FALSE(a.regular.valid());
    ASSERT_LE(log.count(app::kLogWarn, ""), 1u);  // once per process; an earlier test may have used it
    for (const auto& [level, text] : log.lines()) {
        if (level == app::kLogWarn) {
            EXPECT_NE(text.find("render context: no font resolver wired"), std::string::npos);
        }
    }
}

}  // namespace
