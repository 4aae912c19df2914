#pragma once
// Gantt layout records: the parameters of one run and the laid-out chart
// that the renderer, hit testing and bar dragging read. Times are days from
// the chart's anchor date; positions are pixels, y down.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_task_column.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/parser/parse_error.hpp"
#include "ui2/render_context/types.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::layout::gantt {

struct GanttLayoutConfig {
    float min_label_column_width = 100.0f;
    float grid_top = 60.0f;
    float row_height = 20.0f;
    float row_gap = 4.0f;
    float section_gap = 8.0f;
    float right_margin = 20.0f;
    float bottom_margin = 20.0f;
    float axis_height = 30.0f;
    float title_height = 30.0f;
    float milestone_half_size = 10.0f;
    float label_padding = 4.0f;
    float tick_label_width = 60.0f;
    const ITextMetrics* text_metrics = nullptr;  // names; null: the thread's default at size 14
    MetricsFn metrics_provider;                  // notes; empty: the thread's default metrics
    float total_width = 800.0f;
    float label_column_padding = 8.0f;
    bool group_by_resource = false;
};

struct GanttAxisTick {
    float x = 0.0f;
    std::string label;

    friend bool operator==(const GanttAxisTick&, const GanttAxisTick&) = default;
};

struct GanttBarLayout {
    ui2::Rect box;  // a milestone's x is its anchor day
    bool milestone = false;
    float center_y = 0.0f;
    bool label_right = false;
    bool note_below = false;
    std::string task_id;
    float start_day = 0.0f;
    float end_day = 0.0f;
    float label_width = 0.0f;
    float progress_x = 0.0f;
    std::string name;
    std::uint8_t flags = 0;  // the task's tags
    std::optional<glm::vec4> fill_colour;
    std::optional<glm::vec4> stroke_colour;
    std::string display_label;
    std::string note;
    glm::vec2 note_size{0.0f, 0.0f};
};

struct GanttSectionLayout {
    ui2::Rect label_box;  // zero when the group has no name
    std::string name;
    ui2::Rect band_box;
    std::vector<GanttBarLayout> bars;
    std::vector<ui2::Rect> shaded_boxes;
};

struct GanttDependencyLink {
    std::uint64_t from_bar = 0;  // index over all bars of all sections
    std::uint64_t to_bar = 0;
    glm::vec4 colour{0.0f};  // alpha 0: the theme's arrow colour
    bool dashed = false;
    bool from_end = false;
    bool to_end = false;
};

struct GanttDayBand {
    float x = 0.0f;
    float width = 0.0f;

    friend bool operator==(const GanttDayBand&, const GanttDayBand&) = default;
};

struct GanttColouredDayBand {
    float x = 0.0f;
    float width = 0.0f;
    glm::vec4 colour{0.0f};
};

struct GanttMarkerLine {
    float x = 0.0f;
    std::string label;
};

struct GanttTableRow {
    float center_y = 0.0f;
    std::vector<std::string> cells;
};

struct GanttSectionTitle {
    float y = 0.0f;
    std::string text;
    float text_width = 0.0f;
};

namespace puml {

struct ScaleCell {
    float x0 = 0.0f;
    float x1 = 0.0f;
    std::string label;
    bool closed = false;
};

struct ScaleRow {
    float y = 0.0f;
    float height = 0.0f;
    bool major = false;
    bool centered = false;
    std::vector<ScaleCell> cells;
};

struct NamedDayLabel {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
};

struct ResourceLoadCell {
    float x0 = 0.0f;
    float x1 = 0.0f;
    std::int32_t percent = 0;
    bool overloaded = false;
};

struct ResourceLoadRow {
    std::string name;
    float name_top = 0.0f;
    float name_bottom = 0.0f;
    float bottom = 0.0f;
    std::vector<ResourceLoadCell> cells;
};

}  // namespace puml

struct GanttLayoutResult {
    std::vector<GanttSectionLayout> sections;
    std::vector<GanttAxisTick> axis_ticks;
    ui2::Rect title_box;
    float axis_label_y = 0.0f;
    float px_per_day = 0.0f;
    float origin_x = 0.0f;  // x of day 0
    float milestone_half_size = 0.0f;
    float grid_top = 0.0f;
    float chart_right = 0.0f;
    float grid_bottom = 0.0f;
    float min_x = 0.0f;
    float tick_label_width = 0.0f;
    std::vector<GanttDependencyLink> links;
    std::vector<GanttDayBand> excluded_day_bands;
    std::vector<GanttColouredDayBand> coloured_day_bands;
    std::vector<float> separator_xs;
    std::vector<GanttMarkerLine> marker_lines;
    std::vector<float> table_column_xs;
    std::vector<std::string> table_headers;
    std::vector<GanttTableRow> table_rows;
    float table_top = 0.0f;
    float table_header_bottom = 0.0f;
    float table_bottom = 0.0f;
    float table_row_height = 0.0f;
    std::vector<puml::ScaleRow> scale_rows;  // empty: the simple axis
    std::vector<float> extra_grid_xs;
    std::vector<GanttSectionTitle> section_titles;
    std::vector<puml::NamedDayLabel> named_day_labels;
    std::vector<puml::ResourceLoadRow> resource_rows;
    float grid_bottom_lines = 0.0f;
    float today_offset_days = -1.0f;  // -1: no today line
    // What the layout could not honour (a dependency cycle, an unknown task).
    std::vector<parser::ParseError> diagnostics;

    // First bar in section order with that id; "" matches the first bar without one.
    const GanttBarLayout* find_bar(std::string_view task_id) const noexcept;
    GanttBarLayout* find_bar(std::string_view task_id) noexcept;
    // A milestone's square around its anchor point; else the bar's box.
    ui2::Rect bar_box(const GanttBarLayout& bar) const noexcept;
    ui2::Rect content_bounds() const noexcept;
};

// The horizontal scale a layout hands its axis and bar builders.
struct GanttTimeScale {
    float px_per_day = 0.0f;
    float origin_x = 0.0f;
    float span_days = 0.0f;
    float right_x = 0.0f;
};

struct GanttTaskRef {
    const diagram::gantt::GanttTask* task = nullptr;
    std::uint64_t global_index = 0;  // over all tasks of all sections, kept or not
};

struct GanttRowGroup {
    std::string name;
    std::vector<GanttTaskRef> tasks;
};

using GanttKeepTask = std::function<bool(const diagram::gantt::GanttTask&, std::uint64_t global_index)>;

// By section (empty sections kept), or by first resource with a trailing
// "(no resource)" group when any kept task has none.
std::vector<GanttRowGroup> group_gantt_rows(const diagram::gantt::GanttDiagramModel& model, bool group_by_resource,
                                            const GanttKeepTask& keep);

// Three or four points; the head at the last point points along (dir_x, dir_y).
struct ArrowRoute {
    std::array<glm::vec2, 4> points{};
    std::uint64_t count = 0;  // 3 or 4
    float dir_x = 0.0f;
    float dir_y = 0.0f;
};

// from, to: the boxes of GanttLayoutResult::bar_box.
ArrowRoute dependency_route(const ui2::Rect& from, const ui2::Rect& to, bool from_end, bool to_end);

// The day a dragged bar's x follows: a milestone's midpoint, else its start.
float bar_anchor_day(bool milestone, float start_day, float end_day) noexcept;

}  // namespace diagram::layout::gantt
