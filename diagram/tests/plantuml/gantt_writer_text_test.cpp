/*
 * Checks the small pieces of text the gantt writer is built from: constraints, single clauses,
 * lengths, calendar lines and settings. The tests call the text functions directly, mostly from
 * tables that pair a model value with the exact words expected, so no whole document is needed.
 * point makes the dependencies for the constraint, clause and calendar tests. The settings tests
 * start from plantuml_defaults, a model that writes no setting at all, so whatever line appears
 * comes from the field a test has changed.
 */
#include "diagram/plantuml/gantt_writer.hpp"

#include "../../plantuml/gantt_writer_context.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace gantt = diagram::gantt;
namespace pu = diagram::plantuml;
namespace text = diagram::text;
using gantt::DurationUnit;
using text::GanttClauseKind;

// An empty task name makes the offset count from the start of the project instead of from a task.
// A negative offset lies before that point.
gantt::GanttDependency point(std::string task, bool at_end, std::int32_t days, std::int32_t weeks = 0,
                             bool working = false) {
    gantt::GanttDependency d;
    d.task = std::move(task);
    d.at_end = at_end;
    d.days = days;
    d.weeks = weeks;
    d.working_days = working;
    return d;
}

TEST(GanttWriterText, ConstraintWording) {
    struct Case {
        gantt::GanttDependency point;
        bool day_offset;
        const char* text;
    };
    gantt::GanttDependency styled = point("Design", true, 0);
    styled.link_style = "blue";
    // The flag allows the short form D+5, which is used only without a task and for plain days.
    // Weeks or working days are spelled out even with the flag set. A zero offset from the start
    // becomes D+0 with the flag and "at start" without it. A link style goes at the very end.
    const Case cases[] = {
        {point("Design", true, 0), true, "at [Design]'s end"},
        {point("X", false, 2), true, "2 days after [X]'s start"},
        {point("", false, 5), true, "D+5"},
        {point("", false, 5), false, "5 days after start"},
        {point("", false, -3), true, "D-3"},
        {point("", false, 5, 0, true), true, "5 working days after start"},
        {point("", false, 0), true, "D+0"},
        {point("", false, 0), false, "at start"},
        {point("A", false, -3), true, "3 days before [A]'s start"},
        {point("A", false, 0, -1), true, "1 week before [A]'s start"},
        {point("A", true, -2, 1), true, "1 week and 2 days after [A]'s end"},
        {point("Build", false, 2, -1, true), true, "1 working week and 2 working days after [Build]'s start"},
        {point("", false, 0, 2), true, "2 weeks after start"},
        {point("", false, 1), false, "1 day after start"},
        {styled, true, "at [Design]'s end with blue link"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pu::gantt_constraint_text(c.point, c.day_offset), c.text);
    }
}

TEST(GanttWriterText, ClauseWordingByKind) {
    // One task carries a value for almost every clause kind, so the rows differ only in the kind
    // and index they ask for.
    gantt::GanttTask t;
    t.duration = {{DurationUnit::Day, 5}};
    t.start_text = "2020-07-01";
    t.end_text = "2020-07-09";
    gantt::GanttDependency happens = point("X", false, 2);
    happens.happens = true;
    gantt::GanttDependency ends = point("B", false, 0);
    ends.constrains = gantt::ConstrainedEnd::End;
    // The index of a constraint clause counts in this list. Entry 0 is worded with "starts", entry
    // 1 with "happens" because of its flag, and entry 2 with "ends" because it constrains the end.
    t.dependencies = {point("Design", true, 0), happens, ends};
    t.completion = 40;
    t.colour = "LightBlue";
    t.links = {{"x", 0}};
    t.pauses = {{"monday", 0}};
    t.same_row_as = "B";
    struct Case {
        GanttClauseKind kind;
        std::uint64_t index;
        const char* text;
    };
    // An index past the list, such as 7 with three dependencies, gives an empty text. A resource
    // clause is empty too, since resources are written in the line that introduces the task. The
    // deleted clause gets its words although the test sets nothing for it on the task, so it is up
    // to the caller to ask for it only when it applies.
    const Case cases[] = {
        {GanttClauseKind::Requires, 0, "requires 5 days"},
        {GanttClauseKind::Starts, 0, "starts 2020-07-01"},
        {GanttClauseKind::Ends, 0, "ends 2020-07-09"},
        {GanttClauseKind::Constraint, 0, "starts at [Design]'s end"},
        {GanttClauseKind::Constraint, 1, "happens 2 days after [X]'s start"},
        {GanttClauseKind::Constraint, 2, "ends at [B]'s start"},
        {GanttClauseKind::Constraint, 7, ""},
        {GanttClauseKind::Completed, 0, "is 40% completed"},
        {GanttClauseKind::Colour, 0, "is colored in LightBlue"},
        {GanttClauseKind::Deleted, 0, "is deleted"},
        {GanttClauseKind::Link, 0, "links to [[x]]"},
        {GanttClauseKind::Pause, 0, "pauses on monday"},
        {GanttClauseKind::Row, 0, "displays on same row as [B]"},
        {GanttClauseKind::Resource, 0, ""},
    };
    for (const Case& c : cases) {
        text::GanttTaskClause clause{c.kind, c.index, 0, ""};
        EXPECT_EQ(pu::gantt_clause_text(t, clause), c.text) << int(c.kind) << " " << c.index;
    }
    // Zero is a real value here: once a clause asks for the completion, it is written and not
    // taken as unset.
    t.completion = 0;
    EXPECT_EQ(pu::gantt_clause_text(t, {GanttClauseKind::Completed, 0, 0, ""}), "is 0% completed");
    // The same start date is worded with "happens" once the task is a milestone.
    t.tags = gantt::kTaskMilestone;
    EXPECT_EQ(pu::gantt_clause_text(t, {GanttClauseKind::Starts, 0, 0, ""}), "happens 2020-07-01");
}

