/*
 * Works out which days are open for work, for the whole chart and for single tasks.
 * build_work_calendar feeds the model's rules in order to apply_rule, which stores them by weekday
 * or as ranges of dates, and the query methods then consult those stores in a fixed order of
 * precedence. Ranges hold each day as the millisecond moment of its midnight, so a day passed to a
 * query should have gone through day_of first.
 */
#include "layout/gantt/work_calendar.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <algorithm>

namespace diagram::layout::gantt {

// Rounds down to midnight, also before the epoch: -1 has quotient 0 and a negative remainder, so
// it lands on -kDayMs. Plain division would put it on day 0.
std::int64_t day_of(std::int64_t moment) noexcept {
    const std::int64_t q = moment / kDayMs;
    return (moment % kDayMs < 0 ? q - 1 : q) * kDayMs;
}

// Keeps the ranges disjoint, with both ends inclusive, which find relies on. Days 1 to 10 closed,
// then 4 to 6 opened, leave 1 to 3 closed, 4 to 6 open and 7 to 10 closed. Needs first <= last.
void DayRanges::assign(std::int64_t first, std::int64_t last, DayStatus status) {
    // Cut the ranges the new one overlaps, keeping their parts outside it.
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin()) {
        auto before = std::prev(it);
        if (before->second.last >= first) {
            // Copied because the part after the new range is written once this entry has been
            // shortened or erased.
            const Range old = before->second;
            before->second.last = first - kDayMs;
            // An old range that starts on first has nothing left before it.
            if (before->second.last < before->first) ranges_.erase(before);
            if (old.last > last) ranges_[last + kDayMs] = {old.last, old.status};
        }
    }
    it = ranges_.lower_bound(first);
    while (it != ranges_.end() && it->first <= last) {
        const Range old = it->second;
        it = ranges_.erase(it);
        if (old.last > last) {
            // The ranges are disjoint, so no later one can start inside the new range.
            ranges_[last + kDayMs] = old;
            break;
        }
    }
    ranges_[first] = {last, status};
}

// Only the last range starting on or before the day can hold it. A gap gives no value, so callers
// fall back to weaker rules.
std::optional<DayStatus> DayRanges::find(std::int64_t day) const {
    auto it = ranges_.upper_bound(day);
    if (it == ranges_.begin()) return std::nullopt;
    --it;
    if (it->second.last < day) return std::nullopt;
    return it->second.status;
}

// An empty second date means a single day. An unreadable date or a reversed pair gives no range,
// and apply_rule then assigns nothing.
std::optional<std::pair<std::int64_t, std::int64_t>> read_day_range(std::string_view from, std::string_view to) {
    const auto first = diagram::gantt::parse_iso_datetime(from);
    if (!first) return std::nullopt;
    const std::int64_t first_day = day_of(*first);
    if (to.empty()) return std::pair{first_day, first_day};
    const auto last = diagram::gantt::parse_iso_datetime(to);
    if (!last || day_of(*last) < first_day) return std::nullopt;
    return std::pair{first_day, day_of(*last)};
}

void WorkCalendar::apply_rule(const diagram::gantt::GanttDayState& rule) {
    const DayStatus status = rule.open ? DayStatus::Open : DayStatus::Closed;
    if (rule.weekday >= 0) {
        if (rule.weekday > 6) return;
        if (!rule.task.empty() && rule.open) {
            task_weekday_status[rule.task][static_cast<std::size_t>(rule.weekday)] = status;
        } else {
            weekday_status[static_cast<std::size_t>(rule.weekday)] = status;
        }
        return;
    }
    DayRanges& target = rule.task.empty() ? day_status : task_day_status[rule.task];
    if (const auto range = read_day_range(rule.from, rule.to)) target.assign(range->first, range->second, status);
}

DayStatus WorkCalendar::day_status_of(std::int64_t day) const {
    if (const auto s = day_status.find(day)) return *s;
    return weekday_status[static_cast<std::size_t>(diagram::gantt::weekday_of(day))];
}

// Precedence runs from task date, chart date and task weekday to chart weekday. A date closed for
// the chart thus stays closed for a task whose weekday is open, unless the task has its own rule
// for that date. Unset counts as open.
bool WorkCalendar::is_open_for_task(const std::string& task_id, std::int64_t day) const {
    if (const auto t = task_day_status.find(task_id); t != task_day_status.end()) {
        if (const auto s = t->second.find(day)) return *s != DayStatus::Closed;
    }
    if (const auto s = day_status.find(day)) return *s != DayStatus::Closed;
    const auto weekday = static_cast<std::size_t>(diagram::gantt::weekday_of(day));
    if (const auto t = task_weekday_status.find(task_id); t != task_weekday_status.end()) {
        if (t->second[weekday] != DayStatus::Unset) return t->second[weekday] != DayStatus::Closed;
    }
    return weekday_status[weekday] != DayStatus::Closed;
}

WorkCalendar build_work_calendar(const diagram::gantt::GanttDiagramModel& model) {
    WorkCalendar calendar;
    for (const auto& rule : model.day_states) calendar.apply_rule(rule);
    return calendar;
}

// Unset counts as open here too. The result is 0 when every weekday is closed, so check it before
// dividing by it.
int open_days_per_week(const WeekdayStatus& status) noexcept {
    return static_cast<int>(std::count_if(status.begin(), status.end(), [](DayStatus s) { return s != DayStatus::Closed; }));
}

}  // namespace diagram::layout::gantt
