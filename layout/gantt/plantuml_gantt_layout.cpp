/*
 * Lays out a PlantUML Gantt chart from a finished schedule. The task table is measured first,
 * because its width is where the time axis begins; header rows and named days then fix the top of
 * the grid, and place_plantuml_rows stacks the bars from there. Links, table rows and bars all
 * follow the order of the same groups, so one position means the same row in each. Resource loads
 * and the footer come last, since they start where the rows end.
 */
#include "diagram/css_color.hpp"
#include "diagram/gantt/gantt_dates.hpp"
#include "layout/gantt/gantt_bars.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"
#include "layout/gantt/puml_rows.hpp"
#include "layout/gantt/puml_texts.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace diagram::layout::gantt {
namespace {

using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttTask;
using puml::TaskColumn;

constexpr float kColumnGap = 10.0f;
constexpr float kUntitledTop = 8.0f;
// The axis never runs longer than this many days (about a century): one
// scale cell, grid line and colour test a day beyond that is no chart.
constexpr std::int64_t kMaxAxisDays = 36'600;

std::optional<glm::vec4> visible(std::string_view text) { return parse_visible_colour(text); }

// A colour text may hold fill and outline split by a slash: "red/blue" fills red and outlines
// blue, while "red" sets only the fill and leaves the outline unset. A deleted task ignores its
// colour and is white with a black outline.
void colour_bar(const GanttTask& task, GanttBarLayout& bar) {
    if (task.deleted) {
        bar.fill_colour = glm::vec4{1, 1, 1, 1};
        bar.stroke_colour = glm::vec4{0, 0, 0, 1};
        return;
    }
    const std::string_view colour = task.colour;
    const std::size_t slash = colour.find('/');
    bar.fill_colour = visible(colour.substr(0, slash));
    bar.stroke_colour = slash == std::string_view::npos ? std::nullopt : visible(colour.substr(slash + 1));
}

// Fills one table row per bar, in group order, and widens each column to its widest header or
// cell. The row centres stay open until the bars are placed.
void add_task_table(const GanttDiagramModel& model, const PumlSchedule& schedule,
                    const std::vector<GanttRowGroup>& groups, const ITextMetrics& metrics, GanttLayoutResult& result) {
    const std::vector<TaskColumn> columns = diagram::gantt::visible_task_columns(model);
    if (columns.empty()) return;
    std::vector<float> widths;
    for (TaskColumn c : columns) {
        result.table_headers.push_back(puml::column_header_text(model, c));
        widths.push_back(text_width(metrics, result.table_headers.back()));
    }
    for (const GanttRowGroup& group : groups) {
        for (const GanttTaskRef& ref : group.tasks) {
            GanttTableRow& row = result.table_rows.emplace_back();
            const TaskSpan& span = schedule.task_spans[static_cast<std::size_t>(ref.global_index)];
            for (std::size_t i = 0; i < columns.size(); ++i) {
                row.cells.push_back(puml::column_cell_text(model, schedule, columns[i], *ref.task, span));
                widths[i] = std::max(widths[i], text_width(metrics, row.cells.back()));
            }
        }
    }
    // Holds one x more than there are columns; the last is the table's full width. Text widths of
    // 40 and 60 give 0, 50 and 120.
    result.table_column_xs.push_back(0.0f);
    for (float w : widths) result.table_column_xs.push_back(result.table_column_xs.back() + w + kColumnGap);
}

// Turns dependencies into links between bars, numbered by their place in the groups. The numbers
// are collected in a first walk, so that a task can link to one that stands below it. If an id
// occurs on several bars, the last one is used as the source.
void add_links(const std::vector<GanttRowGroup>& groups, GanttLayoutResult& result) {
    std::unordered_map<std::string_view, std::uint64_t> index_of;
    std::uint64_t flat = 0;
    for (const GanttRowGroup& group : groups) {
        for (const GanttTaskRef& ref : group.tasks) {
            if (!ref.task->id.empty()) index_of.insert_or_assign(ref.task->id, flat);
            ++flat;
        }
    }
    flat = 0;
    for (const GanttRowGroup& group : groups) {
        for (const GanttTaskRef& ref : group.tasks) {
            const std::size_t first_of_task = result.links.size();
            for (const auto& d : ref.task->dependencies) {
                // A dependency without a task name has no source bar to draw from.
                if (d.task.empty() || d.happens) continue;
                const auto it = index_of.find(d.task);
                // Unknown ids and tasks without a bar end here, as neither was numbered.
                if (it == index_of.end()) continue;
                const bool to_end = d.constrains == diagram::gantt::ConstrainedEnd::End;
                // Looks only at the links added for this bar. A second dependency on the same
                // source bar and the same target side is dropped, so the first one's style counts.
                const bool seen = std::any_of(result.links.begin() + static_cast<std::ptrdiff_t>(first_of_task),
                                              result.links.end(), [&](const GanttDependencyLink& l) {
                                                  return l.from_bar == it->second && l.to_end == to_end;
                                              });
                if (seen) continue;
                const GanttLinkStyle style = parse_link_style(d.link_style);
                result.links.push_back({it->second, flat, style.colour, style.dashed, d.at_end, to_end});
            }
            ++flat;
        }
    }
}

}  // namespace

