#pragma once
// Task lines and click lines of the Mermaid gantt writer.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::mermaid {

// One heading per named section, then its task lines, into the body; the
// click lines into the interactions part; the task notes into the notes.
void write_gantt_sections(text::TextDocument& document, const gantt::GanttDiagramModel& model);

}  // namespace diagram::mermaid
