/*
 * Replays a Gantt model's statements in source order and works out each task's start and end,
 * along with the day range to draw, hidden tasks, resource loads and separator days. Statements
 * become events sorted by ordinal, and replaying one updates a task's constraints, the calendar or
 * a resource's days off. A task is placed lazily, when another statement refers to it or when the
 * replay is over, so its position reflects the rules read up to that moment. The final pass over
 * the placed spans must come last, as it reads every span. Instants are in milliseconds, while
 * durations are in seconds.
 */
#include "layout/gantt/puml_schedule.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace diagram::layout::gantt {
namespace {

using diagram::gantt::ConstrainedEnd;
using diagram::gantt::DurationUnit;
using diagram::gantt::GanttDayState;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttResourceOff;
using diagram::gantt::GanttTask;

// Upper bound on the day-by-day searches of one placement, so a calendar with no open day still
// ends the loop.
constexpr int kMaxPlacementSteps = 9'999;
// Caps a positive offset from a task or named day, and also the days stepped through while
// counting working days.
constexpr std::int64_t kMaxOffsetDays = 3'650;
// Resource loads are counted over at most this many days of one task.
constexpr std::int64_t kMaxLoadDays = 36'600;
constexpr std::int64_t kOneDaySeconds = 86'400;

// The numeric values play no part in replay order, which comes from the ordinals alone.
enum class EventKind : std::uint8_t {
    Duration = 0,
    StartAt = 1,
    EndAt = 2,
    HappensAt = 3,
    TaskChanged = 4,
    CalendarRule = 5,
    ResourceOff = 6,
    Separator = 7,
};

// For start, end and happens events, a non-null dependency is resolved during replay and date is
// used otherwise. The pointers refer into the model. Calendar, resource and separator events leave
// task at 0, which means nothing for them.
struct ScheduleEvent {
    EventKind kind = EventKind::TaskChanged;
    std::int32_t ordinal = 0;
    std::size_t task = 0;
    const GanttDependency* dependency = nullptr;
    std::int64_t date = 0;
    const GanttDayState* rule = nullptr;
    const GanttResourceOff* off = nullptr;
};

// NaN becomes 0 and huge amounts are clamped, because casting an out-of-range double to an integer
// is undefined. Fractions are cut towards zero, so 1.5 gives 1.
std::int64_t whole(double amount) noexcept {
    if (!(amount == amount)) return 0;
    return static_cast<std::int64_t>(std::clamp(amount, -1e12, 1e12));
}

// Holds pointers and string views into the model, which must outlive the context and stay
// unchanged. tasks_ and schedules_ share one index, which is also the index of the output spans.
class ScheduleContext {
public:
    explicit ScheduleContext(const GanttDiagramModel& model) : model_(model) {
        project_start_ms_ = project_start_day(model);
        for (const auto& section : model.sections) {
            for (const GanttTask& task : section.tasks) tasks_.push_back(&task);
        }
        schedules_.resize(tasks_.size());
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            // try_emplace keeps the first task when an id is repeated, so references go to that
            // one. Tasks without an id cannot be referred to.
            if (!tasks_[i]->id.empty()) index_by_id_.try_emplace(tasks_[i]->id, i);
            // Every task begins with two constraints, project start and one day of work, so it can
            // be placed even if no statement gives it dates.
            schedules_[i].constraints = {{ConstraintKind::Start, project_start_ms_},
                                         {ConstraintKind::Duration, kOneDaySeconds}};
        }
    }

    PumlSchedule run() {
        for (const ScheduleEvent& e : collect_events()) replay(e);
        // With the highest ordinal as the current one, tasks placed from here on see all their
        // resources and pauses. Tasks that are already resolved keep the position they got during
        // the replay.
        current_ordinal_ = std::numeric_limits<std::int32_t>::max();
        PumlSchedule out;
        out.has_project_start = !model_.project_start.empty();
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            if (!schedules_[i].resolved) place_task(i);
            out.task_spans.push_back({schedules_[i].start, schedules_[i].end});
        }
        summarise(out);
        return out;
    }

