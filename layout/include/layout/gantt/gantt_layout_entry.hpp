#pragma once
// Laying out a gantt chart: the entry that picks the notation's layout, and
// the Mermaid layout.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"

#include <string_view>

namespace diagram::layout::gantt {

// today: local date and time as "YYYY-MM-DDTHH:MM:SS". A model without
// sections gives the empty result.
GanttLayoutResult compute_gantt_layout(const diagram::gantt::GanttDiagramModel& model,
                                       const GanttLayoutConfig& config, std::string_view today);

// The whole span fitted into config.total_width.
GanttLayoutResult compute_mermaid_gantt_layout(const diagram::gantt::GanttDiagramModel& model,
                                               const GanttLayoutConfig& config, std::string_view today);

// Scheduled by statement replay; a task table left of the time area.
GanttLayoutResult compute_plantuml_gantt_layout(const diagram::gantt::GanttDiagramModel& model,
                                                const GanttLayoutConfig& config, std::string_view today);

}  // namespace diagram::layout::gantt
