/*
 * Builds the scale of a PlantUML Gantt chart: header and footer rows, grid lines, coloured and
 * closed days, named-day labels and resource loads. The functions read their model, schedule,
 * calendar, axis and text metrics through one ScaleInput and step over the axis a day at a time,
 * with last_day included. A chart with a project start gets calendar rows for its print scale; one
 * without gets plain day or week numbers. Row builders set only the cells, and stacked then gives
 * the rows their height and place.
 */
#include "layout/gantt/puml_scale.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "layout/gantt/gantt_bars.hpp"
#include "layout/gantt/puml_texts.hpp"

#include <cmath>
#include <functional>
#include <optional>

namespace diagram::layout::gantt::puml {
namespace {

using diagram::gantt::PrintScale;

constexpr float kScaleRowHeight = 16.0f;
constexpr std::int64_t kWeekMs = 7 * kDayMs;

// Describes one kind of calendar period for period_row. Neighbouring days with an equal key share
// a cell. The labels are candidates for that cell, from short to long; with labels_must_fit even
// the shortest is left out when the cell is too narrow.
struct Period {
    std::function<std::int64_t(std::int64_t)> key;
    std::function<std::vector<std::string>(std::int64_t)> labels;
    bool labels_must_fit = false;
};

diagram::gantt::CivilDateTime civil(std::int64_t t) { return diagram::gantt::to_civil(t); }

Period years_period(bool must_fit) {
    return {[](std::int64_t t) { return static_cast<std::int64_t>(civil(t).year); },
            [](std::int64_t t) { return std::vector<std::string>{std::to_string(civil(t).year)}; }, must_fit};
}

// The year is part of the key, so quarters of different years stay apart: April 2024 gives 2024 *
// 4 + 1 = 8097 and December 2023 gives 8095.
Period quarters_period() {
    return {[](std::int64_t t) {
                const auto c = civil(t);
                return static_cast<std::int64_t>(c.year) * 4 + (c.month - 1) / 3;
            },
            [](std::int64_t t) { return std::vector<std::string>{"Q" + std::to_string((civil(t).month - 1) / 3 + 1)}; },
            false};
}

// Twelve keys a year without a clash at the turn: December 2023 gives 24288 and January 2024 gives
// 24289.
std::int64_t month_key(std::int64_t t) {
    const auto c = civil(t);
    return static_cast<std::int64_t>(c.year) * 12 + c.month;
}

// Only the longest candidate names the year, so it appears where the month's cell is wide enough.
Period months_period(const ScaleInput& input, bool with_full_names) {
    const std::string_view language = input.model->language;
    return {month_key,
            [language, with_full_names](std::int64_t t) {
                const auto c = civil(t);
                const std::string year = std::to_string(c.year);
                if (with_full_names) {
                    return std::vector<std::string>{month_abbrev_text(language, c.month), month_name_text(language, c.month),
                                                    month_name_text(language, c.month) + " " + year};
                }
                return std::vector<std::string>{month_abbrev_text(language, c.month),
                                                month_abbrev_text(language, c.month) + " " + year};
            },
            false};
}

// Used below or above a row of years, so the candidates leave the year out.
Period plain_months_period(const ScaleInput& input) {
    const std::string_view language = input.model->language;
    return {month_key,
            [language](std::int64_t t) {
                const auto c = civil(t);
                return std::vector<std::string>{month_abbrev_text(language, c.month), month_name_text(language, c.month)};
            },
            false};
}

// Tries the candidates from the longest down and takes the first that fits. With widths 24, 60 and
// 90, a cell of 70 gets the second. The shortest is returned unmeasured unless must_fit is set, so
// it may stick out of its cell.
std::optional<std::string> pick_label(const std::vector<std::string>& candidates, bool must_fit,
                                      const ITextMetrics& metrics, float width) {
    for (std::size_t i = candidates.size(); i-- > 0;) {
        if (i == 0 && !must_fit) return candidates[0];
        if (width >= text_width(metrics, candidates[i])) return candidates[i];
    }
    return std::nullopt;
}

// Cuts the axis into cells at the days where the period's key changes. Changes are looked for only
// up to scan_end, but the last cell runs to the right edge of the axis in any case. On an axis
// from 30 January to 1 February, a scan_end of 31 January gives one January cell over all three
// days, whereas a scan_end of 1 February gives February its own cell.
ScaleRow period_row(const ScaleInput& input, const Period& period, std::int64_t scan_end, bool major) {
    const PumlTimeAxis& axis = *input.axis;
    ScaleRow row;
    row.major = major;
    row.centered = true;
    std::int64_t a = axis.first_day;
    // With a scan_end one day before the end, a one-day axis comes here and gets an empty row.
    if (scan_end < a) return row;
    auto add = [&](std::int64_t from, float x1) {
        // Without a label that fits, the period gets no cell at all.
        if (auto label = pick_label(period.labels(from), period.labels_must_fit, *input.metrics, x1 - axis.x_of(from))) {
            row.cells.push_back({axis.x_of(from), x1, std::move(*label), false});
        }
    };
    while (true) {
        const std::int64_t key = period.key(a);
        std::int64_t off = a + kDayMs;
        while (off <= scan_end && period.key(off) == key) off += kDayMs;
        // Leaves the period that is still open to the call after the loop, which stretches it to
        // the axis edge.
        if (off > scan_end) break;
        add(a, axis.x_of(off));
        a = off;
    }
    add(a, axis.x_of(axis.last_day + kDayMs));
    return row;
}

// One cell per day whatever its width. The flag at the end marks days on which the calendar is
// closed.
ScaleRow day_row(const ScaleInput& input, const std::function<std::string(std::int64_t)>& label) {
    const PumlTimeAxis& axis = *input.axis;
    ScaleRow row;
    row.centered = true;
    for (std::int64_t d = axis.first_day; d <= axis.last_day; d += kDayMs) {
        row.cells.push_back({axis.x_of(d), axis.x_of(d + kDayMs), label(d), !input.calendar->is_open_day(d)});
    }
    return row;
}

ScaleRow week_row(const ScaleInput& input) {
    const PumlTimeAxis& axis = *input.axis;
    const auto& model = *input.model;
    ScaleRow row;
    std::int32_t counter = model.week_numbering_from;
    // A week that starts on one of the last two days gets no cell, since too little of it is in
    // view.
    for (std::int64_t d = axis.first_day; d < axis.last_day - kDayMs; d += kDayMs) {
        if (diagram::gantt::weekday_of(d) != model.week_start) continue;
        std::string label;
        switch (model.week_numbering) {
            case diagram::gantt::WeekNumbering::WithCalendarDate: label = std::to_string(civil(d).day); break;
            // The counter moves on only for weeks that get a cell, so the first one shown has the
            // number the model asks for.
            case diagram::gantt::WeekNumbering::NumberedFrom: label = std::to_string(counter++); break;
            default: label = std::to_string(week_of_year(d, model.week_start, model.first_week_min_days)); break;
        }
        row.cells.push_back({axis.x_of(d), axis.x_of(d + kWeekMs), std::move(label), false});
    }
    return row;
}

// Days from one number to the next in a chart without dates: the smallest count that makes a cell
// at least 16 px wide. At 5 px a day that is 4, as 3 * 5 = 15 is too narrow. The loop ends only
// for a width above zero, which day_width provides by replacing a zoom of zero or less.
std::int64_t undated_step_days(const ScaleInput& input) {
    if (input.model->print_scale == PrintScale::Weekly) return 7;
    const float px = input.axis->px_per_day;
    if (px >= 16) return 1;
    std::int64_t n = 2;
    while (static_cast<float>(n) * px < 16) ++n;
    return n;
}

ScaleRow undated_row(const ScaleInput& input) {
    const PumlTimeAxis& axis = *input.axis;
    ScaleRow row;
    row.centered = true;
    const std::int64_t step = undated_step_days(input) * kDayMs;
    const std::int64_t unit = input.model->print_scale == PrintScale::Weekly ? kWeekMs : kDayMs;
    for (std::int64_t t = axis.first_day; t <= axis.last_day; t += step) {
        // Numbers count from moment 0 and begin at 1: steps of 4 days from there read 1, 5, 9. On
        // the weekly scale both step and unit are a week, so they read 1, 2, 3.
        row.cells.push_back({axis.x_of(t), axis.x_of(t + step), std::to_string(t / unit + 1), false});
    }
    return row;
}

// Picks the rows for the print scale. The footer has them in reverse, so that the coarser period
// lies on the outside of the chart at both ends; the weekly footer leaves the week numbers out.
std::vector<ScaleRow> dated_rows(const ScaleInput& input, bool footer) {
    const std::int64_t end = input.axis->last_day;
    // For months, quarters and years under the coarse scales, a period that begins on the very
    // last day would be a sliver one day wide, so the scan stops a day early.
    const std::int64_t before_end = end - kDayMs;
    const std::string_view language = input.model->language;
    auto weekdays = [&] {
        return day_row(input, [language](std::int64_t d) { return weekday_abbrev_text(language, diagram::gantt::weekday_of(d)); });
    };
    auto day_numbers = [&] { return day_row(input, [](std::int64_t d) { return std::to_string(civil(d).day); }); };
    switch (input.model->print_scale) {
        case PrintScale::Daily: {
            ScaleRow m = period_row(input, months_period(input, true), end, true);
            if (footer) return {weekdays(), day_numbers(), std::move(m)};
            return {std::move(m), weekdays(), day_numbers()};
        }
        case PrintScale::Weekly: {
            ScaleRow m = period_row(input, months_period(input, false), end, true);
            if (footer) return {std::move(m)};
            return {std::move(m), week_row(input)};
        }
        case PrintScale::Monthly: {
            ScaleRow y = period_row(input, years_period(false), before_end, true);
            ScaleRow n = period_row(input, plain_months_period(input), before_end, false);
            if (footer) return {std::move(n), std::move(y)};
            return {std::move(y), std::move(n)};
        }
        case PrintScale::Quarterly: {
            ScaleRow y = period_row(input, years_period(false), before_end, true);
            ScaleRow q = period_row(input, quarters_period(), before_end, false);
            if (footer) return {std::move(q), std::move(y)};
            return {std::move(y), std::move(q)};
        }
        case PrintScale::Yearly: return {period_row(input, years_period(true), end, true)};
    }
    return {};
}

std::vector<ScaleRow> stacked(std::vector<ScaleRow> rows, float y) {
    for (ScaleRow& row : rows) {
        row.y = y;
        row.height = kScaleRowHeight;
        y += kScaleRowHeight;
    }
    return rows;
}

// Date ranges of the records, walked in order so that later records win.
struct DayText {
    // Both ends are part of the range.
    std::int64_t first;
    std::int64_t last;
    // Points at the text inside the model's record, so the list must not outlive the model.
    const std::string* text;
};

template <class Records, class Text>
std::vector<DayText> day_texts(const Records& records, Text&& text_of) {
    std::vector<DayText> out;
    for (const auto& r : records) {
        // A record whose range can't be read is left out without a message.
        if (const auto range = read_day_range(r.from, r.to)) out.push_back({range->first, range->second, text_of(r)});
    }
    return out;
}

// Searches from the back, which is what lets a later record win where ranges overlap. Returns null
// when no range covers the day.
const std::string* text_on(const std::vector<DayText>& texts, std::int64_t day) {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->first <= day && day <= it->last) return it->text;
    }
    return nullptr;
}

}  // namespace

