/*
 * Builds the tick marks of a Gantt time axis: it settles on an interval, walks the calendar
 * moments that fit it between the start and end of the chart, and turns each into an x position
 * and a label. The interval is the chart's own if that parses, otherwise one that gives roughly
 * ten ticks. All moments are whole milliseconds since the epoch and may be negative, so the
 * calendar arithmetic rounds down rather than toward zero.
 */
#include "layout/gantt/gantt_axis.hpp"

#include "util/text.hpp"

#include <array>
#include <cmath>
#include <string>

namespace diagram::layout::gantt {
namespace {

using diagram::gantt::CivilDateTime;
using diagram::gantt::DurationUnit;
using diagram::gantt::kMsPerDay;

constexpr std::int64_t kMsPerWeek = 7 * kMsPerDay;

struct Candidate {
    DurationUnit unit;
    std::int32_t count;
    double length_ms;
};

// Must stay sorted by length, because the search stops at the first entry longer than its target.
// Months count as 30 days and years as 365 here; these lengths serve to choose a unit, while the
// ticks themselves follow the real calendar.
constexpr std::array<Candidate, 18> kCandidates{{
    {DurationUnit::Second, 1, 1e3},         {DurationUnit::Second, 5, 5e3},
    {DurationUnit::Second, 15, 15e3},       {DurationUnit::Second, 30, 30e3},
    {DurationUnit::Minute, 1, 60e3},        {DurationUnit::Minute, 5, 300e3},
    {DurationUnit::Minute, 15, 900e3},      {DurationUnit::Minute, 30, 1800e3},
    {DurationUnit::Hour, 1, 3600e3},        {DurationUnit::Hour, 3, 10800e3},
    {DurationUnit::Hour, 6, 21600e3},       {DurationUnit::Hour, 12, 43200e3},
    {DurationUnit::Day, 1, 86400e3},        {DurationUnit::Day, 2, 172800e3},
    {DurationUnit::Week, 1, 604800e3},      {DurationUnit::Month, 1, 2592000e3},
    {DurationUnit::Month, 3, 7776000e3},    {DurationUnit::Year, 1, 31536000e3},
}};

// Rounds to 1, 2 or 5 times a power of ten. The thresholds are the square roots of 50, 10 and 2,
// the geometric midpoints between neighbouring steps: 40 has power 10 and ratio 4, which gives 50.
// Zero, negative and NaN input gives 1.
std::int32_t nice_step(double s) {
    if (!(s > 0)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(s)));
    const double r = s / p;
    const double step = r >= 7.0710678118654755 ? 10 * p : r >= 3.1622776601683795 ? 5 * p : r >= 1.4142135623730951 ? 2 * p : p;
    // Written as a negated comparison so that infinity and NaN are also caught before the cast to
    // 32 bits.
    if (!(step < 2e9)) return 2'000'000'000;
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::llround(step)));
}

// Rounds toward negative infinity, where plain division rounds toward zero: -5 by 7 gives -1, not
// 0. Moments before 1970 depend on this.
std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For a positive divisor the result lies in 0 to b - 1 even when a is negative: mod(-5, 7) is 2.
std::int64_t mod(std::int64_t a, std::int64_t b) noexcept { return a - floor_div(a, b) * b; }

// Sets just the year and month, so the day and clock fields rely on the defaults of CivilDateTime.
std::int64_t first_of_month(std::int64_t year, std::int64_t month) {
    CivilDateTime c;
    c.year = static_cast<std::int32_t>(year);
    c.month = static_cast<std::int32_t>(month);
    return diagram::gantt::to_epoch_ms(c);
}

int month_length(std::int64_t year, std::int64_t month) {
    // Since month counts from 1, this is the zero-based index of the following month. December
    // 2023 gives 24288, which splits into year 2024 and month 1.
    const std::int64_t index = year * 12 + month;  // the next month
    return static_cast<int>((first_of_month(floor_div(index, 12), mod(index, 12) + 1) - first_of_month(year, month)) /
                            kMsPerDay);
}

