/*
 * Draws line charts with grid, axis labels and legend through a custom render callback. Each
 * chart's state lives in a registry of the context, keyed by element id, and the callback looks it
 * up again at each draw. The series functions only edit the stored data; update_charts derives the
 * value range from it, and drawing reads that range, so the update has to run between a data
 * change and the draw for the axis to fit. install_chart_hooks ties the update to the runtime.
 * Label texts are cached in the state and rebuilt when the range, point count or tick settings
 * change.
 */
#include "ui2/components/chart.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// Limits both the search in default_y_labels and the decimals format_chart_value accepts.
constexpr int kMaxLabelDecimals = 6;
constexpr float kYLabelRaise = 6.0f;
constexpr float kXLabelDrop = 6.0f;
// A fixed shift to the left of the grid line; the width of the label is not measured.
constexpr float kXLabelShift = 30.0f;
constexpr float kLegendGap = 4.0f;
constexpr float kSwatch = 12.0f;
constexpr float kSwatchDrop = 2.0f;
constexpr float kLegendNameOffset = 16.0f;
constexpr float kLegendEntryGap = 20.0f;

// The config resolved against the theme, plus what the chart gathers while it lives: series, value
// range and cached labels.
struct ChartState {
    Size width = Size::fill(1.0f);
    Size height = Size::fixed(400.0f);
    glm::vec4 background{0.0f};
    glm::vec4 border_color{0.0f};
    float border_width = 1.0f;
    bool show_legend = true;
    float legend_height = 20.0f;
    float margin_top = 8.0f;
    float margin_right = 10.0f;
    float margin_bottom = 8.0f;
    int32_t y_tick_count = 7;
    int32_t x_label_step = 4;
    glm::vec4 grid_color{0.0f};
    glm::vec4 label_color{0.0f};
    int32_t label_size_px = 11;
    float y_axis_width = 60.0f;
    float x_axis_height = 30.0f;
    std::function<std::string(float)> y_label_formatter;
    std::function<std::string(int)> x_label_formatter;
    FontHandle font{};
    std::vector<ChartSeries> series;
    // Starts at 1 so that 0 can mean failure. It only counts up, so the id of a removed series is
    // not handed out again.
    int32_t next_series_id = 1;
    // Written by recompute_y_range; until its first run a new chart shows the range 0 to 1.
    float y_min = 0.0f;
    float y_max = 1.0f;
    std::vector<glm::vec2> line_points;  // reused by every polyline
    // The label texts and what they were made for.
    float cached_y_min = 0.0f;
    float cached_y_max = 0.0f;
    int32_t cached_point_count = -1;
    int32_t cached_y_tick_count = -1;
    int32_t cached_x_label_step = -1;
    std::vector<std::string> y_labels;  // bottom to top
    std::vector<std::string> x_labels;  // left to right
    // False until the first refresh_labels; from then on comparing the cached inputs decides. The
    // formatters are not compared, so one that depends on outside state is not asked again until
    // an input changes.
    bool labels_valid = false;
};

using ChartRegistry = ComponentRegistry<ChartState>;

ChartState* find_chart(UIContext& ctx, ElementId id) { return find_component<ChartState>(ctx, id); }