// Pixels per day. Coarser scales divide the daily width: with zoom 2 a day takes 32 px on the
// daily scale, 8 on the weekly one and 0.8 on the quarterly one.
float day_width(const diagram::gantt::GanttDiagramModel& model) {
    const float zoom = static_cast<float>(model.zoom <= 0 ? 1 : model.zoom);
    const float daily = 16.0f * zoom;
    switch (model.print_scale) {
        case PrintScale::Daily: return daily;
        case PrintScale::Weekly: return daily / 4;
        case PrintScale::Monthly: return daily / 15;
        case PrintScale::Quarterly: return daily / 40;
        case PrintScale::Yearly: return daily / 60;
    }
    return daily;
}

// Takes the last row as the lowest, which holds for a list that comes straight from stacked.
float scale_rows_bottom(const std::vector<ScaleRow>& rows, float fallback) {
    return rows.empty() ? fallback : rows.back().y + rows.back().height;
}

float named_days_band_height(const diagram::gantt::GanttDiagramModel& model) {
    return model.named_days.empty() ? 0.0f : 16.0f;
}

std::vector<ScaleRow> header_rows(const ScaleInput& input, float y) {
    if (!input.schedule->has_project_start) return stacked({undated_row(input)}, y);
    return stacked(dated_rows(input, false), y);
}

