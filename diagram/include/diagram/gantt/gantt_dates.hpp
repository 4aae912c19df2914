#pragma once
// Gantt moments (milliseconds since 1970-01-01, always UTC), their calendar
// form, the fixed date and time text, and the dateFormat language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::gantt {

struct CivilDateTime {
    std::int32_t year = 1970;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
};

inline constexpr std::int64_t kMsPerDay = 86'400'000;

enum class DurationUnit : std::uint8_t {
    Millisecond = 0,
    Second = 1,
    Minute = 2,
    Hour = 3,
    Day = 4,
    Week = 5,
    Month = 6,
    Year = 7,
};

// Fields are not range-checked: an hour of 25 carries into the next day.
std::int64_t to_epoch_ms(const CivilDateTime& civil) noexcept;
CivilDateTime to_civil(std::int64_t moment) noexcept;
// 0 Sunday .. 6 Saturday.
int weekday_of(std::int64_t moment) noexcept;
// 0 for 1 January.
int day_of_year(int year, int month, int day) noexcept;
// Months and years step the calendar, the day limited to the new month's
// length; a unit outside the enumeration leaves the moment unchanged.
std::int64_t add_duration(std::int64_t moment, DurationUnit unit, double amount) noexcept;

// "YYYY-MM-DD", optionally "T" or a blank and "HH:MM[:SS[.mmm]]".
std::optional<std::int64_t> parse_iso_datetime(std::string_view text);
// "YYYY-MM-DD", plus "THH:MM:SS" when the moment is not a whole day.
std::string format_iso_datetime(std::int64_t moment);
// Digits of the magnitude padded to width; a minus sign does not count.
std::string pad_number(std::int64_t value, int width, char fill);

enum class DateTokenKind : std::uint8_t {
    literal = 0,
    year = 1,  // YYYY
    year_two_digits = 2,  // YY
    month = 3,  // M
    month_two_digits = 4,  // MM
    month_short_name = 5,  // MMM
    month_name = 6,  // MMMM
    day = 7,  // D
    day_two_digits = 8,  // DD
    day_ordinal = 9,  // Do
    hour = 10,  // H
    hour_two_digits = 11,  // HH
    hour_12 = 12,  // h
    hour_12_two_digits = 13,  // hh
    minute = 14,  // m
    minute_two_digits = 15,  // mm
    second = 16,  // s
    second_two_digits = 17,  // ss
    tenths = 18,  // S
    hundredths = 19,  // SS
    milliseconds = 20,  // SSS
    meridiem_upper = 21,  // A
    meridiem_lower = 22,  // a
    quarter = 23,  // Q
    epoch_seconds = 24,  // X
    epoch_milliseconds = 25,  // x
};

struct DateFormatToken {
    DateTokenKind kind = DateTokenKind::literal;
    std::size_t length = 0;
    std::string_view text;  // points into the format
};

std::vector<DateFormatToken> tokenize_date_format(std::string_view format);
// An English month name (full or its first three letters) at pos, exact case;
// pos moves past it.
bool match_month_name(std::string_view text, std::size_t& pos, bool full, std::int32_t& month);
// "-"?, digits, optionally "." and digits; number = value * scale, rounded.
bool read_epoch_number(std::string_view text, std::size_t& pos, std::int64_t scale, std::int64_t& number);
std::string format_date(std::int64_t moment, std::string_view format);
// Strict: the whole text must match and print back the same.
std::optional<std::int64_t> parse_date(std::string_view text, std::string_view format);

// Percent directives with the pad modifiers "-", "0" and "_"; an unknown
// directive prints as written.
std::string format_axis_time(std::int64_t moment, std::string_view format);

// Calendar days of day texts, counted through Julian day numbers. Readers
// here do not range-check: 2024-02-31 counts as 2024-03-02.
struct CivilDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// "YYYY-MM-DD" at the start of the text; the rest is ignored.
std::optional<CivilDate> parse_iso_date(std::string_view text);
std::string format_iso_date(const CivilDate& date);
std::int32_t julian_day_number(std::int32_t year, std::int32_t month, std::int32_t day) noexcept;
CivilDate civil_from_julian_day(std::int32_t julian_day) noexcept;
// 0 when either text does not read.
std::int32_t days_between_iso_dates(std::string_view from, std::string_view to);
// Empty when the text does not read.
std::string add_days_to_iso_date(std::string_view text, std::int64_t days);
// The first "Y", "M" and "D" of the pattern order the first three digit runs
// of the text; "X" and "x" read seconds or milliseconds since 1970.
std::optional<CivilDate> parse_date_by_pattern(std::string_view text, std::string_view pattern);
// English prose: a day number, a month name and a year in any order.
std::optional<CivilDate> parse_named_month_date(std::string_view text);

}  // namespace diagram::gantt
