#pragma once
// Time axis ticks of the Mermaid gantt layout: an interval chosen for about
// ten ticks, or the chart's own, on calendar boundaries.

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace diagram::layout::gantt {

struct TickInterval {
    diagram::gantt::DurationUnit unit = diagram::gantt::DurationUnit::Day;
    std::int32_t count = 1;

    friend bool operator==(const TickInterval&, const TickInterval&) = default;
};

inline constexpr std::size_t kMaxAxisTicks = 10'000;

// "<n><unit>": n without a leading zero, unit "millisecond" .. "month".
std::optional<TickInterval> parse_tick_interval(std::string_view text);
// The interval about a tenth of the span long, by ratio.
TickInterval automatic_tick_interval(std::int64_t span_ms);
std::vector<GanttAxisTick> build_time_axis(const GanttTimeScale& scale, std::string_view anchor,
                                           const diagram::gantt::GanttDiagramModel& model);

}  // namespace diagram::layout::gantt
