/*
 * Turns a Gantt task and its day range into the geometry of its bar: box, note size, label width,
 * progress mark and row centre. Days become x positions through the time scale, and the row's top
 * and height give the vertical place. Helpers choose the text metrics, preferring those in the
 * configuration, and parse colours and link styles from text.
 */
#include "layout/gantt/gantt_bars.hpp"

#include "diagram/css_color.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::layout::gantt {
namespace {

constexpr int kNoteFontSize = 11;

const ITextMetrics& note_metrics(const GanttLayoutConfig& config) {
    if (config.metrics_provider) return config.metrics_provider(kNoteFontSize);
    return thread_metrics(ui2::text::FontRole::ui, kNoteFontSize);
}

}  // namespace

const ITextMetrics& name_metrics(const GanttLayoutConfig& config) {
    if (config.text_metrics != nullptr) return *config.text_metrics;
    return thread_metrics(ui2::text::FontRole::ui, 14);
}

GanttBarLayout make_bar_layout(const diagram::gantt::GanttTask& task, float start_day, float end_day,
                               const GanttTimeScale& scale, const GanttLayoutConfig& config, float* min_x,
                               float row_top) {
    GanttBarLayout bar;
    bar.task_id = task.id;
    bar.name = task.label;
    bar.flags = task.tags;
    bar.start_day = start_day;
    bar.end_day = end_day;
    bar.milestone = task.milestone();
    bar.fill_colour = parse_visible_colour(task.colour);
    bar.note = task.note;
    if (!bar.note.empty()) {
        const LinesAndSize size = measure_lines(note_metrics(config), bar.note, 0.0f);
        bar.note_size = {size.width, size.height};
    }
    const float width = (end_day - start_day) * scale.px_per_day;
    // Very short, reversed or NaN ranges still get a bar 2 wide.
    const float w = std::isnan(width) ? 2.0f : std::max(2.0f, width);
    float share = 100.0f;
    if (config.group_by_resource && !task.resources.empty()) {
        // The first resource's load sets the bar's height as a share of the row: 50 percent of a
        // 30-high row gives 15, centred with 7.5 above and below. Clamping to at least 1 keeps a
        // bar with zero load from vanishing.
        share = static_cast<float>(std::clamp(task.resources.front().load_percent, 1, 100));
    }
    const float h = config.row_height * share / 100.0f;
    // For a milestone, x is the midpoint of its range, not a left edge.
    const float x = (bar.milestone ? (start_day + end_day) / 2 : start_day) * scale.px_per_day + scale.origin_x;
    bar.box = {x, (config.row_height - h) / 2 + row_top, w, h};
    bar.label_width = text_width(name_metrics(config), bar.name);
    // A negative completion puts the mark at x, the same place as zero percent.
    bar.progress_x = task.completion < 0 ? x : x + static_cast<float>(task.completion) * w / 100.0f;
    if (bar.milestone && min_x != nullptr) {
        // Reserves room for a label left of the milestone. The caller's minimum is only ever
        // lowered, so it must hold a starting value and can be shared across tasks.
        const float label_left =
            x - (2 * config.label_padding + bar.label_width) - config.milestone_half_size - config.label_padding;
        *min_x = std::min(*min_x, label_left);
    }
    bar.center_y = config.row_height / 2 + row_top;
    return bar;
}

// A fully transparent colour counts as no colour, just like text that does not parse.
std::optional<glm::vec4> parse_visible_colour(std::string_view text) {
    auto colour = diagram::parse_css_color(text, diagram::CssColorMode::HexOrName);
    if (!colour || colour->a == 0.0f) return std::nullopt;
    return colour;
}

GanttLinkStyle parse_link_style(std::string_view text) {
    GanttLinkStyle style;
    for (std::size_t i = 0; i < text.size();) {
        // A missing space gives npos, which the minimum turns into the end of the text, so the
        // last word is read and the loop then ends.
        const std::size_t space = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, space - i);
        i = space + 1;
        if (word.empty() || word == "bold" || word == "line" || word == "with" || word == "solid") continue;
        if (word == "dotted" || word == "dashed") {
            style.dashed = true;
        } else if (const auto colour = diagram::parse_css_color(word, diagram::CssColorMode::HexOrName)) {
            // A later colour word replaces an earlier one, and words that are not colours are
            // ignored.
            style.colour = *colour;
        }
    }
    return style;
}

}  // namespace diagram::layout::gantt
