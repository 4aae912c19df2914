/*
 * Works out when the tasks of a Gantt chart start and end, as float days counted from one anchor
 * date. gantt_anchor_date picks that date and build_gantt_calendar folds the excludes and includes
 * into a weekday mask and two date lists; resolve_task_timings takes both results, so they have to
 * be made first. It seeds the starts that need no other task, goes over the list until no more
 * dependencies settle, and gives what is left a fallback with a warning. Task durations are walked
 * in whole milliseconds and become float days only at the end.
 */
#include "layout/gantt/gantt_timing.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace diagram::layout::gantt {
namespace {

using diagram::gantt::ConstrainedEnd;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttExclusionKind;
using diagram::gantt::GanttTask;
using diagram::gantt::kMsPerDay;
using diagram::gantt::TaskStartKind;

// A run this long of excluded days means the calendar has no working day left.
constexpr int kMaxExcludedRun = 9'999;
// Days one duration walk visits at most (about 2,700 years).
constexpr std::int64_t kMaxWalkDays = 1'000'000;
// A task listed before the one it depends on has to wait for a later pass, so a chain written in
// reverse settles about one task a pass. What is still open after the last pass takes the
// fallback.
constexpr int kMaxPasses = 100;

// Integer division rounds toward zero, so a moment before the epoch with a remainder needs one day
// less: -1 ms gives 0 - 1 = -1, while exactly minus one day gives -1 - 0 = -1.
std::int64_t floor_day(std::int64_t moment) noexcept {
    return moment / kMsPerDay - (moment % kMsPerDay < 0 ? 1 : 0);
}

// is_excluded_day over day numbers, for the loops that test every day.
class ExcludedDays {
public:
    // Parses the date texts once, so that a test inside a walk costs a hash lookup and prints no
    // date.
    explicit ExcludedDays(const GanttCalendar& calendar) : mask_(calendar.weekday_mask) {
        for (const std::string& d : calendar.excluded_dates) add(excluded_, d);
        for (const std::string& d : calendar.included_dates) add(included_, d);
    }

    // Included dates don't count here: they can only lift an exclusion, so without one there is
    // nothing to test.
    bool any() const noexcept { return mask_ != 0 || !excluded_.empty(); }

    bool operator()(std::int64_t moment) const {
        const std::int64_t day = floor_day(moment);
        // Included dates are asked first because they override both the weekday mask and the
        // excluded dates, in the same order as is_excluded_day.
        if (!included_.empty() && included_.contains(day)) return false;
        if ((mask_ >> diagram::gantt::weekday_of(moment)) & 1u) return true;
        return !excluded_.empty() && excluded_.contains(day);
    }

private:
    // Only a text that prints back the same can equal a printed day.
    static void add(std::unordered_set<std::int64_t>& to, const std::string& text) {
        const auto moment = diagram::gantt::parse_iso_datetime(text);
        // The length test turns away a text that carries more than a date, and the reprint turns
        // away another spelling of the same day.
        if (moment && text.size() == 10 && diagram::gantt::format_iso_datetime(*moment) == text) {
            to.insert(floor_day(*moment));
        }
    }