// The pointer leads into the series vector and is invalid once a series is added or removed.
ChartSeries* find_series(ChartState& state, int32_t id) {
    for (ChartSeries& s : state.series) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// Comparing with NaN yields false, so this rejects NaN as well as both infinities.
bool finite(float v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// Bounds of the finite values rounded out to a nice step; ranges of positive
// data start at zero.
void recompute_y_range(ChartState& s) {
    // Starting from the opposite extremes makes the first finite value replace both bounds.
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    bool any = false;
    for (const ChartSeries& series : s.series) {
        for (float v : series.values) {
            if (!finite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            any = true;
        }
    }
    // With no finite value at all, an arbitrary unit range keeps the axis drawable.
    if (!any) {
        s.y_min = 0.0f;
        s.y_max = 1.0f;
        return;
    }
    float span = 0.0f;
    if (lo >= 0.0f) {
        lo = 0.0f;
        // All values are zero here; a range of -1 to 1 puts their line at mid-height.
        if (hi <= 0.0f) {
            s.y_min = -1.0f;
            s.y_max = 1.0f;
            return;
        }
        span = hi;
    } else {
        span = hi - lo;
        // All values are the same negative number: -5 gives the range -6 to -4.
        if (span <= 0.0f) {
            s.y_min = lo - 1.0f;
            s.y_max = hi + 1.0f;
            return;
        }
    }
    // Example: values from 3 to 87 with 7 ticks give lo 0, span 87 and raw 12.4; base is 10, q
    // 1.24 and step 20, so the range becomes 0 to 100. Only the ends fall on the step, since the
    // ticks later split the range into equal parts.
    const float raw = span / static_cast<float>(std::max(1, s.y_tick_count));
    const float base = std::pow(10.0f, std::floor(std::log10(raw)));
    const float q = raw / base;
    // Rounds up to the next of 1, 2, 5 or 10 times the power of ten, so the step is not smaller
    // than raw, apart from float rounding.
    const float step = q <= 1.0f ? base : q <= 2.0f ? 2.0f * base : q <= 5.0f ? 5.0f * base : 10.0f * base;
    // Reached when the span overflows to infinity or the power of ten underflows to zero; dividing
    // by such a step would spoil both ends.
    if (!(step > 0.0f) || !finite(step)) {
        s.y_min = lo - 1.0f;
        s.y_max = hi + 1.0f;
        return;
    }
    s.y_min = std::floor(lo / step) * step;
    const float top = std::ceil(hi / step) * step;
    // If rounding brings both ends together, the range is widened by one.
    s.y_max = s.y_min >= top ? s.y_min + 1.0f : top;
}

// Digits of x with `decimals` places, halves away from zero, no "-0".
std::string fixed_text(double x, int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double scaled = x * scale;
    // Keeps llround within the range of long long, about 9.22e18. The negated test also sends NaN
    // to to_chars. The buffer has room for the 309 integer digits of the largest double plus sign,
    // point and decimals.
    if (!(std::fabs(scaled) < 9.0e18)) {
        char buffer[400];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
        return ec == std::errc{} ? std::string(buffer, end) : std::string();
    }
    // Example: 0.125 with 2 decimals scales to 12.5 and rounds to 13; the digits are padded to 013
    // and the point goes in as 0.13.
    const long long rounded = std::llround(scaled);
    // Negated as unsigned, where wrapping is defined for every value.
    unsigned long long magnitude = rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded)
                                               : static_cast<unsigned long long>(rounded);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        // Pads so that at least one digit stands before the point.
        if (digits.size() <= static_cast<size_t>(decimals)) {
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    }
    // The sign comes from the rounded number, so -0.004 with 2 decimals reads 0.00.
    return rounded < 0 ? "-" + digits : digits;
}

// Judged before rounding, so 999.9 without decimals reads 1000 and not 1 K.
bool in_thousands(float v) { return std::fabs(v) >= 1000.0f; }

// The default texts: plain values and values in thousands each take the
// fewest decimals that keep every pair of neighbouring ticks apart.
void default_y_labels(std::vector<std::string>& out, const std::vector<float>& values) {
    out.assign(values.size(), std::string());
    // Each group settles its own number of decimals, so small ticks needing two do not force them
    // on the thousands.
    for (const bool thousands : {false, true}) {
        // Example: ticks 0, 0.5 and 1 read 0, 1, 1 without decimals, so the next round makes them
        // 0.0, 0.5, 1.0. If even the last round leaves equal neighbours, its texts stand.
        for (int decimals = 0; decimals <= kMaxLabelDecimals; ++decimals) {
            const std::string* previous = nullptr;
            bool apart = true;
            for (size_t i = 0; i < values.size(); ++i) {
                // Ticks of the other group are passed over without resetting previous, so
                // neighbours are the nearest two of the same group.
                if (in_thousands(values[i]) != thousands) continue;
                out[i] = format_chart_value(values[i], decimals);
                if (previous != nullptr && *previous == out[i]) apart = false;
                previous = &out[i];
            }
            if (apart) break;
        }
    }
}

// Needs n and step to be at least 1, which draw_chart ensures: n is a divisor, and a step of 0
// would keep the loop over the points from ending.
void refresh_labels(ChartState& s, int32_t points, int32_t n, int32_t step) {
    if (s.labels_valid && s.cached_y_min == s.y_min && s.cached_y_max == s.y_max && s.cached_point_count == points &&
        s.cached_y_tick_count == n && s.cached_x_label_step == step) {
        return;
    }
    std::vector<float> values;
    values.reserve(static_cast<size_t>(n) + 1);
    // n intervals have n + 1 ticks: a range of 0 to 100 with n = 4 gives 0, 25, 50, 75, 100.
    for (int32_t i = 0; i <= n; ++i) {
        values.push_back(s.y_min + (static_cast<float>(i) / static_cast<float>(n)) * (s.y_max - s.y_min));
    }
    if (s.y_label_formatter) {
        s.y_labels.clear();
        for (float v : values) s.y_labels.push_back(s.y_label_formatter(v));
    } else {
        default_y_labels(s.y_labels, values);
    }
    s.x_labels.clear();
    // Ten points with a step of 4 get labels for 0, 4 and 8; the last point has one only if the
    // step lands on it.
    for (int32_t k = 0; k < points; k += step) {
        s.x_labels.push_back(s.x_label_formatter ? s.x_label_formatter(k) : std::to_string(k));
    }
    s.cached_y_min = s.y_min;
    s.cached_y_max = s.y_max;
    s.cached_point_count = points;
    s.cached_y_tick_count = n;
    s.cached_x_label_step = step;
    s.labels_valid = true;
}

// The drawing area in the coordinates of the element's rect. y grows downwards, so bottom is
// greater than top.
struct Plot {
    float left = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float y_of(const ChartState& s, float v) const {
        // With bottom 200, height 100 and a range of 0 to 50, the value 20 gives t = 0.4 and y =
        // 160. An empty range maps to the middle instead of dividing by zero.
        const float t = s.y_min < s.y_max ? (v - s.y_min) / (s.y_max - s.y_min) : 0.5f;
        return bottom - t * height;
    }
    // Count must not be 0. A single point is centred, which also avoids dividing by zero. Each
    // series is spread by its own count, so a short one spans the full width even beside a longer
    // one.
    float x_of(size_t j, size_t count) const {
        if (count == 1) return left + 0.5f * width;
        return left + static_cast<float>(j) / static_cast<float>(count - 1) * width;
    }
};

void draw_grid(IUIRenderContext& rc, const ChartState& s, const Plot& plot, int32_t n, int32_t step, int32_t points,
               int z) {
    for (int32_t i = 0; i <= n; ++i) {
        const float y = plot.bottom - (static_cast<float>(i) / static_cast<float>(n)) * plot.height;
        rc.fill_rect({plot.left, y, plot.width, 1.0f}, s.grid_color, z);
    }
    if (points == 1) {
        // The same centre that x_of gives a single point, so the line passes through it.
        rc.fill_rect({plot.left + 0.5f * plot.width, plot.top, 1.0f, plot.height}, s.grid_color, z);
        return;
    }
    for (int32_t k = 0; points >= 2 && k < points; k += step) {
        const float x = plot.x_of(static_cast<size_t>(k), static_cast<size_t>(points));
        rc.fill_rect({x, plot.top, 1.0f, plot.height}, s.grid_color, z);
    }
}

// Runs in two passes, lines at z + 2 and then points at z + 3, so markers lie above the lines of
// every series. The point buffer is kept in the state so that its memory is reused.
void draw_series(IUIRenderContext& rc, ChartState& s, const Plot& plot, int z) {
    const auto flush = [&](const ChartSeries& series) {
        // A lone point between gaps has no line.
        if (s.line_points.size() >= 2) {
            rc.draw_polyline(s.line_points.data(), s.line_points.size(), series.style.color, z + 2,
                             series.style.line_width);
        }
        s.line_points.clear();
    };
    for (const ChartSeries& series : s.series) {
        const size_t count = series.values.size();
        if (count < 2 || !series.style.show_line) continue;
        s.line_points.clear();
        // Values 1, 2, NaN, 4 give one line through the first two, while the lone 4 gets none.
        // x_of still receives the original index, so the gap keeps its width.
        for (size_t j = 0; j < count; ++j) {
            const float v = series.values[j];
            if (!finite(v)) {
                flush(series);
                continue;
            }
            s.line_points.push_back({plot.x_of(j, count), plot.y_of(s, v)});
        }
        flush(series);
    }
    for (const ChartSeries& series : s.series) {
        const size_t count = series.values.size();
        if (count < 1 || !series.style.show_points) continue;
        // Points are squares; the radius is half their side.
        const float r = series.style.point_radius;
        for (size_t j = 0; j < count; ++j) {
            const float v = series.values[j];
            if (!finite(v)) continue;
            rc.fill_rect({plot.x_of(j, count) - r, plot.y_of(s, v) - r, 2.0f * r, 2.0f * r}, series.style.color,
                         z + 3);
        }
    }
}

void draw_labels(IUIRenderContext& rc, const ChartState& s, const Plot& plot, const Rect& rect, int32_t n,
                 int32_t step, int32_t points, int z) {
    // Uses the same even split as draw_grid, so label i belongs to grid line i.
    for (int32_t i = 0; i <= n && static_cast<size_t>(i) < s.y_labels.size(); ++i) {
        const float y = plot.bottom - (static_cast<float>(i) / static_cast<float>(n)) * plot.height - kYLabelRaise;
        rc.draw_text(s.font, s.label_size_px, s.y_labels[static_cast<size_t>(i)], {rect.x, y}, s.label_color, z);
    }
    const float y = plot.bottom + kXLabelDrop;
    if (points == 1 && !s.x_labels.empty()) {
        rc.draw_text(s.font, s.label_size_px, s.x_labels[0], {plot.left + 0.5f * plot.width - kXLabelShift, y},
                     s.label_color, z);
    } else if (points >= 2) {
        size_t m = 0;
        // k walks the points and m the labels: text m was made for point m * step, so the step
        // must be the one refresh_labels was given.
        for (int32_t k = 0; k < points && m < s.x_labels.size(); k += step, ++m) {
            const float x = plot.x_of(static_cast<size_t>(k), static_cast<size_t>(points)) - kXLabelShift;
            rc.draw_text(s.font, s.label_size_px, s.x_labels[m], {x, y}, s.label_color, z);
        }
    }
}

// Lays the entries out in one row from the left edge of the plot. They neither wrap nor stop at
// the right edge.
void draw_legend(IUIRenderContext& rc, const ChartState& s, const Plot& plot, int z) {
    const float y0 = plot.bottom + s.x_axis_height + kLegendGap;
    float x = plot.left;
    for (const ChartSeries& series : s.series) {
        rc.fill_rect({x, y0 + kSwatchDrop, kSwatch, kSwatch}, series.style.color, z + 4);
        rc.draw_text(s.font, s.label_size_px, series.name, {x + kLegendNameOffset, y0}, s.label_color, z + 4);
        // A name 40 wide moves the next entry on by 16 + 40 + 20 = 76.
        x += kLegendNameOffset + rc.layout_text(s.font, s.label_size_px, series.name).width + kLegendEntryGap;
    }
}

// An id without registered state draws nothing, so a callback that outlives its chart's entry does
// no harm to the frame.
void draw_chart(ChartRegistry* registry, ElementId id, IUIRenderContext& rc, const Rect& rect, int z) {
    ChartState* found = registry != nullptr ? registry->find(id) : nullptr;
    if (found == nullptr) return;
    ChartState& s = *found;
    Plot plot;
    plot.left = rect.x + s.y_axis_width;
    plot.top = rect.y + s.margin_top;
    // Space is reserved from the bottom up: with the default sizes and a rect of height 400 at y =
    // 0, bottom is 400 - 30 - 8 - 20 = 342.
    plot.bottom = rect.y + rect.height - s.x_axis_height - s.margin_bottom - (s.show_legend ? s.legend_height : 0.0f);
    plot.width = rect.x + rect.width - s.margin_right - plot.left;
    plot.height = plot.bottom - plot.top;
    // Margins larger than the element leave nothing to draw. The negated form also catches NaN
    // sizes.
    if (!(plot.width > 0.0f) || !(plot.height > 0.0f)) return;

    const int32_t n = std::max(1, s.y_tick_count);
    const int32_t step = std::max(1, s.x_label_step);
    // The longest series sets the x grid and the x labels.
    size_t longest = 0;
    for (const ChartSeries& series : s.series) longest = std::max(longest, series.values.size());
    const auto points = static_cast<int32_t>(std::min<size_t>(longest, std::numeric_limits<int32_t>::max()));

    draw_grid(rc, s, plot, n, step, points, z);
    draw_series(rc, s, plot, z);
    // Grid and series need no font, so a chart without one still shows them.
    if (!s.font.valid()) return;
    refresh_labels(s, points, n, step);
    draw_labels(rc, s, plot, rect, n, step, points, z);
    if (s.show_legend && !s.series.empty()) draw_legend(rc, s, plot, z);
}

// Fixes the theme's colours and sizes at creation; drawing reads them from the state and not from
// the theme.
ChartState resolve_state(UIContext& ctx, ElementId parent, const ChartConfig& config) {
    const UITheme& theme = theme_for(ctx, parent);
    ChartState s;
    s.width = config.width;
    s.height = config.height;
    s.background = config.background.value_or(theme.chart.background);
    s.border_color = config.border_color.value_or(theme.chart.border_color);
    s.border_width = config.border_width;
    s.show_legend = config.show_legend;
    s.legend_height = config.legend_height;
    s.margin_top = config.margin_top;
    s.margin_right = config.margin_right;
    s.margin_bottom = config.margin_bottom;
    s.y_tick_count = config.y_tick_count;
    s.x_label_step = config.x_label_step;
    s.grid_color = config.grid_color.value_or(theme.chart.grid_color);
    s.label_color = config.label_color.value_or(theme.chart.label_color);
    // A size below 1 selects the theme's label size.
    s.label_size_px = config.label_size_px >= 1 ? config.label_size_px : theme.chart.label_size_px;
    s.y_axis_width = config.y_axis_width;
    s.x_axis_height = config.x_axis_height;
    s.y_label_formatter = config.y_label_formatter;
    s.x_label_formatter = config.x_label_formatter;
    // The context's own theme, not the one provided for the parent.
    s.font = config.font;
    if (!s.font.valid()) {
        const UITheme* own = find_context_theme(ctx);
        if (own != nullptr && own->ui_font.regular.valid()) {
            s.font = own->ui_font.regular;
        } else {
            log::write_line(log::Level::Warn, "chart: no font assigned and no theme font available");
        }
    }
    return s;
}

}  // namespace

// 1500 with one decimal reads 1.5 K, and the same holds for negative values. The clamp also keeps
// the loop and the buffer in fixed_text within bounds.
std::string format_chart_value(float v, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxLabelDecimals);
    if (in_thousands(v)) return fixed_text(static_cast<double>(v) / 1000.0, decimals) + " K";
    return fixed_text(static_cast<double>(v), decimals);
}

