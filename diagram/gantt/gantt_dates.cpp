#include "diagram/gantt/gantt_dates.hpp"

#include "util/text.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace diagram::gantt {
namespace {

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr bool is_leap(std::int32_t y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int month_length(std::int32_t year, std::int32_t month) noexcept {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && is_leap(year)) return 29;
    return kDays[static_cast<std::size_t>(month - 1)];
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// An optional '-' followed by digits only.
std::optional<std::int32_t> parse_piece(std::string_view s) noexcept {
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (!is_digit(s[k])) return std::nullopt;
    }
    std::int32_t v = 0;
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

std::int32_t twelve_hour(std::int32_t hour) noexcept {
    const std::int32_t h = hour % 12;
    return h == 0 ? 12 : h;
}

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
    if (!(std::fabs(scaled) < 9.0e18)) return false;
    number = std::llround(scaled);
    pos = i;
    return true;
}

}  // namespace

std::int64_t to_epoch_ms(const CivilDateTime& c) noexcept {
    const std::int64_t y = static_cast<std::int64_t>(c.year) - (c.month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - 400 * era;
    const std::int64_t m = c.month;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + c.day - 1;
    const std::int64_t doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = 146097 * era + doe - 719468;
    return days * kMsPerDay + static_cast<std::int64_t>(c.hour) * 3'600'000 +
           static_cast<std::int64_t>(c.minute) * 60'000 + static_cast<std::int64_t>(c.second) * 1'000 + c.millisecond;
}

CivilDateTime to_civil(std::int64_t moment) noexcept {
    const std::int64_t days = floor_div(moment, kMsPerDay);
    std::int64_t rem = moment - days * kMsPerDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - 146097 * era;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDateTime c;
    c.day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<std::int32_t>(yoe + 400 * era + (c.month <= 2 ? 1 : 0));
    c.hour = static_cast<std::int32_t>(rem / 3'600'000);
    rem %= 3'600'000;
    c.minute = static_cast<std::int32_t>(rem / 60'000);
    rem %= 60'000;
    c.second = static_cast<std::int32_t>(rem / 1'000);
    c.millisecond = static_cast<std::int32_t>(rem % 1'000);
    return c;
}

std::optional<std::int64_t> parse_iso_datetime(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = parse_piece(text.substr(0, 4));
    const auto month = parse_piece(text.substr(5, 2));
    const auto day = parse_piece(text.substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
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

std::string pad_number(std::int64_t value, int width, char fill) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto n = static_cast<int>(r.ptr - digits);
    std::string out;
    if (negative) out.push_back('-');
    if (n < width) out.append(static_cast<std::size_t>(width - n), fill);
    out.append(digits, r.ptr);
    return out;
}

std::string format_iso_datetime(std::int64_t moment) {
    const CivilDateTime c = to_civil(moment);
    std::string out = pad_number(c.year, 4, '0') + '-' + pad_number(c.month, 2, '0') + '-' + pad_number(c.day, 2, '0');
    if (moment - floor_div(moment, kMsPerDay) * kMsPerDay != 0) {
        out += 'T' + pad_number(c.hour, 2, '0') + ':' + pad_number(c.minute, 2, '0') + ':' + pad_number(c.second, 2, '0');
    }
    return out;
}

std::vector<DateFormatToken> tokenize_date_format(std::string_view format) {
    std::vector<DateFormatToken> out;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '[') {
            const std::size_t close = format.find(']', i + 1);
            if (close == std::string_view::npos) {
                out.push_back({K::literal, format.size() - i - 1, format.substr(i + 1)});
                break;
            }
            out.push_back({K::literal, close - i - 1, format.substr(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        bool matched = false;
        for (const TokenSpec& spec : kTokens) {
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

std::optional<std::int64_t> parse_date(std::string_view raw_text, std::string_view raw_format) {
    const std::string_view text = util::trim_ascii(raw_text);
    const std::string_view format = util::trim_ascii(raw_format);
    const std::vector<DateFormatToken> tokens = tokenize_date_format(format);
    if (text.empty() || tokens.empty()) return std::nullopt;
    CivilDateTime c;
    std::optional<bool> afternoon;
    std::optional<std::int64_t> epoch;
    std::size_t pos = 0;
    for (const DateFormatToken& t : tokens) {
        bool ok = true;
        std::int32_t v = 0;
        switch (t.kind) {
            case K::literal:
                ok = text.substr(pos, t.text.size()) == t.text;
                pos += ok ? t.text.size() : 0;
                break;
            case K::year: ok = read_digits(text, pos, 4, 4, c.year); break;
            case K::year_two_digits:
                ok = read_digits(text, pos, 2, 2, v);
                c.year = v < 69 ? 2000 + v : 1900 + v;
                break;
            case K::month: ok = read_digits(text, pos, 1, 2, c.month); break;
            case K::month_two_digits: ok = read_digits(text, pos, 2, 2, c.month); break;
            case K::month_short_name: ok = match_month_name(text, pos, false, c.month); break;
            case K::month_name: ok = match_month_name(text, pos, true, c.month); break;
            case K::day: ok = read_digits(text, pos, 1, 2, c.day); break;
            case K::day_two_digits: ok = read_digits(text, pos, 2, 2, c.day); break;
            case K::day_ordinal:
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
        if (afternoon) c.hour = c.hour % 12 + (*afternoon ? 12 : 0);
        if (c.month < 1 || c.month > 12) return std::nullopt;
        moment = to_epoch_ms(c);
    }
    if (format_date(moment, format) != text) return std::nullopt;
    return moment;
}

}  // namespace diagram::gantt