std::vector<ScaleRow> footer_rows(const ScaleInput& input, float y) {
    if (!input.schedule->has_project_start) return stacked({undated_row(input)}, y);
    return stacked(dated_rows(input, true), y);
}

// Left edges for the vertical lines, plus one line that closes the last day. A chart without dates
// follows the cells of its number row; monthly and coarser scales get no lines.
std::vector<float> scale_grid_xs(const ScaleInput& input) {
    const PumlTimeAxis& axis = *input.axis;
    std::vector<float> xs;
    if (!input.schedule->has_project_start) {
        for (const ScaleCell& cell : undated_row(input).cells) xs.push_back(cell.x0);
        xs.push_back(axis.x_of(axis.last_day + kDayMs));
        return xs;
    }
    const PrintScale scale = input.model->print_scale;
    if (scale != PrintScale::Daily && scale != PrintScale::Weekly) return xs;
    for (std::int64_t d = axis.first_day; d <= axis.last_day; d += kDayMs) {
        if (scale == PrintScale::Daily || diagram::gantt::weekday_of(d) == input.model->week_start) xs.push_back(axis.x_of(d));
    }
    xs.push_back(axis.x_of(axis.last_day + kDayMs));
    return xs;
}

int week_of_year(std::int64_t day, int week_start, int first_week_min_days) {
    // Weekday 0 counts as 7 here and for wd, so both numbers lie between 1 and 7.
    const int ws = week_start == 0 ? 7 : week_start;
    const int weekday = diagram::gantt::weekday_of(day);
    const int wd = weekday == 0 ? 7 : weekday;
    const auto c = civil(day);
    const int doy = diagram::gantt::day_of_year(c.year, c.month, c.day);
    // Day of the year on which the week of this day begins. The inner remainder can be negative in
    // C++, so 7 is added and the remainder taken again: wd 1 and ws 3 give -2, then 5. The result
    // is zero or less when the week began in the previous year, and m is wrapped the same way for
    // that reason.
    const int s = doy - (((wd - ws) % 7) + 7) % 7;
    const int m = ((s % 7) + 7) % 7;
    return first_week_min_days > m ? (doy + 7 - m) / 7 : (doy + 14 - m) / 7;
}