TEST(GanttWriterText, DurationsReadBackAsWholeUnits) {
    struct Case {
        std::vector<gantt::GanttDurationPart> parts;
        const char* text;
        bool readable;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A fraction moves to a smaller unit until it is whole: 1.1 days are 26.4 hours, still not
    // whole, and so become 1584 minutes. Years turn into 365 days each. Weeks and months are not
    // broken down, so 1.5 weeks stay as they are and count as unreadable. Of the two large values,
    // 3e12 ms are exactly 50000000 minutes, while 1000 ms more leave one second over and fit no
    // larger unit. One unreadable part makes the whole length unreadable. A unit outside the enum
    // is read as days.
    const Case cases[] = {
        {{{DurationUnit::Day, 5}}, "5 days", true},
        {{{DurationUnit::Day, 1}}, "1 day", true},
        {{{DurationUnit::Hour, 1}}, "1 hour", true},
        {{{DurationUnit::Week, 2}, {DurationUnit::Day, 1.5}}, "2 weeks and 36 hours", true},
        {{{DurationUnit::Hour, 1.25}}, "75 minutes", true},
        {{{DurationUnit::Minute, 0.5}}, "30 seconds", true},
        {{{DurationUnit::Day, 1.1}}, "1584 minutes", true},
        {{{DurationUnit::Day, 1000000}}, "1000000 days", true},
        {{{DurationUnit::Year, 2}}, "730 days", true},
        {{{DurationUnit::Year, 1}}, "365 days", true},
        {{{DurationUnit::Millisecond, 1}}, "1 ms", true},
        {{{DurationUnit::Month, 1}, {DurationUnit::Week, 2}}, "1 month and 2 weeks", true},
        {{{DurationUnit::Day, 0}}, "0 days", true},
        {{{static_cast<DurationUnit>(9), 3}}, "3 days", true},
        // too large for the reader's count: a larger unit holds it exactly
        {{{DurationUnit::Millisecond, 3e12}}, "50000000 minutes", true},
        {{{DurationUnit::Millisecond, 3000000001000.0}}, "3e+12 ms", false},
        // no whole form
        {{{DurationUnit::Week, 1.5}}, "1.5 weeks", false},
        {{{DurationUnit::Month, 0.5}}, "0.5 months", false},
        {{{DurationUnit::Millisecond, 0.25}}, "0.25 ms", false},
        {{{DurationUnit::Day, -2}}, "-2 days", false},
        {{{DurationUnit::Day, nan}}, "nan days", false},
        {{{DurationUnit::Day, 1e12}}, "1e+12 days", false},
        {{{DurationUnit::Day, 2}, {DurationUnit::Week, 0.5}}, "2 days and 0.5 weeks", false},
    };
    for (const Case& c : cases) {
        // Starts as false, so a call that leaves the flag untouched fails the readable rows.
        bool readable = false;
        EXPECT_EQ(pu::gantt_duration_text(c.parts, readable), c.text);
        EXPECT_EQ(readable, c.readable) << c.text;
    }
}

TEST(GanttWriterText, CommaLocaleStillWritesPoints) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string this pointer leads
    // to.
    const std::string saved = previous ? previous : "C";
    // German writes a decimal comma and groups thousands with points, so formatting that follows
    // the locale would change both texts below.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    bool readable = true;
    const std::string weeks = pu::gantt_duration_text({{DurationUnit::Week, 1.5}}, readable);
    // 1000000.5 days times 24 are 24000012 hours, long enough for a thousands mark to show up.
    const std::string hours = pu::gantt_duration_text({{DurationUnit::Day, 1000000.5}}, readable);
    // The locale holds for the whole process, so it is put back before the checks run and before
    // other tests can see it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(weeks, "1.5 weeks");
    EXPECT_EQ(hours, "24000012 hours");
}

