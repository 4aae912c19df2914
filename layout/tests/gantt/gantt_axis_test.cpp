#include "layout/gantt/gantt_axis.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::DurationUnit;

TEST(GanttTickInterval, Reads) {
    const std::pair<const char*, std::optional<TickInterval>> cases[] = {
        {"1week", TickInterval{DurationUnit::Week, 1}},
        {"15minute", TickInterval{DurationUnit::Minute, 15}},
        {" 2day\t", TickInterval{DurationUnit::Day, 2}},
        {"250millisecond", TickInterval{DurationUnit::Millisecond, 250}},
        {"3month", TickInterval{DurationUnit::Month, 3}},
        {"0day", std::nullopt},
        {"01day", std::nullopt},
        {"1 day", std::nullopt},
        {"1days", std::nullopt},
        {"1year", std::nullopt},
        {"7", std::nullopt},
        {"day", std::nullopt},
        {"99999999999day", std::nullopt},
    };
    for (const auto& [text, interval] : cases) EXPECT_EQ(parse_tick_interval(text), interval) << text;
}

TEST(GanttTickInterval, AutomaticChoice) {
    constexpr std::int64_t day = 86'400'000;
    const std::pair<std::int64_t, TickInterval> cases[] = {
        {30 * day, {DurationUnit::Day, 2}},
        {14'610 * day, {DurationUnit::Year, 5}},  // 40 years
        {500, {DurationUnit::Millisecond, 50}},
        {1, {DurationUnit::Millisecond, 1}},
        {70 * day, {DurationUnit::Week, 1}},
    };
    for (const auto& [span, interval] : cases) EXPECT_EQ(automatic_tick_interval(span), interval) << span;
}

std::vector<std::string> labels(float span_days, const char* anchor, const char* interval = "", std::int32_t week_start = 0,
                                const char* format = "") {
    diagram::gantt::GanttDiagramModel model;
    model.tick_interval = interval;
    model.week_start = week_start;
    model.axis_format = format;
    GanttTimeScale scale{10.0f, 100.0f, span_days, 0.0f};
    std::vector<std::string> out;
    for (const GanttAxisTick& t : build_time_axis(scale, anchor, model)) out.push_back(t.label);
    return out;
}

TEST(GanttTimeAxis, TickMoments) {
    using V = std::vector<std::string>;
    // 30 days: every other day of the month.
    const V thirty = labels(30, "2024-03-01", "", 0, "%-d");
    EXPECT_EQ(thirty, (V{"1", "3", "5", "7", "9", "11", "13", "15", "17", "19", "21", "23", "25", "27", "29", "31"}));
    // Across a month end the count restarts at day 1.
    EXPECT_EQ(labels(6, "2024-02-26", "2day", 0, "%m-%d"), (V{"02-27", "02-29", "03-01", "03-03"}));
    // Forty years: 1 January of years divisible by 5.
    EXPECT_EQ(labels(14'610, "2001-06-01", "", 0, "%Y"), (V{"2005", "2010", "2015", "2020", "2025", "2030", "2035", "2040"}));
    // Weekly ticks on the chart's week start only when the interval is its own.
    EXPECT_EQ(labels(14, "2024-01-03", "1week", 1, "%a %d"), (V{"Mon 08", "Mon 15"}));
    EXPECT_EQ(labels(70, "2024-01-03", "", 1, "%a %d").front(), "Sun 07");
    EXPECT_EQ(labels(28, "2024-01-01", "2week", 0, "%d"), (V{"07", "21"}));  // even weeks since 1970
    // A tick exactly at the end is kept; one before the start is not.
    EXPECT_EQ(labels(2, "2024-01-01T12:00", "1day", 0, "%d"), (V{"02", "03"}));
    EXPECT_EQ(labels(90, "2024-01-15", "1month", 0, "%b"), (V{"Feb", "Mar", "Apr"}));
    EXPECT_EQ(labels(1.0f / 24, "2024-01-01", "15minute", 0, "%H:%M"), (V{"00:00", "00:15", "00:30", "00:45", "01:00"}));
}

TEST(GanttTimeAxis, DefaultLabelsTellTicksApart) {
    using V = std::vector<std::string>;
    struct Case {
        float span_days;
        const char* anchor;
        const char* interval;
        const char* format;
        V expected;
    };
    const Case cases[] = {
        // 3 days, 6-hour ticks: the date at each midnight, the hour between.
        {3, "2024-01-01", "", "",
         {"2024-01-01", "06:00", "12:00", "18:00", "2024-01-02", "06:00", "12:00", "18:00", "2024-01-03", "06:00",
          "12:00", "18:00", "2024-01-04"}},
        {3, "2024-01-01", "", "%d %Hh",
         {"01 00h", "01 06h", "01 12h", "01 18h", "02 00h", "02 06h", "02 12h", "02 18h", "03 00h", "03 06h", "03 12h",
          "03 18h", "04 00h"}},
        // 1 day from mid-morning, 3-hour ticks: the first tick of a day not at midnight keeps its time.
        {1, "2024-01-01T09:30", "", "",
         {"2024-01-01 12:00", "15:00", "18:00", "21:00", "2024-01-02", "03:00", "06:00", "09:00"}},
        {1, "2024-01-01T09:30", "", "%H", {"12", "15", "18", "21", "00", "03", "06", "09"}},
        // An interval of the chart's own below a day, and seconds.
        {2, "2024-01-01", "12hour", "", {"2024-01-01", "12:00", "2024-01-02", "12:00", "2024-01-03"}},
        {1.0f / 1440, "2024-01-01T23:59:20", "20second", "", {"2024-01-01 23:59:20", "23:59:40", "2024-01-02", "00:00:20"}},
        {0.5f / 86'400, "2024-01-01T12:00", "250millisecond", "",
         {"2024-01-01 12:00:00.000", "12:00:00.250", "12:00:00.500"}},
        // A day or longer apart: the date alone, as ever.
        {30, "2024-03-01", "", "",
         {"2024-03-01", "2024-03-03", "2024-03-05", "2024-03-07", "2024-03-09", "2024-03-11", "2024-03-13",
          "2024-03-15", "2024-03-17", "2024-03-19", "2024-03-21", "2024-03-23", "2024-03-25", "2024-03-27",
          "2024-03-29", "2024-03-31"}},
        {30, "2024-03-01", "", "%-d",
         {"1", "3", "5", "7", "9", "11", "13", "15", "17", "19", "21", "23", "25", "27", "29", "31"}},
        {3, "2024-01-01", "1day", "", {"2024-01-01", "2024-01-02", "2024-01-03", "2024-01-04"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labels(c.span_days, c.anchor, c.interval, 0, c.format), c.expected)
            << c.span_days << " days from " << c.anchor << ", interval '" << c.interval << "', format '" << c.format
            << "'";
    }
}

TEST(GanttTimeAxis, PositionsAndCap) {
    diagram::gantt::GanttDiagramModel model;
    const GanttTimeScale scale{10.0f, 100.0f, 30.0f, 0.0f};
    const std::vector<GanttAxisTick> ticks = build_time_axis(scale, "2024-03-01", model);
    ASSERT_FALSE(ticks.empty());
    EXPECT_FLOAT_EQ(ticks[0].x, 100.0f);
    EXPECT_FLOAT_EQ(ticks[1].x, 120.0f);
    EXPECT_EQ(ticks[0].label, "2024-03-01");

    // A tiny interval over a long chart stops at the cap.
    for (const char* interval : {"1millisecond", "1day", "1week", "1month"}) {
        model.tick_interval = interval;
        EXPECT_EQ(build_time_axis({1.0f, 0.0f, 3'000'000.0f, 0.0f}, "2024-01-01", model).size(), kMaxAxisTicks)
            << interval;
    }
    // Huge counts jump straight to the ticks they keep.
    model.tick_interval = "2000000000week";
    EXPECT_LE(build_time_axis({1.0f, 0.0f, 3'000'000.0f, 0.0f}, "2024-01-01", model).size(), 1u);
}

}  // namespace
