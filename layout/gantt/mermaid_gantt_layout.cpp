/*
 * Lays out a Mermaid Gantt chart and also holds compute_gantt_layout, which sends each model to
 * the layout for its dialect. The timings come first, because the latest end sets the span that is
 * fitted into the configured width. That gives a GanttTimeScale, from which the axis, excluded-day
 * bands, bars, marker lines and today offset take their positions. One running y places the rows
 * group by group, and its final value sets the bottom of the grid.
 */
#include "diagram/gantt/gantt_dates.hpp"
#include "layout/gantt/gantt_axis.hpp"
#include "layout/gantt/gantt_bars.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"
#include "layout/gantt/gantt_timing.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::layout::gantt {
namespace {

// One millisecond in days: the smallest span, so the scale never divides by zero.
constexpr float kMinSpanDays = 1.1574074e-8f;
// Beyond this many days a day column is far narrower than a pixel; such
// charts get no excluded-day bands rather than one band per day.
constexpr float kMaxBandedDays = 100'000.0f;

// Without a named group there is no label column and the chart starts at x 0. Otherwise the widest
// name gets padding on both sides: a name of 80 with padding 8 asks for 96, and the configured
// minimum applies below that.
float label_column_width(const std::vector<GanttRowGroup>& groups, const GanttLayoutConfig& config) {
    float widest = 0.0f;
    bool named = false;
    for (const GanttRowGroup& group : groups) {
        if (group.name.empty()) continue;
        named = true;
        widest = std::max(widest, text_width(name_metrics(config), group.name));
    }
    return named ? std::max(config.min_label_column_width, widest + 2 * config.label_column_padding) : 0.0f;
}

void add_excluded_day_bands(GanttLayoutResult& result, const GanttTimeScale& scale, std::string_view anchor,
                            const GanttCalendar& calendar) {
    if (calendar.weekday_mask == 0 && calendar.excluded_dates.empty()) return;
    // Written as a negation so that a NaN span is turned away too.
    if (!(scale.span_days <= kMaxBandedDays)) return;
    const std::int64_t start = diagram::gantt::parse_iso_datetime(anchor).value_or(0);
    // Only whole days are tested: a span of 3.7 covers days 0, 1 and 2.
    const auto whole_days = static_cast<std::int64_t>(scale.span_days);
    for (std::int64_t i = 0; i < whole_days; ++i) {
        if (!is_excluded_day(start + i * diagram::gantt::kMsPerDay, calendar)) continue;
        result.excluded_day_bands.push_back(
            {scale.origin_x + static_cast<float>(i) * scale.px_per_day, scale.px_per_day});
    }
}

}  // namespace

GanttLayoutResult compute_mermaid_gantt_layout(const diagram::gantt::GanttDiagramModel& model,
                                               const GanttLayoutConfig& config, std::string_view today) {
    GanttLayoutResult result;
    const std::string anchor = gantt_anchor_date(model);
    const GanttCalendar calendar = build_gantt_calendar(model);
    const std::vector<GanttTaskTiming> timings = resolve_task_timings(model, anchor, calendar, &result.diagnostics);
    // Tasks flagged vert get no row; they are drawn as marker lines further down. They still have
    // an entry in timings.
    const std::vector<GanttRowGroup> groups = group_gantt_rows(
        model, config.group_by_resource, [](const diagram::gantt::GanttTask& task, std::uint64_t) { return !task.vert; });

    float span_days = 0.0f;
    for (const GanttTaskTiming& t : timings) span_days = std::max(span_days, t.end_day);
    // A chart whose ends all lie at day 0 would otherwise divide by zero in px_per_day.
    if (!(span_days > kMinSpanDays)) span_days = kMinSpanDays;

    const float label_width = label_column_width(groups, config);
    GanttTimeScale scale;
    scale.origin_x = label_width;
    // The days share what the label column and margin leave: width 1000, label 100, margin 50 and
    // 10 days give 85 px a day, and right_x comes back to 850 + 100 + 50 = 1000.
    scale.px_per_day = (config.total_width - label_width - config.right_margin) / span_days;
    scale.span_days = span_days;
    scale.right_x = span_days * scale.px_per_day + label_width + config.right_margin;

    result.px_per_day = scale.px_per_day;
    result.origin_x = scale.origin_x;
    result.chart_right = scale.right_x;
    result.milestone_half_size = config.milestone_half_size;
    result.tick_label_width = config.tick_label_width;
    result.title_box = {0.0f, 0.0f, result.chart_right, config.title_height};
    result.axis_label_y = config.title_height + 2;
    result.grid_top = config.grid_top;

    result.axis_ticks = build_time_axis(scale, anchor, model);
    add_excluded_day_bands(result, scale, anchor, calendar);

    float y = config.grid_top + config.axis_height;
    for (const GanttRowGroup& group : groups) {
        GanttSectionLayout section;
        section.name = group.name;
        const float top = y;
        for (const GanttTaskRef& ref : group.tasks) {
            // global_index counts all tasks of the model, including those without a row, so it
            // fits timings whatever the grouping.
            const GanttTaskTiming& timing = timings[static_cast<std::size_t>(ref.global_index)];
            GanttBarLayout bar =
                make_bar_layout(*ref.task, timing.start_day, timing.end_day, scale, config, &result.min_x, y);
            bar.display_label = bar.name;
            section.bars.push_back(std::move(bar));
            y += config.row_height + config.row_gap;
        }
        // y already stands past the last row and its gap, so the boxes include that gap. The
        // section gap is added after them and stays outside.
        if (!group.name.empty()) section.label_box = {0.0f, top, label_width, y - top};
        section.band_box = {0.0f, top, result.chart_right, y - top};
        result.sections.push_back(std::move(section));
        y += config.section_gap;
    }

    // Walks the model again because the groups left the vert tasks out. The index has to advance
    // for each task, drawn or not, to stay in step with timings.
    std::size_t index = 0;
    for (const auto& section : model.sections) {
        for (const auto& task : section.tasks) {
            if (task.vert) {
                result.marker_lines.push_back({scale.origin_x + scale.px_per_day * timings[index].start_day, task.label});
            }
            ++index;
        }
    }

    if (model.today_marker_visible && diagram::gantt::parse_iso_datetime(today)) {
        const float d = days_between_dates(anchor, today);
        // A day outside the chart leaves the offset unset.
        if (d >= 0 && d <= span_days) result.today_offset_days = d;
    }
    result.grid_bottom = y + config.bottom_margin;
    result.grid_bottom_lines = result.grid_bottom;
    return result;
}

// A model without sections gives a default-made, empty layout and never reaches the dialect code.
GanttLayoutResult compute_gantt_layout(const diagram::gantt::GanttDiagramModel& model, const GanttLayoutConfig& config,
                                       std::string_view today) {
    if (model.sections.empty()) return {};
    if (model.is_plantuml()) return compute_plantuml_gantt_layout(model, config, today);
    return compute_mermaid_gantt_layout(model, config, today);
}

}  // namespace diagram::layout::gantt