    std::uint8_t mask_;
    std::unordered_set<std::int64_t> excluded_;
    std::unordered_set<std::int64_t> included_;
};

// An anchor that doesn't parse counts as moment 0.
std::int64_t anchor_moment(std::string_view anchor) {
    return diagram::gantt::parse_iso_datetime(anchor).value_or(0);
}

// Length of the task in days from start_day, which must already be settled. A fixed end date is
// measured from the anchor and the start is taken off: an end 4 days after the anchor with
// start_day 2 gives 2, or 3 when end dates are inclusive. Excluded days don't stretch that case,
// and the result is negative when the end lies before the start. A task with neither an end date
// nor a duration has length 0.
float duration_of(const GanttTask& task, std::string_view anchor, const ExcludedDays& excluded, bool inclusive_end,
                  float start_day) {
    if (task.end_kind == diagram::gantt::TaskEndKind::Date) return days_between_dates(anchor, task.end_text) + (inclusive_end ? 1.0f : 0.0f) - start_day;
    if (task.duration.empty()) return 0.0f;
    // Rounding to the nearest millisecond keeps the error of the float day from leaving the start
    // a fraction short of midnight.
    const std::int64_t start = anchor_moment(anchor) + std::llround(static_cast<double>(start_day) * kMsPerDay);
    std::int64_t end = start;
    for (const auto& part : task.duration) end = diagram::gantt::add_duration(end, part.unit, part.amount);
    if (excluded.any()) {
        int run = 0;
        std::int64_t walked = 0;
        // Tests the days after the start up to an end that moves while the loop runs; the start
        // day itself isn't tested. With weekends excluded, a one-day task from Friday first ends
        // on Saturday; Saturday and Sunday each push the end by a day, so it ends on Monday and
        // lasts 3 days. A task shorter than a day is not walked at all.
        for (std::int64_t d = start + kMsPerDay; d <= end && walked < kMaxWalkDays; d += kMsPerDay, ++walked) {
            if (!excluded(d)) {
                run = 0;
                continue;
            }
            end += kMsPerDay;
            // When every day is excluded, d and end move on together and the condition d <= end
            // stays true, so only this count or the walk limit ends the loop.
            if (++run >= kMaxExcludedRun) break;
        }
    }
    return static_cast<float>(static_cast<double>(end - start) / kMsPerDay);
}

std::string task_name(const GanttTask& task) { return "'" + (task.label.empty() ? task.id : task.label) + "'"; }

parser::ParseError layout_warning(std::string message) {
    parser::ParseError e;
    e.message = std::move(message);
    e.severity = parser::Severity::Warning;
    e.kind = parser::ParseErrorKind::PartiallyRead;
    return e;
}

}  // namespace

// Picks the date that day 0 stands for. A PlantUML chart uses its print range only when both ends
// parse, then the project start, then the epoch. Otherwise the earliest start date that parses
// wins, so the other dated tasks get a start of 0 or more.
std::string gantt_anchor_date(const GanttDiagramModel& model) {
    if (model.is_plantuml()) {
        if (diagram::gantt::parse_iso_datetime(model.print_from) && diagram::gantt::parse_iso_datetime(model.print_to)) {
            return model.print_from;
        }
        return model.project_start.empty() ? std::string("1970-01-01") : model.project_start;
    }
    const std::string* earliest = nullptr;
    std::int64_t earliest_moment = 0;
    for (const auto& section : model.sections) {
        for (const GanttTask& task : section.tasks) {
            if (task.start_kind != TaskStartKind::Date) continue;
            const auto moment = diagram::gantt::parse_iso_datetime(task.start_text);
            // The strict comparison keeps the first of two texts that name the same moment.
            if (moment && (earliest == nullptr || *moment < earliest_moment)) {
                earliest = &task.start_text;
                earliest_moment = *moment;
            }
        }
    }
    return earliest != nullptr ? *earliest : std::string("2024-01-01");
}

// Fractional when the moments are: 36 hours apart gives 1.5. The subtraction and division run in
// double, because a float can't hold millisecond counts of this size exactly. If either text
// doesn't parse, the result is left to days_between_iso_dates.
float days_between_dates(std::string_view from, std::string_view to) {
    const auto a = diagram::gantt::parse_iso_datetime(from);
    const auto b = diagram::gantt::parse_iso_datetime(to);
    if (a && b) return static_cast<float>(static_cast<double>(*b - *a) / kMsPerDay);
    return static_cast<float>(diagram::gantt::days_between_iso_dates(from, to));
}