// Stacks group titles and bars downward from y, and returns the bottom together with one row
// centre per bar. Sections are appended to result; timings are read by global index, while centres
// are pushed in group order.
PumlRowsResult place_plantuml_rows(const GanttDiagramModel& model, const std::vector<GanttRowGroup>& groups,
                                   const std::vector<GanttTaskTiming>& timings, const GanttTimeScale& scale,
                                   const PumlTimeAxis& axis, float y, const GanttLayoutConfig& config,
                                   GanttLayoutResult& result) {
    const ITextMetrics& metrics = name_metrics(config);
    const float pitch = config.row_height + config.row_gap;
    // Only the horizontal extent is known at this point; top and height are filled in once the
    // rows of the resource's group are placed.
    std::unordered_map<std::string, std::vector<ui2::Rect>> off_spans;
    if (config.group_by_resource) {
        for (const auto& off : model.resource_off_days) {
            const auto from = diagram::gantt::parse_iso_datetime(off.from);
            // An off period without an end is the single day it starts on.
            const auto to = diagram::gantt::parse_iso_datetime(off.to.empty() ? off.from : off.to);
            if (!from || !to) continue;
            const float left = std::max(axis.x_of(*from), axis.x0);
            // The end day belongs to the period, hence the extra day: the same day in from and to
            // gives a span one day wide. The span is then cut to the axis, and one that lies
            // wholly outside is dropped because left is no longer below right.
            const float right = std::min(axis.x_of(*to + kDayMs), axis.right_x());
            if (left < right) off_spans[off.resource].push_back({left, 0, right - left, 0});
        }
    }
    PumlRowsResult out;
    std::unordered_map<std::string, float> row_of_id;
    float cursor = y + config.row_gap;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GanttRowGroup& group = groups[i];
        GanttSectionLayout section;
        section.name = group.name;
        // A first group without a name has no title row, so an ungrouped chart starts directly
        // with its bars.
        if (i > 0 || !group.name.empty()) {
            result.section_titles.push_back({cursor + 0.5f * config.row_height, group.name, text_width(metrics, group.name)});
            cursor += pitch;
        }
        const float group_top = cursor;
        for (const GanttTaskRef& ref : group.tasks) {
            const GanttTask& task = *ref.task;
            float row_top = cursor;
            bool shared = false;
            if (!task.same_row_as.empty()) {
                // Only rows placed so far can be found, so a task that names a later or unknown
                // one gets a row of its own.
                if (const auto it = row_of_id.find(task.same_row_as); it != row_of_id.end()) {
                    row_top = it->second;
                    shared = true;
                }
            }
            const GanttTaskTiming& timing = timings[static_cast<std::size_t>(ref.global_index)];
            // Takes the leftmost x that make_bar_layout reports and drops it, which keeps
            // result.min_x out of this call.
            float scratch_min_x = 0.0f;
            GanttBarLayout bar =
                make_bar_layout(task, timing.start_day, timing.end_day, scale, config, &scratch_min_x, row_top);
            if (!bar.milestone) {
                const float right = axis.right_x();
                const float end = bar.box.x + bar.box.width;
                // The axis can be shorter than the schedule because of its day limit, so bars are
                // cut to it: with the axis from 100 to 500, a bar from 80 to 130 becomes x 100,
                // width 30.
                if (end > right || std::isnan(end) || bar.box.x < axis.x0) {
                    // The axis edge has to be the first argument here and in the next line:
                    // std::max and std::min return the first one when the second is NaN.
                    const float x = std::max(axis.x0, bar.box.x);
                    float w = std::min(right, end) - x;
                    // The negated test also catches a NaN width; 2 px keeps the bar visible.
                    if (!(w > 2)) w = 2;
                    bar.box.x = x;
                    bar.box.width = w;
                    // The progress edge was worked out for the uncut bar. With x 100, width 200
                    // and 30 percent done it is now 160; a negative completion puts it at the left
                    // edge.
                    bar.progress_x = task.completion >= 0 ? x + static_cast<float>(task.completion) * w / 100 : x;
                }
            }
            bar.display_label = puml::task_label_with_resources(model, task);
            bar.label_right = bar.milestone;
            bar.note_below = !task.note.empty();
            bar.label_width = text_width(metrics, bar.display_label);
            colour_bar(task, bar);
            // Keeps the first row when an id appears again, so same_row_as leads to the topmost
            // bar with that id. An empty id is stored too but is never looked up.
            row_of_id.try_emplace(task.id, row_top);
            out.row_centres.push_back(row_top + 0.5f * config.row_height);
            // Room for a note below the bar: its height plus 10. It must be read before the bar is
            // moved away in the push below.
            const float extra = bar.note_below ? 10 + bar.note_size.y : 0.0f;
            section.bars.push_back(std::move(bar));
            // A bar that joined an earlier row takes up no new height.
            if (!shared) cursor += extra + pitch;
        }
        // Groups are named after their resource here, which is how the off periods find their
        // group. The boxes run from below the title to the end of the last row.
        if (const auto it = off_spans.find(group.name); it != off_spans.end()) {
            for (const ui2::Rect& span : it->second) section.shaded_boxes.push_back({span.x, group_top, span.width, cursor - group_top});
        }
        result.sections.push_back(std::move(section));
    }
    out.bottom = cursor;
    return out;
}

