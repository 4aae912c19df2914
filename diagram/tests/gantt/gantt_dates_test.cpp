#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/gantt/gantt_text.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::gantt;

struct FormatCase {
    std::int64_t moment;
    const char* format;
    const char* text;
};

TEST(GanttDateFormat, TokenizesLongestFirst) {
    auto pieces = [](std::string_view format) {
        std::string out;
        for (const DateFormatToken& t : tokenize_date_format(format)) {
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

struct ParseCase {
    const char* text;
    const char* format;
    std::optional<const char*> iso;  // format_iso_datetime of the moment
};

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
        ASSERT_EQ(moment.has_value(), c.iso.has_value()) << c.text << " / " << c.format;
        if (moment) {
            EXPECT_EQ(format_iso_datetime(*moment), *c.iso) << c.text;
        }
    }
    EXPECT_EQ(parse_date("86400.500", "X"), 86'400'500);
}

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
    EXPECT_EQ(parse_iso_datetime("1970-01-01T00:00:00.5"), 5);
    EXPECT_EQ(pad_number(-5, 2, '0'), "-05");
}

TEST(GanttSettingKey, NormalisesWordsAndDates) {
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
    };
    for (const auto& [line, key] : cases) EXPECT_EQ(diagram::text::gantt_setting_key(line), key) << line;
}

TEST(GanttExclusionWords, Kinds) {
    EXPECT_EQ(parse_exclusion("Weekends").kind, GanttExclusionKind::Weekends);
    const GanttExclusion day = parse_exclusion("FRIDAY");
    EXPECT_EQ(day.kind, GanttExclusionKind::Weekday);
    EXPECT_EQ(day.weekday, 5);
    EXPECT_EQ(parse_exclusion("2024-13-45").date, "2024-13-45");
    const GanttExclusion other = parse_exclusion("2024-1-05");
    EXPECT_EQ(other.kind, GanttExclusionKind::Other);
    EXPECT_EQ(other.text, "2024-1-05");
    EXPECT_EQ(weekday_index("mon"), -1);
    EXPECT_EQ(weekday_index(""), -1);
}

}  // namespace
