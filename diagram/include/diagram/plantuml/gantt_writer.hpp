#pragma once

// Writes a gantt chart as PlantUML gantt statements: the frame, the chart's
// settings, the tasks with their clauses and notes, and the dated calendar
// lines in the order the reader met them.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace diagram::plantuml {

// "@startgantt" ... "@endgantt". Facts the text cannot hold are reported in
// the document's notes; writing never fails.
text::TextDocument write_gantt_text(const gantt::GanttDiagramModel& model);

// The project and calendar statements, appended in their fixed order; a
// setting at its default writes nothing.
void write_gantt_settings(std::vector<text::Statement>& out, const gantt::GanttDiagramModel& model);

// One dated calendar line (day rule, resource days off, separator) with its
// place in the reading order.
struct GanttLine {
    std::int32_t seq = 0;
    std::string text;
};
// Stable-sorted by `seq`.
std::vector<GanttLine> gantt_line_statements(const gantt::GanttDiagramModel& model);

// "start", or "[name]'s start" / "[name]'s end".
std::string gantt_anchor_text(const gantt::GanttDependency& point);
// The time point without its verb: "D+5" (only with `day_offset_allowed`),
// "at [A]'s end", "2 working days after start", plus " with <style> link".
std::string gantt_constraint_text(const gantt::GanttDependency& point, bool day_offset_allowed);

// The "note bottom" ... "end note" block of the task's note.
text::Statement gantt_note_statement(const gantt::GanttTask& task);

}  // namespace diagram::plantuml
