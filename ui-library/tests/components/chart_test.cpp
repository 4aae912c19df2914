// Line charts: the y range the frame hook derives from the data, the axis
// labels, and what the render callback draws for grid, series and legend.

#include "ui2/components/chart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "draw_capture.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

// Together with the infinities below, stands for missing samples: the charts are expected to leave
// such values out of the range and to break lines at them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// A valid handle, so charts made by the fixture draw their texts and log no font warning.
constexpr ui2::FontHandle kFont{1, 1};

// Drawn into 0,0 400 x 300: the plot spans x 60..390 and y 8..242.
constexpr ui2::Rect kRect{0, 0, 400, 300};
// The margins follow from the 400 x 300 rectangle: 60 left, 10 right, 8 top and 58 bottom. That
// leaves 400 - 70 = 330 by 300 - 66 = 234 for the plot.
constexpr float kLeft = 60, kTop = 8, kBottom = 242, kWidth = 330, kHeight = 234;

// Makes charts, fills them and captures their draw commands. Tests pick commands apart by type, by
// order and by z, counted from the base z of 10: grid at 10, lines at 12, markers at 13, legend at
// 14.
class ChartTest : public WidgetFixture {
protected:
    // Fills in a font only if the config has none. The test of a chart without a font therefore
    // calls ui2::chart directly.
    ElementId make(ui2::ChartConfig config = {}) {
        if (!config.font.valid()) config.font = kFont;
        return ui2::chart(ctx, 0, config);
    }
    // Adds a series and sets its values in one go. The returned id is what later updates or a
    // removal need.
    int32_t series(ElementId chart, std::vector<float> values, ui2::ChartSeriesStyle style = {},
                   const std::string& name = "s") {
        const int32_t id = ui2::add_chart_series(ctx, chart, name, style);
        ui2::set_chart_series_data(ctx, chart, id, std::move(values));
        return id;
    }
    ui2::DrawCommandList draw(ElementId chart, int z = 10) {
        // The y range is computed here and not while drawing, so this has to run after data
        // changes and before the capture.
        ui2::update_charts(ctx);
        return ui2_test::draw_custom(ctx, chart, kRect, z);
    }
    template <class Cmd>
    std::vector<Cmd> drawn(ElementId chart, int z = 10) {
        // Draws the chart anew on each call. Tests that compare several command types from one
        // frame keep the list from draw() instead.
        return ui2_test::commands_of<Cmd>(draw(chart, z));
    }
    std::vector<std::string> texts(ElementId chart) {
        std::vector<std::string> out;
        for (const auto& t : drawn<ui2::DrawTextCmd>(chart)) out.push_back(t.text);
        return out;
    }
    std::vector<std::string> y_labels(ElementId chart, int ticks) {
        std::vector<std::string> all = texts(chart);
        // The y labels are drawn first, bottom to top, so cutting the list after ticks + 1 entries
        // drops index labels and legend: 7 ticks keep 8 texts. The minimum stops a short list from
        // being padded with empty strings.
        all.resize(std::min(all.size(), static_cast<size_t>(ticks) + 1));
        return all;
    }
};

// y_min and y_max are the values expected at the bottom and top ticks. There is one more label
// than ticks, since both ends count.
struct RangeCase {
    const char* name;
    std::vector<std::vector<float>> series;
    int ticks;
    float y_min, y_max;
};

class ChartRange : public ChartTest, public testing::WithParamInterface<RangeCase> {};

// The formatter sees the bottom tick first and the top tick last.
TEST_P(ChartRange, FollowsTheFiniteValuesRoundedToANiceStep) {
    const RangeCase& c = GetParam();
    // Shared, because the chart stores the formatter and lives in the fixture's context, which
    // outlasts this test body.
    auto seen = std::make_shared<std::vector<float>>();
    ui2::ChartConfig config;
    config.y_tick_count = c.ticks;
    config.y_label_formatter = [seen](float v) {
        seen->push_back(v);
        return std::string();
    };
    const ElementId chart = make(config);
    for (const auto& values : c.series) series(chart, values);
    draw(chart);
    // A tick count of 0 is treated as 1, which still gives two labels, one for each end of the
    // range.
    ASSERT_EQ(seen->size(), static_cast<size_t>(std::max(1, c.ticks)) + 1);
    EXPECT_FLOAT_EQ(seen->front(), c.y_min);
    EXPECT_FLOAT_EQ(seen->back(), c.y_max);
}

