#include "ui2/element_renderer/backend_render_context.hpp"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using draw_test::TextStack;
using ui2::BackendRenderContext;
using ui2::RenderCacheEntry;

TEST(TextSizeCap, FollowsTheDpiScale) {
    struct Case {
        float scale;
        int request;
        int capped;
    };
    const Case cases[] = {
        {1.0f, 150, 150}, {1.0f, 250, 200}, {2.0f, 150, 100}, {1.5f, 150, 133},
        {0.0f, 150, 150}, {-1.0f, 250000, 199999}, {1.0f, 1, 2}, {2.0f, -5, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackendRenderContext::cap_text_size(c.request, c.scale), c.capped)
            << "scale " << c.scale << " size " << c.request;
    }
}

class BackendContextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    // One frame of a custom draw bound to the entry, as the renderer runs it.
    void frame(const std::function<void(BackendRenderContext&)>& draw, float scale = 1.0f) {
        entry.deferred.clear();
        BackendRenderContext ctx(backend, text.services(), nullptr, nullptr, scale, true,
                                 BackendRenderContext::initial_signature(scale, true), &entry, &entry.deferred);
        draw(ctx);
        last_signature = ctx.signature();
        ctx.flush_deferred_text();
    }

    TextStack text;
    DrawBackend backend;
    RenderCacheEntry entry;
    uint64_t last_signature = 0;
};

TEST_F(BackendContextTest, UnchangedTextIsReplayedWithOneBatch) {
    const auto draw = [this](BackendRenderContext& ctx) {
        ctx.draw_text(text.font, 14, "Hello", {10.0f, 20.0f}, glm::vec4(1.0f), 7);
    };
    frame(draw);
    const std::size_t drawn = backend.count("draw_textured_quad");
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    EXPECT_EQ(entry.context.quads.size(), drawn);

    backend.calls.clear();
    frame(draw);
    EXPECT_EQ(backend.count("draw_textured_quad"), 0u);
    ASSERT_EQ(backend.count("draw_quads"), 1u);
    EXPECT_EQ(backend.first("draw_quads")->args[0], static_cast<float>(drawn));
    EXPECT_EQ(backend.first("draw_quads")->z, 7);

    backend.calls.clear();
    frame([this](BackendRenderContext& ctx) {
        ctx.draw_text(text.font, 14, "Hellp", {10.0f, 20.0f}, glm::vec4(1.0f), 7);
    });
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    EXPECT_GT(backend.count("draw_textured_quad"), 0u);
}

TEST_F(BackendContextTest, PositionsEnterTheSignatureAtSixteenthPixels) {
    const auto signature_at = [this](float x) {
        frame([this, x](BackendRenderContext& ctx) {
            ctx.draw_text(text.font, 14, "A", {x, 5.0f}, glm::vec4(1.0f), 0);
        });
        return last_signature;
    };
    const uint64_t base = signature_at(10.0f);
    EXPECT_EQ(signature_at(10.05f), base);
    EXPECT_NE(signature_at(10.07f), base);
}

TEST_F(BackendContextTest, NinePagesWarnOnceAndRebuildEveryFrame) {
    LogCapture log;
    text.glyphs.pages_in_use = 9;
    text.glyphs.cycle_pages = true;
    const auto draw = [this](BackendRenderContext& ctx) {
        ctx.draw_text(text.font, 14, "abcdefghijklmnopqrstuvwxyz", {0.0f, 0.0f}, glm::vec4(1.0f), 0);
    };
    frame(draw);
    EXPECT_TRUE(entry.context.deps.invalid);
    EXPECT_EQ(log.count_containing("kMaxPages=8"), 1u);
    backend.calls.clear();
    frame(draw);
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    EXPECT_GT(backend.count("draw_textured_quad"), 0u);
    EXPECT_EQ(log.count_containing("kMaxPages=8"), 2u);  // once per overflowing rebuild
}

