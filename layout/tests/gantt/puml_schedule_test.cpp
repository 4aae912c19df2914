/*
 * Checks how the scheduler turns PlantUML gantt statements into task spans and a chart summary.
 * Chart builds a model with one section; its helpers each stamp the statement they add with the
 * next ordinal, so the order of calls in a test is the order of statements. A task must be added
 * before a helper names it, because the helpers dereference the lookup result. span() schedules
 * the whole model afresh and prints one task as start and exclusive end, so a chart can be
 * extended between two checks.
 */
#include "layout/gantt/puml_schedule.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::ConstrainedEnd;
using diagram::gantt::DurationUnit;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttTask;

std::int64_t at(const char* iso) { return diagram::gantt::parse_iso_datetime(iso).value(); }

// A moment at midnight prints as a bare date and other moments keep their time, which is why the
// expected spans mix both forms.
std::string iso(std::int64_t moment) { return diagram::gantt::format_iso_datetime(moment); }

// A PlantUML chart starting Monday 2024-01-01 whose statements get ordinals
// in the order they are added.
class Chart {
public:
    Chart() {
        model.notation = diagram::gantt::GanttNotation::PlantUml;
        model.project_start = "2024-01-01";
        model.sections.emplace_back();
    }

    // Use the returned reference before adding another task, since growing the list may move its
    // elements.
    GanttTask& task(const char* id) {
        GanttTask& t = model.sections.back().tasks.emplace_back();
        t.id = id;
        t.label = id;
        return t;
    }
    Chart& lasts(const char* id, double days, DurationUnit unit = DurationUnit::Day) {
        GanttTask& t = *model.find_task(id);
        t.duration = {{unit, days}};
        t.duration_ordinal = ++ordinal;
        return *this;
    }
    Chart& starts(const char* id, const char* date) {
        GanttTask& t = *model.find_task(id);
        t.start_kind = diagram::gantt::TaskStartKind::Date;
        t.start_text = date;
        t.start_ordinal = ++ordinal;
        return *this;
    }
    // The date is the last day of the task and not the moment it stops: an end on 14 January gives
    // a span that closes at midnight on the 15th.
    Chart& ends(const char* id, const char* date) {
        GanttTask& t = *model.find_task(id);
        t.end_kind = diagram::gantt::TaskEndKind::Date;
        t.end_text = date;
        t.end_ordinal = ++ordinal;
        return *this;
    }
    // Returns the stored dependency so that a test can set the rarer fields, such as weeks or
    // happens, in the same statement.
    GanttDependency& depends(const char* id, const char* on, bool at_end, ConstrainedEnd constrains,
                             std::int32_t days = 0) {
        GanttDependency& d = model.find_task(id)->dependencies.emplace_back();
        d.task = on;
        d.at_end = at_end;
        d.constrains = constrains;
        d.days = days;
        d.ordinal = ++ordinal;
        return d;
    }
    Chart& closed_weekends() {
        // Saturday and Sunday are two statements with an ordinal each, as weekday 6 and weekday 0.
        for (int w : {6, 0}) model.day_states.push_back({"", "", w, false, "", ++ordinal});
        return *this;
    }
    Chart& resource(const char* id, const char* name, int percent) {
        model.find_task(id)->resources.push_back({name, percent, ++ordinal});
        return *this;
    }

    // Finds the span by position, which works because the model has a single section and the spans
    // follow task order. A second section would shift the indices.
    std::string span(const char* id) const {
        const PumlSchedule s = schedule_plantuml_gantt(model);
        std::size_t i = 0;
        for (const GanttTask& t : model.sections.back().tasks) {
            if (t.id == id) return iso(s.task_spans[i].start) + " .. " + iso(s.task_spans[i].end);
            ++i;
        }
        return "none";
    }

    GanttDiagramModel model;
    std::int32_t ordinal = 0;
};

