/*
 * Checks the layout of gantt charts in PlantUML notation, first piece by piece and then as a
 * whole. The piece tests put a model, schedule, calendar and time axis into a Scale and pass its
 * input() to the scale, colour and resource functions, so they can set loads or pixel widths by
 * hand without running the scheduler. The end-to-end tests give only a model to
 * compute_gantt_layout and read back bars, links, table and scale rows. The last suite repeats
 * reference values once per host setting, to show that zone and locale do not change them.
 */
#include "layout/gantt/gantt_bars.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"
#include "layout/gantt/puml_rows.hpp"
#include "layout/gantt/puml_scale.hpp"

#include "../../../diagram/tests/support/host_settings.hpp"
#include "diagram/gantt/gantt_dates.hpp"
#include "layout/gantt/puml_texts.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttTask;
using diagram::gantt::PrintScale;

// Moments are milliseconds counted from 1970-01-01, and a date without a time means midnight, so
// whole dates can be compared directly with day boundaries.
std::int64_t at(const char* iso) { return diagram::gantt::parse_iso_datetime(iso).value(); }

GanttDiagramModel puml_model(const char* project_start = "2024-01-01") {
    GanttDiagramModel m;
    m.notation = diagram::gantt::GanttNotation::PlantUml;
    m.week_start = 1;
    m.project_start = project_start;
    return m;
}

// The ordinal is the place of the duration statement in the chart source. Tests number statements
// by hand, so keep the numbers in the order the statements are meant to have.
GanttTask task(const char* id, double days, std::int32_t ordinal) {
    GanttTask t;
    t.id = id;
    t.label = id;
    t.duration = {{diagram::gantt::DurationUnit::Day, days}};
    t.duration_ordinal = ordinal;
    return t;
}

// The scale of an axis over [from, to] for a model and its calendar.
struct Scale {
    // Copies the model, so later changes to the caller's model do not reach this object. The day
    // width is worked out once here: changing print_scale or zoom on the copy afterwards leaves
    // axis.px_per_day as it was.
    Scale(const GanttDiagramModel& m, const char* from, const char* to, float x0 = 0) : model(m) {
        schedule.has_project_start = !m.project_start.empty();
        calendar = build_work_calendar(m);
        axis = {at(from), at(to), x0, puml::day_width(m)};
    }
    // The result points into this object, so the Scale must outlive it. Building it afresh on each
    // call also means that a copied Scale refers to its own members and not to those of the
    // source.
    puml::ScaleInput input() const {
        return {&model, &schedule, &calendar, &axis, &name_metrics(GanttLayoutConfig{})};
    }
    GanttDiagramModel model;
    PumlSchedule schedule;
    WorkCalendar calendar;
    PumlTimeAxis axis;
};

std::vector<std::string> labels(const puml::ScaleRow& row) {
    std::vector<std::string> out;
    for (const auto& c : row.cells) out.push_back(c.label);
    return out;
}

TEST(PumlTimeScale, DayWidthsAndWeekNumbers) {
    GanttDiagramModel m = puml_model();
    // Pixels per day at zoom 1: a week on the weekly scale takes 7 * 4 = 28 px, against 7 * 16 =
    // 112 px on the daily one.
    const std::pair<PrintScale, float> widths[] = {{PrintScale::Daily, 16},       {PrintScale::Weekly, 4},
                                                   {PrintScale::Monthly, 16.0f / 15}, {PrintScale::Quarterly, 0.4f},
                                                   {PrintScale::Yearly, 16.0f / 60}};
    for (const auto& [scale, width] : widths) {
        m.print_scale = scale;
        EXPECT_FLOAT_EQ(puml::day_width(m), width) << static_cast<int>(scale);
    }
    m.print_scale = PrintScale::Daily;
    // Zoom multiplies the width, 16 * 2 = 32. A zoom of 0 counts as 1, since a width of zero would
    // collapse the axis.
    m.zoom = 2;
    EXPECT_FLOAT_EQ(puml::day_width(m), 32);
    m.zoom = 0;
    EXPECT_FLOAT_EQ(puml::day_width(m), 16);
    EXPECT_EQ(puml::week_of_year(at("2024-01-01"), 1, 4), 1);
    EXPECT_EQ(puml::week_of_year(at("2025-01-06"), 1, 4), 2);
    // Monday 30 December 2024 stays in the old year as week 53, where ISO 8601 would call it week
    // 1 of 2025. The following Monday is week 2, so a change to plain ISO numbering breaks this
    // line.
    EXPECT_EQ(puml::week_of_year(at("2024-12-30"), 1, 4), 53);
}

