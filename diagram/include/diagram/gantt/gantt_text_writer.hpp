#pragma once
// Writing a gantt chart as text in either dialect.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::gantt {

// PlantUML gantt statements for Dialect::plantuml, Mermaid gantt statements
// for every other value. Never fails: losses are in the document's notes.
text::TextDocument write_gantt_text(const GanttDiagramModel& model, text::Dialect dialect);

}  // namespace diagram::gantt