// Calls keep(t) for each tick moment in [start, end] in increasing order,
// stopping after kMaxAxisTicks.
template <class Keep>
void tick_moments(const TickInterval& interval, std::int32_t week_start, std::int64_t start, std::int64_t end,
                  Keep&& keep) {
    std::size_t kept = 0;
    // Returns false once the limit is reached, which tells the loops to stop. Moments before the
    // start are passed over without counting, so the loops may begin a little early.
    auto emit = [&](std::int64_t t) {
        if (t < start) return true;
        keep(t);
        return ++kept < kMaxAxisTicks;
    };
    // A count below 1 would divide by zero or keep the loops from advancing.
    const std::int64_t count = std::max<std::int32_t>(interval.count, 1);
    switch (interval.unit) {
        case DurationUnit::Millisecond:
        case DurationUnit::Second:
        case DurationUnit::Minute:
        case DurationUnit::Hour: {
            static constexpr std::int64_t kUnit[] = {1, 1'000, 60'000, 3'600'000};
            // The enumerator value is the table index, so Millisecond to Hour must keep the values
            // 0 to 3 in this order.
            const std::int64_t step = count * kUnit[static_cast<int>(interval.unit)];
            // Ticks fall on multiples of the step since the epoch, not on the chart's start: with
            // six-hour steps and a start at 07:00, 06:00 is skipped and 12:00 is the first tick.
            for (std::int64_t t = floor_div(start, step) * step; t <= end; t += step) {
                if (!emit(t)) return;
            }
            return;
        }
        case DurationUnit::Day: {
            // Days 1, 1 + count, ... of each month.
            const CivilDateTime c = diagram::gantt::to_civil(start);
            for (std::int64_t y = c.year, m = c.month;; ++m) {
                if (m > 12) {
                    m = 1;
                    ++y;
                }
                const std::int64_t month_start = first_of_month(y, m);
                if (month_start > end) return;
                const int length = month_length(y, m);
                // Counting restarts with each month, so a step of 2 in a 31-day month ends on day
                // 31 and the next tick is day 1, one day later.
                for (std::int64_t d = 0; d < length; d += count) {
                    const std::int64_t t = month_start + d * kMsPerDay;
                    if (t > end) return;
                    if (!emit(t)) return;
                }
            }
        }
        case DurationUnit::Week: {
            // Goes back to midnight and then day by day to the wanted weekday, so the first
            // candidate may lie before the start.
            std::int64_t t = floor_div(start, kMsPerDay) * kMsPerDay;
            while (diagram::gantt::weekday_of(t) != mod(week_start, 7)) t -= kMsPerDay;
            for (; t <= end; t += kMsPerWeek) {
                if (count > 1) {
                    // Weeks are numbered from the epoch and kept when the number divides by count.
                    // With count 2, week 5 leaves remainder 1 and moves on one week to 6.
                    const std::int64_t r = mod(floor_div(t, kMsPerWeek), count);
                    if (r != 0) {
                        t += (count - r) * kMsPerWeek;
                        if (t > end) return;
                    }
                }
                if (!emit(t)) return;
            }
            return;
        }
        case DurationUnit::Month: {
            const CivilDateTime c = diagram::gantt::to_civil(start);
            for (std::int64_t y = c.year, m = c.month;; ++m) {
                if (m > 12) {
                    m = 1;
                    ++y;
                }
                const std::int64_t t = first_of_month(y, m);
                if (t > end) return;
                // Months are counted from January of each year: a count of 3 keeps January, April,
                // July and October, and a count of 12 or more keeps January alone.
                if ((m - 1) % count == 0 && !emit(t)) return;
            }
        }
        case DurationUnit::Year: {
            // Only the Januaries of multiples of count are kept.
            const CivilDateTime c = diagram::gantt::to_civil(start);
            // Rounds the year up to a multiple of count: 2021 with count 5 starts at 2025, while
            // 2020 stays.
            for (std::int64_t y = floor_div(c.year + count - 1, count) * count;; y += count) {
                const std::int64_t t = first_of_month(y, 1);
                if (t > end) return;
                if (!emit(t)) return;
            }
        }
    }
}

// The clock part of a default label for ticks less than a day apart.
std::string_view clock_format(DurationUnit unit) noexcept {
    switch (unit) {
        case DurationUnit::Millisecond: return "%H:%M:%S.%L";
        case DurationUnit::Second: return "%H:%M:%S";
        default: return "%H:%M";
    }
}

bool below_a_day(DurationUnit unit) noexcept {
    return unit == DurationUnit::Millisecond || unit == DurationUnit::Second || unit == DurationUnit::Minute ||
           unit == DurationUnit::Hour;
}

}  // namespace

