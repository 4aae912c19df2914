#pragma once

// A gantt chart from its text to the canvas: read and laid out, installed
// as the active diagram, and written back into the text after a canvas edit.

#include <optional>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/printing/gantt_print.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "diagram/parser/parse_error.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct GanttBuildResult {
    std::vector<diagram::parser::ParseError> diagnostics;
    std::optional<GanttState> gantt;  // none when the reading has an error
};

// The gantt chart's geometry, measured with the context's metrics.
diagram::layout::gantt::GanttLayoutConfig gantt_layout_config(const pipeline::BuildContext& context);

// PlantUML text for PlantumlGantt, Mermaid for every other kind. Every
// diagnostic of the reading is kept. A layout that throws while the context
// holds a failure record gives the chart an empty layout and records the
// failure there (the first one stays); without a record it passes through.
GanttBuildResult build_gantt_diagram(std::string_view text, diagram::DiagramType kind,
                                     const pipeline::BuildContext& context);

// Makes the build's chart the active diagram, unless the build has none or
// its layout failed: then the previous diagram stays and only the status
// line and the failure are refreshed. fit: fit the chart into view on the
// next frame once installed.
void install_gantt_build(AppState& app, GanttBuildResult& build, diagram::DiagramType kind,
                         const std::optional<LayoutFailure>& failure, bool fit);

// Writes an edited copy of the active chart into the document's text, in
// the dialect of its path, and rebuilds from it. A read-only document is
// left alone. A print that is refused (no writer, or a text that does not
// read back) never replaces the text; its note is shown instead. The notes
// become the editor's write notes. Returns whether the text was replaced.
bool apply_gantt_model_edit(AppState& app, ui2::UIContext& ui, const diagram::gantt::GanttDiagramModel& model,
                            const GanttTextPrinter& printer = gantt_text_printer());

}  // namespace app