TEST(PumlTimeScale, DailyRows) {
    GanttDiagramModel m = puml_model();
    m.day_states.push_back({"", "", 3, false, "", 0});  // Wednesdays closed
    // The last date is included: 30 January to 2 February gives four day cells, and the month row
    // splits between the second and the third of them.
    const Scale s(m, "2024-01-30", "2024-02-02");
    const std::vector<puml::ScaleRow> rows = puml::header_rows(s.input(), 8);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(labels(rows[0]), (std::vector<std::string>{"Jan", "Feb"}));
    EXPECT_TRUE(rows[0].major);
    EXPECT_EQ(labels(rows[1]), (std::vector<std::string>{"Tu", "We", "Th", "Fr"}));
    EXPECT_EQ(labels(rows[2]), (std::vector<std::string>{"30", "31", "1", "2"}));
    EXPECT_TRUE(rows[2].cells[1].closed);
    EXPECT_FALSE(rows[2].cells[0].closed);
    // The rows start at 8 and the two above take 32 px, so the dates begin at 40. Their own 16 px
    // bring the bottom to 56.
    EXPECT_FLOAT_EQ(rows[2].y, 40);
    EXPECT_FLOAT_EQ(puml::scale_rows_bottom(rows, 0), 56);
    // Four days need five grid lines, because the right edge of the last day gets one too.
    EXPECT_EQ(puml::scale_grid_xs(s.input()).size(), 5u);
    // The footer mirrors the header: the month row, first above the chart, comes last below it,
    // which keeps the day numbers next to the bars.
    const std::vector<puml::ScaleRow> footer = puml::footer_rows(s.input(), 100);
    EXPECT_EQ(labels(footer[2]), labels(rows[0]));

    GanttDiagramModel weekly = puml_model();
    weekly.print_scale = PrintScale::Weekly;
    const Scale w(weekly, "2024-12-23", "2025-01-20");
    // The week of 30 December is 53 and the next is already 2, so no cell is labelled 1.
    EXPECT_EQ(labels(puml::header_rows(w.input(), 0)[1]), (std::vector<std::string>{"52", "53", "2", "3"}));

    GanttDiagramModel undated = puml_model("");
    undated.zoom = 1;
    const Scale u(undated, "1970-01-01", "1970-01-10");
    Scale narrow = u;
    // Narrows the axis directly instead of going through zoom. At 4 px a day the labels are
    // thinned to one in four, 16 px apart, giving 1, 5, 9. Without a project start the days are
    // numbered from 1 at 1970-01-01.
    narrow.axis.px_per_day = 4;
    EXPECT_EQ(labels(puml::header_rows(narrow.input(), 0).at(0)), (std::vector<std::string>{"1", "5", "9"}));
}