// Applies all excludes before the includes, so an include wins wherever the two stand in the
// source. Weekday n is bit n of the mask: weekday 3 sets 1 << 3 = 8.
GanttCalendar build_gantt_calendar(const GanttDiagramModel& model) {
    GanttCalendar calendar;
    const std::uint8_t weekend = diagram::gantt::weekend_mask(model.weekend_start);
    for (const auto& token : model.excludes) {
        switch (token.kind) {
            case GanttExclusionKind::Weekday:
                if (token.weekday >= 0 && token.weekday < 7) calendar.weekday_mask |= static_cast<std::uint8_t>(1u << token.weekday);
                break;
            case GanttExclusionKind::Date: calendar.excluded_dates.push_back(token.date); break;
            case GanttExclusionKind::Weekends: calendar.weekday_mask |= weekend; break;
            case GanttExclusionKind::Other: break;
        }
    }
    for (const std::string& text : model.includes) {
        const auto token = diagram::gantt::parse_exclusion(text);
        switch (token.kind) {
            case GanttExclusionKind::Weekday:
                if (token.weekday >= 0 && token.weekday < 7) calendar.weekday_mask &= static_cast<std::uint8_t>(~(1u << token.weekday));
                break;
            case GanttExclusionKind::Weekends: calendar.weekday_mask &= static_cast<std::uint8_t>(~weekend); break;
            case GanttExclusionKind::Date:
                // Dropping the date from the excluded list isn't enough, since the weekday mask
                // may still cover it; the included list is what overrides the mask.
                std::erase(calendar.excluded_dates, token.date);
                calendar.included_dates.push_back(token.date);
                break;
            case GanttExclusionKind::Other: break;
        }
    }
    // Weekdays run from 0 to 6, so bit 7 has no meaning and must not make the mask look non-zero
    // to the code that tests it against 0.
    calendar.weekday_mask &= 0x7F;
    return calendar;
}

// Compares days as printed text, so the moment is first moved back to the midnight of its day. It
// prints a date and searches the lists at each call; ExcludedDays does the same test for long
// walks.
bool is_excluded_day(std::int64_t moment, const GanttCalendar& calendar) {
    const std::string day = diagram::gantt::format_iso_datetime(floor_day(moment) * kMsPerDay);
    if (std::find(calendar.included_dates.begin(), calendar.included_dates.end(), day) != calendar.included_dates.end()) {
        return false;
    }
    if ((calendar.weekday_mask >> diagram::gantt::weekday_of(moment)) & 1u) return true;
    return std::find(calendar.excluded_dates.begin(), calendar.excluded_dates.end(), day) !=
           calendar.excluded_dates.end();
}

// Builds the day sets anew at each call, whereas resolve_task_timings builds them once for all its
// tasks.
float task_duration_days(const GanttTask& task, std::string_view anchor, const GanttCalendar& calendar,
                         bool inclusive_end, float start_day) {
    return duration_of(task, anchor, ExcludedDays(calendar), inclusive_end, start_day);
}