// For 3 to 1250 a step of 200 gives 0 to 1400, and for -3 to 7 a step of 2 gives -4 to 8. Equal
// values would give a range without height, so it is widened: 5 starts from 0, 0 becomes -1 to 1,
// and -5 becomes -6 to -4. Without finite data it is 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRange,
    testing::Values(RangeCase{"no_series", {}, 7, 0, 1}, RangeCase{"nothing_finite", {{kNaN, kInf, -kInf}}, 7, 0, 1},
                    RangeCase{"all_zero", {{0, 0}}, 7, -1, 1}, RangeCase{"all_minus_five", {{-5, -5}}, 7, -6, -4},
                    RangeCase{"all_five", {{5, 5, 5}}, 7, 0, 5}, RangeCase{"zero_to_100", {{0, 40, 100}}, 7, 0, 100},
                    RangeCase{"three_to_1250", {{3, 1250}}, 7, 0, 1400},
                    RangeCase{"minus_three_to_seven", {{-3}, {7, 2}}, 7, -4, 8},
                    RangeCase{"gaps_ignored", {{kNaN, 3, kInf, 1250, -kInf}}, 7, 0, 1400},
                    RangeCase{"ticks_below_one_count_as_one", {{0, 100}}, 0, 0, 100}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// Decimals are added where whole numbers would repeat: 1000, 1200 and 1400 would each read "1 K",
// so they become 1.0 K, 1.2 K and 1.4 K, while 0 to 800 stay whole. Ticks divide the range evenly,
// so 0 to 100 in 7 parts gives 14, 29 and so on.
TEST_F(ChartTest, DefaultLabelsKeepNeighbouringTicksApart) {
    struct Case {
        std::vector<float> values;
        int ticks;
        std::vector<std::string> labels;  // bottom to top
    };
    const std::vector<Case> cases{
        {{0, 100}, 7, {"0", "14", "29", "43", "57", "71", "86", "100"}},
        {{3, 1250}, 7, {"0", "200", "400", "600", "800", "1.0 K", "1.2 K", "1.4 K"}},
        {{-3000, 3000}, 6, {"-3 K", "-2 K", "-1 K", "0", "1 K", "2 K", "3 K"}},
        {{}, 7, {"0.0", "0.1", "0.3", "0.4", "0.6", "0.7", "0.9", "1.0"}},
        {{-3, 7}, 6, {"-4", "-2", "0", "2", "4", "6", "8"}},
    };
    for (const Case& c : cases) {
        ui2::ChartConfig config;
        config.y_tick_count = c.ticks;
        config.show_legend = false;
        const ElementId chart = make(config);
        // No values means no series at all, so the labels divide the fallback range of 0 to 1.
        if (!c.values.empty()) series(chart, c.values);
        EXPECT_EQ(y_labels(chart, c.ticks), c.labels);
        ctx.destroy(chart);
    }
}

// The thousands limit is tested before rounding, so 999.6 reads "1000" while 1000 reads "1 K".
// Halves round away from zero, as 2.5 and -2.5 show, a result of zero loses its minus sign, and K
// is the largest unit, so 3e9 stays in thousands.
TEST(ChartValueText, ThousandsAbbreviateWhateverTheSign) {
    struct Case {
        float v;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{999.4f, 0, "999"}, Case{999.6f, 0, "1000"}, Case{1000, 0, "1 K"},
                          Case{1499, 0, "1 K"}, Case{1500, 0, "2 K"}, Case{-1500, 0, "-2 K"}, Case{-0.4f, 0, "0"},
                          Case{2.5f, 0, "3"}, Case{-2.5f, 0, "-3"}, Case{1200, 1, "1.2 K"}, Case{-0.04f, 1, "0.0"},
                          Case{0.25f, 2, "0.25"}, Case{-1234567, 2, "-1234.57 K"}, Case{3e9f, 0, "3000000 K"}}) {
        EXPECT_EQ(ui2::format_chart_value(c.v, c.decimals), c.text) << c.v << " with " << c.decimals;
    }
}