// The element comes first, because its id is the key for the state. Returns 0 if it cannot be
// created, and then no state is registered.
ElementId chart(UIContext& ctx, ElementId parent, const ChartConfig& config) {
    ChartState state = resolve_state(ctx, parent, config);
    ElementBuilder b;
    b.name("chart").width(config.width).height(config.height).panel_color(state.background);
    const ElementId id = ctx.create(std::move(b), parent);
    if (id == 0) return 0;
    register_component(ctx, id, std::move(state));
    ChartRegistry* registry = &component_registry<ChartState>(ctx);
    // Captures the registry's address and the id, not the state, so the registry must outlive the
    // element and stay in place while its entries may move.
    ctx.set_trait(id, CustomRenderTrait{[registry, id](IUIRenderContext& rc, const Rect& rect, int z) {
                      draw_chart(registry, id, rc, rect, z);
                  }});
    return id;
}

// Returns 0 if the chart is not found. The series starts without values and so draws no line or
// points yet.
int32_t add_chart_series(UIContext& ctx, ElementId chart, const std::string& name, const ChartSeriesStyle& style) {
    ChartState* s = find_chart(ctx, chart);
    if (s == nullptr) return 0;
    const int32_t id = s->next_series_id++;
    s->series.push_back(ChartSeries{id, name, style, {}});
    return id;
}