TEST(GanttWriterText, CalendarLines) {
    gantt::GanttDiagramModel m;
    EXPECT_TRUE(pu::gantt_line_statements(m).empty());
    // Each row holds first date, last date, weekday, open flag, resource and number. A weekday of
    // -1 goes with the rows that give dates; the others leave the dates empty.
    m.day_states = {
        {"", "", 6, false, "", 5},
        {"", "", 6, false, "Alice", 7},
        {"2020-07-14", "", -1, true, "", 8},
        {"2020-07-14", "2020-07-16", -1, true, "", 9},
    };
    m.resource_off_days = {{"Alice", "2020-07-01", "", 3}, {"Alice", "2020-07-01", "2020-07-05", 10}};
    gantt::GanttDependency at_design = point("Design", true, 0);
    at_design.ordinal = 3;
    gantt::GanttDependency offset = point("", false, 10);
    offset.ordinal = 11;
    // Separators use the spelled-out offset, so 10 days give "10 days after start" and not D+10.
    m.separators = {at_design, offset};
    const std::vector<pu::GanttLine> lines = pu::gantt_line_statements(m);
    // Day states, days off and separators come from three lists and are merged by number. At the
    // shared number 3 the day off goes before the separator. A single date takes "is", while a
    // range or a weekday takes "are".
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {3, "{Alice} is off on 2020-07-01"},
        {3, "separator just at [Design]'s end"},
        {5, "saturday are closed"},
        {7, "saturday are closed for [Alice]"},
        {8, "2020-07-14 is open"},
        {9, "2020-07-14 to 2020-07-16 are open"},
        {10, "{Alice} is off on 2020-07-01 to 2020-07-05"},
        {11, "separator just 10 days after start"},
    };
    // Stops the test on a wrong count, because the loop uses the same index in both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].seq, expected[i].first);
        EXPECT_EQ(lines[i].text, expected[i].second);
    }
}

std::vector<std::string> setting_texts(const gantt::GanttDiagramModel& m) {
    std::vector<text::Statement> out;
    pu::write_gantt_settings(out, m);
    std::vector<std::string> texts;
    for (const text::Statement& s : out) {
        // Checked here so that each test using this helper also covers the statement kind.
        EXPECT_EQ(s.kind, 7);
        texts.push_back(s.text);
    }
    return texts;
}

gantt::GanttDiagramModel plantuml_defaults() {
    gantt::GanttDiagramModel m;
    m.week_start = 1;
    return m;
}

TEST(GanttWriterText, DefaultsWriteNoSetting) {
    EXPECT_TRUE(setting_texts(plantuml_defaults()).empty());
    gantt::GanttDiagramModel m = plantuml_defaults();
    m.print_from = "2020-07-01";  // without an end no range is written
    EXPECT_TRUE(setting_texts(m).empty());
}