TEST(PumlSchedule, PlacesFromConstraints) {
    {
        Chart c;
        c.task("fresh");
        c.task("a");
        c.lasts("a", 3);
        // A task with no statement of its own starts with the project and lasts one day.
        EXPECT_EQ(c.span("fresh"), "2024-01-01 .. 2024-01-02");
        EXPECT_EQ(c.span("a"), "2024-01-01 .. 2024-01-04");
    }
    {
        Chart c;  // 5 working days from a Friday over a closed weekend
        c.closed_weekends();
        c.task("a");
        c.starts("a", "2024-01-05").lasts("a", 5);
        // The work falls on Friday 5 and Monday 8 to Thursday 11 January, so the exclusive end is
        // the 12th.
        EXPECT_EQ(c.span("a"), "2024-01-05 .. 2024-01-12");
    }
    {
        Chart c;  // an earlier second start does not move the task back
        c.task("a");
        c.starts("a", "2024-02-01").lasts("a", 1);
        // Fourteen days after the project start is 15 January, before the 1 February already set,
        // so the later date stands.
        c.depends("a", "", false, ConstrainedEnd::Start, 14);
        EXPECT_EQ(c.span("a"), "2024-02-01 .. 2024-02-02");
    }
    {
        Chart c;  // start, end, then duration: the start is dropped and the task ends on its end
        c.closed_weekends();
        c.task("a");
        c.starts("a", "2024-01-02").ends("a", "2024-01-14").lasts("a", 5);
        // The end, 14 January, is a closed Sunday. Counting five working days back from it gives
        // the 12th, 11th, 10th, 9th and 8th, while the end itself stays where it was stated.
        EXPECT_EQ(c.span("a"), "2024-01-08 .. 2024-01-15");
    }
    {
        Chart c;  // 12:00 start, one day of work: ends at 12:00 the next working day
        c.task("a");
        c.starts("a", "2024-01-05T12:00").lasts("a", 1);
        c.closed_weekends();  // stated later, still counted in the final placement
        // Half the day of work is done by midnight on Friday, and the other half waits for Monday
        // 8 January and ends at noon.
        EXPECT_EQ(c.span("a"), "2024-01-05T12:00:00 .. 2024-01-08T12:00:00");
    }
    {
        Chart c;  // durations truncate: 1.5 days is 1 day
        c.task("a");
        c.lasts("a", 1.5);
        EXPECT_EQ(c.span("a"), "2024-01-01 .. 2024-01-02");
    }
}

TEST(PumlSchedule, References) {
    {
        Chart c;  // 2 weeks after b's end with weekends closed: 10 days
        c.closed_weekends();
        c.task("b");
        c.lasts("b", 1);
        c.task("a");
        // With weekends closed a week counts as five days, so two weeks are 10. These are then
        // added as calendar days: b ends on 2 January, and 2 + 10 is the 12th.
        c.depends("a", "b", true, ConstrainedEnd::Start).weeks = 2;
        EXPECT_EQ(c.span("a"), "2024-01-12 .. 2024-01-13");
    }
    {
        Chart c;  // a milestone at b's end lies on b's last day
        c.task("b");
        c.lasts("b", 3);
        GanttTask& m = c.task("m");
        m.tags = diagram::gantt::kTaskMilestone;
        c.depends("m", "b", true, ConstrainedEnd::Start).happens = true;
        // b runs from 1 January up to midnight on the 4th, so its last day, and the milestone, is
        // the 3rd.
        EXPECT_EQ(c.span("m"), "2024-01-03 .. 2024-01-04");
    }
    {
        Chart c;  // an end counted from day 0 gets the extra day and drops the initial start;
                  // unknown references change nothing
        c.task("a");
        c.depends("a", "", false, ConstrainedEnd::End, 4);
        c.task("b");
        c.depends("b", "nobody", true, ConstrainedEnd::Start);
        // Four days from 1 January is the 5th; the extra day puts the exclusive end on the 6th,
        // and the default length of one day then sets the start.
        EXPECT_EQ(c.span("a"), "2024-01-05 .. 2024-01-06");
        EXPECT_EQ(c.span("b"), "2024-01-01 .. 2024-01-02");
    }
    {
        Chart c;  // named days in any case
        c.model.named_days.push_back({"2024-02-01", "2024-02-03", "Fair"});
        c.task("a");
        c.depends("a", "FAIR", true, ConstrainedEnd::Start);
        // The named range includes 3 February, so a start after its end falls on the 4th.
        EXPECT_EQ(c.span("a"), "2024-02-04 .. 2024-02-05");
    }
    {
        Chart c;  // a resource at 50 % takes two days
        c.task("a");
        c.resource("a", "Alice", 50);
        EXPECT_EQ(c.span("a"), "2024-01-01 .. 2024-01-03");
    }
}