TEST(PumlDayColours, BandsAndNamedDays) {
    GanttDiagramModel m = puml_model();
    // The blue day falls inside the salmon range and, being stated later, cuts it in two: salmon
    // on 6 and 7 May, blue on the 8th, salmon again on the 9th and 10th. That makes three bands
    // ordered by date, at day offsets 5, 7 and 8 from 1 May.
    m.coloured_days.push_back({"2024-05-06", "2024-05-10", -1, "salmon"});
    m.coloured_days.push_back({"2024-05-08", "", -1, "blue"});
    m.coloured_days.push_back({"2024-05-01", "2024-04-01", -1, "red"});  // backwards: nothing
    // Adjoining days with the same name share one label, so 1 to 3 May and 4 May merge at offset
    // 0. The gap on 5 May gives the 6th a label of its own at offset 5.
    m.named_days.push_back({"2024-05-01", "2024-05-03", "Holiday"});
    m.named_days.push_back({"2024-05-04", "", "Holiday"});
    m.named_days.push_back({"2024-05-06", "", "Holiday"});
    m.day_states.push_back({"", "", 0, false, "", 0});  // Sundays closed
    const Scale s(m, "2024-05-01", "2024-05-12");
    GanttLayoutResult r;
    s.input().add_day_colours("", r);
    ASSERT_EQ(r.coloured_day_bands.size(), 3u);
    const float px = s.axis.px_per_day;
    EXPECT_FLOAT_EQ(r.coloured_day_bands[0].x, 5 * px);
    EXPECT_FLOAT_EQ(r.coloured_day_bands[0].width, 2 * px);
    EXPECT_FLOAT_EQ(r.coloured_day_bands[1].width, px);
    EXPECT_FLOAT_EQ(r.coloured_day_bands[2].x, 8 * px);
    ASSERT_EQ(r.excluded_day_bands.size(), 2u);  // the Sundays 5 and 12 May
    EXPECT_FLOAT_EQ(r.excluded_day_bands[0].x, 4 * px);

    const std::vector<puml::NamedDayLabel> names = puml::named_day_labels(s.input(), 40);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_FLOAT_EQ(names[0].x, 0);
    EXPECT_FLOAT_EQ(names[1].x, 5 * px);
    EXPECT_FLOAT_EQ(names[1].y, 40);
}

TEST(PumlResourceRows, LoadsAndLabels) {
    GanttDiagramModel m = puml_model();
    Scale s(m, "2024-01-01", "2024-01-14");
    // Loads are set by hand, so the test depends on the drawing rules alone and not on how the
    // scheduler spreads work.
    s.schedule.resource_loads = {{"Alice", {{at("2024-01-01"), 50}, {at("2024-01-02"), 100}, {at("2024-01-03"), 150}}}};
    float y = 200;
    // y is both input and output: the call moves it past the rows it places, here one resource
    // taking 32 px, from 200 to 232.
    std::vector<puml::ResourceLoadRow> daily = puml::resource_load_rows(s.input(), y);
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_FLOAT_EQ(y, 232);
    ASSERT_EQ(daily[0].cells.size(), 3u);
    EXPECT_EQ(daily[0].cells[0].percent, 50);
    // Exactly 100 % is a full load and not an overload; only the 150 % day is marked.
    EXPECT_FALSE(daily[0].cells[1].overloaded);
    EXPECT_TRUE(daily[0].cells[2].overloaded);

    // Changing the scale after construction keeps the axis at 16 px a day, so the weekly cell is 7
    // * 16 = 112 px wide.
    s.model.print_scale = PrintScale::Weekly;
    s.schedule.resource_loads = {{"Alice", {{at("2024-01-01"), 50}, {at("2024-01-02"), 100}}}};
    const std::vector<puml::ResourceLoadRow> weekly = puml::resource_load_rows(s.input(), y);
    ASSERT_EQ(weekly[0].cells.size(), 1u);
    // The weekly figure averages the days that carry a load, (50 + 100) / 2 = 75. Dividing by all
    // seven days would give about 21.
    EXPECT_EQ(weekly[0].cells[0].percent, 75);
    EXPECT_FLOAT_EQ(weekly[0].cells[0].x1 - weekly[0].cells[0].x0, 7 * s.axis.px_per_day);

    GanttTask build = task("Build", 1, 0);
    build.resources = {{"Alice", 100, 0}, {"Bob", 50, 0}};
    // A full share of 100 % is left out of the label, and any other share is written after the
    // name.
    EXPECT_EQ(puml::task_label_with_resources(m, build), "Build {Alice} {Bob:50%}");
    m.hide_resource_names = true;
    EXPECT_EQ(puml::task_label_with_resources(m, build), "Build");
}

