// Shared operations of the PlantUML gantt reader and its project, calendar,
// display, day, resource, section and separator statements.

#include "../../plantuml/gantt_reader_parser.hpp"
#include "gantt_reader_test_support.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using namespace gantt_reader_test;
using diagram::gantt::DurationUnit;
using diagram::gantt::GanttDiagramModel;

// ---- texts, numbers, units, dates ----

TEST(PlantumlGanttShared, CountsAreDigitsThatFitInt32) {
    // The largest 32-bit value is accepted and the next one gives no value, neither wrapped nor
    // clamped. A sign, an empty text or a trailing letter rejects the whole text.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0},           {"42", 42},         {"2147483647", 2147483647}, {"2147483648", std::nullopt},
        {"", std::nullopt}, {"+1", std::nullopt}, {"-1", std::nullopt},    {"1x", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(pu::parse_count(text), value) << text;
}

TEST(PlantumlGanttShared, UnitsByLeadingLetters) {
    // An unknown word such as "fortnight" falls back to Day, so time_unit_of cannot tell whether a
    // word is a unit. That check belongs to is_duration_unit, which is case-sensitive and turns
    // down "Days".
    const std::pair<const char*, DurationUnit> cases[] = {
        {"d", DurationUnit::Day},          {"days", DurationUnit::Day},       {"week", DurationUnit::Week},
        {"weeks", DurationUnit::Week},     {"months", DurationUnit::Month},   {"hour", DurationUnit::Hour},
        {"hours", DurationUnit::Hour},     {"minutes", DurationUnit::Minute}, {"seconds", DurationUnit::Second},
        {"millis", DurationUnit::Millisecond}, {"ms", DurationUnit::Millisecond}, {"fortnight", DurationUnit::Day},
    };
    for (const auto& [word, unit] : cases) EXPECT_EQ(pu::time_unit_of(word), unit) << word;
    EXPECT_TRUE(pu::is_duration_unit("milliseconds"));
    EXPECT_FALSE(pu::is_duration_unit("Days"));
    // Months count 30 days and years 365, so two months are 60 and two years 730. Units shorter
    // than a day give 0, and a product too large for 32 bits stops at 2147483647.
    EXPECT_EQ(pu::days_of(DurationUnit::Month, 2), 60);
    EXPECT_EQ(pu::days_of(DurationUnit::Week, 3), 21);
    EXPECT_EQ(pu::days_of(DurationUnit::Hour, 5), 0);
    EXPECT_EQ(pu::days_of(DurationUnit::Year, 2), 730);
    EXPECT_EQ(pu::days_of(DurationUnit::Year, 2147483647), 2147483647);
}

// Dates are read by integer arithmetic: the user's locale and time zone
// play no part.
class PlantumlGanttDates : public ::testing::Test {
protected:
    // Saves the process-wide zone and locale before changing them, because other tests in the same
    // program share both. The strings are copied, since later setenv and setlocale calls may
    // overwrite what the returned pointers refer to.
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        if (zone != nullptr) saved_zone_ = zone;
        // This zone is five and a half hours ahead of UTC, so a date taken as local midnight and
        // converted to UTC would land on the day before.
        setenv("TZ", "Asia/Kolkata", 1);
        // Makes the C library take up the new TZ value; TearDown needs the same call after
        // restoring it.
        tzset();
        // A null locale argument asks for the current setting without changing it.
        const char* locale = std::setlocale(LC_ALL, nullptr);
        if (locale != nullptr) saved_locale_ = locale;
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_locale_.c_str());
        // An unset TZ is put back by unsetting it. Setting it to an empty string would be a
        // different state, which commonly means UTC.
        if (saved_zone_) {
            setenv("TZ", saved_zone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // "C" is the locale a C program starts in, used if the query gives no name.
    std::string saved_locale_ = "C";
    std::optional<std::string> saved_zone_;
};

TEST_F(PlantumlGanttDates, NormalisesDateTexts) {
    // A four-digit part fixes the year, and with the year last the day comes first: "8/1/2024" is
    // 8 January. With no four-digit part the year comes first and 2000 is added, so "13/07/20" is
    // 20 July 2013. A month of 13 is not corrected, and a text of two parts comes back as written.
    const std::pair<const char*, const char*> cases[] = {
        {"2020-07-13", "2020-07-13"}, {"2020/7/3", "2020-07-03"}, {"13-07-2020", "2020-07-13"},
        {"8/1/2024", "2024-01-08"},   {"13/07/20", "2013-07-20"}, {"1/2/3", "2001-02-03"},
        {"2020-13-01", "2020-13-01"}, {"12-2020", "12-2020"},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(pu::normalise_date(text), date) << text;
    // This checks the shape alone: two numbers with a separator pass, so a date-like text is not
    // necessarily a full date. A leading separator, a lone number or a trailing letter fails.
    EXPECT_TRUE(pu::is_date_like("1-2"));
    EXPECT_FALSE(pu::is_date_like("2020"));
    EXPECT_FALSE(pu::is_date_like("-2020-01-01"));
    EXPECT_FALSE(pu::is_date_like("2020-01-01x"));
}

TEST_F(PlantumlGanttDates, TodayCountsFromTheProjectStart) {
    // Offsets need a readable project start. Without one, or with "01/07/2020x", today stays
    // empty, while an explicit date stands by itself. One working day after Friday 2020-07-03
    // passes over the closed weekend and gives Monday 2020-07-06. "D+12" counts from the start as
    // well, so 2020-07-01 becomes 2020-07-13.
    const std::pair<const char*, const char*> cases[] = {
        {"project starts 2020-07-01\ntoday is 3 days after start", "2020-07-04"},
        {"project starts 2020-07-01\ntoday is 2 weeks after start", "2020-07-15"},
        // Weeks count the open weekdays; working days pass over closed ones.
        {"project starts 2020-07-01\nsaturday are closed\nsunday are closed\ntoday is 2 weeks after start",
         "2020-07-15"},
        {"project starts 2020-07-01\nsaturday are closed\nsunday are closed\ntoday is 1 week and 2 days after start",
         "2020-07-10"},
        {"project starts 2020-07-06\nsaturday and sunday are closed\ntoday is 1 week before start", "2020-06-29"},
        {"project starts 2020-07-03\nsaturday and sunday are closed\ntoday is 1 working days after start",
         "2020-07-06"},
        {"project starts 2020-07-10\ntoday is 2 days before start", "2020-07-08"},
        {"project starts 2020-07-01\ntoday is D+12", "2020-07-13"},
        {"today is 3 days after start", ""},
        {"project starts 01/07/2020x\ntoday is 3 days after start", ""},
        {"today is 13-07-2020 and is colored in salmon", "2020-07-13"},
    };
    for (const auto& [text, today] : cases) EXPECT_EQ(read(text).model.today, today) << text;
}

// ---- project statement ----

struct ProjectCase {
    const char* text;
    // The normalised date, or empty when the statement must leave the start unset.
    const char* start;
    // Written as line:kind:message, and empty when the statement must read without complaint.
    const char* diagnostics;
};

class PlantumlGanttProject : public ::testing::TestWithParam<ProjectCase> {};

// Checking value and diagnostics together separates the two ways of failing. Words after a good
// date, as in "2020-07-01 sharp", are reported but the date is kept. A statement without a date,
// such as "project starts on", is unrecognised as a whole and sets nothing.
TEST_P(PlantumlGanttProject, ReadsTheStart) {
    const auto r = read(GetParam().text);
    EXPECT_EQ(r.model.project_start, GetParam().start) << GetParam().text;
    EXPECT_EQ(joined(diagnostics_of(r)), GetParam().diagnostics) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttProject,
    ::testing::Values(
        ProjectCase{"project starts 2020-07-01", "2020-07-01", ""},
        ProjectCase{"Project starts on 1/7/2020", "2020-07-01", ""},
        ProjectCase{"project starts at 2020-07-01 sharp", "2020-07-01",
                    "1:partially-read:'sharp' and what follows it are not read"},
        ProjectCase{"project starts the 1st of july 2020", "2020-07-01", ""},
        ProjectCase{"project starts the 2020-07-01", "2020-07-01", ""},
        ProjectCase{"project begins 2020-07-01", "", "1:unrecognised:unrecognised statement: project begins 2020-07-01"},
        ProjectCase{"project starts soon", "", "1:unrecognised:unrecognised statement: project starts soon"},
        ProjectCase{"project starts on", "", "1:unrecognised:unrecognised statement: project starts on"}));

// ---- scales, weeks, print, hide and show ----

TEST(PlantumlGanttDisplay, ScalesAndZoom) {
    using diagram::gantt::PrintScale;
    using diagram::gantt::WeekNumbering;
    // Scale, week numbering and zoom come from one statement, and the number after "from" and the
    // one after "zoom" must end up in different fields.
    const auto r = read("printscale weekly with week numbering from 3 zoom 4\n");
    EXPECT_EQ(r.model.print_scale, PrintScale::Weekly);
    EXPECT_EQ(r.model.week_numbering, WeekNumbering::NumberedFrom);
    EXPECT_EQ(r.model.week_numbering_from, 3);
    EXPECT_EQ(r.model.zoom, 4);
    EXPECT_TRUE(r.diagnostics.empty());

    // A zoom without a number is reported from the word "zoom" on, while the scale and numbering
    // read before it are kept.
    const auto partial = read("projectscale monthly with calendar date zoom fast\n");
    EXPECT_EQ(partial.model.print_scale, PrintScale::Monthly);
    EXPECT_EQ(partial.model.week_numbering, WeekNumbering::WithCalendarDate);
    EXPECT_EQ(joined(diagnostics_of(partial)), "1:partially-read:'zoom' and what follows it are not read");

    // The count does not fit in 32 bits, and the model ends up with a zoom of 1.
    EXPECT_EQ(read("zoom 99999999999\n").model.zoom, 1);
    // "scale" sets the same zoom field, and words after its number are passed over without a
    // diagnostic.
    EXPECT_EQ(read("scale 3 please\n").model.zoom, 3);
    EXPECT_TRUE(read("scale 3 please\n").diagnostics.empty());
}

TEST(PlantumlGanttDisplay, WeeksAndPrintRange) {
    const auto weeks = read("weeks start on sunday and must have at least 2 days\n");
    // Weekdays are numbered from Sunday as 0, the same numbering the day rules use, where Saturday
    // is 6.
    EXPECT_EQ(weeks.model.week_start, 0);
    EXPECT_EQ(weeks.model.first_week_min_days, 2);
    EXPECT_EQ(joined(diagnostics_of(read("weeks are long\n"))),
              "1:unrecognised:unrecognised statement: weeks are long");

    // The word "and" between the dates is optional, and a missing first date leaves its side empty
    // while the second is still read. The keyword matches in capitals too, and alone it reads
    // without complaint and sets neither side.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"print between 2020-07-01 and 2020-07-31", "2020-07-01", "2020-07-31"},
        {"print 1-7-2020 31-7-2020", "2020-07-01", "2020-07-31"},
        {"print between and 2020-07-31", "", "2020-07-31"},
        {"PRINT", "", ""},
    };
    for (const auto& [text, from, to] : cases) {
        const auto r = read(text);
        EXPECT_EQ(r.model.print_from, from) << text;
        EXPECT_EQ(r.model.print_to, to) << text;
        EXPECT_TRUE(r.diagnostics.empty()) << text;
    }
}

TEST(PlantumlGanttDisplay, TodayColour) {
    const auto r = read("today is colored in red blue\n");
    // One word is taken as the colour and the rest is reported. Colouring today gives it no date,
    // so the date field stays empty.
    EXPECT_EQ(r.model.today_colour, "red");
    EXPECT_EQ(r.model.today, "");
    EXPECT_EQ(joined(diagnostics_of(r)), "1:partially-read:'blue' and what follows it are not read");
    // A pair of colours is stored as one text with its slash.
    EXPECT_EQ(read("today is colored in #AAA/#BBB\n").model.today_colour, "#AAA/#BBB");
}

TEST(PlantumlGanttDisplay, HideAndShow) {
    using diagram::layout::gantt::puml::TaskColumn;
    // Column names match regardless of case. Repeating a show statement adds a second entry
    // instead of merging with the first, so the list holds three entries in reading order.
    const auto r = read("hide footbox\nhide ressources name\nhide resource footbox\nhide column DURATION\n"
                        "show column end\nshow column end\n");
    EXPECT_TRUE(r.model.hide_footbox);
    EXPECT_TRUE(r.model.hide_resource_names);
    EXPECT_TRUE(r.model.hide_resource_footbox);
    ASSERT_EQ(r.model.column_visibility.size(), 3u);
    EXPECT_EQ(r.model.column_visibility[0].column, TaskColumn::Duration);
    EXPECT_FALSE(r.model.column_visibility[0].shown);
    EXPECT_EQ(r.model.column_visibility[2].column, TaskColumn::End);
    EXPECT_TRUE(r.model.column_visibility[2].shown);
    EXPECT_TRUE(r.diagnostics.empty());

    // Here a surplus word rejects the whole statement: "hide footbox now" hides nothing, unlike
    // statements that keep what they read and report the rest. "Task" is refused as a column name
    // just like "foo".
    for (const char* text : {"hide footbox now", "hide resources", "hide column foo", "hide column Task"}) {
        const auto bad = read(text);
        EXPECT_EQ(joined(diagnostics_of(bad)), std::string("1:unrecognised:unrecognised statement: ") + text);
        EXPECT_TRUE(bad.model.column_visibility.empty());
        EXPECT_FALSE(bad.model.hide_footbox);
    }
}

// ---- days ----

// "weekday/from..to:open:task#ordinal" per rule, "weekday/from..to=colour"
// per colour, "from..to=[name]" per name, "{res} from..to#ordinal" per absence.
std::string days_of(const GanttDiagramModel& m) {
    // The output is grouped by kind, not by statement order. Where the order of statements
    // matters, the printed ordinals show it.
    std::vector<std::string> out;
    for (const auto& d : m.day_states) {
        // A rule for a weekday has empty dates, as in "6/..:closed#0" for Saturday. A rule for
        // dates has weekday -1, as in "-1/2020-07-13..:open#0".
        out.push_back(std::to_string(d.weekday) + "/" + d.from + ".." + d.to + (d.open ? ":open" : ":closed") +
                      (d.task.empty() ? "" : ":" + d.task) + "#" + std::to_string(d.ordinal));
    }
    for (const auto& c : m.coloured_days) {
        out.push_back(std::to_string(c.weekday) + "/" + c.from + ".." + c.to + "=" + c.colour);
    }
    for (const auto& n : m.named_days) out.push_back(n.from + ".." + n.to + "=[" + n.name + "]");
    for (const auto& r : m.resource_off_days) {
        out.push_back("{" + r.resource + "} " + r.from + ".." + r.to + "#" + std::to_string(r.ordinal));
    }
    return joined(out);
}

struct DayCase {
    const char* text;
    // The text days_of gives for the whole model, so an unexpected extra rule, colour or name
    // fails the case as well.
    const char* days;
    const char* diagnostics;
};

class PlantumlGanttDays : public ::testing::TestWithParam<DayCase> {};

// Diagnostics are compared beside the days, since several statements store a fact and still report
// surplus words, and others store nothing.
TEST_P(PlantumlGanttDays, ReadsDayStatements) {
    const auto r = read(GetParam().text);
    EXPECT_EQ(days_of(r.model), GetParam().days) << GetParam().text;
    EXPECT_EQ(joined(diagnostics_of(r)), GetParam().diagnostics) << GetParam().text;
}

// A day named without a state is closed, so "sunday" alone adds a closed rule, while a statement
// that only colours a day adds no rule. Days joined by "and" share one ordinal because they come
// from one statement; separate statements count up from 0. Names need brackets: "named Christmas"
// stores nothing and is reported from "named" on. An absence with words after its date is rejected
// as a whole instead of being read in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttDays,
    ::testing::Values(
        DayCase{"saturday are closed\nSaturday closed\nsunday", "6/..:closed#0 | 6/..:closed#1 | 0/..:closed#2", ""},
        DayCase{"monday are opened", "1/..:open#0", ""},
        DayCase{"monday are closed for [Alice]", "1/..:closed:Alice#0", ""},
        DayCase{"monday are closed for Alice", "1/..:closed#0", "1:partially-read:'for' and what follows it are not read"},
        DayCase{"saturday foo", "6/..:closed#0", "1:partially-read:'foo' and what follows it are not read"},
        // Both days, and both facts, are recorded.
        DayCase{"saturday and sunday are closed", "6/..:closed#0 | 0/..:closed#0", ""},
        DayCase{"saturday are closed and colored in red", "6/..:closed#0 | 6/..=red", ""},
        DayCase{"saturday are colored in lightblue", "6/..=lightblue", ""},
        DayCase{"saturday and sunday are colored in salmon", "6/..=salmon | 0/..=salmon", ""},
        DayCase{"2020-07-13 to 2020-07-17 are closed", "-1/2020-07-13..2020-07-17:closed#0", ""},
        DayCase{"13-07-2020 is opened", "-1/2020-07-13..:open#0", ""},
        DayCase{"2020-07-13 to", "-1/2020-07-13..:closed#0", ""},
        DayCase{"2020-07-01 to end", "-1/2020-07-01..end:closed#0", ""},
        DayCase{"2020-07-13 and sunday are closed", "-1/2020-07-13..:closed#0", ""},
        DayCase{"2020-12-25 is named [Christmas]", "2020-12-25..=[Christmas]", ""},
        DayCase{"2020-12-25 is named [Christmas] day", "2020-12-25..=[Christmas]",
                "1:partially-read:'day' and what follows it are not read"},
        DayCase{"2020-12-25 is named Christmas", "", "1:partially-read:'named' and what follows it are not read"},
        DayCase{"2020/07/14 are colored in #FFAAAA/#AAFFAA", "-1/2020-07-14..=#FFAAAA/#AAFFAA", ""},
        DayCase{"{Alice} is off on 2020-07-14", "{Alice} 2020-07-14..#0", ""},
        DayCase{"{Alice} off 2020-07-14 to 2020-07-16", "{Alice} 2020-07-14..2020-07-16#0", ""},
        DayCase{"{Alice} is off on 2020-07-14 to", "{Alice} 2020-07-14..#0", ""},
        DayCase{"{Alice} is off", "", "1:unrecognised:unrecognised statement: {Alice} is off"},
        DayCase{"{Alice} is off on 2020-07-14 for holidays", "",
                "1:unrecognised:unrecognised statement: {Alice} is off on 2020-07-14 for holidays"},
        // Colours and names take no sequence number.
        DayCase{"saturday are colored in red\n2020-12-25 is named [X]\nsunday are closed\n{Bob} is off on 2020-01-01",
                "0/..:closed#0 | 6/..=red | 2020-12-25..=[X] | {Bob} 2020-01-01..#1", ""}));

// ---- sections and separators ----

TEST(PlantumlGanttSections, HeadingsOpenSections) {
    // Dashes and blanks are trimmed from both ends, so "-- -x- --" gives "x" while the dash inside
    // "a-b" stays. The closing dashes may be missing. Brackets and braces in a heading are plain
    // text and create no task, and a heading without a name still opens a section.
    const std::pair<const char*, const char*> cases[] = {
        {"-- Design --", "Design"}, {"--- Build and test ---", "Build and test"}, {"--Design--", "Design"},
        {"-- a-b --", "a-b"},       {"-- -x- --", "x"},                           {"--", ""},
        {"-- --", ""},               {"-- Phase [1] {x} --", "Phase [1] {x}"}, {"-- open [a", "open [a"},
    };
    for (const auto& [text, name] : cases) {
        const auto r = read(text);
        ASSERT_EQ(r.model.sections.size(), 1u) << text;
        EXPECT_EQ(r.model.sections[0].name, name) << text;
        EXPECT_EQ(r.model.sections[0].key, "s1") << text;
    }
    // A task before the first heading needs a section of its own, so an unnamed one comes first
    // and QA becomes s2. In the texts above the heading itself got s1, so the unnamed section is
    // not created ahead of need.
    const auto r = read("[A] lasts 1 day\n-- QA --\n[B] lasts 1 day\n");
    ASSERT_EQ(r.model.sections.size(), 2u);
    EXPECT_EQ(r.model.sections[0].name, "");
    EXPECT_EQ(r.model.sections[1].key, "s2");
    // at() throws on an empty task list, which fails the test instead of reading past the end.
    EXPECT_EQ(r.model.sections[1].tasks.at(0).id, "B");
}

TEST(PlantumlGanttSections, Separators) {
    // "just" is optional and the keyword may start with a capital. "D+10" is stored as 10 days
    // with an empty task name, meaning the project start. The surplus word on the last line is
    // reported, but its separator is kept.
    const auto r = read("[Design] lasts 2 days\nseparator just at [Design]'s end\nSeparator at [Design]'s start\n"
                        "separator D+10\nseparator at [Design]'s end now\n");
    ASSERT_EQ(r.model.separators.size(), 4u);
    EXPECT_EQ(r.model.separators[0].task, "Design");
    EXPECT_TRUE(r.model.separators[0].at_end);
    EXPECT_FALSE(r.model.separators[1].at_end);
    EXPECT_EQ(r.model.separators[2].task, "");
    EXPECT_EQ(r.model.separators[2].days, 10);
    // The task's duration takes a sequence number before the separators do, so they are compared
    // relative to the first one. This pins that they count up by one in reading order without
    // fixing where they begin.
    const std::int32_t first = r.model.separators[0].ordinal;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(r.model.separators[static_cast<std::size_t>(i)].ordinal, first + i);
    EXPECT_EQ(joined(diagnostics_of(r)), "5:partially-read:'now' and what follows it are not read");

    // A separator needs a task point or an offset from the start. A calendar date is refused and
    // the statement is unrecognised as a whole.
    for (const char* text : {"separator at 2020-07-15", "separator just", "separator"}) {
        const auto bad = read(text);
        EXPECT_TRUE(bad.model.separators.empty()) << text;
        EXPECT_EQ(joined(diagnostics_of(bad)), std::string("1:unrecognised:unrecognised statement: ") + text);
    }
}

}  // namespace
