/*
 * Chooses the writer for a Gantt model: PlantUML for that dialect, and Mermaid for every other
 * dialect value.
 */
#include "diagram/gantt/gantt_text_writer.hpp"

#include "diagram/mermaid/gantt_writer.hpp"
#include "diagram/plantuml/gantt_writer.hpp"

namespace diagram::gantt {

text::TextDocument write_gantt_text(const GanttDiagramModel& model, text::Dialect dialect) {
    if (dialect == text::Dialect::plantuml) return plantuml::write_gantt_text(model);
    return mermaid::write_gantt_text(model);
}

}  // namespace diagram::gantt
