/*
 * Lays out whole Mermaid gantt charts from text and checks the resulting pixels, ticks, bands,
 * markers and warnings. lay_out joins the reader to compute_gantt_layout with a default config and
 * a fixed current time, so results do not depend on the clock. The reference charts also run under
 * a list of host settings. Rows start at y 90 and are 24 high, and a section is followed by a gap
 * of 8; many expected values are sums of these.
 */
#include "layout/gantt/gantt_layout_entry.hpp"
#include "layout/gantt/gantt_bars.hpp"

#include "../../../diagram/tests/support/host_settings.hpp"
#include "diagram/mermaid/gantt_reader.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttDiagramModel;

GanttDiagramModel read(const std::string& body) {
    auto r = diagram::parser::gantt::parse_gantt("gantt\n" + body);
    EXPECT_TRUE(r.ok()) << body;
    return std::move(r.model);
}

GanttLayoutResult lay_out(const std::string& body, const char* today = "2024-01-04T12:00:00") {
    return compute_gantt_layout(read(body), GanttLayoutConfig{}, today);
}

std::vector<float> band_days(const GanttLayoutResult& r) {
    std::vector<float> out;
    // Undoes the day-to-pixel mapping; rounding hides the float error, so whole days can be
    // compared exactly.
    for (const GanttDayBand& b : r.excluded_day_bands) out.push_back(std::round((b.x - r.origin_x) / r.px_per_day));
    return out;
}

// The gantt numbers of the reading notes; hosts must not change them.
void check_reference_charts() {
    // An unnamed section gets no label column, so the chart starts at x 0 and ten days fill 780
    // pixels, 78 a day, which leaves 20 free at the right of the 800.
    const GanttLayoutResult one = lay_out("A :a, 2024-01-01, 10d\n");
    ASSERT_EQ(one.sections.size(), 1u);
    ASSERT_EQ(one.sections[0].bars.size(), 1u);
    const GanttBarLayout& bar = one.sections[0].bars[0];
    EXPECT_FLOAT_EQ(one.origin_x, 0);
    EXPECT_FLOAT_EQ(bar.box.x, 0);
    EXPECT_FLOAT_EQ(bar.box.width, 780);
    EXPECT_FLOAT_EQ(bar.box.y, 90);
    EXPECT_FLOAT_EQ(one.chart_right, 800);
    EXPECT_EQ(one.title_box, (ui2::Rect{0, 0, 800, 30}));
    EXPECT_FLOAT_EQ(one.axis_label_y, 32);
    EXPECT_FLOAT_EQ(one.grid_top, 60);
    // Top 90, one row, the gap after the section and 20 below.
    EXPECT_FLOAT_EQ(one.grid_bottom, 90 + 24 + 8 + 20);
    // Noon on 4 January is 3.5 days after the start.
    EXPECT_FLOAT_EQ(one.today_offset_days, 3.5f);
    EXPECT_EQ(one.axis_ticks.front().label, "2024-01-01");

    const GanttLayoutResult weekends = lay_out("excludes weekends\nA :a, 2024-01-01, 2024-01-15\n");
    // 1 January 2024 is a Monday, so days 5 and 6 are the first weekend. An excluded day has its
    // own band, and neighbours are not merged.
    EXPECT_EQ(band_days(weekends), (std::vector<float>{5, 6, 12, 13}));
    for (const GanttDayBand& b : weekends.excluded_day_bands) EXPECT_FLOAT_EQ(b.width, weekends.px_per_day);

    const GanttLayoutResult friday = lay_out("excludes weekends\nA :a, 2024-01-05, 5d\n");
    EXPECT_FLOAT_EQ(friday.sections[0].bars[0].end_day, 7);
    const GanttLayoutResult inclusive = lay_out("inclusiveEndDates\nA :a, 2024-01-01, 2024-01-03\n");
    EXPECT_FLOAT_EQ(inclusive.sections[0].bars[0].end_day, 3);

    // With no date in the chart the axis starts at the default anchor, and an empty current time
    // gives -1, the value for no today line.
    const GanttLayoutResult defaults = lay_out("A :a, after b, 2d\n", "");
    EXPECT_EQ(defaults.axis_ticks.front().label, "2024-01-01");
    EXPECT_FLOAT_EQ(defaults.today_offset_days, -1);
}

