/*
 * Renames a gantt task on a copy of the model and hands the copy to the gantt edit path, so a
 * refused rename leaves the current model untouched.
 */
#include "app/canvas/gantt_rename.hpp"

#include "app/edits/active_document.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/views/gantt_build.hpp"

namespace app {

// Empty when the diagram is not a gantt chart or rename_task refuses the change.
std::optional<diagram::gantt::GanttDiagramModel> gantt_model_with_task_renamed(const AppState& app,
                                                                               std::string_view task_id,
                                                                               std::string_view name) {
    const auto* gantt = std::get_if<GanttState>(&app.diagram_state);
    if (gantt == nullptr) return std::nullopt;
    diagram::gantt::GanttDiagramModel copy = gantt->model;
    if (!copy.rename_task(task_id, name)) return std::nullopt;
    return copy;
}

void commit_gantt_task_rename(AppState& app, ui2::UIContext& ui, const std::string& text) {
    const InlineEditState& edit = app.canvas.inline_edit;
    // An empty text keeps the old name, and the text the editor started with makes no edit.
    if (text.empty() || text == edit.start_text) return;
    if (!std::holds_alternative<GanttState>(app.diagram_state)) return;
    if (check_edit_blocked(app)) return;
    if (std::optional<diagram::gantt::GanttDiagramModel> renamed =
            gantt_model_with_task_renamed(app, edit.node_key, text)) {
        apply_gantt_model_edit(app, ui, *renamed);
    }
}

}  // namespace app