TEST_F(BackendContextTest, AtlasChangesRebuildOnlyWhenARecordedPageChanged) {
    text.glyphs.pages_in_use = 2;
    const auto draw = [this](BackendRenderContext& ctx) {
        ctx.draw_text(text.font, 14, "abcd", {0.0f, 0.0f}, glm::vec4(1.0f), 0);
    };
    frame(draw);
    ASSERT_EQ(entry.context.deps.count, 2);

    // The atlas grew a third page; the recorded pages kept their generations.
    text.glyphs.atlas_generation = 2;
    backend.calls.clear();
    frame(draw);
    EXPECT_EQ(backend.count("draw_quads"), 1u);
    EXPECT_EQ(entry.context.deps.atlas_generation, 2);

    text.glyphs.atlas_generation = 3;
    text.glyphs.page_generations[1] = 5;
    backend.calls.clear();
    frame(draw);
    EXPECT_EQ(backend.count("draw_quads"), 0u);
    EXPECT_GT(backend.count("draw_textured_quad"), 0u);
    EXPECT_EQ(entry.context.deps.atlas_generation, 3);
}

TEST_F(BackendContextTest, ShapesOnlyLeaveTheSlotAlone) {
    frame([this](BackendRenderContext& ctx) { ctx.draw_text(text.font, 14, "ab", {0, 0}, glm::vec4(1.0f), 0); });
    const uint64_t key = entry.context.key;
    const std::size_t quads = entry.context.quads.size();
    frame([](BackendRenderContext& ctx) { ctx.fill_rect({0, 0, 5, 5}, glm::vec4(1.0f), 0); });
    EXPECT_EQ(entry.context.key, key);
    EXPECT_EQ(entry.context.quads.size(), quads);
}