class MermaidGanttOnHost : public ::testing::TestWithParam<test_support::Host> {};

TEST_P(MermaidGanttOnHost, ReferenceChartsHold) {
    test_support::HostSettings settings;
    if (!test_support::enter_host(settings, GetParam())) GTEST_SKIP() << test_support::host_name(GetParam());
    check_reference_charts();
}

INSTANTIATE_TEST_SUITE_P(Hosts, MermaidGanttOnHost, ::testing::ValuesIn(test_support::kHosts),
                         [](const auto& info) {
                             // gtest accepts letters, digits and underscores in these names. The
                             // cast matters because isalnum is undefined for negative char values.
                             std::string name = test_support::host_name(info.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(MermaidGanttLayout, LabelColumnAndRows) {
    const GanttLayoutResult named = lay_out("section S\nA :a, 2024-01-01, 10d\n");
    EXPECT_FLOAT_EQ(named.origin_x, 100);
    EXPECT_FLOAT_EQ(named.sections[0].bars[0].box.width, 680);
    EXPECT_EQ(named.sections[0].label_box, (ui2::Rect{0, 90, 100, 24}));
    EXPECT_EQ(named.sections[0].band_box, (ui2::Rect{0, 90, 800, 24}));
    EXPECT_FLOAT_EQ(named.chart_right, 800);

    const std::string long_name(60, 'W');
    const GanttLayoutResult wide = lay_out("section " + long_name + "\nA :a, 2024-01-01, 10d\n");
    // Measured with the metrics of the same default config, so no font width is hard-coded. The
    // name must be wider than 100, the column's usual width, to show that the column grows.
    const float name_width = diagram::layout::text_width(name_metrics(GanttLayoutConfig{}), long_name);
    ASSERT_GT(name_width, 100);
    EXPECT_FLOAT_EQ(wide.origin_x, name_width + 16);

    // Two empty sections before the first task push its row down by two gaps.
    const GanttLayoutResult empty_first = lay_out("section E1\nsection E2\nsection S\nA :a, 2024-01-01, 1d\n");
    ASSERT_EQ(empty_first.sections.size(), 3u);
    EXPECT_FLOAT_EQ(empty_first.sections[2].bars[0].box.y, 90 + 16);
    EXPECT_FLOAT_EQ(empty_first.sections[0].band_box.height, 0);

    const GanttLayoutResult rows = lay_out("A :a, 2024-01-01, 1d\nB :1d\nsection S\nC :1d\n");
    EXPECT_FLOAT_EQ(rows.sections[0].bars[1].box.y, 114);
    EXPECT_FLOAT_EQ(rows.sections[1].bars[0].box.y, 90 + 48 + 8);
    EXPECT_EQ(rows.sections[0].bars[1].display_label, "B");
}

TEST(MermaidGanttLayout, MarkersTodayAndBounds) {
    const GanttLayoutResult vert = lay_out("A :a, 2024-01-01, 4d\nRelease :vert, r, 2024-01-03, 0d\nB :b, after a, 4d\n");
    // The vert task makes a marker line and takes no row: the second bar is B, directly below A. 3
    // January is day 2, hence the line's x.
    ASSERT_EQ(vert.sections[0].bars.size(), 2u);
    EXPECT_FLOAT_EQ(vert.sections[0].bars[1].box.y, 114);
    ASSERT_EQ(vert.marker_lines.size(), 1u);
    EXPECT_FLOAT_EQ(vert.marker_lines[0].x, 2 * vert.px_per_day);
    EXPECT_EQ(vert.marker_lines[0].label, "Release");

    EXPECT_FLOAT_EQ(lay_out("todayMarker off\nA :a, 2024-01-01, 10d\n").today_offset_days, -1);
    // Today must fall inside the chart: one day before the start and day 11 of a 10-day chart both
    // give -1.
    EXPECT_FLOAT_EQ(lay_out("A :a, 2024-01-01, 10d\n", "2023-12-31T00:00:00").today_offset_days, -1);
    EXPECT_FLOAT_EQ(lay_out("A :a, 2024-01-01, 10d\n", "2024-01-12T00:00:00").today_offset_days, -1);

    const GanttLayoutResult backwards = lay_out("A :a, 2024-01-05, 2024-01-02\nB :b, 2024-01-01, 10d\n");
    EXPECT_FLOAT_EQ(backwards.sections[0].bars[0].box.width, 2);

    const GanttLayoutResult milestone = lay_out("M :milestone, m, 2024-01-01, 0d\nA :a, 2024-01-01, 10d\n");
    const GanttBarLayout* m = milestone.find_bar("m");
    ASSERT_NE(m, nullptr);
    EXPECT_LT(milestone.min_x, 0);
    const ui2::Rect bounds = milestone.content_bounds();
    // The left bound is whichever reaches further: the milestone's label or 30 pixels left of the
    // first tick.
    EXPECT_FLOAT_EQ(bounds.x, std::min(milestone.min_x, milestone.axis_ticks.front().x - 30));
    EXPECT_FLOAT_EQ(bounds.height, milestone.grid_bottom);
    EXPECT_EQ(milestone.find_bar("nope"), nullptr);
    // A milestone is anchored at the middle of its span, 3 for 2 to 4, and an ordinary bar at its
    // start.
    EXPECT_FLOAT_EQ(bar_anchor_day(true, 2, 4), 3);
    EXPECT_FLOAT_EQ(bar_anchor_day(false, 2, 4), 2);
}

TEST(MermaidGanttLayout, HazardousChartsLayOut) {
    struct Case {
        const char* body;
        std::size_t warnings;
    };
    // From 2024 to 9999 there are about 2.9 million days and over 800,000 weekend days, far past
    // both limits checked below, so the ticks and bands have to be cut off.
    const Case cases[] = {
        {"excludes weekends monday tuesday wednesday thursday friday\nA :a, 2024-01-01, 5d\nB :b, after a, 3d\n", 0},
        {"A :a, after b, 2d\nB :b, after a, 3d\n", 2},
        {"A :a, 2024-01-01, 2d\nB :b, after ghost, 3d\n", 1},
        {"excludes weekends\ntickInterval 1day\nA :a, 2024-01-01, 9999-12-31\n", 0},
        {"excludes weekends\nA :a, 0001-01-01, 9999-12-31\n", 0},
    };
    for (const Case& c : cases) {
        const GanttLayoutResult r = lay_out(c.body);
        EXPECT_EQ(r.diagnostics.size(), c.warnings) << c.body;
        EXPECT_LE(r.axis_ticks.size(), 10'000u) << c.body;
        EXPECT_LE(r.excluded_day_bands.size(), 100'000u) << c.body;
        EXPECT_GT(r.px_per_day, 0) << c.body;
        // However long the span, the chart keeps the same width, so px_per_day shrinks but must
        // stay above zero.
        EXPECT_FLOAT_EQ(r.chart_right, 800) << c.body;
    }
    EXPECT_NE(lay_out("A :a, after ghost, 2d\n").diagnostics.at(0).message.find("'ghost'"), std::string::npos);
}

TEST(GanttLayoutEntry, EmptyAndNotations) {
    GanttDiagramModel none;
    const GanttLayoutResult empty = compute_gantt_layout(none, {}, "");
    EXPECT_TRUE(empty.sections.empty());
    EXPECT_FLOAT_EQ(empty.today_offset_days, -1);
    none.notation = diagram::gantt::GanttNotation::PlantUml;
    EXPECT_TRUE(compute_gantt_layout(none, {}, "").diagnostics.empty());

    GanttDiagramModel sections_only;
    sections_only.sections.resize(1);
    const GanttLayoutResult laid = compute_gantt_layout(sections_only, {}, "");
    ASSERT_EQ(laid.sections.size(), 1u);
    // A section without tasks adds its gap but no row.
    EXPECT_FLOAT_EQ(laid.grid_bottom, 90 + 8 + 20);
}

}  // namespace
