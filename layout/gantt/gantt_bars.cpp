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
    const float w = std::isnan(width) ? 2.0f : std::max(2.0f, width);
    float share = 100.0f;
    if (config.group_by_resource && !task.resources.empty()) {
        share = static_cast<float>(std::clamp(task.resources.front().load_percent, 1, 100));
    }
    const float h = config.row_height * share / 100.0f;
    const float x = (bar.milestone ? (start_day + end_day) / 2 : start_day) * scale.px_per_day + scale.origin_x;
    bar.box = {x, (config.row_height - h) / 2 + row_top, w, h};
    bar.label_width = text_width(name_metrics(config), bar.name);
    bar.progress_x = task.completion < 0 ? x : x + static_cast<float>(task.completion) * w / 100.0f;
    if (bar.milestone && min_x != nullptr) {
        const float label_left =
            x - (2 * config.label_padding + bar.label_width) - config.milestone_half_size - config.label_padding;
        *min_x = std::min(*min_x, label_left);
    }
    bar.center_y = config.row_height / 2 + row_top;
    return bar;
}

std::optional<glm::vec4> parse_visible_colour(std::string_view text) {
    auto colour = diagram::parse_css_color(text, diagram::CssColorMode::HexOrName);
    if (!colour || colour->a == 0.0f) return std::nullopt;
    return colour;
}

GanttLinkStyle parse_link_style(std::string_view text) {
    GanttLinkStyle style;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t space = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, space - i);
        i = space + 1;
        if (word.empty() || word == "bold" || word == "line" || word == "with" || word == "solid") continue;
        if (word == "dotted" || word == "dashed") {
            style.dashed = true;
        } else if (const auto colour = diagram::parse_css_color(word, diagram::CssColorMode::HexOrName)) {
            style.colour = *colour;
        }
    }
    return style;
}

ArrowRoute route_dependency_arrow(const ui2::Rect& from, const ui2::Rect& to, bool from_end, bool to_end) {
    const float px = from.x;
    const float pr = from.x + from.width;
    const float pcx = from.x + from.width / 2;
    const float pcy = from.y + from.height / 2;
    const float qcy = to.y + to.height / 2;
    const float o = from_end ? std::max(pcx, pr - 20) : std::min(pcx, px + 20);
    const float m = from_end ? pr : px;
    const float e = to_end ? to.x + to.width : to.x;
    const float w = to_end ? e + 6 : e - 6;
    ArrowRoute route;
    route.dir_x = to_end ? -1.0f : 1.0f;
    auto within = [&](float v) { return px <= v && v <= pr; };
    std::optional<float> drop;
    if (to_end) {
        if (w > o && within(w)) drop = w;
        if (w <= o && within(o)) drop = o;
    } else {
        if (w < o && within(w)) drop = w;
        if (w >= o && within(o)) drop = o;
    }
    if (drop) {
        const float y0 = qcy >= pcy ? from.y + from.height : from.y;
        route.points = {glm::vec2{*drop, y0}, glm::vec2{*drop, qcy}, glm::vec2{e, qcy}, glm::vec2{0, 0}};
        route.count = 3;
        return route;
    }
    const float v = to_end ? std::max(e, m) + 10 : std::min(e, m) - 10;
    route.points = {glm::vec2{m, pcy}, glm::vec2{v, pcy}, glm::vec2{v, qcy}, glm::vec2{e, qcy}};
    route.count = 4;
    return route;
}

}  // namespace diagram::layout::gantt