// Takes over the caller's vector if chart and series exist; otherwise it leaves the vector
// untouched. The value range stays as it was until the next update_charts.
void set_chart_series_data(UIContext& ctx, ElementId chart, int32_t series, std::vector<float>&& values) {
    ChartState* s = find_chart(ctx, chart);
    ChartSeries* found = s != nullptr ? find_series(*s, series) : nullptr;
    if (found == nullptr) return;
    found->values = std::move(values);
    ctx.mark_dirty(chart, Dirty::Paint);
}

// An unknown series id removes nothing but still asks for a repaint. The other series keep their
// ids.
void remove_chart_series(UIContext& ctx, ElementId chart, int32_t series) {
    ChartState* s = find_chart(ctx, chart);
    if (s == nullptr) return;
    std::erase_if(s->series, [series](const ChartSeries& c) { return c.id == series; });
    ctx.mark_dirty(chart, Dirty::Paint);
}

void clear_chart_series(UIContext& ctx, ElementId chart) {
    ChartState* s = find_chart(ctx, chart);
    if (s == nullptr) return;
    // next_series_id is left alone, so ids from before the clearing do not match series added
    // later.
    s->series.clear();
    ctx.mark_dirty(chart, Dirty::Paint);
}

bool has_chart(const UIContext& ctx, ElementId id) { return has_component<ChartState>(ctx, id); }

