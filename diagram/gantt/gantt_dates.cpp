/*
 * Converts between millisecond moments counted from 1970-01-01 and calendar fields, and builds
 * date arithmetic, parsing and formatting on top. to_epoch_ms and to_civil are the inverse pair
 * that the moment-based functions go through, and no time zone is applied. One tokenizer serves
 * both format_date and parse_date, so a parsed moment can be checked by formatting it again. The
 * functions after format_axis_time work on whole days instead, using Julian day numbers and
 * CivilDate. Unreadable input yields an empty optional, except in the two ISO day helpers, which
 * give 0 or an empty string.
 */
#include "diagram/gantt/gantt_dates.hpp"

#include "util/text.hpp"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>

#include "diagram/parser/line_utils.hpp"

namespace diagram::gantt {
namespace {

// Rounds toward negative infinity, where plain division truncates toward zero. Moments before 1970
// need this to land in the earlier day: floor_div(-1, 1000) is -1, not 0. The divisor must not be
// zero.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr bool is_leap(std::int32_t y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table unchecked. February 2000 has 29 days, but
// February 1900 has 28.
constexpr int month_length(std::int32_t year, std::int32_t month) noexcept {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && is_leap(year)) return 29;
    return kDays[static_cast<std::size_t>(month - 1)];
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// An optional '-' followed by digits only.
std::optional<std::int32_t> parse_piece(std::string_view s) noexcept {
    // A lone "-" leaves no digits after the sign and is refused on the next line.
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (!is_digit(s[k])) return std::nullopt;
    }
    std::int32_t v = 0;
    // A value outside 32 bits, such as "99999999999", comes back as an error here instead of
    // wrapping.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

constexpr std::array<std::string_view, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};

struct TokenSpec {
    std::string_view text;
    DateTokenKind kind;
};

// Longest first, in the order the tokenizer tries them.
using K = DateTokenKind;
// The first match wins, so "MMMM" has to stand before "MMM", "MM" and "M"; with "M" first it would
// be read as four separate months. Case is significant: "MM" is a month and "mm" a minute.
constexpr std::array<TokenSpec, 25> kTokens{{
    {"YYYY", K::year},
    {"MMMM", K::month_name},
    {"MMM", K::month_short_name},
    {"SSS", K::milliseconds},
    {"YY", K::year_two_digits},
    {"MM", K::month_two_digits},
    {"Do", K::day_ordinal},
    {"DD", K::day_two_digits},
    {"HH", K::hour_two_digits},
    {"hh", K::hour_12_two_digits},
    {"mm", K::minute_two_digits},
    {"ss", K::second_two_digits},
    {"SS", K::hundredths},
    {"M", K::month},
    {"D", K::day},
    {"H", K::hour},
    {"h", K::hour_12},
    {"m", K::minute},
    {"s", K::second},
    {"S", K::tenths},
    {"A", K::meridiem_upper},
    {"a", K::meridiem_lower},
    {"Q", K::quarter},
    {"X", K::epoch_seconds},
    {"x", K::epoch_milliseconds},
}};

// The test for 11 to 13 must precede the last-digit switch: 11 gives "th" although it ends in 1,
// while 21 gives "st".
std::string_view ordinal_suffix(std::int32_t day) noexcept {
    const std::int32_t h = day % 100;
    if (h == 11 || h == 12 || h == 13) return "th";
    switch (day % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// Maps 0 and 12 to 12, and 13 to 1.
std::int32_t twelve_hour(std::int32_t hour) noexcept {
    const std::int32_t h = hour % 12;
    return h == 0 ? 12 : h;
}

// Greedy: takes up to max digits even if fewer would do, so "123" with max 2 reads 12 and leaves
// "3". On failure neither pos nor out is changed.
bool read_digits(std::string_view text, std::size_t& pos, std::size_t min, std::size_t max, std::int32_t& out) {
    std::size_t n = 0;
    while (n < max && pos + n < text.size() && is_digit(text[pos + n])) ++n;
    if (n < min) return false;
    if (auto v = parse_piece(text.substr(pos, n))) {
        out = *v;
        pos += n;
        return true;
    }
    return false;
}

}  // namespace

// Matching is case-sensitive, and short names are the first three letters of the full ones. pos
// moves only on a match, which keeps it within the text, as substr requires.
bool match_month_name(std::string_view text, std::size_t& pos, bool full, std::int32_t& month) {
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = full ? kMonths[m] : kMonths[m].substr(0, 3);
        if (text.substr(pos, name.size()) == name) {
            month = static_cast<std::int32_t>(m + 1);
            pos += name.size();
            return true;
        }
    }
    return false;
}

// Measures the number first (optional '-', digits, optional fraction) and converts only that
// stretch, so an exponent is never consumed. With scale 1000, "1.5" becomes 1500. pos and number
// are written only on success.
bool read_epoch_number(std::string_view text, std::size_t& pos, std::int64_t scale, std::int64_t& number) {
    std::size_t i = pos;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == digits) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
    }
    double value = 0;
    const auto r = std::from_chars(text.data() + pos, text.data() + i, value);
    if (r.ec != std::errc()) return false;
    const double scaled = value * static_cast<double>(scale);
    // The bound lies below the 64-bit limit of about 9.22e18, so llround cannot overflow. The
    // negated form also turns away NaN.
    if (!(std::fabs(scaled) < 9.0e18)) return false;
    number = std::llround(scaled);
    pos = i;
    return true;
}