private:
    std::vector<ScheduleEvent> collect_events() const {
        std::vector<ScheduleEvent> events;
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            const GanttTask& t = *tasks_[i];
            if (!t.duration.empty()) events.push_back({EventKind::Duration, t.duration_ordinal, i});
            if (t.start_kind == diagram::gantt::TaskStartKind::Date) {
                if (const auto m = diagram::gantt::parse_iso_datetime(t.start_text)) {
                    const EventKind kind = t.milestone() ? EventKind::HappensAt : EventKind::StartAt;
                    events.push_back({kind, t.start_ordinal, i, nullptr, *m});
                }
            }
            if (const auto m = diagram::gantt::parse_iso_datetime(t.end_text)) {
                // A written end date includes that day, so it is stored as the following midnight:
                // an end on the 5th becomes the 6th at 00:00.
                events.push_back({EventKind::EndAt, t.end_ordinal, i, nullptr, day_of(*m) + kDayMs});
            }
            for (const GanttDependency& d : t.dependencies) {
                const EventKind kind = d.happens                              ? EventKind::HappensAt
                                       : d.constrains == ConstrainedEnd::End ? EventKind::EndAt
                                                                             : EventKind::StartAt;
                events.push_back({kind, d.ordinal, i, &d});
            }
            // Resources and pauses carry no value in their event. Replaying one just marks the
            // task for placement again, and the data is read from the task by ordinal.
            for (const auto& r : t.resources) events.push_back({EventKind::TaskChanged, r.ordinal, i});
            for (const auto& p : t.pauses) events.push_back({EventKind::TaskChanged, p.ordinal, i});
        }
        for (const GanttDayState& rule : model_.day_states) {
            events.push_back({EventKind::CalendarRule, rule.ordinal, 0, nullptr, 0, &rule});
        }
        for (const GanttResourceOff& off : model_.resource_off_days) {
            events.push_back({EventKind::ResourceOff, off.ordinal, 0, nullptr, 0, nullptr, &off});
        }
        for (const GanttDependency& s : model_.separators) events.push_back({EventKind::Separator, s.ordinal, 0, &s});
        // The sort must be stable: events with equal ordinals keep the order in which they were
        // collected, task events before calendar rules.
        std::stable_sort(events.begin(), events.end(),
                         [](const ScheduleEvent& a, const ScheduleEvent& b) { return a.ordinal < b.ordinal; });
        return events;
    }

    // Task events fall through to the end and clear resolved, so the task is placed afresh at its
    // next use. Calendar, resource and separator events return early: they leave placed tasks
    // where they are, and s may be null for them when there are no tasks.
    void replay(const ScheduleEvent& e) {
        current_ordinal_ = e.ordinal;
        TaskSchedule* s = e.task < schedules_.size() ? &schedules_[e.task] : nullptr;
        auto value = [&]() -> std::optional<std::int64_t> {
            return e.dependency != nullptr ? resolve_reference(*e.dependency) : std::optional(e.date);
        };
        switch (e.kind) {
            case EventKind::Duration: set(*s, ConstraintKind::Duration, duration_seconds(*tasks_[e.task])); break;
            case EventKind::StartAt:
                if (const auto v = value()) set(*s, ConstraintKind::Start, later_start(*s, *v));
                break;
            case EventKind::EndAt:
                if (auto v = value()) {
                    // An offset from the project start names a day that the task includes, so the
                    // end moves to the next midnight: an offset of 3 days gives project start plus
                    // 4 days. The end of a task or named range is already exclusive.
                    if (e.dependency != nullptr && e.dependency->task.empty()) *v += kDayMs;
                    set(*s, ConstraintKind::End, *v);
                }
                break;
            case EventKind::HappensAt:
                set(*s, ConstraintKind::Duration, kOneDaySeconds);
                if (auto v = value()) {
                    // The referenced end is exclusive, so one day is taken off to land on the last
                    // day itself: a task ending Saturday 00:00 puts the event on Friday.
                    if (e.dependency != nullptr && !e.dependency->task.empty() && e.dependency->at_end) *v -= kDayMs;
                    set(*s, ConstraintKind::Start, later_start(*s, *v));
                }
                break;
            case EventKind::TaskChanged: break;
            case EventKind::CalendarRule: calendar_.apply_rule(*e.rule); return;
            case EventKind::ResourceOff:
                if (const auto range = read_day_range(e.off->from, e.off->to)) {
                    off_days_[e.off->resource].assign(range->first, range->second, DayStatus::Closed);
                }
                return;
            case EventKind::Separator:
                // The separator is fixed at this point of the replay, so statements further on
                // that move the referenced task do not move it.
                if (const auto v = resolve_reference(*e.dependency)) separator_days_.push_back(day_of(*v));
                return;
        }
        // Only this task is marked. Others that took a date from it hold a copied value and do not
        // follow the change.
        s->resolved = false;
    }

    // A new start can only push the task later while a start constraint is held. The initial one
    // is the project start, so an earlier date is raised to it. Once that constraint has been
    // dropped, the value is taken as it is.
    static std::int64_t later_start(const TaskSchedule& s, std::int64_t v) {
        for (const TaskConstraint& c : s.constraints) {
            if (c.kind == ConstraintKind::Start) return std::max(c.value, v);
        }
        return v;
    }

    // Keeps the two most recently set kinds, newest last, and drops the oldest. From {Start,
    // Duration}, setting End leaves {Duration, End}, so the task is laid out backwards. Setting
    // Start after that leaves {End, Start}, and the duration no longer counts.
    static void set(TaskSchedule& s, ConstraintKind kind, std::int64_t value) {
        std::erase_if(s.constraints, [&](const TaskConstraint& c) { return c.kind == kind; });
        s.constraints.push_back({kind, value});
        if (s.constraints.size() == 3) s.constraints.erase(s.constraints.begin());
    }

    // Runs when the duration statement is replayed, so a week is worth the open weekdays known by
    // then: with five open days, 2 weeks are 10 days of work. Months count as 30 days and years as
    // 365.
    std::int64_t duration_seconds(const GanttTask& t) const {
        std::int64_t seconds = 0;
        for (const auto& part : t.duration) {
            const std::int64_t n = whole(part.amount);
            switch (part.unit) {
                case DurationUnit::Millisecond: seconds += n / 1000; break;
                case DurationUnit::Second: seconds += n; break;
                case DurationUnit::Minute: seconds += n * 60; break;
                case DurationUnit::Hour: seconds += n * 3'600; break;
                case DurationUnit::Day: seconds += n * kOneDaySeconds; break;
                case DurationUnit::Week: seconds += n * open_days_per_week(calendar_.weekday_status) * kOneDaySeconds; break;
                case DurationUnit::Month: seconds += n * 2'592'000; break;
                case DurationUnit::Year: seconds += n * 31'536'000; break;
            }
        }
        return seconds;
    }

    // Places the referenced task first if it is unresolved. Placement reads stored constraints and
    // never resolves references, so tasks that refer to each other cannot recurse. An unknown name
    // gives nullopt, and the caller then leaves the start or end constraint alone.
    std::optional<std::int64_t> resolve_reference(const GanttDependency& d) {
        const std::int64_t count =
            static_cast<std::int64_t>(d.weeks) * open_days_per_week(calendar_.weekday_status) + d.days;
        if (d.task.empty()) return project_start_ms_ + count * kDayMs;
        std::int64_t value = 0;
        // Task ids take precedence over named days with the same name.
        if (const auto it = index_by_id_.find(d.task); it != index_by_id_.end()) {
            if (!schedules_[it->second].resolved) place_task(it->second);
            value = d.at_end ? schedules_[it->second].end : schedules_[it->second].start;
        } else if (const auto range = named_range(d.task)) {
            value = d.at_end ? range->second + kDayMs : range->first;
        } else {
            return std::nullopt;
        }
        if (count < 0) {
            value += count * kDayMs;
        } else if (count > 0 && d.working_days) {
            // Steps one day at a time and counts days that are not closed. From Friday with a
            // closed weekend, a count of 2 passes Saturday and Sunday, counts Monday and lands on
            // Tuesday.
            for (std::int64_t counted = 0, steps = 0; counted < count && steps < kMaxOffsetDays; ++steps) {
                value += kDayMs;
                if (calendar_.day_status_of(day_of(value)) != DayStatus::Closed) ++counted;
            }
        } else if (count > 0) {
            value += std::min(count, kMaxOffsetDays) * kDayMs;
        }
        return value;
    }

    // Entries sharing a name, ignoring ASCII case, are merged into one range from the earliest
    // first day to the latest last day, including gaps between them. Entries whose range cannot be
    // read are skipped.
    std::optional<std::pair<std::int64_t, std::int64_t>> named_range(std::string_view name) const {
        const std::string wanted = puml::lowercase_copy(name);
        std::optional<std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& named : model_.named_days) {
            if (puml::lowercase_copy(named.name) != wanted) continue;
            const auto range = read_day_range(named.from, named.to);
            if (!range) continue;
            out = out ? std::pair{std::min(out->first, range->first), std::max(out->second, range->second)} : *range;
        }
        return out;
    }

    // A pause's day: a weekday (0..6), or a day start.
    struct Pause {
        int weekday = -1;
        std::int64_t day = 0;
    };

    // Without all, pauses written after the statement being replayed are left out. Text that is
    // neither a weekday nor a date is dropped.
    std::vector<Pause> pauses_of(const GanttTask& t, bool all) const {
        std::vector<Pause> out;
        for (const auto& p : t.pauses) {
            if (!all && p.ordinal > current_ordinal_) continue;
            if (const int w = diagram::gantt::weekday_index(p.day); w >= 0) {
                out.push_back({w, 0});
            } else if (const auto m = diagram::gantt::parse_iso_datetime(p.day)) {
                out.push_back({-1, day_of(*m)});
            }
        }
        return out;
    }

    static bool paused(const std::vector<Pause>& pauses, std::int64_t day) {
        return std::any_of(pauses.begin(), pauses.end(), [&](const Pause& p) {
            return p.weekday >= 0 ? p.weekday == diagram::gantt::weekday_of(day) : p.day == day;
        });
    }

    bool resource_off(const std::string& resource, std::int64_t day) const {
        const auto it = off_days_.find(resource);
        return it != off_days_.end() && it->second.contains(day);
    }

    // Percentage of full speed on that day. A task without resources runs at 100. Otherwise the
    // loads of resources known so far and not off are added up, so two at 100 give 200 and halve
    // the time needed.
    std::int64_t day_load(const GanttTask& t, std::int64_t day) const {
        if (t.resources.empty()) return 100;
        std::int64_t load = 0;
        for (const auto& r : t.resources) {
            if (r.ordinal <= current_ordinal_ && !resource_off(r.resource, day)) load += r.load_percent;
        }
        return load;
    }

    void place_task(std::size_t i) {
        const GanttTask& t = *tasks_[i];
        TaskSchedule& s = schedules_[i];
        std::optional<std::int64_t> start, end, duration;
        for (const TaskConstraint& c : s.constraints) {
            (c.kind == ConstraintKind::Start ? start : c.kind == ConstraintKind::End ? end : duration) = c.value;
        }
        const std::vector<Pause> pauses = pauses_of(t, false);
        // Requiring a load of at least 1 also protects the walks, which divide by the load on each
        // working day.
        auto working = [&](std::int64_t day) {
            return calendar_.is_open_for_task(t.id, day) && !paused(pauses, day) && day_load(t, day) >= 1;
        };
        // Work is measured in percent-seconds. Two days are 172,800 s * 100 = 17,280,000; at 50%
        // load a day supplies 4,320,000, so the task spans four working days.
        const std::int64_t work = duration ? *duration * 100 : kOneDaySeconds * 100;
        std::int64_t from = start.value_or(0);
        std::int64_t to = end.value_or(0);
        // Two of the three constraint kinds are always held, so at least one of start and end is
        // set here.
        if (start && end) {
            // Both given: the span as written.
        } else if (start) {
            to = work < 1 ? from : walk_forward(t, from, work, working);
        } else if (end) {
            from = work < 1 ? to : walk_backward(t, to, work, working);
        }
        if (!t.milestone()) {
            // Moves the start by whole days to the first day the task can work on, keeping its
            // time of day. For a one-day task set on a closed Saturday, the walk has already ended
            // it on Tuesday 00:00, and the start now moves to Monday. If no such day turns up, the
            // start stays put.
            for (int k = 0; k < kMaxPlacementSteps - 1; ++k) {
                const std::int64_t candidate = from + k * kDayMs;
                const std::int64_t day = day_of(candidate);
                if (calendar_.is_open_for_task(t.id, day) && !paused(pauses, day) &&
                    (t.resources.empty() || day_load(t, day) != 0)) {
                    from = candidate;
                    break;
                }
            }
            // A start moved onto a working day never passes its end.
            to = std::max(to, from);
        }
        s.start = from;
        s.end = to;
        s.resolved = true;
    }

    // A task that never finds a working day takes its work at full load in
    // calendar days, rather than the whole walk.
    template <class Working>
    std::int64_t walk_forward(const GanttTask& t, std::int64_t cur, std::int64_t work, Working& working) const {
        const std::int64_t begin = cur;
        for (int step = 0; step < kMaxPlacementSteps; ++step) {
            const std::int64_t day = day_of(cur);
            const std::int64_t next = day + kDayMs;
            if (working(day)) {
                const std::int64_t load = day_load(t, day);
                const std::int64_t worked = load * ((next - cur) / 1000);
                // The comparison includes equality, so work that exactly fills a day ends at that
                // day's closing midnight and does not spill over to the next working day.
                if (worked >= work) return cur + (work / load) * 1000;
                work -= worked;
            }
            cur = next;
        }
        return begin + (work / 100) * 1000;
    }

    template <class Working>
    std::int64_t walk_backward(const GanttTask& t, std::int64_t cur, std::int64_t work, Working& working) const {
        const std::int64_t finish = cur;
        for (int step = 0; step < kMaxPlacementSteps; ++step) {
            std::int64_t day = day_of(cur);
            // The end is exclusive, so at midnight the day to use up is the one before. This also
            // moves the walk back after each step, since cur is then a day start.
            if (day == cur) day -= kDayMs;
            if (working(day)) {
                const std::int64_t load = day_load(t, day);
                const std::int64_t worked = load * ((cur - day) / 1000);
                if (worked >= work) return cur - (work / load) * 1000;
                work -= worked;
            }
            cur = day;
        }
        return finish - (work / 100) * 1000;
    }

    void summarise(PumlSchedule& out) const {
        out.first_day = project_start_ms_;
        out.last_day = project_start_ms_;
        if (!out.task_spans.empty()) {
            out.last_day = std::numeric_limits<std::int64_t>::min();
            // Going back one second turns the exclusive end into the last day covered: Tuesday
            // 00:00 gives Monday.
            for (const TaskSpan& span : out.task_spans) out.last_day = std::max(out.last_day, day_of(span.end - 1000));
            auto raise = [&](std::string_view from, std::string_view to) {
                if (const auto range = read_day_range(from, to)) out.last_day = std::max(out.last_day, range->second);
            };
            for (const auto& c : model_.coloured_days) {
                // Entries for a weekday have no dates of their own, so only dated ones can extend
                // the chart.
                if (c.weekday < 0) raise(c.from, c.to);
            }
            for (const auto& n : model_.named_days) raise(n.from, n.to);
        }
        out.hidden_tasks.assign(out.task_spans.size(), false);
        const auto print_from = diagram::gantt::parse_iso_datetime(model_.print_from);
        const auto print_to = diagram::gantt::parse_iso_datetime(model_.print_to);
        // A print range needs both ends to be readable, and then replaces the computed days even
        // where tasks lie outside it.
        if (print_from && print_to) {
            out.first_day = day_of(*print_from);
            out.last_day = day_of(*print_to);
            for (std::size_t i = 0; i < out.task_spans.size(); ++i) {
                const TaskSpan& span = out.task_spans[i];
                // A task that fills the first printed day ends 86,400,000 ms after its start, 1 ms
                // beyond the limit, and stays visible; an earlier end hides it. A start at the
                // midnight after the last printed day is hidden too.
                out.hidden_tasks[i] = out.first_day >= span.end - 86'399'999 || span.start > out.last_day + 86'399'000;
            }
        }
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            const GanttTask& t = *tasks_[i];
            const TaskSpan& span = out.task_spans[i];
            if (t.resources.empty()) continue;
            // The whole diagram has been read by now, so all pauses count, whatever their ordinal.
            const std::vector<Pause> pauses = pauses_of(t, true);
            for (const auto& r : t.resources) {
                ResourceLoad& load = find_or_add_resource_load(out.resource_loads, r.resource);
                std::int64_t days = 0;
                // Counts only days that lie fully inside the span: Monday 00:00 to Wednesday 00:00
                // adds Monday and Tuesday. A day the task enters partway is skipped by the check
                // against span.start.
                for (std::int64_t d = day_of(span.start); d < span.end - 86'399'999 && days < kMaxLoadDays;
                     d += kDayMs, ++days) {
                    if (d < span.start || paused(pauses, d) || resource_off(r.resource, d)) continue;
                    load.load_by_day[d] += r.load_percent;
                }
            }
        }
        // Gives resources that have days off but no task an entry as well, with no load.
        for (const auto& off : model_.resource_off_days) find_or_add_resource_load(out.resource_loads, off.resource);
        out.separator_days = separator_days_;
        if (const auto today = diagram::gantt::parse_iso_datetime(model_.today)) {
            out.today = day_of(*today);
            out.has_today = true;
        }
    }

    const GanttDiagramModel& model_;
    std::int64_t project_start_ms_ = 0;
    std::vector<const GanttTask*> tasks_;
    std::vector<TaskSchedule> schedules_;
    std::unordered_map<std::string_view, std::size_t> index_by_id_;
    WorkCalendar calendar_;
    // Filled as the replay goes, so a placement sees only the days off declared before it.
    std::unordered_map<std::string, DayRanges> off_days_;
    std::vector<std::int64_t> separator_days_;
    // Ordinal of the statement being replayed; resources and pauses with a higher one are ignored
    // during placement.
    std::int32_t current_ordinal_ = 0;
};

}  // namespace

// Midnight of the project start day, or 0 when the model has no readable start.
std::int64_t project_start_day(const GanttDiagramModel& model) {
    if (const auto m = diagram::gantt::parse_iso_datetime(model.project_start)) return day_of(*m);
    return 0;
}

// Linear search that keeps resources in order of first appearance. The returned reference points
// into the vector, so a later call that adds an entry may invalidate it.
ResourceLoad& find_or_add_resource_load(std::vector<ResourceLoad>& loads, std::string_view name) {
    for (ResourceLoad& load : loads) {
        if (load.name == name) return load;
    }
    return loads.emplace_back(ResourceLoad{std::string(name), {}});
}

PumlSchedule schedule_plantuml_gantt(const GanttDiagramModel& model) { return ScheduleContext(model).run(); }

namespace puml {

// Changes only ASCII letters and leaves other bytes alone, so accented letters still differ by
// case.
std::string lowercase_copy(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace puml

}  // namespace diagram::layout::gantt
