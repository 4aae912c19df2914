#pragma once
// Bars shared by both gantt layouts, and the task and link style readers.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::layout::gantt {

struct GanttLinkStyle {
    glm::vec4 colour{0.0f};  // all zero: none given
    bool dashed = false;
};

// Display label, label side, note side and stroke are left for the layouts.
// min_x: lowered to the left edge of a milestone's label.
GanttBarLayout make_bar_layout(const diagram::gantt::GanttTask& task, float start_day, float end_day,
                               const GanttTimeScale& scale, const GanttLayoutConfig& config, float* min_x,
                               float row_top);
// A colour that parses and is not fully transparent.
std::optional<glm::vec4> parse_visible_colour(std::string_view text);
GanttLinkStyle parse_link_style(std::string_view text);

// The metrics names are measured with: the config's, else the thread's default at size 14.
const ITextMetrics& name_metrics(const GanttLayoutConfig& config);

}  // namespace diagram::layout::gantt
