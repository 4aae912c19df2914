/*
 * Checks how Mermaid gantt text, or a model filled by hand, resolves to start and end days counted
 * from an anchor date. The steps build on each other: gantt_anchor_date picks day zero,
 * build_gantt_calendar gathers the excluded and included days, and resolve_task_timings uses both
 * to place the tasks and report warnings. The spans helper runs that chain and flattens the
 * sections into one list, so a case can state its result as plain numbers.
 */
#include "layout/gantt/gantt_timing.hpp"

#include "diagram/mermaid/gantt_reader.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttDiagramModel;

GanttDiagramModel read(const std::string& body) {
    auto r = diagram::parser::gantt::parse_gantt("gantt\n" + body);
    EXPECT_TRUE(r.ok()) << body;
    return std::move(r.model);
}

struct Span {
    float start;
    float end;
    friend bool operator==(const Span&, const Span&) = default;
};

std::vector<Span> spans(const GanttDiagramModel& m, std::vector<diagram::parser::ParseError>* diagnostics = nullptr) {
    const std::string anchor = gantt_anchor_date(m);
    std::vector<Span> out;
    for (const GanttTaskTiming& t : resolve_task_timings(m, anchor, build_gantt_calendar(m), diagnostics)) {
        // Holds for tasks that could not be resolved too: they get fallback days rather than
        // unknown ones.
        EXPECT_TRUE(t.start_known && t.end_known);
        out.push_back({t.start_day, t.end_day});
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "[" << s.start << ", " << s.end << "]"; }

TEST(GanttAnchor, EarliestDateOrDefaults) {
    EXPECT_EQ(gantt_anchor_date(read("A :a, after b, 1d\nB :b, after a, 1d\n")), "2024-01-01");
    EXPECT_EQ(gantt_anchor_date(read("A :a, 2024-03-05, 1d\nB :b, 2024-03-01 10:00, 1d\nC :c, 2024-03-01 10:00, 1d\n")),
              "2024-03-01T10:00:00");
    GanttDiagramModel puml;
    puml.notation = diagram::gantt::GanttNotation::PlantUml;
    EXPECT_EQ(gantt_anchor_date(puml), "1970-01-01");
    // The project start is passed through as text, without being parsed. print_from alone does not
    // displace it; once print_to is set as well, print_from becomes the anchor.
    puml.project_start = "next monday";
    puml.print_from = "2024-01-01";
    EXPECT_EQ(gantt_anchor_date(puml), "next monday");
    puml.print_to = "2024-02-01";
    EXPECT_EQ(gantt_anchor_date(puml), "2024-01-01");
}

TEST(GanttCalendarDays, ExcludesAndIncludes) {
    struct Case {
        const char* body;
        const char* day;
        bool excluded;
    };
    // An include wins over an exclude whether it names a date, a weekday or weekends. `weekend
    // friday` moves the weekend to start on Friday, which makes Sunday a working day, and an
    // unknown word such as someday excludes nothing.
    const Case cases[] = {
        {"excludes weekends\n", "2024-01-06", true},   // Saturday
        {"excludes weekends\n", "2024-01-07", true},   // Sunday
        {"excludes weekends\n", "2024-01-05", false},  // Friday
        {"weekend friday\nexcludes weekends\n", "2024-01-05", true},
        {"weekend friday\nexcludes weekends\n", "2024-01-07", false},
        {"excludes weekends 2024-01-06\nincludes 2024-01-06\n", "2024-01-06", false},
        {"excludes 2024-01-03\n", "2024-01-03", true},
        {"excludes monday\nincludes monday\n", "2024-01-01", false},
        {"excludes weekends\nincludes weekends\n", "2024-01-06", false},
        {"excludes someday\n", "2024-01-06", false},
    };
    for (const Case& c : cases) {
        const GanttCalendar calendar = build_gantt_calendar(read(c.body));
        const auto moment = diagram::gantt::parse_iso_datetime(c.day).value();
        EXPECT_EQ(is_excluded_day(moment, calendar), c.excluded) << c.body << c.day;
        // The last millisecond of the day must answer like midnight, so the check goes by day and
        // not by exact moment.
        EXPECT_EQ(is_excluded_day(moment + 86'399'999, calendar), c.excluded) << c.body << c.day << " late";
    }
}

TEST(GanttTaskTimings, StartsAndEnds) {
    struct Case {
        const char* body;
        std::vector<Span> spans;
    };
    // In the first case day 0 is Friday 5 January, and Saturday and Sunday push the end from 5 to
    // 7. `after a b` waits for the later end, 5, while `until a b` stops at the earlier start, 2.
    // When two tasks share the id a, C starts at 4, where the second one ends.
    const Case cases[] = {
        // A 5-day task from a Friday spans the weekend.
        {"excludes weekends\nA :a, 2024-01-05, 5d\n", {{0, 7}}},
        {"inclusiveEndDates\nA :a, 2024-01-01, 2024-01-03\n", {{0, 3}}},
        {"A :a, 2024-01-01, 2024-01-03\n", {{0, 2}}},
        {"A :a, 2024-01-01, 2d\nB :3d\nsection S\nC :1d\n", {{0, 2}, {2, 5}, {5, 6}}},
        {"A :a, 2024-01-01, 2d\nB :b, 2024-01-01, 5d\nC :c, after a b, 1d\n", {{0, 2}, {0, 5}, {5, 6}}},
        {"A :a, 2024-01-03, 2d\nB :b, 2024-01-05, 5d\nC :c, 2024-01-01, until a b\n", {{2, 4}, {4, 9}, {0, 2}}},
        {"A :a, 2024-01-01, 1d\nA2 :a, 2024-01-04, 1d\nC :c, after a, 1d\n", {{0, 1}, {3, 4}, {4, 5}}},
        {"A :a, 2024-01-01, 12h\n", {{0, 0.5f}}},
        {"A :a, 2024-01-01, 1w 2d\n", {{0, 0}}},  // not a length: the task ends where it starts
    };
    for (const Case& c : cases) EXPECT_EQ(spans(read(c.body)), c.spans) << c.body;
}

TEST(GanttTaskTimings, OffsetFromDayZero) {
    GanttDiagramModel m = read("A :a, 2024-01-01, 1d\nB :b, after a, 2d\n");
    diagram::gantt::GanttDependency from_day_zero;
    // With days set and no task named, the dependency counts from day zero: B runs 3 to 5 instead
    // of the 1 to 3 that `after a` would give.
    from_day_zero.days = 3;
    m.sections[0].tasks[1].dependencies = {from_day_zero};
    EXPECT_EQ(spans(m), (std::vector<Span>{{0, 1}, {3, 5}}));
}

TEST(GanttTaskTimings, UnresolvableTasksFallBackWithWarnings) {
    struct Case {
        const char* body;
        std::vector<Span> spans;
        std::vector<std::string> messages;
    };
    // Messages come in task order and name the task by its label but the missing dependency by its
    // id. The last case resolves and so must stay silent.
    const Case cases[] = {
        {"A :a, after b, 2d\nB :b, after a, 3d\n",
         {{0, 2}, {0, 3}},
         {"the dependencies of task 'A' do not resolve; it starts at day 0",
          "the dependencies of task 'B' do not resolve; it starts at day 0"}},
        // C follows B, which never resolves: both fall back to day 0.
        {"A :a, 2024-01-01, 1d\nB :b, after nobody, 2d\nC :1d\n",
         {{0, 1}, {0, 2}, {0, 1}},
         {"task 'B' depends on unknown task 'nobody'; it starts at day 0",
          "the dependencies of task 'C' do not resolve; it starts at day 0"}},
        {"A :a, 2024-01-01, until ghost\n", {{0, 0}}, {"task 'A' depends on unknown task 'ghost'; it ends after its duration"}},
        {"A :a, 2024-01-01, 1d\nB :b, after a, 2d\n", {{0, 1}, {1, 3}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<diagram::parser::ParseError> diagnostics;
        EXPECT_EQ(spans(read(c.body), &diagnostics), c.spans) << c.body;
        std::vector<std::string> messages;
        for (const auto& d : diagnostics) {
            messages.push_back(d.message);
            EXPECT_EQ(d.severity, diagram::parser::Severity::Warning);
        }
        EXPECT_EQ(messages, c.messages) << c.body;
    }
}

TEST(GanttTaskTimings, CalendarsWithoutWorkingDaysEnd) {
    // Every weekday excluded: the walk stops after a bounded run of excluded days.
    const GanttDiagramModel m =
        read("excludes weekends monday tuesday wednesday thursday friday\nA :a, 2024-01-01, 5d\nB :3d\n");
    const std::vector<Span> s = spans(m);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_GT(s[0].end, 5.0f);
    EXPECT_LT(s[0].end, 10'010.0f);
    EXPECT_EQ(s[1].start, s[0].end);

    // An included day is still worked: the excluded 2 January pushes the end onto it.
    const GanttDiagramModel rescued =
        read("excludes weekends monday tuesday wednesday thursday friday\nincludes 2024-01-03\nA :a, 2024-01-01, 1d\n");
    // A starts on an excluded Monday and is not moved: the exclusions lengthen the task but do not
    // delay its start.
    EXPECT_EQ(spans(rescued), (std::vector<Span>{{0, 2}}));
}

TEST(GanttTaskTimings, FarDatesStayBounded) {
    const GanttDiagramModel far = read("excludes weekends\nA :a, 2024-01-01, 9999-12-31\nB :b, after a, 2d\n");
    const std::vector<Span> s = spans(far);
    ASSERT_EQ(s.size(), 2u);
    // An end given as a date is not stretched by excluded days: this is the plain day count from
    // 2024-01-01.
    EXPECT_NEAR(s[0].end, 2'913'173.0f, 1.0f);
    // Floats near 2.9 million are a quarter day apart, so the 2-day length is checked with half a
    // day of slack around 2 to 4.
    EXPECT_GE(s[1].end - s[1].start, 1.5f);
    EXPECT_LE(s[1].end - s[1].start, 4.5f);  // over a weekend at most
    const GanttDiagramModel huge = read("excludes weekends\nA :a, 2024-01-01, 99999999999d\n");
    EXPECT_GT(spans(huge)[0].end, 1e6f);
}

}  // namespace