TEST(GanttWriterText, OneSettingEach) {
    using Edit = void (*)(gantt::GanttDiagramModel&);
    // The lambdas capture nothing, so they convert to the plain function pointer in Edit. A null
    // key means that the row checks only the text.
    struct Case {
        Edit edit;
        const char* text;
        const char* key;
    };
    // A line is written whole even if just one of its parts differs from the default: a zoom of 2
    // brings the daily scale along, and a changed week start also states the 4 days. A week start
    // of 9 is no weekday and is written as monday, but it still causes a line.
    const Case cases[] = {
        {[](auto& m) { m.project_start = "2020-07-01"; }, "project starts 2020-07-01", "@setting:project"},
        {[](auto& m) { m.language = "de"; }, "language de", "@setting:language"},
        {[](auto& m) { m.zoom = 2; }, "printscale daily zoom 2", "@setting:printscale"},
        {[](auto& m) { m.week_numbering = gantt::WeekNumbering::WithCalendarDate; },
         "printscale daily with calendar date", "@setting:printscale"},
        {[](auto& m) { m.print_scale = gantt::PrintScale::Quarterly; }, "printscale quarterly", nullptr},
        {[](auto& m) {
             // Three fields share one line here: the scale, then the week numbering, then the
             // zoom.
             m.print_scale = gantt::PrintScale::Weekly;
             m.week_numbering = gantt::WeekNumbering::NumberedFrom;
             m.week_numbering_from = 3;
             m.zoom = 4;
         },
         "printscale weekly with week numbering from 3 zoom 4", nullptr},
        {[](auto& m) { m.week_start = 0; }, "weeks start on sunday and must have at least 4 days", "@setting:weeks"},
        {[](auto& m) { m.first_week_min_days = 1; }, "weeks start on monday and must have at least 1 days", nullptr},
        {[](auto& m) { m.week_start = 9; }, "weeks start on monday and must have at least 4 days", nullptr},
        {[](auto& m) { m.today = "2020-07-04"; }, "today is 2020-07-04", "@setting:today"},
        {[](auto& m) { m.today_colour = "salmon"; }, "today is colored in salmon", "@setting:today:colour"},
        {[](auto& m) { m.hide_footbox = true; }, "hide footbox", "@setting:hide footbox"},
        {[](auto& m) { m.hide_resource_names = true; }, "hide resources names", nullptr},
        {[](auto& m) { m.hide_resource_footbox = true; }, "hide resources footbox", nullptr},
        {[](auto& m) { m.column_visibility = {{diagram::layout::gantt::puml::TaskColumn::Task, true}}; },
         "show column task", "@setting:show column task"},
        {[](auto& m) { m.column_visibility = {{diagram::layout::gantt::puml::TaskColumn::Duration, false}}; },
         "hide column duration", nullptr},
        {[](auto& m) { m.named_days = {{"2020-07-13", "", "Holiday"}}; }, "2020-07-13 is named [Holiday]",
         "@setting:2020-07-13 is named"},
        {[](auto& m) { m.named_days = {{"2020-07-13", "2020-07-15", "Holiday"}}; },
         "2020-07-13 to 2020-07-15 are named [Holiday]", nullptr},
        {[](auto& m) { m.named_days = {{"2020-07-13", "", ""}}; }, "2020-07-13 is named []", nullptr},
        {[](auto& m) { m.coloured_days = {{"", "", 6, "salmon"}}; }, "saturday are colored in salmon",
         "@setting:saturday are colored"},
        {[](auto& m) { m.coloured_days = {{"2020-07-13", "2020-07-15", -1, "red"}}; },
         "2020-07-13 to 2020-07-15 are colored in red", nullptr},
        {[](auto& m) {
             m.print_from = "A";
             m.print_to = "B";
         },
         "print between A and B", nullptr},
    };
    for (const Case& c : cases) {
        gantt::GanttDiagramModel m = plantuml_defaults();
        c.edit(m);
        std::vector<text::Statement> out;
        pu::write_gantt_settings(out, m);
        // Exactly one statement may come out, which also shows that an edit does not set off a
        // second setting.
        ASSERT_EQ(out.size(), 1u) << c.text;
        EXPECT_EQ(out[0].text, c.text);
        if (c.key) {
            EXPECT_EQ(out[0].key, c.key);
        }
    }
}

// The fields are set in the reverse of the expected order, to show that the writer's own order
// decides. The two equal coloured days are both written, not merged.
TEST(GanttWriterText, SettingsKeepTheirOrderAndRepeats) {
    gantt::GanttDiagramModel m = plantuml_defaults();
    m.print_from = "A";
    m.print_to = "B";
    m.coloured_days = {{"", "", 6, "salmon"}, {"", "", 6, "salmon"}};
    m.hide_footbox = true;
    m.project_start = "2020-07-01";
    const std::vector<std::string> expected = {"project starts 2020-07-01", "hide footbox",
                                               "saturday are colored in salmon", "saturday are colored in salmon",
                                               "print between A and B"};
    EXPECT_EQ(setting_texts(m), expected);
}

// Each entry becomes a block of its own, split at line breaks. One break at the end adds no empty
// line, a blank line in the middle is kept, and an empty entry gives a block without lines.
TEST(GanttWriterText, StyleBlocks) {
    gantt::GanttDiagramModel m = plantuml_defaults();
    m.style_lines = {"a\nb\n", "a\n\nb", ""};
    std::vector<text::Statement> out;
    pu::write_gantt_settings(out, m);
    ASSERT_EQ(out.size(), 3u);
    const std::vector<std::vector<std::string>> bodies = {{"a", "b"}, {"a", "", "b"}, {}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].text, "<style>");
        EXPECT_EQ(out[i].closing, "</style>");
        EXPECT_TRUE(out[i].opens_block);
        EXPECT_EQ(out[i].inner_lines, bodies[i]);
        // All blocks open with the same text, so a number counted from 1 keeps their keys apart.
        EXPECT_EQ(out[i].key, "@setting:<style>" + std::to_string(i + 1));
    }
}

}  // namespace
