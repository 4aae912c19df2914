#pragma once

// Renaming a gantt task in place: the chart's model is copied, the task
// renamed in the copy, and the copy written back as the document's text.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "diagram/gantt/gantt_model.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// A copy of the active chart's model with the task renamed; none without a
// gantt chart, a task of that id, or when the task already has the name.
// The chart on show is left as it is.
std::optional<diagram::gantt::GanttDiagramModel> gantt_model_with_task_renamed(const AppState& app,
                                                                               std::string_view task_id,
                                                                               std::string_view name);

// Renames the task the inline edit names; nothing for an empty or unchanged
// text, and nothing when the gantt text may not be rewritten (the guard
// says why).
void commit_gantt_task_rename(AppState& app, ui2::UIContext& ui, const std::string& text);

}  // namespace app