TEST(PumlRows, Placement) {
    GanttDiagramModel m = puml_model();
    m.sections.push_back({"Group", "s1", {task("a", 1, 1), task("b", 1, 2)}});
    const Scale s(m, "2024-01-01", "2024-01-10", 100);
    const std::vector<GanttRowGroup> groups = group_gantt_rows(m, false, [](const GanttTask&, std::uint64_t) { return true; });
    // Offsets are in days from the axis start: the first bar begins a day before it and the second
    // ends far past 10 January, so each tests the clipping at one side. Timings follow the order
    // of the tasks in the model.
    const std::vector<GanttTaskTiming> timings{{-1, 2, true, true}, {3, 30, true, true}};
    const GanttTimeScale scale{s.axis.px_per_day, s.axis.x0, 10, s.axis.right_x()};
    GanttLayoutResult r;
    const PumlRowsResult rows = place_plantuml_rows(m, groups, timings, scale, s.axis, 100, GanttLayoutConfig{}, r);
    ASSERT_EQ(r.section_titles.size(), 1u);
    EXPECT_FLOAT_EQ(r.section_titles[0].y, 114);
    // Rows are 24 px apart, and the group title pushes the first one down from the starting height
    // of 100.
    EXPECT_EQ(rows.row_centres, (std::vector<float>{138, 162}));
    EXPECT_FLOAT_EQ(rows.bottom, 176);
    const auto& bars = r.sections.at(0).bars;
    EXPECT_FLOAT_EQ(bars[0].box.x, 100);                       // clipped at the axis start
    EXPECT_FLOAT_EQ(bars[1].box.x + bars[1].box.width, s.axis.right_x());  // and at its end
}

TEST(PlantUmlGanttLayout, ChartsEndToEnd) {
    GanttDiagramModel m = puml_model();
    GanttTask a = task("a", 3, 1);
    a.resources = {{"Alice", 100, 2}};
    GanttTask b = task("b", 2, 3);
    // Two statements tie b to the same task with different offsets. The result holds a single link
    // for the pair, and it has the dashed style of the first statement.
    b.dependencies.push_back({"a", true, diagram::gantt::ConstrainedEnd::Start, 0, 0, false, "red dashed", false, 4});
    b.dependencies.push_back({"a", true, diagram::gantt::ConstrainedEnd::Start, 1, 0, false, "", false, 5});
    m.sections.push_back({"", "s1", {a, b, task("c", 1, 6)}});
    const GanttLayoutResult r = compute_gantt_layout(m, GanttLayoutConfig{}, "2024-01-02T10:00:00");
    EXPECT_EQ(r.table_headers, (std::vector<std::string>{"Start", "End", "Duration"}));
    ASSERT_EQ(r.table_rows.size(), 3u);
    // The End column shows the last day worked, so three days from 1 January read Jan 3 although
    // the span itself stops at midnight on the 4th.
    EXPECT_EQ(r.table_rows[0].cells, (std::vector<std::string>{"Jan 1", "Jan 3", "3 days"}));
    // Three columns have four edges, and the last edge is where the chart begins.
    EXPECT_EQ(r.table_column_xs.size(), 4u);
    EXPECT_FLOAT_EQ(r.origin_x, r.table_column_xs.back());
    EXPECT_FLOAT_EQ(r.px_per_day, 16);
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].from_bar, 0u);
    EXPECT_EQ(r.links[0].to_bar, 1u);
    EXPECT_TRUE(r.links[0].dashed);
    EXPECT_EQ(r.sections[0].bars[0].display_label, "a {Alice}");
    EXPECT_EQ(r.resource_rows.size(), 1u);
    // The model sets no today of its own, and the time passed to the layout does not replace it:
    // the offset is -1, where 2 January would give 1.
    EXPECT_FLOAT_EQ(r.today_offset_days, -1);
    EXPECT_FLOAT_EQ(r.title_box.height, 8);
    EXPECT_FALSE(r.scale_rows.empty());

    GanttDiagramModel grouped = m;
    GanttLayoutConfig by_resource;
    // Grouping by resource puts a under Alice, while b and c, which name nobody, share the closing
    // group.
    by_resource.group_by_resource = true;
    const GanttLayoutResult g = compute_gantt_layout(grouped, by_resource, "");
    ASSERT_EQ(g.sections.size(), 2u);
    EXPECT_EQ(g.sections[1].name, "(no resource)");
}