// Reads a number followed directly by a singular unit, such as "2week". A leading zero, a space
// between the two, a plural or "year" gives no interval.
std::optional<TickInterval> parse_tick_interval(std::string_view raw) {
    const std::string_view text = util::trim_ascii(raw);
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || text[0] == '0') return std::nullopt;
    const auto count = util::parse_int(text.substr(0, digits));
    if (!count) return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, DurationUnit>, 7> kUnits{{
        {"millisecond", DurationUnit::Millisecond},
        {"second", DurationUnit::Second},
        {"minute", DurationUnit::Minute},
        {"hour", DurationUnit::Hour},
        {"day", DurationUnit::Day},
        {"week", DurationUnit::Week},
        {"month", DurationUnit::Month},
    }};
    const std::string_view unit = text.substr(digits);
    for (const auto& [word, value] : kUnits) {
        if (unit == word) return TickInterval{value, *count};
    }
    return std::nullopt;
}

TickInterval automatic_tick_interval(std::int64_t span_ms) {
    const double span = static_cast<double>(span_ms);
    const double target = span / 10;
    std::size_t next = 0;
    while (next < kCandidates.size() && !(kCandidates[next].length_ms > target)) ++next;
    // Past the last candidate the step is in years, so a span of 100 years gives ten-year ticks;
    // below the first it is in milliseconds, which also covers a zero span with a step of 1.
    if (next == kCandidates.size()) return {DurationUnit::Year, nice_step(span / 31'536'000'000.0 / 10)};
    if (next == 0) return {DurationUnit::Millisecond, nice_step(target)};
    const Candidate& after = kCandidates[next];
    const Candidate& before = kCandidates[next - 1];
    // Compares ratios rather than differences. A 30-day span aims at 3 days, between 2 days and a
    // week: 7/3 is more than 3/2, so 2 days wins. A tie takes the longer one.
    const Candidate& chosen = after.length_ms / target > target / before.length_ms ? before : after;
    return {chosen.unit, chosen.count};
}

std::vector<GanttAxisTick> build_time_axis(const GanttTimeScale& scale, std::string_view anchor,
                                           const diagram::gantt::GanttDiagramModel& model) {
    const std::int64_t start = diagram::gantt::parse_iso_datetime(anchor).value_or(0);
    // The cap keeps the rounded span within 64 bits, whose limit is about 9.2e18.
    const double span_ms = std::min(static_cast<double>(scale.span_days) * kMsPerDay, 4.0e18);
    const std::int64_t span = std::llround(std::max(span_ms, 0.0));
    const std::int64_t end = start + span;
    TickInterval interval = automatic_tick_interval(span);
    std::int32_t week_start = 0;
    if (const auto asked = parse_tick_interval(model.tick_interval)) {
        interval = *asked;
        // The chart's week start applies just to an interval it asked for; automatic week ticks
        // keep weekday 0.
        week_start = model.week_start;
    }
    // Without a format of the chart's own, ticks less than a day apart would
    // all print the same date: the first tick of each day names the day (and
    // its time unless it is midnight), the others only their time.
    const bool clock_labels = model.axis_format.empty() && below_a_day(interval.unit);
    const std::string_view format = model.axis_format.empty() ? std::string_view("%Y-%m-%d") : model.axis_format;
    const std::string dated_clock = std::string("%Y-%m-%d ").append(clock_format(interval.unit));
    std::optional<std::int64_t> labelled_day;
    std::vector<GanttAxisTick> ticks;
    tick_moments(interval, week_start, start, end, [&](std::int64_t t) {
        const double days = static_cast<double>(t - start) / kMsPerDay;
        std::string_view tick_format = format;
        if (clock_labels) {
            const std::int64_t day = floor_div(t, kMsPerDay);
            const bool midnight = day * kMsPerDay == t;
            // Six-hour ticks from 06:00 on 1 January 2024 read "2024-01-01 06:00", "12:00",
            // "18:00", then "2024-01-02" at midnight. The day is still unset at the first tick, so
            // that one is dated.
            tick_format = labelled_day == day ? clock_format(interval.unit)
                          : midnight          ? format
                                              : std::string_view(dated_clock);
            labelled_day = day;
        }
        ticks.push_back({static_cast<float>(days) * scale.px_per_day + scale.origin_x,
                         diagram::gantt::format_axis_time(t, tick_format)});
    });
    return ticks;
}

}  // namespace diagram::layout::gantt
