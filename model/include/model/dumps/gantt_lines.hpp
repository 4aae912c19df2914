#pragma once
// The semantic dump of a gantt model: "G " lines for its settings,
// calendar records and tasks, and the "O gantt" order line.

#include "diagram/gantt/gantt_model.hpp"
#include "model/dumps/semantic_lines.hpp"

#include <string>
#include <string_view>

namespace diagram::text {

void gantt_setting_lines(const diagram::gantt::GanttDiagramModel& model, SemanticLines& lines);
void gantt_calendar_lines(const diagram::gantt::GanttDiagramModel& model, SemanticLines& lines);
void gantt_task_lines(const diagram::gantt::GanttDiagramModel& model, SemanticLines& lines);
// All three, sorted.
SemanticLines gantt_semantic_lines(const diagram::gantt::GanttDiagramModel& model);

// The eight printed fields joined by "|"; the ordinal is not printed.
std::string gantt_moment_text(const diagram::gantt::GanttDependency& moment);
// The colour text and "(r,g,b,a)" of the colour it reads as; zeros when it
// reads as none.
std::string gantt_color_text(std::string_view colour);

}  // namespace diagram::text