TEST_F(BackendContextTest, WithoutAnEntryTextIsDrawnAtOnceAtScaleOne) {
    BackendRenderContext ctx(backend, text.services(), nullptr, nullptr, 2.0f, true, 0, nullptr, nullptr);
    ctx.draw_text(text.font, 150, "Hi", {0, 0}, glm::vec4(1.0f), 0);
    EXPECT_GT(backend.count("draw_textured_quad"), 0u);
    ASSERT_FALSE(text.glyphs.sizes.empty());
    EXPECT_EQ(text.glyphs.sizes.front(), 100);  // capped for scale 2, not multiplied by it
    backend.calls.clear();
    ctx.flush_deferred_text();
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(BackendContextTest, DeferredGlyphsAreRasterisedAtTheDpiScale) {
    frame([this](BackendRenderContext& ctx) { ctx.draw_text(text.font, 14, "Hi", {0, 0}, glm::vec4(1.0f), 0); },
          2.0f);
    ASSERT_FALSE(text.glyphs.sizes.empty());
    EXPECT_EQ(text.glyphs.sizes.front(), 28);
    // Half-pixel snapping at scale 2.
    for (const auto& q : entry.context.quads) {
        const float left = q.centre.x - q.size.x * 0.5f;
        EXPECT_FLOAT_EQ(left * 2.0f, std::round(left * 2.0f));
    }
}

TEST_F(BackendContextTest, NothingIsDrawnForEmptyTextOrANullFont) {
    BackendRenderContext ctx(backend, text.services(), nullptr, nullptr, 1.0f, true, 0, nullptr, nullptr);
    ctx.draw_text(text.font, 14, "", {0, 0}, glm::vec4(1.0f), 0);
    ctx.draw_text(ui2::FontHandle{}, 14, "x", {0, 0}, glm::vec4(1.0f), 0);
    ctx.draw_text_in_rect(ui2::FontHandle{}, 14, "x", {0, 0, 50, 50}, ui2::TextAlign::Centre, ui2::TextAlign::Centre,
                          glm::vec4(1.0f), 0);
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_EQ(ctx.layout_text(ui2::FontHandle{}, 14, "x").width, 0.0f);
    EXPECT_EQ(ctx.measure_text_layout(text.font, 14, ""), 0.0f);

    BackendRenderContext no_text(backend, ui2::TextServices{}, nullptr, nullptr, 1.0f, true, 0, nullptr, nullptr);
    no_text.draw_text(text.font, 14, "x", {0, 0}, glm::vec4(1.0f), 0);
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(BackendContextTest, WidthCacheSharesEvenSizesFromTwenty) {
    frame([this](BackendRenderContext& ctx) {
        const float a = ctx.measure_text_layout(text.font, 20, "width");
        const float b = ctx.measure_text_layout(text.font, 21, "width");
        EXPECT_EQ(a, b);
        EXPECT_GT(a, 0.0f);
        ctx.measure_text_layout(text.font, 18, "width");
    });
    EXPECT_EQ(entry.widths.size(), 2u);
}

TEST_F(BackendContextTest, CentredTextInARectMatchesImmediateAndDeferred) {
    const ui2::Rect rect{10, 10, 200, 60};
    BackendRenderContext direct(backend, text.services(), nullptr, nullptr, 1.0f, true, 0, nullptr, nullptr);
    direct.draw_text_in_rect(text.font, 16, "Mid", rect, ui2::TextAlign::Centre, ui2::TextAlign::Centre,
                             glm::vec4(1.0f), 3);
    std::vector<glm::vec2> immediate;
    for (const auto& c : backend.calls) {
        if (c.op == "draw_textured_quad") immediate.emplace_back(c.args[1], c.args[2]);
    }
    ASSERT_FALSE(immediate.empty());
    // Centred in the 200-wide box, placed below the rect top.
    EXPECT_GT(immediate.front().x, rect.x + 50.0f);
    EXPECT_GT(immediate.front().y, rect.y + 10.0f);

    frame([&](BackendRenderContext& ctx) { ctx.draw_text_in_rect(text.font, 16, "Mid", rect, ui2::TextAlign::Centre,
                                                                 ui2::TextAlign::Centre, glm::vec4(1.0f), 3); });
    ASSERT_EQ(entry.context.quads.size(), immediate.size());
    for (std::size_t i = 0; i < immediate.size(); ++i) {
        EXPECT_FLOAT_EQ(entry.context.quads[i].centre.x, immediate[i].x);
        EXPECT_FLOAT_EQ(entry.context.quads[i].centre.y, immediate[i].y);
    }
}

TEST_F(BackendContextTest, StyledTextIsNeitherCappedNorDeferred) {
    struct Case {
        int request;
        int asked;
    };
    const Case cases[] = {{0, 2}, {500, 500}};
    for (const Case& c : cases) {
        text.glyphs.sizes.clear();
        backend.calls.clear();
        ui2::text::FontFamily family;
        family.regular = text.font;
        frame([&](BackendRenderContext& ctx) {
            ctx.draw_styled_text(text.font, family, c.request, "ab", nullptr, 0,
                                 {0, 0, 1000, 600}, ui2::TextAlign::Start, ui2::TextAlign::Start, glm::vec4(1.0f), 0);
        });
        ASSERT_FALSE(text.glyphs.sizes.empty());
        EXPECT_EQ(text.glyphs.sizes.front(), c.asked);
        EXPECT_EQ(backend.count("draw_quads"), 1u);
        EXPECT_TRUE(entry.context.quads.empty());
    }
}

TEST(BackendContextHost, PaintsThroughItsOwnEntryAndRefusesAnEmptyFunction) {
    TextStack text;
    DrawBackend backend;
    ui2::BackendContextHost host;
    host.init(backend, text.services(), nullptr, nullptr);
    const auto paint = [&](ui2::IUIRenderContext& ctx) {
        ctx.draw_text(text.font, 14, "canvas", {0, 0}, glm::vec4(1.0f), 0);
    };
    host.paint(paint, 1.0f);
    host.paint(paint, 1.0f);
    EXPECT_EQ(backend.count("draw_quads"), 1u);
    EXPECT_THROW(host.paint({}, 1.0f), std::bad_function_call);
    host.release();
    EXPECT_EQ(host.entry(), nullptr);
    host.paint(paint, 1.0f);  // still paints, immediately
    EXPECT_EQ(backend.count("draw_quads"), 1u);
}

}  // namespace
