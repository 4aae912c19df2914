/*
 * Checks the calendar wording that PlantUML gantt charts use in several languages: durations, day
 * numbers, month and weekday names, and the cells of the task table. The text functions take a
 * language code and plain numbers, while the table functions also take the model and the schedule,
 * which decide between calendar dates and counted days. Durations are given in seconds, but task
 * spans are in milliseconds.
 */
#include "layout/gantt/puml_texts.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using namespace diagram::layout::gantt::puml;

TEST(PumlCalendarTexts, Durations) {
    struct Case {
        const char* language;
        std::int64_t seconds;
        const char* text;
    };
    constexpr std::int64_t day = 86'400;
    // Units that are zero are left out, and a duration of zero or less gives the word for none.
    // Russian picks the noun by the number: 21 and 101 take the singular, 22 the form for few, and
    // 11, 14 and 25 the form for many. The last two rows show that the code's case and region are
    // ignored.
    const Case cases[] = {
        {"en", 90'061, "1 day, 1 hour, 1 minute, 1 second"},
        {"en", 2 * day, "2 days"},
        {"de", 61, "1 Minute, 1 Sekunde"},
        {"ru", 22 * day, "22 дня"},
        {"ru", 11 * day, "11 дней"},
        {"ru", 21 * day, "21 день"},
        {"ru", 101 * day, "101 день"},
        {"ru", 14 * day, "14 дней"},
        {"ru", 25 * day, "25 дней"},
        {"ja", 3 * day + 4 * 3'600, "3日4時間"},
        {"ko", 3 * day + 4 * 3'600, "3일, 4시간"},
        {"zh", 3 * day + 4 * 3'600, "3天4小时"},
        {"en", 0, "none"},
        {"de", 0, "keine"},
        {"fr", -5, "aucune"},
        {"EN", 60, "1 minute"},
        {"en-US", 60, "1 minute"},
    };
    for (const Case& c : cases) EXPECT_EQ(duration_text(c.language, c.seconds), c.text) << c.language << c.seconds;
}

TEST(PumlCalendarTexts, DaysMonthsAndLookups) {
    EXPECT_EQ(day_number_text("en", 5), "Day 5");
    EXPECT_EQ(day_number_text("zh", 5), "第5天");
    EXPECT_EQ(day_number_text("ja", 5), "5日目");
    const std::pair<const char*, const char*> month_days[] = {
        {"en", "Jan 5"}, {"de", "5. Jan"}, {"es", "5 de ene"}, {"fr", "5 janv."}, {"ja", "1月/5日"},
        {"ko", "1월 5일"}, {"ru", "5 январь"}, {"zh", "1月5日"}, {"xx", "Jan 5"},
    };
    // Months count from 1, and an unknown language falls back to English.
    for (const auto& [language, text] : month_days) EXPECT_EQ(month_day_text(language, 1, 5), text) << language;
    EXPECT_EQ(month_abbrev_text("de", 3), "Mär");
    EXPECT_EQ(month_name_text("zh", 11), "十一月");
    EXPECT_EQ(weekday_abbrev_text("en", 0), "Su");
    EXPECT_EQ(weekday_abbrev_text("de", 1), "Mo");
    EXPECT_EQ(calendar_label_text("ja", CalendarLabel::ListSeparator), "");
    EXPECT_EQ(two_digit_text(7), "07");
    EXPECT_EQ(two_digit_text(12), "12");
}

TEST(PumlCalendarTexts, TaskTableCells) {
    diagram::gantt::GanttDiagramModel model;
    model.project_start = "2024-01-01";
    PumlSchedule schedule;
    schedule.has_project_start = true;
    diagram::gantt::GanttTask task;
    task.label = "Build";
    auto at = [](const char* iso) { return diagram::gantt::parse_iso_datetime(iso).value(); };
    // The end is exclusive, so midnight on 11 January is shown as the 10th, the last day worked.
    // An end at 12:30 keeps its own date and shows the time; seconds appear only when they are not
    // zero.
    const TaskSpan midnight{at("2024-01-08T08:00:05"), at("2024-01-11")};
    EXPECT_EQ(column_cell_text(model, schedule, TaskColumn::Task, task, midnight), "Build");
    EXPECT_EQ(column_cell_text(model, schedule, TaskColumn::Start, task, midnight), "Jan 8 08:00:05");
    EXPECT_EQ(column_cell_text(model, schedule, TaskColumn::End, task, midnight), "Jan 10");
    EXPECT_EQ(column_cell_text(model, schedule, TaskColumn::End, task, {0, at("2024-01-10T12:30")}), "Jan 10 12:30");
    EXPECT_EQ(column_cell_text(model, schedule, TaskColumn::Duration, task, {0, 86'400'000}), "1 day");
    EXPECT_EQ(column_header_text(model, TaskColumn::Duration), "Duration");

    diagram::gantt::GanttDiagramModel undated;
    const PumlSchedule no_start;
    // Without a project start, moment 0 is day 1, so one day later reads Day 2.
    EXPECT_EQ(date_label_text(undated, no_start, 0, true), "Day 1");
    EXPECT_EQ(date_label_text(undated, no_start, 86'400'000, true), "Day 2");
}

}  // namespace
