/*
 * Pins down the date handling of Gantt charts: printing and strict parsing by format, ISO texts,
 * setting keys, excluded days, duration steps, axis labels and day arithmetic. Moments are whole
 * milliseconds since 1970-01-01 in UTC, and many tests turn ISO texts into them through the helper
 * at(). Most checks are tables of input and result. A selection is repeated under different host
 * settings, because zone and locale must not change a result.
 */
#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/gantt/gantt_text.hpp"

#include "../support/host_settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <limits>

namespace {

using namespace diagram::gantt;

// Serves both the date formats and the axis formats, which use different format languages. The
// moment is in milliseconds.
struct FormatCase {
    std::int64_t moment;
    const char* format;
    const char* text;
};

// At each position the longest token wins, and a character that starts no token becomes a literal.
// So "YYY" is YY plus a literal Y, and "DDo" is DD plus a literal o rather than D followed by Do.
// Brackets mark literal text and are removed; an unclosed one runs to the end.
TEST(GanttDateFormat, TokenizesLongestFirst) {
    auto pieces = [](std::string_view format) {
        std::string out;
        for (const DateFormatToken& t : tokenize_date_format(format)) {
            // Quotes mark literals, so that a literal Y can be told from a token in the joined
            // text.
            out += (t.kind == DateTokenKind::literal ? "'" + std::string(t.text) + "'" : std::string(t.text)) + " ";
        }
        return out;
    };
    EXPECT_EQ(pieces("YYYY-MM-DD"), "YYYY '-' MM '-' DD ");
    EXPECT_EQ(pieces("DDo"), "DD 'o' ");
    EXPECT_EQ(pieces("YYY"), "YY 'Y' ");
    EXPECT_EQ(pieces("[at] HH:mm"), "'at' ' ' HH ':' mm ");
    EXPECT_EQ(pieces("[open"), "'open' ");
}

// X prints seconds and adds three decimals only when there is a rest: 2000 gives "2" and 1500
// gives "1.500". Hour 0 prints as 12 on the 12-hour clock. Moments before 1970 are negative and
// must fall on the earlier day.
TEST(GanttDateFormat, PrintsFieldsAndLiterals) {
    const FormatCase cases[] = {
        {0, "YYYY-MM-DDTHH:mm:ss.SSS", "1970-01-01T00:00:00.000"},
        {0, "Do MMMM YYYY", "1st January 1970"},
        {0, "h:mm a", "12:00 am"},
        {0, "Q", "1"},
        {0, "X", "0"},
        {1500, "X", "1.500"},
        {2000, "X", "2"},
        {-1500, "X", "-1.500"},
        {0, "[at] HH:mm", "at 00:00"},
        {-86'400'000, "YYYY-MM-DD", "1969-12-31"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(format_date(c.moment, c.format), c.text) << c.format;
}

// An empty iso means that the text must be refused. The ISO tests leave format empty, as they do
// not use it.
struct ParseCase {
    const char* text;
    const char* format;
    std::optional<const char*> iso;  // format_iso_datetime of the moment
};

// Apart from spaces around it, a text is accepted only if the format would print it in the same
// way. That refuses "05 March 2024" for D, "1th" for Do, "pm" for A and "86400.5" for X, as well
// as days that do not exist. Missing fields default to the start of 1970, a quarter gives its
// first day, and two-digit years change century between 68 (2068) and 69 (1969).
TEST(GanttDateFormat, ParsesStrictlyWithPrintBack) {
    const ParseCase cases[] = {
        {"2024-02-29", "YYYY-MM-DD", "2024-02-29"},
        {"2024-02-30", "YYYY-MM-DD", std::nullopt},
        {"2023-02-29", "YYYY-MM-DD", std::nullopt},
        {"2024-2-29", "YYYY-MM-DD", std::nullopt},
        {"5 March 2024", "D MMMM YYYY", "2024-03-05"},
        {"05 March 2024", "D MMMM YYYY", std::nullopt},
        {"5 march 2024", "D MMMM YYYY", std::nullopt},
        {"21st Jan 2024", "Do MMM YYYY", "2024-01-21"},
        {"1th Jan 2024", "Do MMM YYYY", std::nullopt},
        {"68", "YY", "2068-01-01"},
        {"69", "YY", "1969-01-01"},
        {"12:30 AM", "h:mm A", "1970-01-01T00:30:00"},
        {"12:30 PM", "h:mm A", "1970-01-01T12:30:00"},
        {"1:05 pm", "h:mm A", std::nullopt},
        {"1:05 pm", "h:mm a", "1970-01-01T13:05:00"},
        {"3 2024", "Q YYYY", "2024-07-01"},
        {"5 2024", "Q YYYY", std::nullopt},
        {"86400", "X", "1970-01-02"},
        {"86400000", "x", "1970-01-02"},
        {"86400.5", "X", std::nullopt},
        {" 2024-01-01 ", "YYYY-MM-DD", "2024-01-01"},
        {"2024-01-01x", "YYYY-MM-DD", std::nullopt},
        {"", "YYYY-MM-DD", std::nullopt},
        {"13-99-2024", "DD-MM-YYYY", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const auto moment = parse_date(c.text, c.format);
        // Stops on a mismatch, so that c.iso may be dereferenced below whenever a moment was
        // parsed.
        ASSERT_EQ(moment.has_value(), c.iso.has_value()) << c.text << " / " << c.format;
        if (moment) {
            EXPECT_EQ(format_iso_datetime(*moment), *c.iso) << c.text;
        }
    }
    // The ISO text drops milliseconds, so the fraction is checked on the raw number.
    EXPECT_EQ(parse_date("86400.500", "X"), 86'400'500);
}

// A date may stand alone, but a time needs at least hours and minutes, after a 'T' or a space. At
// midnight the printed form has no time part, and milliseconds are cut from it.
TEST(GanttDateFormat, IsoDateTimeText) {
    const ParseCase cases[] = {
        {"2024-02-29", "", "2024-02-29"},
        {"2023-02-29", "", std::nullopt},
        {"2024-1a-01", "", std::nullopt},
        {"2024-03-01 10:30Z", "", "2024-03-01T10:30:00"},
        {"2024-03-01T10:30:15.250", "", "2024-03-01T10:30:15"},
        {"2024-03-01X10:30", "", std::nullopt},
        {"2024-03-01T10", "", std::nullopt},
        {"2024-03", "", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const auto moment = parse_iso_datetime(c.text);
        ASSERT_EQ(moment.has_value(), c.iso.has_value()) << c.text;
        if (moment) {
            EXPECT_EQ(format_iso_datetime(*moment), *c.iso) << c.text;
        }
    }
    // The digits after the dot are read as a number of milliseconds, so ".5" gives 5 and not 500.
    EXPECT_EQ(parse_iso_datetime("1970-01-01T00:00:00.5"), 5);
    // The width counts digits and not the sign, which stays in front of the padding.
    EXPECT_EQ(pad_number(-5, 2, '0'), "-05");
}

// Two lines that set the same thing must get the same key, whatever their value or spelling. So
// the colour is dropped from "2020/7/13 is colored in salmon" and "... in red", and the two keys
// are equal. Title, project, dateFormat and today are reduced to their first word, while other
// lines keep their words in lower case with single spaces. A blank line has no key.
TEST(GanttSettingKey, NormalisesWordsAndDates) {
    // Dates are rewritten as YYYY-MM-DD. With a four-digit last part the day comes first, so
    // "1-7-2020" is 1 July 2020. Without any four-digit part the year comes first, so "13/07/20"
    // is 20 July 2013. Impossible dates such as 2021-02-30 stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {" \t ", ""},
        {"dateFormat YYYY-MM-DD", "@setting:dateformat"},
        {"Project starts 2020-07-01", "@setting:project"},
        {"Saturday  are\tclosed", "@setting:saturday are closed"},
        {"weekend friday", "@setting:weekend friday"},
        {"2020/7/13 is colored in salmon", "@setting:2020-07-13 is colored"},
        {"13-07-2020 to 15-07-2020 are named [Holidays]", "@setting:2020-07-13 to 2020-07-15 are named"},
        {"1-7-2020", "@setting:2020-07-01"},
        {"13/07/20", "@setting:2013-07-20"},
        {"12-2020 2020-13-01 2021-02-30", "@setting:12-2020 2020-13-01 2021-02-30"},
        {"3D 2020", "@setting:3d 2020"},
        {"colored in red", "@setting:colored"},
        {"title My plan", "@setting:title"},
        {"Today is 2020-07-01", "@setting:today"},
        {"zoom 4", "@setting:zoom 4"},
        {"excludes weekends", "@setting:excludes weekends"},
        {"2020/7/13 is colored in red", "@setting:2020-07-13 is colored"},
        {"2020-7-1 1/2/3", "@setting:2020-07-01 2001-02-03"},
        {"Inclusiveenddates", "@setting:inclusiveenddates"},
    };
    for (const auto& [line, key] : cases) EXPECT_EQ(diagram::text::gantt_setting_key(line), key) << line;
}

// Words match in either case, but weekday names must be complete: "mon" gives -1. Weekdays count
// from Sunday as 0, which makes Friday 5.
TEST(GanttExclusionWords, Kinds) {
    EXPECT_EQ(parse_exclusion("Weekends").kind, GanttExclusionKind::Weekends);
    const GanttExclusion day = parse_exclusion("FRIDAY");
    EXPECT_EQ(day.kind, GanttExclusionKind::Weekday);
    EXPECT_EQ(day.weekday, 5);
    // A date is recognised by its shape and not checked against the calendar, so month 13 passes.
    // "2024-1-05" and "2024/02/30" lack that shape and become Other, with the text kept.
    EXPECT_EQ(parse_exclusion("2024-13-45").date, "2024-13-45");
    const GanttExclusion other = parse_exclusion("2024-1-05");
    EXPECT_EQ(other.kind, GanttExclusionKind::Other);
    EXPECT_EQ(other.text, "2024-1-05");
    EXPECT_EQ(weekday_index("mon"), -1);
    EXPECT_EQ(weekday_index("MON"), -1);
    EXPECT_EQ(weekday_index("Monday"), 1);
    EXPECT_EQ(weekday_index("SATURDAY"), 6);
    EXPECT_EQ(weekday_index(""), -1);
    EXPECT_EQ(weekday_names()[0], "sunday");
    EXPECT_EQ(weekday_names()[3], "wednesday");
    EXPECT_EQ(day_spec_text(parse_exclusion("WEDNESDAY")), "wednesday");
    EXPECT_EQ(parse_exclusion("weekend").kind, GanttExclusionKind::Other);
    EXPECT_EQ(parse_exclusion("2024/02/30").kind, GanttExclusionKind::Other);
}

// value() throws on a text that cannot be read, so a mistyped date in a table fails the test
// instead of giving a wrong moment.
std::int64_t at(const char* iso) { return parse_iso_datetime(iso).value(); }

// Day 0 is a Thursday (4). One millisecond earlier must be Wednesday, 23:59:59.999, so the
// division into days has to round down; rounding towards zero would leave it on Thursday. The day
// of the year starts at 0, which makes 31 December 365 in a leap year and 364 otherwise.
TEST(GanttCalendar, WeekdaysAndDaysOfYear) {
    EXPECT_EQ(weekday_of(0), 4);
    EXPECT_EQ(weekday_of(-1), 3);
    EXPECT_EQ(format_date(-1, "YYYY-MM-DD HH:mm:ss.SSS"), "1969-12-31 23:59:59.999");
    EXPECT_EQ(at("2000-02-29T12:00"), 951'825'600'000);
    const CivilDateTime back = to_civil(951'825'600'000);
    EXPECT_EQ((std::array{back.year, back.month, back.day, back.hour}), (std::array{2000, 2, 29, 12}));
    EXPECT_EQ(day_of_year(2024, 12, 31), 365);
    EXPECT_EQ(day_of_year(2023, 12, 31), 364);
    EXPECT_EQ(day_of_year(1999, 1, 1), 0);
    EXPECT_EQ(day_of_year(-3, 1, 1), 0);
}

// Months and years drop the fraction of the amount and keep the day, cut to the length of the
// target month: 31 January plus one month is 29 February in 2024 and 28 February in 2023. Days and
// weeks round to whole days, with halves going away from zero: 0.5 weeks is 3.5 days, hence 4.
// Hours and minutes keep their fractions. An unknown unit changes nothing.
TEST(GanttCalendar, AddsDurationSteps) {
    struct Case {
        const char* from;
        DurationUnit unit;
        double amount;
        const char* to;
    };
    const Case cases[] = {
        {"2024-01-31T10:00", DurationUnit::Month, 1, "2024-02-29T10:00:00"},
        {"2023-01-31", DurationUnit::Month, 1, "2023-02-28"},
        {"2024-02-29", DurationUnit::Year, 1, "2025-02-28"},
        {"2024-03-31", DurationUnit::Month, -1, "2024-02-29"},
        {"2024-01-15", DurationUnit::Month, 1.9, "2024-02-15"},
        {"2024-01-15", DurationUnit::Month, -13, "2022-12-15"},
        {"2024-01-01", DurationUnit::Day, 1.5, "2024-01-03"},
        {"2024-01-03", DurationUnit::Day, -1.5, "2024-01-01"},
        {"2024-01-01", DurationUnit::Week, 0.5, "2024-01-05"},
        {"2024-01-01", DurationUnit::Hour, 0.5, "2024-01-01T00:30:00"},
        {"2024-01-01", DurationUnit::Millisecond, 1.9, "2024-01-01T00:00:00"},
        {"2024-01-01", static_cast<DurationUnit>(9), 5, "2024-01-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_iso_datetime(add_duration(at(c.from), c.unit, c.amount)), c.to)
            << c.from << " + " << c.amount << " of unit " << static_cast<int>(c.unit);
    }
    EXPECT_EQ(add_duration(at("2024-01-01"), DurationUnit::Minute, 0.5) - at("2024-01-01"), 30'000);
    // Absurd amounts saturate instead of overflowing.
    const double huge = std::numeric_limits<double>::max();
    // Converting such a double straight to an integer would be undefined behaviour in C++. The
    // exact limit is left open; what counts is that the sign of the result follows the sign of the
    // amount.
    for (DurationUnit u : {DurationUnit::Day, DurationUnit::Week, DurationUnit::Month, DurationUnit::Year}) {
        EXPECT_GT(add_duration(0, u, huge), 0) << static_cast<int>(u);
        EXPECT_LT(add_duration(0, u, -huge), 0) << static_cast<int>(u);
    }
    // Not-a-number fits no range, so it counts as no step at all.
    EXPECT_EQ(add_duration(0, DurationUnit::Day, std::numeric_limits<double>::quiet_NaN()), 0);
}

// Days are checked against the real length of the month. Outer spaces are refused here, whereas
// parse_date trims them.
TEST(GanttCalendar, IsoTextsWithoutValue) {
    for (const char* text : {"2024-13-01", "2024-00-10", "2024-04-31", "2023-02-29", "2024/01/01", "24-01-01", "",
                             "2024-01-01 "}) {
        EXPECT_FALSE(parse_iso_datetime(text).has_value()) << text;
    }
    // Hours are not limited to 23: the surplus carries over, so 25:00 is 01:00 on the next day.
    EXPECT_EQ(at("2024-01-01T25:00"), at("2024-01-02T01:00"));
    // Milliseconds are cut, not rounded, so .999 does not raise the second.
    EXPECT_EQ(format_iso_datetime(at("2024-01-01T09:05:07.999")), "2024-01-01T09:05:07");
    EXPECT_EQ(pad_number(7, 3, '0'), "007");
    // The width is a minimum; longer numbers are not shortened.
    EXPECT_EQ(pad_number(1234, 2, '0'), "1234");
    EXPECT_EQ(pad_number(-7, 1, '0'), "-7");
}

// The moment is a Tuesday. A modifier after the percent sign overrides the padding: '-' removes
// it, '0' uses zeros and '_' uses spaces, so day 5 prints as "5", "05" or " 5". An unknown
// directive such as %k is printed unchanged, as is a lone % at the end. %j counts from 1: 31 + 29
// + 5 gives 065.
TEST(GanttAxisFormat, Directives) {
    const std::int64_t t = at("2024-03-05T14:07:09.045");
    // %U starts weeks on Sunday and %W on Monday. 1 January 2024 is a Monday, so it is already in
    // week 01 for %W but still in 00 for %U; Sunday the 7th brings %U to 01. At -1 ms, %s rounds
    // down to second -1.
    const FormatCase cases[] = {
        {0, "%Y-%m-%d", "1970-01-01"},
        {0, "%c", "1/1/1970, 12:00:00 AM"},
        {0, "%x", "1/1/1970"},
        {0, "%X", "12:00:00 AM"},
        {t, "%d|%-d|%e|%-e|%0e|%_d", "05|5| 5|5|05| 5"},
        {t, "%I|%-I|%H|%p|%L|%j", "02|2|14|PM|045|065"},
        {t, "%a %A %b %B", "Tue Tuesday Mar March"},
        {t, "%u %w %q %y %M %S", "2 2 1 24 07 09"},
        {at("2024-01-01"), "%U %W", "00 01"},
        {at("2024-01-07"), "%U %W", "01 01"},
        {at("2024-01-07"), "%u", "7"},
        {-1, "%s %Y", "-1 1969"},
        {1500, "%Q %Z", "1500 +0000"},
        {0, "%k %-k 100%%", "%k %k 100%"},
        {0, "ends in %", "ends in %"},
        {0, "ends in %-", "ends in %-"},
        {0, "", ""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(format_axis_time(c.moment, c.format), c.text) << c.format;
}

// Day numbers make date differences plain subtraction. From 28 February to 1 March 2024 there are
// 2 days because of the leap day, and the sign shows the direction.
TEST(GanttDayTexts, JulianDaysCountsAndShifts) {
    EXPECT_EQ(julian_day_number(1970, 1, 1), 2'440'588);
    EXPECT_EQ(julian_day_number(2000, 1, 1), 2'451'545);
    EXPECT_EQ(civil_from_julian_day(2'440'588), (CivilDate{1970, 1, 1}));
    EXPECT_EQ(civil_from_julian_day(2'451'545), (CivilDate{2000, 1, 1}));
    EXPECT_EQ(julian_day_number(2024, 1, 1) % 7, 0);  // a Monday
    EXPECT_EQ(days_between_iso_dates("2024-02-28", "2024-03-01"), 2);
    EXPECT_EQ(days_between_iso_dates("2024-03-01", "2024-02-28"), -2);
    // An unreadable date gives 0, the same result as two equal dates, so callers must check the
    // texts first if the difference matters.
    EXPECT_EQ(days_between_iso_dates("soon", "2024-02-28"), 0);
    EXPECT_EQ(add_days_to_iso_date("2024-12-31", 1), "2025-01-01");
    EXPECT_EQ(add_days_to_iso_date("2024-03-01", -1), "2024-02-29");
    // A day past the end of the month rolls over even with a shift of 0: February 2024 has 29
    // days, so the 31st becomes 2 March. A text that is no date gives an empty string.
    EXPECT_EQ(add_days_to_iso_date("2024-02-31", 0), "2024-03-02");
    EXPECT_EQ(add_days_to_iso_date("later", 3), "");
    // The largest shift must still produce a text, so the addition may not overflow.
    EXPECT_FALSE(add_days_to_iso_date("2024-01-01", std::numeric_limits<std::int64_t>::max()).empty());
    // Here the sign counts towards the four characters of the year, unlike in pad_number, where it
    // comes on top of the width.
    EXPECT_EQ(format_iso_date({-5, 1, 2}), "-005-01-02");
    EXPECT_EQ(format_iso_date({2024, 3, 9}), "2024-03-09");
}

// Reading by pattern is looser than parse_date: separators may differ, zeros may be missing and
// "24" is taken as 2024. The order of the fields is binding, so "12/31/2024" fails for DD-MM-YYYY
// because there is no month 31. Prose needs a day, a month name and a year; it skips words such as
// "the" and "of" but refuses "sept" and a comma.
TEST(GanttDayTexts, ReadsByPatternAndProse) {
    struct Case {
        const char* text;
        const char* pattern;  // nullptr: prose
        std::optional<CivilDate> date;
    };
    const Case cases[] = {
        {"31/12/2024", "DD-MM-YYYY", CivilDate{2024, 12, 31}},
        {"12/31/2024", "DD-MM-YYYY", std::nullopt},
        {"12/31/2024", "MM/DD/YYYY", CivilDate{2024, 12, 31}},
        {"5.3.24", "DD-MM-YYYY", CivilDate{2024, 3, 5}},
        {"2024-1-5", "YYYY-MM-DD", CivilDate{2024, 1, 5}},
        {"2024 03", "YYYY-MM-DD", std::nullopt},
        {" 2024-01-05 ", "", CivilDate{2024, 1, 5}},
        {"86400", "X", CivilDate{1970, 1, 2}},
        {"86400000", "x", CivilDate{1970, 1, 2}},
        {"86399", "X", CivilDate{1970, 1, 1}},
        {"-1", "X", CivilDate{1970, 1, 1}},
        {"1.5", "X", std::nullopt},
        {"99999999999999999", "X", std::nullopt},
        {"1st March 2024", nullptr, CivilDate{2024, 3, 1}},
        {"the 1 of march 2024", nullptr, CivilDate{2024, 3, 1}},
        {"2024 Mar 1", nullptr, CivilDate{2024, 3, 1}},
        {"1 sept 2024", nullptr, std::nullopt},
        {"1 march, 2024", nullptr, std::nullopt},
        {"March 2024", nullptr, std::nullopt},
        {"", nullptr, std::nullopt},
    };
    // A null pattern selects the prose reader and must not reach the pattern reader, while an
    // empty pattern is valid and reads ISO dates.
    for (const Case& c : cases) {
        const auto got = c.pattern ? parse_date_by_pattern(c.text, c.pattern) : parse_named_month_date(c.text);
        EXPECT_EQ(got, c.date) << c.text << " / " << (c.pattern ? c.pattern : "prose");
    }
}

// The date tables of the reading notes, whatever the host's zone and locale.
class GanttDatesOnHost : public ::testing::TestWithParam<test_support::Host> {};

// Repeats key results from the tests above with a host's settings in force. The settings object is
// declared first and lives until the test ends. A host that cannot be entered on this machine
// leads to a skip, not a failure.
TEST_P(GanttDatesOnHost, TablesHold) {
    test_support::HostSettings settings;
    if (!test_support::enter_host(settings, GetParam())) GTEST_SKIP() << test_support::host_name(GetParam());
    EXPECT_EQ(format_date(0, "YYYY-MM-DDTHH:mm:ss.SSS"), "1970-01-01T00:00:00.000");
    EXPECT_EQ(format_date(0, "Do MMMM YYYY"), "1st January 1970");
    EXPECT_EQ(format_date(0, "h:mm a"), "12:00 am");
    EXPECT_EQ(format_date(0, "X"), "0");
    EXPECT_EQ(format_date(1500, "X"), "1.500");
    EXPECT_EQ(parse_date("1.500", "X"), 1500);
    EXPECT_EQ(parse_date("86400.500", "X"), 86'400'500);
    EXPECT_EQ(parse_date("68", "YY"), at("2068-01-01"));
    EXPECT_EQ(parse_date("69", "YY"), at("1969-01-01"));
    EXPECT_FALSE(parse_date("2024-02-30", "YYYY-MM-DD").has_value());
    EXPECT_EQ(parse_date("12:30 AM", "h:mm A"), 30 * 60'000);
    EXPECT_EQ(format_axis_time(0, "%c"), "1/1/1970, 12:00:00 AM");
    EXPECT_EQ(format_axis_time(0, "%Z"), "+0000");
    EXPECT_EQ(format_axis_time(0, "%k"), "%k");
    EXPECT_EQ(format_axis_time(0, "100%%"), "100%");
    EXPECT_EQ(julian_day_number(1970, 1, 1), 2'440'588);
    EXPECT_EQ(julian_day_number(2000, 1, 1), 2'451'545);
    EXPECT_EQ(parse_date_by_pattern("31/12/2024", "DD-MM-YYYY"), (CivilDate{2024, 12, 31}));
    EXPECT_EQ(parse_named_month_date("1st March 2024"), (CivilDate{2024, 3, 1}));
    EXPECT_FALSE(parse_named_month_date("1 sept 2024").has_value());
    // 1 January 2024 is 19,723 days after the epoch, times 86,400,000 ms. A shift by the local
    // zone would change this number.
    EXPECT_EQ(at("2024-01-01"), 1'704'067'200'000);
    EXPECT_EQ(weekday_of(at("2024-01-01")), 1);
}

// GoogleTest accepts only letters, digits and underscores in the names of parameterised tests, so
// other characters in a host name are replaced.
INSTANTIATE_TEST_SUITE_P(Hosts, GanttDatesOnHost, ::testing::ValuesIn(test_support::kHosts),
                         [](const auto& info) {
                             std::string name = test_support::host_name(info.param);
                             for (char& c : name) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
