#pragma once
// Working days of a PlantUML gantt chart: weekday and date rules, global or
// for one task. Date ranges are kept as ranges, however long.

#include "diagram/gantt/gantt_model.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace diagram::layout::gantt {

inline constexpr std::int64_t kDayMs = 86'400'000;

// The start of the day holding the moment.
std::int64_t day_of(std::int64_t moment) noexcept;

enum class DayStatus : std::uint8_t { Unset = 0, Open = 1, Closed = 2 };

using WeekdayStatus = std::array<DayStatus, 7>;

// Days (day starts) mapped to a value by ranges; a later assignment
// overwrites the days it covers.
class DayRanges {
public:
    void assign(std::int64_t first_day, std::int64_t last_day, DayStatus status);
    std::optional<DayStatus> find(std::int64_t day) const;
    bool contains(std::int64_t day) const { return find(day).has_value(); }
    bool empty() const noexcept { return ranges_.empty(); }
    std::size_t range_count() const noexcept { return ranges_.size(); }

private:
    struct Range {
        std::int64_t last;
        DayStatus status;
    };
    std::map<std::int64_t, Range> ranges_;  // by first day, not overlapping
};

// A date text's day range: `to` empty for one day. Nothing when a text does
// not read or the range runs backwards.
std::optional<std::pair<std::int64_t, std::int64_t>> read_day_range(std::string_view from, std::string_view to);

struct WorkCalendar {
    WeekdayStatus weekday_status{};
    DayRanges day_status;
    std::unordered_map<std::string, DayRanges> task_day_status;
    std::unordered_map<std::string, WeekdayStatus> task_weekday_status;

    void apply_rule(const diagram::gantt::GanttDayState& rule);
    // Global rules only; Unset counts as open.
    DayStatus day_status_of(std::int64_t day) const;
    bool is_open_day(std::int64_t day) const { return day_status_of(day) != DayStatus::Closed; }
    bool is_open_for_task(const std::string& task_id, std::int64_t day) const;
};

WorkCalendar build_work_calendar(const diagram::gantt::GanttDiagramModel& model);
int open_days_per_week(const WeekdayStatus& status) noexcept;

}  // namespace diagram::layout::gantt
