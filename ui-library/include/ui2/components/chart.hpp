#pragma once

// A line chart: named series of float values drawn as polylines with square
// point markers over a grid, with y value labels, x index labels and a
// legend. The y range follows the data every frame, its bounds rounded to a
// nice step; a value that is not finite leaves a gap.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;

struct ChartSeriesStyle {
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float line_width = 2.0f;
    float point_radius = 3.0f;  // half the side of the square marker
    bool show_points = true;
    bool show_line = true;
};

struct ChartSeries {
    int32_t id = 0;
    std::string name;
    ChartSeriesStyle style;
    std::vector<float> values;
};

// Unset colours, a label size below 1 and an empty font take the theme's.
struct ChartConfig {
    Size width = Size::fill(1.0f);
    Size height = Size::fixed(400.0f);
    std::optional<glm::vec4> background;
    std::optional<glm::vec4> border_color;  // kept, not drawn
    float border_width = 1.0f;              // kept, not drawn
    bool show_legend = true;
    float legend_height = 20.0f;
    float margin_top = 8.0f;
    float margin_right = 10.0f;
    float margin_bottom = 8.0f;  // under the x labels and the legend
    int32_t y_tick_count = 7;    // equal intervals of the y axis; below 1 counts as 1
    int32_t x_label_step = 4;    // a grid line and label every this many indexes; below 1 counts as 1
    std::optional<glm::vec4> grid_color;
    std::optional<glm::vec4> label_color;
    int32_t label_size_px = 0;
    float y_axis_width = 60.0f;   // band left of the plot for the y labels
    float x_axis_height = 30.0f;  // band under the plot for the x labels
    std::function<std::string(float)> y_label_formatter;  // empty: format_chart_value
    std::function<std::string(int)> x_label_formatter;    // empty: the index in decimal
    FontHandle font{};  // none and no theme font: no labels and no legend
};

// Builds the chart element under parent; its id, 0 when the parent does not
// exist.
ElementId chart(UIContext& ctx, ElementId parent, const ChartConfig& config);
// The new series' id (ids start at 1 per chart and are never reused), 0 when
// the id names no chart.
int32_t add_chart_series(UIContext& ctx, ElementId chart, const std::string& name, const ChartSeriesStyle& style);
// Moves the values in; nothing happens (and values stay) when the chart or
// the series is not found.
void set_chart_series_data(UIContext& ctx, ElementId chart, int32_t series, std::vector<float>&& values);
void remove_chart_series(UIContext& ctx, ElementId chart, int32_t series);
void clear_chart_series(UIContext& ctx, ElementId chart);
bool has_chart(const UIContext& ctx, ElementId id);
size_t chart_count(const UIContext& ctx);
void destroy_all_charts(UIContext& ctx);

// Once per frame: every chart's y range from its data.
void update_charts(UIContext& ctx);
// Hands update_charts to the runtime's per-frame hook.
void install_chart_hooks();

// The default y label: values of 1000 or more in magnitude in thousands with
// " K", others as they are, each with the given decimals (halves away from
// zero).
std::string format_chart_value(float v, int decimals = 0);

}  // namespace ui2