size_t chart_count(const UIContext& ctx) { return component_count<ChartState>(ctx); }

void destroy_all_charts(UIContext& ctx) {
    ChartRegistry* registry = detail::find_context_object<ChartRegistry>(ctx);
    if (registry == nullptr) return;
    std::vector<ElementId> ids;
    ids.reserve(registry->size());
    // The ids are copied first, so destroying elements cannot disturb a running walk over the
    // registry.
    for (const auto& entry : registry->entries()) ids.push_back(entry.first);
    // Makes the order of destruction independent of how the registry orders its entries.
    std::sort(ids.begin(), ids.end());
    for (ElementId id : ids) {
        // Destroying an earlier chart may already have taken this one along, if it was nested
        // inside.
        if (ctx.contains(id)) ctx.destroy(id);
    }
    registry->clear();
}

// Rescans every value of every chart at each call, changed or not, so its cost grows with the
// total amount of data.
void update_charts(UIContext& ctx) {
    const ChartRegistry* registry = detail::find_context_object<ChartRegistry>(ctx);
    if (registry == nullptr || registry->size() == 0) return;
    for_each_component<ChartState>(ctx, [](ElementId, ChartState& s) { recompute_y_range(s); });
}

// Without this hook, or direct calls to update_charts, each chart keeps its initial range of 0 to
// 1.
void install_chart_hooks() {
    runtime::widget_hooks().charts = [](UIContext& ctx, const InputState&) { update_charts(ctx); };
}

}  // namespace ui2
