#pragma once
// Bars shared by both gantt layouts, the task and link style readers, and
// the route of a dependency arrow between two bars.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::layout::gantt {

struct GanttLinkStyle {
    glm::vec4 colour{0.0f};  // all zero: none given
    bool dashed = false;
};

struct ArrowRoute {
    std::array<glm::vec2, 4> points{};
    std::uint64_t count = 0;  // 3 or 4
    float dir_x = 0.0f;       // direction of the head at the last point
    float dir_y = 0.0f;
};

// Display label, label side, note side and stroke are left for the layouts.
// min_x: lowered to the left edge of a milestone's label.
GanttBarLayout make_bar_layout(const diagram::gantt::GanttTask& task, float start_day, float end_day,
                               const GanttTimeScale& scale, const GanttLayoutConfig& config, float* min_x,
                               float row_top);
// A colour that parses and is not fully transparent.
std::optional<glm::vec4> parse_visible_colour(std::string_view text);
GanttLinkStyle parse_link_style(std::string_view text);
// from, to: the boxes of GanttLayoutResult::bar_box.
ArrowRoute route_dependency_arrow(const ui2::Rect& from, const ui2::Rect& to, bool from_end, bool to_end);

// The metrics names are measured with: the config's, else the thread's default at size 14.
const ITextMetrics& name_metrics(const GanttLayoutConfig& config);

}  // namespace diagram::layout::gantt
