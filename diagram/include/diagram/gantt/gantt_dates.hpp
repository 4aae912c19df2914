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

// Fields are not range-checked: an hour of 25 carries into the next day.
std::int64_t to_epoch_ms(const CivilDateTime& civil) noexcept;
CivilDateTime to_civil(std::int64_t moment) noexcept;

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
std::string format_date(std::int64_t moment, std::string_view format);
// Strict: the whole text must match and print back the same.
std::optional<std::int64_t> parse_date(std::string_view text, std::string_view format);

}  // namespace diagram::gantt
