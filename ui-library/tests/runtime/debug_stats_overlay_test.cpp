/*
 * Drives the statistics overlay with a controllable data source and a backend that records draw
 * calls, then checks label text, layout, drawing and visibility. The fixture owns everything the
 * overlay refers to. A typical test calls init(), makes the overlay visible, sets stats.next,
 * calls update() to refresh the labels and frame() to draw, and then reads the labels or the
 * recorded calls. Counters change with each visible update, whereas the frame rate is averaged
 * over an interval of half a second, which is why the time steps are chosen with care. The last
 * test replaces the fake source with a real counting wrapper around the backend.
 */
#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/render_context/stats_render_backend.hpp"
#include "ui2/runtime/debug_stats_overlay.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::TextStack;
using ui2::ElementId;
using ui2::devtools::DebugStats;
using ui2::runtime::DebugStatsOverlay;

// The same size a fresh overlay assumes, so passing it to update() or render() is not a resize.
constexpr glm::vec2 kWindow{800.0f, 600.0f};

// A statistics source the test controls; counts how often it is asked.
struct FakeStats {
    DebugStats next;
    int calls = 0;
    DebugStatsOverlay::StatsProvider provider() {
        // Captures this, so the object must stay in place for as long as an overlay may call the
        // provider. Values written to next are picked up by the following call.
        return [this] {
            ++calls;
            return next;
        };
    }
};

class StatsOverlayTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body. Without a valid font init() would leave the
    // overlay unbuilt, and the tests would fail for misleading reasons.
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    void init(ui2::FontHandle font) { overlay.init(font, backend, text.services(), stats.provider()); }
    void init() { init(text.font); }

    // Element 0 is the panel, so line i is element i + 1. A missing label gives a marker text,
    // which shows up as a plain mismatch instead of a null access.
    std::string line(std::size_t i) {
        const auto* label = overlay.context().try_trait<ui2::LabelTrait>(overlay.element_ids()[i + 1]);
        return label ? label->text : "<no label>";
    }
    std::array<std::string, DebugStatsOverlay::kLineCount> lines() {
        std::array<std::string, DebugStatsOverlay::kLineCount> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = line(i);
        return out;
    }
    // Ids that resolve to no element count as inactive, so this also works on an overlay that was
    // not built.
    int active_count() {
        int n = 0;
        for (const ElementId id : overlay.element_ids()) {
            const ui2::Element* e = overlay.context().find_element(id);
            n += e != nullptr && e->active ? 1 : 0;
        }
        return n;
    }
    // Clears the record first, so the backend holds the calls of this one frame. It does not call
    // update(), so the labels keep their text.
    void frame() {
        backend.calls.clear();
        overlay.render(kWindow);
    }
    // Glyphs drawn inside the vertical band of line i (window coordinates).
    std::size_t glyphs_in_line(std::size_t i) const {
        const float top = 14.0f + 20.0f + 18.0f * static_cast<float>(i);
        std::size_t n = 0;
        for (const auto& c : backend.calls) {
            if (c.op == "draw_textured_quad" && c.args[2] >= top && c.args[2] < top + 18.0f) ++n;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the overlay goes first, before the backend, font
    // and statistics it was given. Keep it last.
    TextStack text;
    DrawBackend backend;
    FakeStats stats;
    DebugStatsOverlay overlay;
};

TEST_F(StatsOverlayTest, FreshOverlayIsHiddenUnbuiltAndDrawsNothing) {
    EXPECT_FALSE(overlay.visible());
    EXPECT_FALSE(overlay.built());
    EXPECT_EQ(overlay.viewport_size(), glm::vec2(800.0f, 600.0f));
    EXPECT_FLOAT_EQ(overlay.update_interval(), 0.5f);
    overlay.set_visible(true);
    // Being visible is not enough: without init() there are no elements to update or draw.
    overlay.update(kWindow, 0.1f);
    frame();
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_EQ(stats.calls, 0);
}

TEST_F(StatsOverlayTest, InitBuildsSevenInactiveElementsWithEmptyStatistics) {
    init();
    EXPECT_TRUE(overlay.built());
    EXPECT_FALSE(overlay.visible());
    // The panel plus its six text lines.
    EXPECT_EQ(overlay.context().element_count(), 7u);
    EXPECT_EQ(active_count(), 0);
    const std::array<std::string, 6> want{"FPS: 0.0", "Submit calls: 0", "GPU draw calls: 0",
                                          "Sprites: 0", "Glyph atlas pages: 0", "Elements: 0"};
    EXPECT_EQ(lines(), want);
    frame();
    EXPECT_TRUE(backend.calls.empty()) << "hidden panel drew";
}

TEST_F(StatsOverlayTest, PanelAndLinesSitAtTheirPlacesWithTheirStyle) {
    init();
    overlay.toggle();
    // Positions are computed during rendering, so a frame has to run before they are read.
    frame();
    ui2::UIContext& ctx = overlay.context();
    const ui2::Element* panel = ctx.find_element(overlay.element_ids()[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name, "debug_bg");
    EXPECT_EQ(panel->computed_position, glm::vec2(14.0f, 14.0f));
    EXPECT_EQ(panel->computed_size, glm::vec2(272.0f, 120.0f));
    EXPECT_EQ(panel->z_order, 1);

    const char* names[] = {"debug_fps",     "debug_submit_calls", "debug_gpu_draw_calls",
                           "debug_sprites", "debug_glyph_pages",  "debug_element_count"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        const ElementId id = overlay.element_ids()[i + 1];
        const ui2::Element* e = ctx.find_element(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, names[i]);
        EXPECT_EQ(ctx.parent_of(id), panel);
        // Positions are in window coordinates although the lines are children of the panel: 14 +
        // 20 = 34, then 18 further down per line.
        EXPECT_EQ(e->computed_position, glm::vec2(34.0f, 34.0f + 18.0f * static_cast<float>(i)));
        EXPECT_EQ(e->computed_size, glm::vec2(260.0f, 18.0f));
        EXPECT_EQ(e->z_order, 2);
        const auto* label = ctx.try_trait<ui2::LabelTrait>(id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->style.family.regular, text.font);
        EXPECT_EQ(label->style.size, 16);
        ASSERT_TRUE(label->style.color.has_value());
        EXPECT_EQ(*label->style.color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(label->line_spacing, 1.2f);
    }
}

TEST_F(StatsOverlayTest, VisiblePanelDrawsItsBackgroundAndSixGreenLines) {
    init();
    overlay.toggle();
    stats.next = {15, 3, 3, 42, 2, 1234};
    overlay.update(kWindow, 0.1f);
    frame();
    const auto* fill = backend.first("fill_quad");
    ASSERT_NE(fill, nullptr);
    // The quad is given by its centre: 14 + 272 / 2 = 150 and 14 + 120 / 2 = 74. Then come the
    // size and a dark colour with an alpha of 0.7.
    const std::vector<float> panel_quad{150.0f, 74.0f, 272.0f, 120.0f, 0.1f, 0.1f, 0.1f, 0.7f};
    ASSERT_EQ(fill->args.size(), panel_quad.size());
    for (std::size_t k = 0; k < panel_quad.size(); ++k) EXPECT_NEAR(fill->args[k], panel_quad[k], 1e-5f) << k;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_GT(glyphs_in_line(i), 0u) << "line " << i;
    for (const auto& c : backend.calls) {
        if (c.op != "draw_textured_quad") continue;
        // The colour starts at argument 9. Comparing the whole tail with four values also checks
        // that nothing follows it.
        EXPECT_EQ((std::vector<float>(c.args.begin() + 9, c.args.end())), (std::vector<float>{0, 1, 0, 1}));
    }
}

struct StatsCase {
    const char* name;
    DebugStats stats;
    std::array<std::string, 5> want;  // the five counter lines
};
void PrintTo(const StatsCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StatsOverlayLines : public StatsOverlayTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(StatsOverlayLines, ShowTheProvidersCounters) {
    init();
    overlay.set_visible(true);
    stats.next = GetParam().stats;
    // 0.016 is far below the half second interval, so this also shows that the counters do not
    // wait for the frame rate to be recomputed.
    overlay.update(kWindow, 0.016f);
    EXPECT_EQ(overlay.stats(), GetParam().stats);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(line(i + 1), GetParam().want[i]);
}

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// The second and third values are the GPU count and the plain draw calls. A GPU count of 0 is
// replaced by the draw calls, so {1, 0, 7} shows 7, while {0, 5, 7} shows 5. The largest values
// check that 64 bits are printed in full and unsigned.
INSTANTIATE_TEST_SUITE_P(
    Counters, StatsOverlayLines,
    ::testing::Values(
        StatsCase{"Typical",
                  {15, 3, 3, 42, 2, 1234},
                  {"Submit calls: 15", "GPU draw calls: 3", "Sprites: 42", "Glyph atlas pages: 2", "Elements: 1234"}},
        StatsCase{"DrawCallsStandInForMissingGpuCount",
                  {1, 0, 7, 0, 0, 0},
                  {"Submit calls: 1", "GPU draw calls: 7", "Sprites: 0", "Glyph atlas pages: 0", "Elements: 0"}},
        StatsCase{"GpuCountWinsOverDrawCalls",
                  {0, 5, 7, 0, 0, 0},
                  {"Submit calls: 0", "GPU draw calls: 5", "Sprites: 0", "Glyph atlas pages: 0", "Elements: 0"}},
        StatsCase{"LargestCounters",
                  {kMax, kMax, 0, kMax, kMax, kMax},
                  {"Submit calls: 18446744073709551615", "GPU draw calls: 18446744073709551615",
                   "Sprites: 18446744073709551615", "Glyph atlas pages: 18446744073709551615",
                   "Elements: 18446744073709551615"}}),
    [](const ::testing::TestParamInfo<StatsCase>& info) { return std::string(info.param.name); });

struct FpsCase {
    const char* name;
    std::vector<float> frames;         // dt of each update
    std::vector<std::string> shown;    // first line after each update
};
void PrintTo(const FpsCase& c, std::ostream* os) { *os << c.name; }

class StatsOverlayFps : public StatsOverlayTest, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(StatsOverlayFps, IsRecomputedOncePerInterval) {
    init();
    overlay.set_visible(true);
    const FpsCase& c = GetParam();
    // The loop indexes both lists with one counter, so a row of uneven length must stop here.
    ASSERT_EQ(c.frames.size(), c.shown.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        overlay.update(kWindow, c.frames[i]);
        EXPECT_EQ(line(0), c.shown[i]) << "after update " << i + 1;
    }
}

// The rate is the number of frames divided by their total time, once that time reaches 0.5, and
// then both start again. Two frames of 0.25 and 0.3 give 2 / 0.55 = 3.6, which stays on display
// during the next short frame. In the second row 2.0 gives 1 / 2.0 = 0.5; without the restart it
// would be 2 / 2.75 = 0.7.
INSTANTIATE_TEST_SUITE_P(
    Frames, StatsOverlayFps,
    ::testing::Values(
        FpsCase{"TenthOfASecondFramesUpdateOnEveryFifth",
                {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
                {"FPS: 0.0", "FPS: 0.0", "FPS: 0.0", "FPS: 0.0", "FPS: 10.0", "FPS: 10.0", "FPS: 10.0", "FPS: 10.0",
                 "FPS: 10.0", "FPS: 10.0"}},
        FpsCase{"LongFramesRecomputeEveryTime", {0.75f, 2.0f, 0.5f}, {"FPS: 1.3", "FPS: 0.5", "FPS: 2.0"}},
        FpsCase{"AverageOverUnevenFrames", {0.25f, 0.3f, 0.01f}, {"FPS: 0.0", "FPS: 3.6", "FPS: 3.6"}},
        FpsCase{"FastFramesKeepOneDecimal",
                {0.125f, 0.125f, 0.125f, 0.0625f, 0.0625f},
                {"FPS: 0.0", "FPS: 0.0", "FPS: 0.0", "FPS: 0.0", "FPS: 10.0"}}),
    [](const ::testing::TestParamInfo<FpsCase>& info) { return std::string(info.param.name); });

TEST_F(StatsOverlayTest, FrameRateKeepsItsDecimalPointUnderACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    init();
    overlay.set_visible(true);
    overlay.update(kWindow, 0.625f);
    const std::string shown = line(0);
    // Restored before the comparison so that the changed locale does not leak into later tests.
    // The expected text is 1 / 0.625 = 1.6, with a point even where the locale uses a comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(shown, "FPS: 1.6");
}

TEST_F(StatsOverlayTest, NothingAccumulatesWhileHidden) {
    init();
    // One second of hidden frames, twice the interval, so any accumulation would show up below.
    for (int i = 0; i < 10; ++i) overlay.update(kWindow, 0.1f);
    EXPECT_EQ(stats.calls, 0);
    EXPECT_EQ(line(0), "FPS: 0.0");
    overlay.toggle();
    // Four visible frames make 0.4, still short of the interval. The fifth reaches 0.5 and gives 5
    // / 0.5 = 10.0.
    for (int i = 0; i < 4; ++i) overlay.update(kWindow, 0.1f);
    EXPECT_EQ(line(0), "FPS: 0.0") << "hidden frames were counted";
    EXPECT_EQ(stats.calls, 4) << "the provider is asked every visible frame";
    overlay.update(kWindow, 0.1f);
    EXPECT_EQ(line(0), "FPS: 10.0");
}

TEST_F(StatsOverlayTest, WithoutAProviderTheCountersShowZero) {
    overlay.init(text.font, backend, text.services(), {});
    overlay.set_visible(true);
    // The frame rate comes from the time step alone, so it works without a provider: 1 / 0.6 =
    // 1.7.
    overlay.update(kWindow, 0.6f);
    EXPECT_EQ(overlay.stats(), DebugStats{});
    EXPECT_EQ(line(0), "FPS: 1.7");
    EXPECT_EQ(line(2), "GPU draw calls: 0");
}

struct VisibilityCase {
    const char* name;
    std::vector<int> steps;  // 0 hide, 1 show, 2 toggle
    bool visible;
};
void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class StatsOverlayVisibility : public StatsOverlayTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(StatsOverlayVisibility, ElementsFollowTheFlag) {
    init();
    for (const int step : GetParam().steps) {
        if (step == 2) {
            overlay.toggle();
        } else {
            // Step 1 shows and step 0 hides; toggling is handled above.
            overlay.set_visible(step == 1);
        }
    }
    EXPECT_EQ(overlay.visible(), GetParam().visible);
    // Panel and lines switch together, so a count between 0 and 7 would mean that the flag reached
    // just some of them.
    EXPECT_EQ(active_count(), GetParam().visible ? 7 : 0);
    frame();
    EXPECT_EQ(backend.count("fill_quad"), GetParam().visible ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, StatsOverlayVisibility,
                         ::testing::Values(VisibilityCase{"ToggleOnce", {2}, true},
                                           VisibilityCase{"ToggleTwice", {2, 2}, false},
                                           VisibilityCase{"ShowThenToggle", {1, 2}, false},
                                           VisibilityCase{"ShowTwice", {1, 1}, true},
                                           VisibilityCase{"ToggleThenHide", {2, 0}, false}),
                         [](const ::testing::TestParamInfo<VisibilityCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StatsOverlayTest, ShownBeforeInitBuildsActiveElements) {
    // The flag is set while no elements exist. init() must keep it and apply it to the elements it
    // creates.
    overlay.set_visible(true);
    init();
    EXPECT_EQ(active_count(), 7);
    frame();
    EXPECT_EQ(backend.count("fill_quad"), 1u);
}

TEST_F(StatsOverlayTest, NullFontLeavesTheOverlayUnbuilt) {
    init(ui2::FontHandle{});
    EXPECT_FALSE(overlay.built());
    overlay.toggle();
    // The flag still flips on an unbuilt overlay; only the elements are left alone.
    EXPECT_TRUE(overlay.visible());
    EXPECT_EQ(active_count(), 0) << "toggle touched elements of an unbuilt overlay";
    // A full second exceeds the interval, so the frame rate staying at 0 shows that update() did
    // no work at all.
    overlay.update(kWindow, 1.0f);
    EXPECT_EQ(stats.calls, 0);
    EXPECT_FLOAT_EQ(overlay.fps(), 0.0f);
    frame();
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(StatsOverlayTest, ResizeWhileVisibleRelayoutsAtTheNewSize) {
    init();
    overlay.set_visible(true);
    // Settles the first layout, so the pending layout seen below comes from the new size alone.
    frame();
    overlay.update({1280.0f, 720.0f}, 0.016f);
    EXPECT_EQ(overlay.viewport_size(), glm::vec2(1280.0f, 720.0f));
    EXPECT_EQ(overlay.context().viewport_size(), glm::vec2(1280.0f, 720.0f));
    EXPECT_TRUE(overlay.context().layout_pending());
    frame();
    EXPECT_FALSE(overlay.context().layout_pending());
    const ui2::Element* panel = overlay.context().find_element(overlay.element_ids()[0]);
    // The panel is placed from the top left corner, so its position does not depend on the window
    // size.
    EXPECT_EQ(panel->computed_position, glm::vec2(14.0f, 14.0f));
}

TEST_F(StatsOverlayTest, RenderAtANewSizeAlsoResizesTheContext) {
    init();
    overlay.set_visible(true);
    // No update() comes before this, so render() itself has to pass the size on and finish the
    // layout.
    overlay.render({640.0f, 480.0f});
    EXPECT_EQ(overlay.context().viewport_size(), glm::vec2(640.0f, 480.0f));
    EXPECT_FALSE(overlay.context().layout_pending());
}

TEST_F(StatsOverlayTest, ViewportSetterStoresOnlyChanges) {
    init();
    overlay.set_viewport_size({800.0f, 600.0f});
    EXPECT_FALSE(overlay.context().layout_pending()) << "an unchanged size relayouts";
    overlay.set_viewport_size({1024.0f, 600.0f});
    EXPECT_TRUE(overlay.context().layout_pending());
    EXPECT_EQ(overlay.context().viewport_size(), glm::vec2(1024.0f, 600.0f));
    const float nan = std::nanf("");
    // NaN is unequal to everything, itself included, so a check for changes must treat it as a new
    // value and store it.
    overlay.set_viewport_size({nan, 600.0f});
    EXPECT_TRUE(std::isnan(overlay.viewport_size().x));
}

TEST_F(StatsOverlayTest, SecondInitReplacesProviderAndPanel) {
    init();
    overlay.set_visible(true);
    // A second source with its own call counter, so the test can tell which provider the overlay
    // asks.
    FakeStats other;
    other.next.elements = 99;
    overlay.init(text.font, backend, text.services(), other.provider());
    EXPECT_EQ(overlay.context().element_count(), 7u) << "a second panel was stacked on the first";
    // The overlay was visible before the second init(), and the new elements take over that state.
    EXPECT_EQ(active_count(), 7);
    overlay.update(kWindow, 0.016f);
    EXPECT_EQ(stats.calls, 0);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(line(5), "Elements: 99");
    frame();
    EXPECT_EQ(backend.count("fill_quad"), 1u);
}

// The overlay draws through the statistics wrapper; the counters of one
// frame show up in the panel of the next.
TEST_F(StatsOverlayTest, CountsOfAWrappedBackendReachThePanel) {
    ui2::runtime::StatsRenderBackend counting(backend);
    overlay.init(text.font, counting, text.services(), [&counting] {
        DebugStats s;
        s.submit_calls = counting.submit_calls;
        // Both fields get the same number, so the line shows the batch count whichever of the two
        // the overlay picks.
        s.gpu_draw_calls = s.draw_calls = counting.batches;
        s.sprites = counting.sprites;
        return s;
    });
    overlay.set_visible(true);
    overlay.update(kWindow, 0.016f);
    // Resetting right before drawing makes the counters describe exactly this one render.
    counting.reset_counters();
    overlay.render(kWindow);
    // Without any submitted call the comparison below would also pass with a zero, and so prove
    // nothing.
    ASSERT_GT(counting.submit_calls, 0u);
    // Saved before the next update so that the expected text is fixed to the frame that was drawn.
    const uint64_t submitted = counting.submit_calls;
    overlay.update(kWindow, 0.016f);
    EXPECT_EQ(line(1), "Submit calls: " + std::to_string(submitted));
    EXPECT_GT(backend.count("fill_quad"), 0u) << "the wrapper did not forward";
}

}  // namespace