// Colours the days of the axis and shades the closed ones. Date ranges go into the list first and
// today after them, so today wins over a range; a colour for a weekday is looked up per day and
// beats both. Neighbouring days with the same colour text become one band.
void ScaleInput::add_day_colours(std::string_view today_text, GanttLayoutResult& result) const {
    const PumlTimeAxis& a = *axis;
    std::vector<DayText> colours;
    for (const auto& c : model->coloured_days) {
        if (c.weekday >= 0) continue;
        if (const auto range = read_day_range(c.from, c.to)) colours.push_back({range->first, range->second, &c.colour});
    }
    if (!model->today_colour.empty()) {
        std::optional<std::int64_t> today;
        if (schedule->has_today) {
            // A today set in the schedule goes before the one passed in.
            today = schedule->today;
        } else if (const auto m = diagram::gantt::parse_iso_datetime(today_text)) {
            today = day_of(*m);
        }
        if (today) colours.push_back({*today, *today, &model->today_colour});
    }
    struct Band {
        float x;
        float width;
        const std::string* colour;
    };
    std::optional<Band> open;
    auto close = [&] {
        if (open) {
            // The colour text is parsed once per band, when it ends; one without a visible colour
            // gives no band.
            if (const auto c = parse_visible_colour(*open->colour)) result.coloured_day_bands.push_back({open->x, open->width, *c});
        }
        open.reset();
    };
    for (std::int64_t d = a.first_day; d <= a.last_day; d += kDayMs) {
        const std::string* colour = text_on(colours, d);
        for (const auto& c : model->coloured_days) {
            // The loop has no break, so the last record for this weekday counts.
            if (c.weekday >= 0 && c.weekday == diagram::gantt::weekday_of(d)) colour = &c.colour;
        }
        // An empty colour means none. As the search has already settled on this record, it also
        // hides an earlier one below it.
        if (colour != nullptr && colour->empty()) colour = nullptr;
        const float x = a.x_of(d);
        // The open band grows by a day instead of starting a second one, so a run of equal days
        // leaves a single rectangle.
        if (colour != nullptr && open && *open->colour == *colour) {
            open->width += a.px_per_day;
        } else if (colour != nullptr) {
            // The band so far has to be stored before open is overwritten.
            close();
            open = Band{x, a.px_per_day, colour};
        } else {
            close();
            // Closed days are shaded only where no colour is set, and only in a chart with real
            // dates.
            if (schedule->has_project_start && !calendar->is_open_day(d)) result.excluded_day_bands.push_back({x, a.px_per_day});
        }
    }
    // Stores a band that reaches the last day, as no later day is there to end it.
    close();
}