TEST_F(ChartTest, GridLinesAndIndexLabelsFollowTheLongestSeries) {
    ui2::ChartConfig config;
    config.y_tick_count = 2;
    config.x_label_step = 4;
    const ElementId chart = make(config);
    // Ten values set the index axis to 0..9. With a step of 4, lines and labels fall on 0, 4 and
    // 8, and the shorter series adds none.
    series(chart, std::vector<float>(10, 1.0f), {}, "long");
    series(chart, {1, 2}, {}, "short");
    const auto rects = drawn<ui2::FillRectCmd>(chart);
    std::vector<ui2::Rect> grid;
    for (const auto& r : rects) {
        // Keeps the grid alone: markers and legend swatches are filled rectangles too, but at a
        // higher z.
        if (r.z == 10) grid.push_back(r.rect);
    }
    // Ten points span nine intervals, so index 4 stands at 60 + 4 / 9 * 330, about 206.7.
    const auto at_index = [](float k) { return kLeft + k / 9.0f * kWidth; };
    EXPECT_EQ(grid, (std::vector<ui2::Rect>{{kLeft, kBottom, kWidth, 1},
                                            {kLeft, kBottom - kHeight / 2, kWidth, 1},
                                            {kLeft, kTop, kWidth, 1},
                                            {kLeft, kTop, 1, kHeight},
                                            {at_index(4), kTop, 1, kHeight},
                                            {at_index(8), kTop, 1, kHeight}}))
        << "index 9 gets no line: 9 is not a multiple of 4";
    const auto text = drawn<ui2::DrawTextCmd>(chart);
    // Three y labels for two ticks, three index labels and two legend names, drawn in that order.
    // The fixed indices below rely on it.
    ASSERT_EQ(text.size(), 3u + 3u + 2u);
    EXPECT_EQ(text[3].text, "0");
    EXPECT_EQ(text[4].text, "4");
    EXPECT_EQ(text[5].text, "8");
    // An index label starts 30 to the left of its line and 6 below the plot.
    EXPECT_EQ(text[4].position, glm::vec2(at_index(4) - 30, kBottom + 6));
    EXPECT_EQ(text[0].position, glm::vec2(0, kBottom - 6)) << "y labels start at the element's left edge";
}

TEST_F(ChartTest, ASingleValueStandsAtTheCentre) {
    const ElementId chart = make();
    series(chart, {4});
    const auto list = draw(chart);
    // One point makes no line, so only its marker shows the value.
    EXPECT_TRUE(ui2_test::commands_of<ui2::PolylineCmd>(list).empty());
    const auto rects = ui2_test::commands_of<ui2::FillRectCmd>(list);
    ASSERT_EQ(rects.size(), 8u + 1u + 1u + 1u) << "8 horizontal lines, 1 vertical, 1 marker, 1 swatch";
    // With a single index there is no interval to divide by, so the point goes to the middle: 60 +
    // 330 / 2 = 225.
    EXPECT_EQ(rects[8].rect, (ui2::Rect{kLeft + kWidth / 2, kTop, 1, kHeight}));
    EXPECT_EQ(rects[9].rect, (ui2::Rect{kLeft + kWidth / 2 - 3, kTop - 3, 6, 6})) << "4 is the top of [0, 4]";
    const auto text = ui2_test::commands_of<ui2::DrawTextCmd>(list);
    ASSERT_EQ(text.size(), 10u);
    // Text 8 follows the eight y labels of the default seven ticks, so it is the only index label.
    // The legend name is the tenth text.
    EXPECT_EQ(text[8].text, "0");
    EXPECT_EQ(text[8].position.x, kLeft + kWidth / 2 - 30);
}