// The order of the steps matters: the table width gives axis.x0, the header gives grid_top, and
// the placed rows give the centres and bottom that the table, loads and footer need.
GanttLayoutResult compute_plantuml_gantt_layout(const GanttDiagramModel& model, const GanttLayoutConfig& config,
                                                std::string_view today) {
    GanttLayoutResult result;
    const ITextMetrics& metrics = name_metrics(config);
    const WorkCalendar calendar = build_work_calendar(model);
    const PumlSchedule schedule = schedule_plantuml_gantt(model);
    const std::vector<GanttRowGroup> groups = group_gantt_rows(
        model, config.group_by_resource, [&](const GanttTask&, std::uint64_t index) {
            return !schedule.hidden_tasks[static_cast<std::size_t>(index)];
        });

    add_task_table(model, schedule, groups, metrics, result);
    const float table_width = result.table_column_xs.empty() ? 0.0f : result.table_column_xs.back();

    PumlTimeAxis axis;
    axis.first_day = schedule.first_day;
    // last_day is itself part of the axis, so the limit allows one step less than the number of
    // days.
    axis.last_day = std::min(schedule.last_day, schedule.first_day + (kMaxAxisDays - 1) * kDayMs);
    axis.x0 = table_width;
    axis.px_per_day = puml::day_width(model);
    std::vector<GanttTaskTiming> timings;
    for (const TaskSpan& span : schedule.task_spans) {
        // The schedule has settled both ends already, so both are marked known.
        timings.push_back({axis.days_from_start(span.start), axis.days_from_start(span.end), true, true});
    }
    const float right_x = axis.right_x() + config.right_margin;
    // The added day accounts for the last day's own width: an axis whose first and last day are
    // the same spans 1.
    GanttTimeScale scale{axis.px_per_day, axis.x0, axis.days_from_start(axis.last_day) + 1, right_x};

    result.px_per_day = axis.px_per_day;
    result.origin_x = axis.x0;
    result.milestone_half_size = config.milestone_half_size;
    result.tick_label_width = config.tick_label_width;
    const float top = model.title.empty() ? kUntitledTop : config.title_height;
    result.title_box = {0.0f, 0.0f, right_x, top};

    const puml::ScaleInput input{&model, &schedule, &calendar, &axis, &metrics};
    result.scale_rows = puml::header_rows(input, top);
    // Has to run while scale_rows holds only the header, because footer rows are appended to the
    // same list later.
    const float header_bottom = puml::scale_rows_bottom(result.scale_rows, top);
    result.named_day_labels = puml::named_day_labels(input, header_bottom);
    result.grid_top = header_bottom + puml::named_days_band_height(model);
    result.axis_label_y = top;

    const PumlRowsResult rows = place_plantuml_rows(model, groups, timings, scale, axis, result.grid_top, config, result);
    result.grid_bottom_lines = rows.bottom;
    add_links(groups, result);
    result.extra_grid_xs = puml::scale_grid_xs(input);
    input.add_day_colours(today, result);
    for (std::int64_t day : schedule.separator_days) result.separator_xs.push_back(axis.x_of(day));
    // Table rows and centres were both made in group order, so equal positions belong to the same
    // task.
    for (std::size_t i = 0; i < result.table_rows.size() && i < rows.row_centres.size(); ++i) {
        result.table_rows[i].center_y = rows.row_centres[i];
    }
    result.table_top = top;
    result.table_header_bottom = result.grid_top;
    result.table_bottom = rows.bottom;
    result.table_row_height = config.row_height;

    float y = rows.bottom;
    // Moves y down past the load rows, so the footer and the bottom margin start below them.
    result.resource_rows = puml::resource_load_rows(input, y);
    if (!model.hide_footbox) {
        std::vector<puml::ScaleRow> footer = puml::footer_rows(input, y);
        y = puml::scale_rows_bottom(footer, y);
        for (puml::ScaleRow& row : footer) result.scale_rows.push_back(std::move(row));
    }
    result.chart_right = right_x;
    result.grid_bottom = y + config.bottom_margin;
    return result;
}

}  // namespace diagram::layout::gantt