// Puts a label on the first day of each run with the same name. Two adjoining ranges of the same
// name share one label, while a gap or another name between them starts a new one.
std::vector<NamedDayLabel> named_day_labels(const ScaleInput& input, float y) {
    const std::vector<DayText> names =
        day_texts(input.model->named_days, [](const diagram::gantt::GanttNamedDays& n) { return &n.name; });
    std::vector<NamedDayLabel> out;
    const std::string* previous = nullptr;
    for (std::int64_t d = input.axis->first_day; d <= input.axis->last_day; d += kDayMs) {
        const std::string* name = text_on(names, d);
        if (name != nullptr && name->empty()) name = nullptr;
        if (name != nullptr && (previous == nullptr || *previous != *name)) out.push_back({input.axis->x_of(d), y, *name});
        previous = name;
    }
    return out;
}

// Adds one row per resource at y and moves y to the bottom of the last: 18 for the name and 14 for
// the loads, so 32 each. On the daily scale a cell covers one day, on the other scales a week.
std::vector<ResourceLoadRow> resource_load_rows(const ScaleInput& input, float& y) {
    std::vector<ResourceLoadRow> rows;
    if (input.model->hide_resource_footbox) return rows;
    const PumlTimeAxis& axis = *input.axis;
    const bool daily = input.model->print_scale == PrintScale::Daily;
    for (const ResourceLoad& load : input.schedule->resource_loads) {
        ResourceLoadRow& row = rows.emplace_back();
        row.name = load.name;
        row.name_top = y;
        row.name_bottom = y + 18;
        row.bottom = row.name_bottom + 14;
        y = row.bottom;
        std::int64_t sum = 0;
        std::int64_t count = 0;
        bool over = false;
        std::int64_t group_first = axis.first_day;
        auto reset = [&](std::int64_t next_first) {
            sum = 0;
            count = 0;
            over = false;
            group_first = next_first;
        };
        auto cell = [&](std::int64_t first, std::int64_t last) {
            // A sum above zero also means that at least one day was counted, so the division below
            // never has a zero divisor.
            if (sum <= 0) return;
            const auto percent = static_cast<std::int32_t>(std::llround(static_cast<double>(sum) / static_cast<double>(count)));
            row.cells.push_back({axis.x_of(first), axis.x_of(last + kDayMs), percent, over});
        };
        for (std::int64_t d = axis.first_day; d <= axis.last_day; d += kDayMs) {
            if (const auto it = load.load_by_day.find(d); it != load.load_by_day.end()) {
                sum += it->second;
                // Only days with load count, so idle days don't lower the average: loads of 100,
                // 50 and 0 give 150 / 2 = 75.
                if (it->second > 0) ++count;
                // One overloaded day marks the whole cell, even when the week's average stays at
                // 100 or less.
                if (it->second > 100) over = true;
            }
            if (daily) {
                cell(d, d);
                reset(d + kDayMs);
                continue;
            }
            const std::int64_t days = d / kDayMs;
            // With dates, a group closes on weekday 0. Without them the days are counted in sevens
            // from moment 0, so groups close on days 6, 13 and so on: 13 - 1 * 7 = 6.
            const bool week_end = input.schedule->has_project_start ? diagram::gantt::weekday_of(d) == 0
                                                                     : days - (days / 7) * 7 == 6;
            if (week_end) {
                cell(group_first, d);
                reset(d + kDayMs);
            }
        }
    }
    return rows;
}

// Appends each resource in braces and gives its load only when that isn't 100: a task "Draw" with
// A at 50 and B at 100 reads "Draw {A:50%} {B}".
std::string task_label_with_resources(const diagram::gantt::GanttDiagramModel& model,
                                      const diagram::gantt::GanttTask& task) {
    if (model.hide_resource_names || task.resources.empty()) return task.label;
    std::string out = task.label;
    for (const auto& r : task.resources) {
        out += " {" + r.resource;
        if (r.load_percent != 100) out += ":" + std::to_string(r.load_percent) + "%";
        out += "}";
    }
    return out;
}

}  // namespace diagram::layout::gantt::puml