TEST_F(ChartTest, GapsSplitLinesAndDropLonePoints) {
    ui2::ChartConfig config;
    config.y_tick_count = 4;
    const ElementId chart = make(config);
    ui2::ChartSeriesStyle style;
    style.color = {1, 0, 0, 1};
    style.line_width = 3;
    // The range is 0 to 4 over four ticks. The NaN leaves a run holding only 1 and a run of 3 and
    // 4, and just the second has enough points for a line.
    series(chart, {1, kNaN, 3, 4}, style);
    const auto list = draw(chart);
    const auto lines = ui2_test::commands_of<ui2::PolylineCmd>(list);
    ASSERT_EQ(lines.size(), 1u) << "the run before the gap has one point";
    // The NaN keeps its place on the axis: the value 3 stays at index 2 of 3, so x = 60 + 2 / 3 *
    // 330 = 280 and y = 242 - 0.75 * 234 = 66.5.
    EXPECT_EQ(lines[0].points, (std::vector<glm::vec2>{{kLeft + 2.0f / 3.0f * kWidth, kBottom - 0.75f * kHeight},
                                                      {kLeft + kWidth, kTop}}));
    EXPECT_FLOAT_EQ(lines[0].thickness, 3);
    EXPECT_EQ(lines[0].z, 12);
    std::vector<ui2::FillRectCmd> markers;
    for (const auto& r : ui2_test::commands_of<ui2::FillRectCmd>(list)) {
        if (r.z == 13) markers.push_back(r);
    }
    // Each finite value gets a marker, including the lone 1 that no line reaches. The NaN gets
    // none.
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].rect, (ui2::Rect{kLeft - 3, kBottom - 0.25f * kHeight - 3, 6, 6}));
    EXPECT_EQ(markers[0].color, style.color);

    style.show_line = false;
    style.show_points = false;
    series(chart, {2, 2}, style);
    // The second series hides its line and points, so the one polyline left belongs to the first.
    EXPECT_EQ(ui2_test::commands_of<ui2::PolylineCmd>(draw(chart)).size(), 1u);
}

TEST_F(ChartTest, LegendEntriesAdvanceByTheirMeasuredNames) {
    const ElementId chart = make();
    ui2::ChartSeriesStyle red, blue;
    red.color = {1, 0, 0, 1};
    blue.color = {0, 0, 1, 1};
    series(chart, {1, 2}, red, "cpu");
    series(chart, {2, 1}, blue, "memory");
    // Counted up from the bottom edge of the rectangle: 300 - 8 - 20 + 4 = 276.
    const float legend_top = 300 - 8 - 20 + 4;
    std::vector<ui2::FillRectCmd> swatches;
    for (const auto& r : drawn<ui2::FillRectCmd>(chart)) {
        if (r.z == 14) swatches.push_back(r);
    }
    ASSERT_EQ(swatches.size(), 2u);
    EXPECT_EQ(swatches[0].rect, (ui2::Rect{kLeft, legend_top + 2, 12, 12}));
    // An entry is a 12 wide swatch, its name starting 16 to the right, and a gap of 20 after the
    // name. At 6 per character "cpu" takes 18, so the next swatch starts at 60 + 16 + 18 + 20 =
    // 114.
    EXPECT_EQ(swatches[1].rect, (ui2::Rect{kLeft + 16 + 3 * 6 + 20, legend_top + 2, 12, 12}));
    EXPECT_EQ(swatches[1].color, blue.color);
    const auto text = drawn<ui2::DrawTextCmd>(chart);
    ASSERT_GE(text.size(), 2u);
    // Legend names are drawn last, in series order, so the final text is the second name.
    EXPECT_EQ(text[text.size() - 1].text, "memory");
    EXPECT_EQ(text[text.size() - 1].position, glm::vec2(kLeft + 16 + 3 * 6 + 20 + 16, legend_top));
    EXPECT_EQ(text[text.size() - 1].z, 14);
}

TEST_F(ChartTest, ANarrowChartDrawsNothing) {
    const ElementId chart = make();
    series(chart, {1, 2, 3});
    ui2::update_charts(ctx);
    // A width of 70 is used up by the side margins of 60 + 10, and a height of 66 by 8 + 58 above
    // and below. A plot of size 0 in either direction stops all drawing, labels included.
    EXPECT_TRUE(ui2_test::draw_custom(ctx, chart, {0, 0, 70, 300}, 0).commands.empty());
    EXPECT_TRUE(ui2_test::draw_custom(ctx, chart, {0, 0, 400, 66}, 0).commands.empty());
}