TEST(PlantUmlGanttLayout, HazardousChartsLayOut) {
    GanttDiagramModel far = puml_model();
    GanttTask t = task("t", 1, 1);
    t.end_text = "9999-12-31";
    t.end_ordinal = 2;
    t.resources = {{"Alice", 100, 3}};
    far.sections.push_back({"", "s1", {t}});
    // The closed, off-duty and coloured ranges run to the year 9999, some 2.9 million days. The
    // layout has to finish without making a cell for each of them, hence the upper bound on the
    // second scale row.
    far.day_states.push_back({"2024-01-01", "9999-12-31", -1, false, "", 4});
    far.resource_off_days.push_back({"Alice", "2024-02-01", "9999-12-31", 5});
    far.coloured_days.push_back({"2024-01-01", "9999-12-31", -1, "red"});
    const GanttLayoutResult r = compute_gantt_layout(far, GanttLayoutConfig{}, "");
    EXPECT_LE(r.scale_rows.at(1).cells.size(), 36'600u);
    EXPECT_GT(r.chart_right, r.origin_x);

    GanttDiagramModel closed = puml_model();
    // With all seven weekdays closed, a search for the next working day would never end. The task
    // is laid out as if the days were open, from 0 to 5.
    for (int w = 0; w < 7; ++w) closed.day_states.push_back({"", "", w, false, "", 0});
    closed.sections.push_back({"", "s1", {task("x", 5, 1)}});
    const GanttLayoutResult c = compute_gantt_layout(closed, GanttLayoutConfig{}, "");
    ASSERT_EQ(c.sections.at(0).bars.size(), 1u);
    EXPECT_FLOAT_EQ(c.sections[0].bars[0].start_day, 0);
    EXPECT_FLOAT_EQ(c.sections[0].bars[0].end_day, 5);
}

// The PlantUML gantt tables of the reading notes, whatever the host's zone and locale.
class PlantUmlGanttOnHost : public ::testing::TestWithParam<test_support::Host> {};

TEST_P(PlantUmlGanttOnHost, ReferenceTablesHold) {
    test_support::HostSettings settings;
    // A setting that this machine cannot provide skips the case instead of failing it.
    if (!test_support::enter_host(settings, GetParam())) GTEST_SKIP() << test_support::host_name(GetParam());
    // 90,061 seconds are 86,400 + 3,600 + 60 + 1, one of each unit.
    EXPECT_EQ(puml::duration_text("en", 90'061), "1 day, 1 hour, 1 minute, 1 second");
    EXPECT_EQ(puml::duration_text("ru", 22 * 86'400), "22 дня");
    EXPECT_EQ(puml::month_day_text("de", 1, 5), "5. Jan");
    EXPECT_EQ(puml::week_of_year(at("2024-12-30"), 1, 4), 53);
    // Only ASCII letters are lowered, so the Ä must survive even where the host's locale knows a
    // lower case for it.
    EXPECT_EQ(puml::lowercase_copy("FAIR Ä"), "fair Ä");

    GanttDiagramModel m = puml_model();
    GanttTask build = task("Build", 9, 1);
    // The shares add up to 150 %, so nine days of work take 9 / 1.5 = 6 days, 1 to 6 January.
    build.resources = {{"Alice", 100, 2}, {"Bob", 50, 3}};
    m.sections.push_back({"Group", "s1", {build, task("Test", 1, 4)}});
    const GanttLayoutResult r = compute_gantt_layout(m, GanttLayoutConfig{}, "");
    EXPECT_FLOAT_EQ(r.px_per_day, 16);
    EXPECT_EQ(r.table_headers, (std::vector<std::string>{"Start", "End", "Duration"}));
    ASSERT_EQ(r.table_rows.size(), 2u);
    EXPECT_EQ(r.table_rows[0].cells[1], "Jan 6");  // nine days of work at 150 % take six
    EXPECT_EQ(r.sections.at(0).bars.at(0).display_label, "Build {Alice} {Bob:50%}");
    EXPECT_FLOAT_EQ(r.table_rows[1].center_y - r.table_rows[0].center_y, 24);
}

INSTANTIATE_TEST_SUITE_P(Hosts, PlantUmlGanttOnHost, ::testing::ValuesIn(test_support::kHosts),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so other characters are replaced. Two hosts must
                             // not end up with the same name.
                             std::string name = test_support::host_name(info.param);
                             for (char& c : name) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