TEST(PumlSchedule, StartsNeverPassTheirEnds) {
    {
        Chart c;  // a zero-length task on a closed Saturday moves to Monday, end and all
        c.closed_weekends();
        c.task("a");
        c.starts("a", "2024-01-06").lasts("a", 0);
        EXPECT_EQ(c.span("a"), "2024-01-08 .. 2024-01-08");
        GanttTask& m = c.task("m");
        m.tags = diagram::gantt::kTaskMilestone;
        // Unlike the zero-length task above, the milestone keeps its Saturday start and only its
        // end moves.
        c.starts("m", "2024-01-06");
        EXPECT_EQ(c.span("m"), "2024-01-06 .. 2024-01-09");  // its day of work is Monday
    }
    {
        Chart c;  // a calendar without a working day: the task keeps its start and its length
        for (int w = 0; w < 7; ++w) c.model.day_states.push_back({"", "", w, false, "", ++c.ordinal});
        c.task("a");
        c.lasts("a", 3);
        EXPECT_EQ(c.span("a"), "2024-01-01 .. 2024-01-04");
        c.task("late");
        c.lasts("late", 2);
        c.resource("late", "Bob", 100);
        // Ordinal 0 puts the resource ahead of every statement numbered here, the closed weekdays
        // included. The result must still be the plain two days.
        c.model.find_task("late")->resources[0].ordinal = 0;
        EXPECT_EQ(c.span("late"), "2024-01-01 .. 2024-01-03");
    }
}

TEST(PumlSchedule, Summary) {
    Chart c;
    c.task("a");
    c.lasts("a", 2).resource("a", "Alice", 60);
    c.task("b");
    c.lasts("b", 1).resource("b", "Alice", 50).resource("b", "Bob", 100);
    // With Bob off on 1 January, Alice alone does half of b. On the 2nd both work at 150 %, and
    // the remaining half day takes 0.5 / 1.5 of a day, or 8 hours.
    c.model.resource_off_days.push_back({"Bob", "2024-01-01", "", ++c.ordinal});
    c.model.resource_off_days.push_back({"Carol", "2024-01-01", "9999-12-31", ++c.ordinal});
    c.model.named_days.push_back({"2024-03-01", "2024-03-02", "Fair"});
    c.model.today = "2024-01-02T15:00";
    const PumlSchedule s = schedule_plantuml_gantt(c.model);
    EXPECT_TRUE(s.has_project_start);
    EXPECT_EQ(iso(s.first_day), "2024-01-01");
    // The named days extend the chart past its last task, while Carol's days off, which run to the
    // year 9999, do not.
    EXPECT_EQ(iso(s.last_day), "2024-03-02");
    ASSERT_EQ(s.resource_loads.size(), 3u);
    EXPECT_EQ(s.resource_loads[0].name, "Alice");
    // On 1 January Alice works on both tasks, 60 + 50 = 110; the sum is not capped at 100.
    EXPECT_EQ(s.resource_loads[0].load_by_day.at(at("2024-01-01")), 110);
    EXPECT_EQ(s.resource_loads[1].name, "Bob");
    EXPECT_EQ(s.resource_loads[2].name, "Carol");
    // Carol has days off but no task, so she is listed with no loads.
    EXPECT_TRUE(s.resource_loads[2].load_by_day.empty());
    EXPECT_TRUE(s.has_today);
    // The time of day is dropped from today.
    EXPECT_EQ(iso(s.today), "2024-01-02");

    c.model.print_from = "2024-01-01";
    c.model.print_to = "2024-01-05";
    const PumlSchedule window = schedule_plantuml_gantt(c.model);
    EXPECT_EQ(window.hidden_tasks, (std::vector<bool>{false, false}));
    // Moving the window start to 2 January hides b even though its last eight hours fall on that
    // day.
    c.model.print_from = "2024-01-02";  // b ends at 08:00 on 2 January
    EXPECT_EQ(schedule_plantuml_gantt(c.model).hidden_tasks, (std::vector<bool>{false, true}));

    GanttDiagramModel empty;
    empty.notation = diagram::gantt::GanttNotation::PlantUml;
    // A chart with no tasks and no project start gives zeros and an empty list.
    const PumlSchedule none = schedule_plantuml_gantt(empty);
    EXPECT_FALSE(none.has_project_start);
    EXPECT_EQ(none.first_day, 0);
    EXPECT_EQ(none.last_day, 0);
    EXPECT_TRUE(none.task_spans.empty());
}

TEST(PumlSchedule, LowercaseCopyLowersAsciiOnly) {
    EXPECT_EQ(puml::lowercase_copy("Fair ÄÖ Ünion"), "fair ÄÖ Ünion");
    // The two bytes of a non-ASCII letter must pass unchanged, as lowering them one by one could
    // break the UTF-8 sequence.
    EXPECT_EQ(puml::lowercase_copy("\xC3\x84"), "\xC3\x84");
}

}  // namespace