TEST_F(ChartTest, WithoutAFontOnlyGridAndSeriesAreDrawn) {
    ui2::ChartConfig config;
    // Bypasses make(), which would fill in a font. With none in the config or the theme, the chart
    // is still created and logs a warning.
    const ElementId chart = ui2::chart(ctx, 0, config);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "chart: no font assigned and no theme font available"), 1u);
    series(chart, {1, 2});
    const auto list = draw(chart);
    EXPECT_TRUE(ui2_test::commands_of<ui2::DrawTextCmd>(list).empty());
    EXPECT_EQ(ui2_test::commands_of<ui2::PolylineCmd>(list).size(), 1u);

    // The context theme's UI font, even under a parent that provides another theme.
    ui2::UITheme own;
    own.ui_font.regular = {7, 3};
    ui2::set_context_theme(ctx, own);
    ui2::UITheme provided;
    provided.ui_font.regular = {9, 9};
    const ElementId host = box("host", {0, 0}, {400, 300});
    ui2::provide_theme(ctx, host, &provided);
    const ElementId themed = ui2::chart(ctx, host, config);
    series(themed, {1, 2});
    const auto text = drawn<ui2::DrawTextCmd>(themed);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0].font, (ui2::FontHandle{7, 3}));
    // The count is still the one from the first chart: the second found its font in the context
    // theme.
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "chart: no font assigned"), 1u);
}

TEST_F(ChartTest, LookComesFromTheParentsThemeUnlessSet) {
    ui2::UITheme provided;
    provided.chart.background = {0.1f, 0.2f, 0.3f, 1};
    provided.chart.grid_color = {0, 1, 0, 1};
    provided.chart.label_color = {1, 1, 0, 1};
    provided.chart.label_size_px = 17;
    // The host carries the theme, so a chart built under it picks up these values without any
    // config.
    const ElementId host = box("host", {0, 0}, {400, 300});
    ui2::provide_theme(ctx, host, &provided);
    ui2::ChartConfig config;
    config.font = kFont;
    const ElementId themed = ui2::chart(ctx, host, config);
    EXPECT_EQ(el(themed).name, "chart");
    EXPECT_EQ(el(themed).panel_color, provided.chart.background);
    EXPECT_FALSE(el(themed).interactable);
    auto list = draw(themed);
    // Grid lines are the first filled rectangles drawn, so entry 0 shows the grid colour and not
    // that of a marker or swatch.
    EXPECT_EQ(ui2_test::commands_of<ui2::FillRectCmd>(list)[0].color, provided.chart.grid_color);
    EXPECT_EQ(ui2_test::commands_of<ui2::DrawTextCmd>(list)[0].color, provided.chart.label_color);
    EXPECT_EQ(ui2_test::commands_of<ui2::DrawTextCmd>(list)[0].font_size, 17);

    // Values set in the config win over the theme, one field at a time.
    config.background = glm::vec4{1, 0, 0, 1};
    config.grid_color = glm::vec4{0, 0, 1, 1};
    config.label_size_px = 9;
    const ElementId own = ui2::chart(ctx, host, config);
    EXPECT_EQ(el(own).panel_color, (glm::vec4{1, 0, 0, 1}));
    list = draw(own);
    EXPECT_EQ(ui2_test::commands_of<ui2::FillRectCmd>(list)[0].color, (glm::vec4{0, 0, 1, 1}));
    EXPECT_EQ(ui2_test::commands_of<ui2::DrawTextCmd>(list)[0].font_size, 9);
}