// Returns one timing per task in the order of the sections and their tasks, so callers can index
// it with a task's flat position. Both ends are marked known in each entry on return, if need be
// through the fallback.
std::vector<GanttTaskTiming> resolve_task_timings(const GanttDiagramModel& model, std::string_view anchor,
                                                  const GanttCalendar& calendar,
                                                  std::vector<parser::ParseError>* diagnostics) {
    std::vector<const GanttTask*> tasks;
    for (const auto& section : model.sections) {
        for (const GanttTask& task : section.tasks) tasks.push_back(&task);
    }
    std::unordered_map<std::string_view, std::size_t> index_of;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Where two tasks share an id, the later one is the one dependencies refer to. A task
        // without an id can't be referred to.
        if (!tasks[i]->id.empty()) index_of.insert_or_assign(tasks[i]->id, i);
    }
    const ExcludedDays excluded(calendar);
    const bool inclusive = model.inclusive_end_dates;
    std::vector<GanttTaskTiming> timings(tasks.size());
    // Reads start_day from timings, so the start has to be stored before this is called.
    auto duration = [&](std::size_t i) {
        return duration_of(*tasks[i], anchor, excluded, inclusive, timings[i].start_day);
    };
    auto set_start = [&](std::size_t i, float start) {
        timings[i].start_day = start;
        timings[i].start_known = true;
        // A task with an end constraint keeps its end open here, because resolve finds it from the
        // dependencies rather than from the duration.
        if (!tasks[i]->has_end_constraint()) {
            timings[i].end_day = start + duration(i);
            timings[i].end_known = true;
        }
    };
    // The moment a dependency names, when it is known yet.
    auto value_of = [&](const GanttDependency& d) -> std::optional<float> {
        // A dependency without a task name counts from the anchor, so its days become the moment
        // itself.
        if (d.task.empty()) return 0.0f;
        const auto it = index_of.find(d.task);
        if (it == index_of.end()) return std::nullopt;
        const GanttTaskTiming& t = timings[it->second];
        if (d.at_end ? !t.end_known : !t.start_known) return std::nullopt;
        return d.at_end ? t.end_day : t.start_day;
    };
    // Folds value + days over the dependencies constraining `end`; nothing
    // when one is not known yet or there is none.
    auto resolve = [&](const GanttTask& task, ConstrainedEnd end) -> std::optional<float> {
        std::optional<float> out;
        for (const GanttDependency& d : task.dependencies) {
            if (d.constrains != end) continue;
            const auto v = value_of(d);
            // One unknown value holds back the whole result, since a maximum or minimum over the
            // known ones alone could still change.
            if (!v) return std::nullopt;
            const float at = *v + static_cast<float>(d.days);
            // The latest start and the earliest end win: starts at 3 + 0 and 2 + 2 give 4, ends at
            // 5 and 7 give 5.
            out = !out ? at : end == ConstrainedEnd::Start ? std::max(*out, at) : std::min(*out, at);
        }
        return out;
    };

    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const TaskStartKind kind = tasks[i]->start_kind;
        if (kind == TaskStartKind::Date) {
            set_start(i, days_between_dates(anchor, tasks[i]->start_text));
        } else if (kind == TaskStartKind::Fresh || (kind == TaskStartKind::AfterPrevious && i == 0)) {
            // The first task of the chart has no predecessor to follow, so it starts at the anchor
            // like a fresh one.
            set_start(i, 0.0f);
        }
    }
    bool progress = true;
    for (int pass = 0; pass < kMaxPasses && progress; ++pass) {
        progress = false;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            GanttTaskTiming& t = timings[i];
            if (t.start_known && t.end_known) continue;
            if (!t.start_known) {
                if (tasks[i]->start_kind == TaskStartKind::AfterPrevious) {
                    if (i > 0 && timings[i - 1].end_known) {
                        // The previous task is the one before it in the flat list, even across a
                        // section border.
                        set_start(i, timings[i - 1].end_day);
                        progress = true;
                    }
                } else if (const auto start = resolve(*tasks[i], ConstrainedEnd::Start)) {
                    // A negative offset can't move a start before the anchor.
                    set_start(i, std::max(0.0f, *start));
                    progress = true;
                }
            }
            if (!t.end_known) {
                if (const auto end = resolve(*tasks[i], ConstrainedEnd::End)) {
                    t.end_day = *end;
                    t.end_known = true;
                    progress = true;
                }
            }
        }
    }
    // The passes are over, so a start set here doesn't reach the tasks that depend on it; those
    // are open as well and get their own fallback and warning.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        GanttTaskTiming& t = timings[i];
        if (t.start_known && t.end_known) continue;
        if (diagnostics != nullptr) {
            std::string message;
            for (const GanttDependency& d : tasks[i]->dependencies) {
                // An unknown name is a more useful message than the general one, which also covers
                // dependencies that wait for each other.
                if (!d.task.empty() && !index_of.contains(d.task)) {
                    message = "task " + task_name(*tasks[i]) + " depends on unknown task '" + d.task + "'";
                    break;
                }
            }
            if (message.empty()) message = "the dependencies of task " + task_name(*tasks[i]) + " do not resolve";
            message += t.start_known ? "; it ends after its duration" : "; it starts at day 0";
            diagnostics->push_back(layout_warning(std::move(message)));
        }
        if (!t.start_known) {
            t.start_day = 0.0f;
            t.start_known = true;
        }
        if (!t.end_known) {
            // Must follow the fallback for the start, which duration reads.
            t.end_day = t.start_day + duration(i);
            t.end_known = true;
        }
    }
    return timings;
}

}  // namespace diagram::layout::gantt