// Counts years from March, so that a leap day is the last day of its year and needs no special
// case. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135'080, and 584'388 + 135'080
// - 719'468 gives day 0. Fields are not range-checked: a day or hour past its limit runs on into
// the next month or day, which parse_date relies on.
std::int64_t to_epoch_ms(const CivilDateTime& c) noexcept {
    const std::int64_t y = static_cast<std::int64_t>(c.year) - (c.month <= 2 ? 1 : 0);
    // The calendar repeats every 400 years, which is 146'097 days; flooring keeps yoe within 0 to
    // 399 for negative years too.
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - 400 * era;
    const std::int64_t m = c.month;
    // The fraction yields the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + c.day - 1;
    const std::int64_t doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
    // 719'468 is the number of days from 0000-03-01 to 1970-01-01.
    const std::int64_t days = 146097 * era + doe - 719468;
    return days * kMsPerDay + static_cast<std::int64_t>(c.hour) * 3'600'000 +
           static_cast<std::int64_t>(c.minute) * 60'000 + static_cast<std::int64_t>(c.second) * 1'000 + c.millisecond;
}

// Undoes to_epoch_ms. Because the day is floored, the remainder is not negative, so a moment of -1
// is the last millisecond of 1969-12-31.
CivilDateTime to_civil(std::int64_t moment) noexcept {
    const std::int64_t days = floor_div(moment, kMsPerDay);
    std::int64_t rem = moment - days * kMsPerDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - 146097 * era;
    // Takes out the leap days already passed before dividing by 365. For doe 1460, a 29 February,
    // this gives 1459 / 365 = 3; without the correction the day would slip into year 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDateTime c;
    c.day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    // mp runs from 0 for March to 11 for February, so 10 and 11 wrap to January and February.
    c.month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the following calendar year, so the month must be set before
    // this line.
    c.year = static_cast<std::int32_t>(yoe + 400 * era + (c.month <= 2 ? 1 : 0));
    c.hour = static_cast<std::int32_t>(rem / 3'600'000);
    rem %= 3'600'000;
    c.minute = static_cast<std::int32_t>(rem / 60'000);
    rem %= 60'000;
    c.second = static_cast<std::int32_t>(rem / 1'000);
    c.millisecond = static_cast<std::int32_t>(rem % 1'000);
    return c;
}

// Sunday is 0. Day 0, 1970-01-01, was a Thursday, hence the 4. The second modulo lifts negative
// remainders: day -5 gives -1, then 6, a Saturday.
int weekday_of(std::int64_t moment) noexcept {
    const std::int64_t days = floor_div(moment, kMsPerDay);
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

namespace {

std::int64_t day_count(std::int64_t year, std::int64_t month, std::int64_t day) noexcept {
    CivilDateTime c;
    c.year = static_cast<std::int32_t>(year);
    c.month = static_cast<std::int32_t>(month);
    c.day = static_cast<std::int32_t>(day);
    return floor_div(to_epoch_ms(c), kMsPerDay);
}

// Halves away from zero; saturates instead of overflowing.
std::int64_t round_to_int64(double v) noexcept {
    // NaN is the one value unequal to itself; it counts as zero.
    if (!(v == v)) return 0;
    // Half the limit, unlike the limit itself, can be added to a moment of ordinary size without
    // overflowing.
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max() / 2;
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min() / 2;
    return std::llround(v);
}

// Drops the fraction toward zero, so 1.9 gives 1 and -1.9 gives -1; NaN and huge values are
// handled as in round_to_int64.
std::int64_t truncate_to_int64(double v) noexcept {
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max() / 2;
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min() / 2;
    return static_cast<std::int64_t>(v);
}

// Far beyond any chart; keeps day steps clear of 64-bit overflow.
constexpr std::int64_t kMaxDays = 10'000'000'000;

// Works on a running month count and keeps the time of day. One month after 2024-01-31 has index
// 24'289, which is year 2024 and month 2, and the day is cut to 29. Because of that cut, two
// single steps can differ from one step of two months: 29 March against 31 March.
std::int64_t add_months(std::int64_t moment, std::int64_t n) noexcept {
    CivilDateTime c = to_civil(moment);
    const std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + n;
    // Flooring keeps the month within 1 to 12 for negative counts: index -1 is month 12 of year
    // -1.
    c.year = static_cast<std::int32_t>(floor_div(index, 12));
    c.month = static_cast<std::int32_t>(index - floor_div(index, 12) * 12 + 1);
    // Needs the new year and month, so it must follow both assignments.
    c.day = std::min(c.day, month_length(c.year, c.month));
    return to_epoch_ms(c);
}

}  // namespace

// Zero-based: 1 January gives 0, and 1 March gives 60 in a leap year or 59 otherwise.
int day_of_year(int year, int month, int day) noexcept {
    return static_cast<int>(day_count(year, month, day) - day_count(year, 1, 1));
}

// Units up to the hour keep fractions down to the millisecond, so 1.5 hours adds 5'400'000. Days
// and weeks are rounded to whole days: 1.5 days adds 2, and half a week, 3.5 days, adds 4. Months
// and years drop the fraction before calendar arithmetic, so 1.5 years adds 12 months.
std::int64_t add_duration(std::int64_t moment, DurationUnit unit, double amount) noexcept {
    switch (unit) {
        case DurationUnit::Millisecond: return moment + truncate_to_int64(amount);
        case DurationUnit::Second: return moment + truncate_to_int64(amount * 1'000);
        case DurationUnit::Minute: return moment + truncate_to_int64(amount * 60'000);
        case DurationUnit::Hour: return moment + truncate_to_int64(amount * 3'600'000);
        case DurationUnit::Day: return moment + std::clamp(round_to_int64(amount), -kMaxDays, kMaxDays) * kMsPerDay;
        case DurationUnit::Week:
            return moment + std::clamp(round_to_int64(amount * 7), -kMaxDays, kMaxDays) * kMsPerDay;
        // Two billion months are about 167 million years, so the resulting year still fits in 32
        // bits.
        case DurationUnit::Month: return add_months(moment, std::clamp<std::int64_t>(truncate_to_int64(amount), -2'000'000'000, 2'000'000'000));
        case DurationUnit::Year:
            return add_months(moment, std::clamp<std::int64_t>(truncate_to_int64(amount), -100'000'000, 100'000'000) * 12);
    }
    return moment;
}

// Takes a date, optionally followed by 'T' or a space and a time of at least "HH:MM"; seconds and
// a fraction of up to three digits are optional.
std::optional<std::int64_t> parse_iso_datetime(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = parse_piece(text.substr(0, 4));
    const auto month = parse_piece(text.substr(5, 2));
    const auto day = parse_piece(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
    // The month has to be known to be within 1 to 12 before it reaches month_length. "2024-02-30"
    // fails here, as that month has 29 days.
    if (*day < 1 || *day > month_length(*year, *month)) return std::nullopt;
    CivilDateTime c;
    c.year = *year;
    c.month = *month;
    c.day = *day;
    if (text.size() == 10) return to_epoch_ms(c);
    if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const std::string_view rest = text.substr(11);
    if (rest.size() < 5 || rest[2] != ':') return std::nullopt;
    const auto hour = parse_piece(rest.substr(0, 2));
    const auto minute = parse_piece(rest.substr(3, 2));
    if (!hour || !minute) return std::nullopt;
    c.hour = *hour;
    c.minute = *minute;
    if (rest.size() > 7 && rest[5] == ':') {
        const auto second = parse_piece(rest.substr(6, 2));
        if (!second) return std::nullopt;
        c.second = *second;
        if (rest.size() > 9 && rest[8] == '.') {
            const auto ms = parse_piece(rest.substr(9, 3));
            if (!ms) return std::nullopt;
            c.millisecond = *ms;
        }
    }
    return to_epoch_ms(c);
}

// The width counts digits only and the sign comes on top: -5 at width 4 gives "-0005". Longer
// numbers are never cut, and width 0 means no padding.
std::string pad_number(std::int64_t value, int width, char fill) {
    const bool negative = value < 0;
    // Negating value + 1 and adding the 1 back in unsigned arithmetic avoids overflow for the
    // smallest 64-bit number, whose magnitude has no signed form.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    // A 64-bit magnitude has at most 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto n = static_cast<int>(r.ptr - digits);
    std::string out;
    if (negative) out.push_back('-');
    if (n < width) out.append(static_cast<std::size_t>(width - n), fill);
    out.append(digits, r.ptr);
    return out;
}

// Midnight is written as a bare date. Any other moment gets a time to the second, without its
// milliseconds.
std::string format_iso_datetime(std::int64_t moment) {
    const CivilDateTime c = to_civil(moment);
    std::string out = pad_number(c.year, 4, '0') + '-' + pad_number(c.month, 2, '0') + '-' + pad_number(c.day, 2, '0');
    if (moment - floor_div(moment, kMsPerDay) * kMsPerDay != 0) {
        out += 'T' + pad_number(c.hour, 2, '0') + ':' + pad_number(c.minute, 2, '0') + ':' + pad_number(c.second, 2, '0');
    }
    return out;
}

// Splits a format into known tokens and literals so that every character outside brackets is
// accounted for. "[at] HH" gives the literal "at", the literal " " and a two-digit hour. Token
// texts are views into the format, which must therefore outlive the result.
std::vector<DateFormatToken> tokenize_date_format(std::string_view format) {
    std::vector<DateFormatToken> out;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '[') {
            // Brackets do not nest: the first ']' ends the literal.
            const std::size_t close = format.find(']', i + 1);
            if (close == std::string_view::npos) {
                // Without a closing bracket, the rest of the format is one literal.
                out.push_back({K::literal, format.size() - i - 1, format.substr(i + 1)});
                break;
            }
            out.push_back({K::literal, close - i - 1, format.substr(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        bool matched = false;
        for (const TokenSpec& spec : kTokens) {
            // substr shortens itself near the end of the format, so a token too long for what is
            // left simply fails to match.
            if (format.substr(i, spec.text.size()) == spec.text) {
                out.push_back({spec.kind, spec.text.size(), format.substr(i, spec.text.size())});
                i += spec.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            out.push_back({K::literal, 1, format.substr(i, 1)});
            ++i;
        }
    }
    return out;
}

// Trims the format just as parse_date does, so both work from the same tokens.
std::string format_date(std::int64_t moment, std::string_view format) {
    const std::vector<DateFormatToken> tokens = tokenize_date_format(util::trim_ascii(format));
    const CivilDateTime c = to_civil(moment);
    std::string out;
    for (const DateFormatToken& t : tokens) {
        switch (t.kind) {
            case K::literal: out.append(t.text); break;
            case K::year: out += pad_number(c.year, 4, '0'); break;
            case K::year_two_digits: out += pad_number(c.year - 100 * (c.year / 100), 2, '0'); break;
            case K::month: out += pad_number(c.month, 0, '0'); break;
            case K::month_two_digits: out += pad_number(c.month, 2, '0'); break;
            case K::month_short_name: out.append(kMonths[static_cast<std::size_t>(c.month - 1)].substr(0, 3)); break;
            case K::month_name: out.append(kMonths[static_cast<std::size_t>(c.month - 1)]); break;
            case K::day: out += pad_number(c.day, 0, '0'); break;
            case K::day_two_digits: out += pad_number(c.day, 2, '0'); break;
            case K::day_ordinal: out += pad_number(c.day, 0, '0'); out.append(ordinal_suffix(c.day)); break;
            case K::hour: out += pad_number(c.hour, 0, '0'); break;
            case K::hour_two_digits: out += pad_number(c.hour, 2, '0'); break;
            case K::hour_12: out += pad_number(twelve_hour(c.hour), 0, '0'); break;
            case K::hour_12_two_digits: out += pad_number(twelve_hour(c.hour), 2, '0'); break;
            case K::minute: out += pad_number(c.minute, 0, '0'); break;
            case K::minute_two_digits: out += pad_number(c.minute, 2, '0'); break;
            case K::second: out += pad_number(c.second, 0, '0'); break;
            case K::second_two_digits: out += pad_number(c.second, 2, '0'); break;
            // Parts of a second are truncated, not rounded: 987 milliseconds give 9, 98 or 987
            // depending on the token.
            case K::tenths: out += pad_number(c.millisecond / 100, 0, '0'); break;
            case K::hundredths: out += pad_number(c.millisecond / 10, 2, '0'); break;
            case K::milliseconds: out += pad_number(c.millisecond, 3, '0'); break;
            case K::meridiem_upper: out.append(c.hour < 12 ? "AM" : "PM"); break;
            case K::meridiem_lower: out.append(c.hour < 12 ? "am" : "pm"); break;
            case K::quarter: out += pad_number((c.month - 1) / 3 + 1, 0, '0'); break;
            case K::epoch_seconds: {
                const std::int64_t whole = moment / 1000;
                const std::int64_t frac = moment % 1000;
                if (frac == 0) {
                    out += pad_number(whole, 0, '0');
                } else {
                    // The sign is written by hand because whole is 0 for moments from -999 to -1
                    // and would lose it: -500 becomes "-0.500".
                    if (moment < 0) out.push_back('-');
                    out += pad_number(whole < 0 ? -whole : whole, 0, '0');
                    out.push_back('.');
                    out += pad_number(frac < 0 ? -frac : frac, 3, '0');
                }
                break;
            }
            case K::epoch_milliseconds: out += pad_number(moment, 0, '0'); break;
            default: break;
        }
    }
    return out;
}

// Lets each token consume part of the text in order, then converts the collected fields into a
// moment. The text must be used up completely, and formatting the moment with the same format must
// give it back exactly. Should a format hold an epoch token, its number replaces all the other
// fields.
std::optional<std::int64_t> parse_date(std::string_view raw_text, std::string_view raw_format) {
    const std::string_view text = util::trim_ascii(raw_text);
    const std::string_view format = util::trim_ascii(raw_format);
    const std::vector<DateFormatToken> tokens = tokenize_date_format(format);
    if (text.empty() || tokens.empty()) return std::nullopt;
    CivilDateTime c;
    // Kept aside until all tokens are read, because the AM/PM marker may stand before the hour it
    // modifies.
    std::optional<bool> afternoon;
    std::optional<std::int64_t> epoch;
    std::size_t pos = 0;
    for (const DateFormatToken& t : tokens) {
        bool ok = true;
        std::int32_t v = 0;
        switch (t.kind) {
            case K::literal:
                // pos advances only over text that was matched, so it never exceeds the size and
                // substr does not throw.
                ok = text.substr(pos, t.text.size()) == t.text;
                pos += ok ? t.text.size() : 0;
                break;
            case K::year: ok = read_digits(text, pos, 4, 4, c.year); break;
            case K::year_two_digits:
                ok = read_digits(text, pos, 2, 2, v);
                // Two-digit years 00 to 68 become 2000 to 2068, and 69 to 99 become 1969 to 1999.
                c.year = v < 69 ? 2000 + v : 1900 + v;
                break;
            case K::month: ok = read_digits(text, pos, 1, 2, c.month); break;
            case K::month_two_digits: ok = read_digits(text, pos, 2, 2, c.month); break;
            case K::month_short_name: ok = match_month_name(text, pos, false, c.month); break;
            case K::month_name: ok = match_month_name(text, pos, true, c.month); break;
            case K::day: ok = read_digits(text, pos, 1, 2, c.day); break;
            case K::day_two_digits: ok = read_digits(text, pos, 2, 2, c.day); break;
            case K::day_ordinal:
                // The lowercase letters after the number are skipped unread; the comparison at the
                // end catches a wrong suffix, since "1th" would be written back as "1st".
                ok = read_digits(text, pos, 1, 2, c.day);
                while (ok && pos < text.size() && text[pos] >= 'a' && text[pos] <= 'z') ++pos;
                break;
            case K::hour: case K::hour_12: ok = read_digits(text, pos, 1, 2, c.hour); break;
            case K::hour_two_digits: case K::hour_12_two_digits: ok = read_digits(text, pos, 2, 2, c.hour); break;
            case K::minute: ok = read_digits(text, pos, 1, 2, c.minute); break;
            case K::minute_two_digits: ok = read_digits(text, pos, 2, 2, c.minute); break;
            case K::second: ok = read_digits(text, pos, 1, 2, c.second); break;
            case K::second_two_digits: ok = read_digits(text, pos, 2, 2, c.second); break;
            case K::tenths:
                ok = read_digits(text, pos, 1, 1, v);
                c.millisecond = v * 100;
                break;
            case K::hundredths:
                ok = read_digits(text, pos, 2, 2, v);
                c.millisecond = v * 10;
                break;
            case K::milliseconds: ok = read_digits(text, pos, 3, 3, c.millisecond); break;
            case K::meridiem_upper: case K::meridiem_lower: {
                const std::string_view m = text.substr(pos, 2);
                ok = m == "AM" || m == "am" || m == "PM" || m == "pm";
                if (ok) {
                    afternoon = m[0] == 'P' || m[0] == 'p';
                    pos += 2;
                }
                break;
            }
            case K::quarter:
                ok = read_digits(text, pos, 1, 1, v) && v >= 1 && v <= 4;
                // A quarter stands for its first month: 3 gives month 7. A value computed from a
                // failed read is discarded by the check after the switch.
                c.month = 3 * v - 2;
                break;
            case K::epoch_seconds: case K::epoch_milliseconds: {
                std::int64_t n = 0;
                ok = read_epoch_number(text, pos, t.kind == K::epoch_seconds ? 1000 : 1, n);
                if (ok) epoch = n;
                break;
            }
            default: break;
        }
        if (!ok) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    std::int64_t moment = 0;
    if (epoch) {
        moment = *epoch;
    } else {
        // The modulo turns 12 into 0 first, so 12 AM is hour 0, 12 PM is hour 12 and 3 PM is hour
        // 15.
        if (afternoon) c.hour = c.hour % 12 + (*afternoon ? 12 : 0);
        if (c.month < 1 || c.month > 12) return std::nullopt;
        moment = to_epoch_ms(c);
    }
    // Rejects values that to_epoch_ms rolled over: "2024-02-30" becomes 1 March, is written back
    // as "2024-03-01" and no longer matches. Hour 25 or minute 61 fails the same way.
    if (format_date(moment, format) != text) return std::nullopt;
    return moment;
}

namespace {

constexpr std::array<std::string_view, 7> kWeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};

// A number with its default width and padding, which a modifier in the axis format can override.
struct AxisNumber {
    std::int64_t value;
    int width;
    char pad;
};

// Covers the numeric directives only; an empty result tells format_axis_time to try the textual
// ones.
std::optional<AxisNumber> axis_number(char letter, const CivilDateTime& c, std::int64_t moment) {
    const int weekday = weekday_of(moment);
    const int yday = day_of_year(c.year, c.month, c.day);
    switch (letter) {
        case 'd': return AxisNumber{c.day, 2, '0'};
        case 'e': return AxisNumber{c.day, 2, ' '};
        case 'H': return AxisNumber{c.hour, 2, '0'};
        case 'I': return AxisNumber{twelve_hour(c.hour), 2, '0'};
        // yday starts at 0, while the printed day of the year starts at 1.
        case 'j': return AxisNumber{yday + 1, 3, '0'};
        case 'L': return AxisNumber{c.millisecond, 3, '0'};
        case 'm': return AxisNumber{c.month, 2, '0'};
        case 'M': return AxisNumber{c.minute, 2, '0'};
        case 'S': return AxisNumber{c.second, 2, '0'};
        // Counts weeks beginning on Sunday; days before the first Sunday are week 0. In 2024,
        // Monday 1 January gives (0 + 7 - 1) / 7 = 0, and Sunday 7 January gives (6 + 7 - 0) / 7 =
        // 1.
        case 'U': return AxisNumber{(yday + 7 - weekday) / 7, 2, '0'};
        // The same count with weeks beginning on Monday: the shift makes Monday 0, so 1 January
        // 2024 gives 7 / 7 = 1.
        case 'W': return AxisNumber{(yday + 7 - (weekday + 6) % 7) / 7, 2, '0'};
        case 'y': return AxisNumber{c.year % 100, 2, '0'};
        case 'Y': return AxisNumber{c.year, 4, '0'};
        default: return std::nullopt;
    }
}

}  // namespace

// Expands '%' directives and copies everything else. Between '%' and the letter, '-' removes
// padding, '_' pads with spaces and '0' with zeros: for day 5, "%d" gives "05", "%-d" gives "5"
// and "%_d" gives " 5". A '%' at the very end is copied as it is.
std::string format_axis_time(std::int64_t moment, std::string_view format) {
    const CivilDateTime c = to_civil(moment);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out.push_back(format[i]);
            continue;
        }
        char letter = format[++i];
        std::optional<char> modifier;
        if (letter == '-' || letter == '0' || letter == '_') {
            modifier = letter;
            // A modifier with no letter after it is written out literally; reading on would pass
            // the end of the format.
            if (i + 1 == format.size()) {
                out.push_back('%');
                out.push_back(letter);
                break;
            }
            letter = format[++i];
        }
        if (const auto n = axis_number(letter, c, moment)) {
            if (modifier == '-') {
                out += pad_number(n->value, 0, '0');
            } else {
                out += pad_number(n->value, n->width, modifier == '_' ? ' ' : modifier == '0' ? '0' : n->pad);
            }
            continue;
        }
        switch (letter) {
            case '%': out.push_back('%'); break;
            case 'a': out.append(kWeekdayNames[static_cast<std::size_t>(weekday_of(moment))].substr(0, 3)); break;
            case 'A': out.append(kWeekdayNames[static_cast<std::size_t>(weekday_of(moment))]); break;
            case 'b': out.append(kMonths[static_cast<std::size_t>(c.month - 1)].substr(0, 3)); break;
            case 'B': out.append(kMonths[static_cast<std::size_t>(c.month - 1)]); break;
            // The nested patterns contain none of 'c', 'x' or 'X', so the recursion goes one level
            // deep. Keep it so when changing them.
            case 'c': out += format_axis_time(moment, "%-m/%-d/%Y, %-I:%M:%S %p"); break;
            case 'p': out.append(c.hour < 12 ? "AM" : "PM"); break;
            case 'q': out += pad_number((c.month - 1) / 3 + 1, 0, '0'); break;
            case 'Q': out += pad_number(moment, 0, '0'); break;
            // Floors to the second, so -500 gives -1, whereas the "X" token of format_date writes
            // the fraction.
            case 's': out += pad_number(floor_div(moment, 1000), 0, '0'); break;
            // Numbers Monday to Sunday as 1 to 7, while 'w' below uses 0 for Sunday.
            case 'u': out += pad_number(weekday_of(moment) == 0 ? 7 : weekday_of(moment), 0, '0'); break;
            case 'w': out += pad_number(weekday_of(moment), 0, '0'); break;
            case 'x': out += format_axis_time(moment, "%-m/%-d/%Y"); break;
            case 'X': out += format_axis_time(moment, "%-I:%M:%S %p"); break;
            // No zone conversion takes place, so the offset is constant.
            case 'Z': out.append("+0000"); break;
            default:
                out.push_back('%');
                out.push_back(letter);
                break;
        }
    }
    return out;
}

// January and February count as months 10 and 11 of the previous year, and 4800 is added to keep
// the divisions off negative years. For 1970-01-01, a is 1, y 6769 and m 10, which gives
// 2'440'588, the constant used in parse_date_by_pattern. Month and day are not checked; a day past
// the month's end runs on into the next month.
std::int32_t julian_day_number(std::int32_t year, std::int32_t month, std::int32_t day) noexcept {
    const std::int64_t a = (14 - static_cast<std::int64_t>(month)) / 12;
    const std::int64_t y = static_cast<std::int64_t>(year) + 4800 - a;
    const std::int64_t m = static_cast<std::int64_t>(month) + 12 * a - 3;
    return static_cast<std::int32_t>(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

// Inverse of julian_day_number, peeling off centuries (b), years (d) and months from March (m).
// 2'440'588 gives b 67, d 69 and m 10, hence year 6700 + 69 - 4800 + 1 = 1970, month 1, day 1. The
// divisions truncate, so callers keep the argument at 0 or above.
CivilDate civil_from_julian_day(std::int32_t julian_day) noexcept {
    const std::int64_t a = static_cast<std::int64_t>(julian_day) + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    CivilDate out;
    out.day = static_cast<std::int32_t>(e - (153 * m + 2) / 5 + 1);
    out.month = static_cast<std::int32_t>(m + 3 - 12 * (m / 10));
    out.year = static_cast<std::int32_t>(100 * b + d - 4800 + m / 10);
    return out;
}

// Checks only the layout: month and day are returned as written, without the range tests of
// parse_iso_datetime. Text after the tenth character is ignored, so a date followed by a time is
// accepted.
std::optional<CivilDate> parse_iso_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = util::parse_int(text.substr(0, 4));
    const auto month = util::parse_int(text.substr(5, 2));
    const auto day = util::parse_int(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    return CivilDate{*year, *month, *day};
}

std::string format_iso_date(const CivilDate& date) {
    // "%04d": a negative year keeps its sign inside the width.
    std::string year = pad_number(date.year, date.year < 0 ? 3 : 4, '0');
    return year + '-' + pad_number(date.month, 2, '0') + '-' + pad_number(date.day, 2, '0');
}

// Negative when the second date is earlier. From "2024-02-28" to "2024-03-01" is 2. An unreadable
// date also gives 0, which looks the same as equal dates.
std::int32_t days_between_iso_dates(std::string_view from, std::string_view to) {
    const auto a = parse_iso_date(from);
    const auto b = parse_iso_date(to);
    if (!a || !b) return 0;
    return julian_day_number(b->year, b->month, b->day) - julian_day_number(a->year, a->month, a->day);
}

std::string add_days_to_iso_date(std::string_view text, std::int64_t days) {
    const auto date = parse_iso_date(text);
    if (!date) return {};
    // The day count is limited before the addition, since an extreme 64-bit value would overflow
    // the sum. The sum is then limited again to what civil_from_julian_day can take.
    const std::int64_t j = julian_day_number(date->year, date->month, date->day) +
                           std::clamp<std::int64_t>(days, -2'000'000'000, 2'000'000'000);
    return format_iso_date(civil_from_julian_day(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(j, 0, std::numeric_limits<std::int32_t>::max() - 100'000))));
}

// Of a pattern, only the order of the first 'Y', 'M' and 'D' matters, not its widths or
// separators: "31-12-24" read with "DD/MM/YYYY" is 2024-12-31. A pattern lacking one of these
// letters falls back to the ISO layout, and "X" or "x" alone means a count of seconds or
// milliseconds since 1970.
std::optional<CivilDate> parse_date_by_pattern(std::string_view raw_text, std::string_view pattern) {
    const std::string_view text = util::trim_ascii(raw_text);
    if (text.empty()) return std::nullopt;
    if (pattern == "X" || pattern == "x") {
        const auto count = util::parse_int64(text);
        if (!count) return std::nullopt;
        const std::int64_t per_day = pattern == "X" ? 86'400 : kMsPerDay;
        // Truncating: a negative count within a day stays on 1970-01-01.
        const std::int64_t j = 2'440'588 + *count / per_day;
        if (j < 0 || j > std::numeric_limits<std::int32_t>::max() - 100'000) return std::nullopt;
        return civil_from_julian_day(static_cast<std::int32_t>(j));
    }
    const std::size_t y = pattern.find('Y');
    const std::size_t m = pattern.find('M');
    const std::size_t d = pattern.find('D');
    if (y == std::string_view::npos || m == std::string_view::npos || d == std::string_view::npos) {
        return parse_iso_date(text);
    }
    std::vector<std::int32_t> runs;
    // Stops after three runs of digits, so a time following the date is not looked at.
    for (std::size_t i = 0; i < text.size() && runs.size() < 3;) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && is_digit(text[j])) ++j;
        // A run that cannot be converted counts as 0, which the range check below refuses for a
        // day or month.
        runs.push_back(util::parse_int(text.substr(i, j - i)).value_or(0));
        i = j;
    }
    if (runs.size() < 3) return std::nullopt;
    // A letter's rank is the number of the other two that precede it, which is the index of its
    // digit run. In "DD/MM/YYYY" the positions are 0, 3 and 6, so day, month and year take runs 0,
    // 1 and 2.
    auto rank = [&](std::size_t at) {
        return static_cast<std::size_t>((at > y) + (at > m) + (at > d));
    };
    CivilDate out{runs[rank(y)], runs[rank(m)], runs[rank(d)]};
    if (out.day < 1 || out.day > 31 || out.month < 1 || out.month > 12) return std::nullopt;
    // Short years always fall in the 2000s: 99 becomes 2099 here, whereas the "YY" token of
    // parse_date makes it 1999.
    if (out.year < 100) out.year += 2000;
    return out;
}

// Reads blank-separated words in any order and ignores those it does not recognise, so "5th of
// March 2024" and "March 5 2024" give the same date. The zero tests rely on the fields of a new
// CivilDate starting at 0.
std::optional<CivilDate> parse_named_month_date(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kLower{"january", "february", "march",     "april",
                                                             "may",     "june",     "july",      "august",
                                                             "september", "october", "november", "december"};
    CivilDate out;
    for (std::size_t i = parser::skip_blanks_from(text, 0); i < text.size(); i = parser::skip_blanks_from(text, i)) {
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        const std::string_view word = text.substr(i, end - i);
        i = end;
        // Needs a word of at least one character, so skip_blanks_from has to stop on a non-blank
        // or at the end.
        if (is_digit(word[0])) {
            std::size_t n = 0;
            while (n < word.size() && is_digit(word[n])) ++n;
            const std::int32_t v = util::parse_int(word.substr(0, n)).value_or(0);
            // Size tells the numbers apart: 1000 and up is the year, and the first smaller one is
            // the day. Only leading digits count, so "5th" is 5.
            if (v >= 1000) {
                out.year = v;
            } else if (out.day == 0) {
                out.day = v;
            }
            continue;
        }
        std::string lower(word);
        for (char& ch : lower) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        }
        for (std::size_t k = 0; k < kLower.size(); ++k) {
            // Besides full names, only three-letter abbreviations match: "sep" does, "sept" does
            // not.
            if (lower == kLower[k] || (lower.size() == 3 && kLower[k].substr(0, 3) == lower)) {
                out.month = static_cast<std::int32_t>(k + 1);
                break;
            }
        }
    }
    if (out.day == 0 || out.month == 0 || out.year == 0) return std::nullopt;
    return out;
}

}  // namespace diagram::gantt