// The cached texts depend on the y range and on the number of points. New values that change
// neither reuse them, which spares the formatter a call per tick on each frame.
TEST_F(ChartTest, LabelTextsAreMadeOnlyWhenTheirKeyChanges) {
    auto calls = std::make_shared<int>(0);
    ui2::ChartConfig config;
    config.y_label_formatter = [calls](float) {
        ++*calls;
        return std::string("y");
    };
    const ElementId chart = make(config);
    const int32_t s = series(chart, {10, 100});
    draw(chart);
    // Seven ticks by default make eight labels, hence eight calls for one full pass.
    EXPECT_EQ(*calls, 8);
    draw(chart);
    // The values differ, but 20 to 90 still rounds to 0 to 100, the range that 10 and 100 gave.
    ui2::set_chart_series_data(ctx, chart, s, {20, 90});
    draw(chart);
    EXPECT_EQ(*calls, 8) << "same range, same length: the texts stay";
    // 130 lifts the top of the range past 100 and the third value lengthens the index axis, so all
    // eight labels are made again.
    ui2::set_chart_series_data(ctx, chart, s, {20, 90, 130});
    draw(chart);
    EXPECT_EQ(*calls, 16);
}

TEST_F(ChartTest, SeriesKeepTheirIdsAndOrder) {
    const ElementId chart = make();
    // An id of 0 reports failure. Real ids start at 1, so the two cannot be confused.
    EXPECT_EQ(ui2::add_chart_series(ctx, chart + 100, "x", {}), 0);
    const int32_t a = series(chart, {1}, {}, "a");
    const int32_t b = series(chart, {2}, {}, "b");
    const int32_t c = series(chart, {3}, {}, "c");
    EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({1, 2, 3}));
    ui2::remove_chart_series(ctx, chart, b);
    // Removing an unknown id is harmless: the legend below still lists the other two in their old
    // order.
    ui2::remove_chart_series(ctx, chart, 99);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& t : drawn<ui2::DrawTextCmd>(chart)) {
            if (t.z == 14) out.push_back(t.text);
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));

    std::vector<float> kept{5, 6};
    // std::move only offers the vector. The call has to find the series before it takes the
    // contents, so on an unknown id the caller keeps its data.
    ui2::set_chart_series_data(ctx, chart, 99, std::move(kept));
    EXPECT_EQ(kept.size(), 2u) << "values for a series that does not exist are not taken";
    ui2::clear_chart_series(ctx, chart);
    EXPECT_TRUE(names().empty());
    // Clearing does not reset the counter, so an id held from before the clear cannot end up
    // naming a new series.
    EXPECT_EQ(ui2::add_chart_series(ctx, chart, "d", {}), 4) << "ids are never reused";
}

TEST_F(ChartTest, ChartsGoWithTheirElements) {
    EXPECT_EQ(ui2::chart_count(ctx), 0u);
    EXPECT_EQ(ui2::chart(ctx, 4242, {}), 0u) << "no chart under a parent that does not exist";
    EXPECT_EQ(ui2::chart_count(ctx), 0u);
    const ElementId a = make();
    const ElementId b = make();
    EXPECT_TRUE(ui2::has_chart(ctx, a));
    EXPECT_EQ(ui2::chart_count(ctx), 2u);
    // Destroying the element is enough: the chart's record goes with it, and no separate call is
    // needed.
    ctx.destroy(a);
    EXPECT_FALSE(ui2::has_chart(ctx, a));
    make();
    // Works in the other direction too: dropping the charts also destroys their elements, as the
    // check on b shows.
    ui2::destroy_all_charts(ctx);
    EXPECT_EQ(ui2::chart_count(ctx), 0u);
    EXPECT_FALSE(ctx.contains(b));
}

TEST_F(ChartTest, TheInstalledHookRecomputesRanges) {
    // Puts the chart update into the runtime's hook table, which is then called the way a frame
    // would call it.
    ui2::install_chart_hooks();
    auto top = std::make_shared<float>(0.0f);
    ui2::ChartConfig config;
    // Ticks are formatted bottom to top, so the value left after drawing is the top of the range.
    config.y_label_formatter = [top](float v) {
        *top = v;
        return std::string();
    };
    const ElementId chart = make(config);
    series(chart, {3, 1250});
    ui2::runtime::widget_hooks().charts(ctx, {});
    // The hook table does not belong to the context, so it is emptied here or the hook would stay
    // installed for later tests.
    ui2::runtime::widget_hooks() = {};
    // Draws without the fixture's draw(), which would call update_charts itself and hide a hook
    // that did nothing.
    ui2_test::draw_custom(ctx, chart, kRect, 0);
    EXPECT_FLOAT_EQ(*top, 1400);
}

}  // namespace
