/*
 * Checks the calendar that decides whether a day is open for work, for the whole chart or for one
 * task. DayRanges holds a status for inclusive spans of days, and WorkCalendar feeds rules into
 * such ranges and into a weekday table as apply_rule is called. Rules are applied in sequence, so
 * their order in a test matters.
 */
#include "layout/gantt/work_calendar.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttDayState;

std::int64_t day(const char* iso) { return diagram::gantt::parse_iso_datetime(iso).value(); }

// A rule without a task applies to the whole chart; with a task name it is meant for that task.
GanttDayState weekday_rule(int weekday, bool open, const char* task = "") {
    GanttDayState r;
    r.weekday = weekday;
    r.open = open;
    r.task = task;
    return r;
}

GanttDayState date_rule(const char* from, const char* to, bool open, const char* task = "") {
    GanttDayState r;
    r.from = from;
    r.to = to;
    r.open = open;
    r.task = task;
    return r;
}

TEST(DayRanges, LaterAssignmentsOverwrite) {
    DayRanges r;
    r.assign(day("2024-01-01"), day("2024-01-10"), DayStatus::Closed);
    // Opening the 4th and 5th splits the closed range, leaving the days on either side closed.
    r.assign(day("2024-01-04"), day("2024-01-05"), DayStatus::Open);
    r.assign(day("2024-01-09"), day("2024-01-12"), DayStatus::Open);
    // Both ends are included, so equal dates set exactly one day.
    r.assign(day("2024-01-01"), day("2024-01-01"), DayStatus::Open);
    const std::pair<const char*, std::optional<DayStatus>> cases[] = {
        {"2023-12-31", std::nullopt},      {"2024-01-01", DayStatus::Open},  {"2024-01-02", DayStatus::Closed},
        {"2024-01-04", DayStatus::Open},   {"2024-01-05", DayStatus::Open},  {"2024-01-06", DayStatus::Closed},
        {"2024-01-08", DayStatus::Closed}, {"2024-01-09", DayStatus::Open},  {"2024-01-12", DayStatus::Open},
        {"2024-01-13", std::nullopt},
    };
    for (const auto& [d, status] : cases) EXPECT_EQ(r.find(day(d)), status) << d;
    // A range covering all earlier ones replaces them, leaving one entry instead of a pile of
    // fragments.
    r.assign(day("2023-01-01"), day("2025-01-01"), DayStatus::Closed);
    EXPECT_EQ(r.range_count(), 1u);
}

// The cases pin down the precedence: a date rule beats a weekday rule, even one made for the task,
// and within the same kind the task's own rule beats the general one.
TEST(WorkCalendar, RulesAndPrecedence) {
    WorkCalendar c;
    EXPECT_EQ(open_days_per_week(c.weekday_status), 7);
    EXPECT_TRUE(c.is_open_for_task("T", day("2024-01-06")));
    c.apply_rule(weekday_rule(6, false));
    c.apply_rule(weekday_rule(0, false));
    EXPECT_EQ(open_days_per_week(c.weekday_status), 5);
    c.apply_rule(weekday_rule(6, true, "T"));   // Saturday opened for T alone
    c.apply_rule(weekday_rule(1, false, "T"));  // a closing weekday rule closes it for all
    c.apply_rule(date_rule("2024-01-13", "", false));
    c.apply_rule(date_rule("2024-01-20", "2024-01-18", true));  // backwards: ignored
    c.apply_rule(date_rule("2024-01-20", "later", true));       // unreadable: ignored
    c.apply_rule(date_rule("2024-01-24", "2024-01-26", false, "T"));

    struct Case {
        const char* task;
        const char* day;
        bool open;
    };
    // Task names are case-sensitive, so t does not get T's open Saturday. The 20th stays closed
    // for U, which shows that both faulty rules for that date had no effect.
    const Case cases[] = {
        {"T", "2024-01-06", true},  {"U", "2024-01-06", false}, {"t", "2024-01-06", false},
        {"U", "2024-01-08", false}, {"T", "2024-01-13", false},  // a global date beats T's Saturday
        {"T", "2024-01-20", true},  {"U", "2024-01-20", false}, {"T", "2024-01-25", false},
        {"U", "2024-01-25", true},
    };
    for (const Case& k : cases) EXPECT_EQ(c.is_open_for_task(k.task, day(k.day)), k.open) << k.task << " " << k.day;
    // Asked without a task, the calendar leaves out T's own openings and closed dates.
    EXPECT_FALSE(c.is_open_day(day("2024-01-06")));
    EXPECT_TRUE(c.is_open_day(day("2024-01-25")));
}

TEST(WorkCalendar, LongRangesStayRanges) {
    WorkCalendar c;
    c.apply_rule(date_rule("2024-01-01", "9999-12-31", false));
    c.apply_rule(date_rule("0001-01-01", "9999-12-31", true, "T"));
    // Nearly 8,000 years of closed days are stored as one range and not day by day, and T's rule
    // is kept apart from the general ones.
    EXPECT_EQ(c.day_status.range_count(), 1u);
    EXPECT_FALSE(c.is_open_day(day("5000-06-15")));
    // Both rules are date rules covering this day, so the one made for T wins.
    EXPECT_TRUE(c.is_open_for_task("T", day("5000-06-15")));
}

}  // namespace
