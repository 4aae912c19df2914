/*
 * Turns a finished mouse drag on a gantt bar into a change of the chart's text. The commit copies
 * the drag state, cancels the interaction, applies the drag to a copy of the model and hands that
 * copy to apply_gantt_model_edit. A press that never became a drag is passed on as a click
 * instead.
 */
#include "app/views/gantt_bar_commit.hpp"

#include <algorithm>
#include <cmath>

#include "app/canvas/cancel_interaction.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/gantt_build.hpp"
#include "diagram/gantt/gantt_dates.hpp"

namespace app {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;

using diagram::interaction::GanttDragMode;

// Looks at the one value that the drag mode uses. A bar dragged away and back to its own day
// counts as unchanged, so the text is not written again.
bool drag_changed(const GanttDragState& drag) {
    switch (drag.mode) {
        case GanttDragMode::resize_end: return drag.end_delta != 0;
        case GanttDragMode::reorder: return drag.y_offset != 0.0f;
        case GanttDragMode::move:
        case GanttDragMode::move_milestone: return drag.day_delta != 0;
        case GanttDragMode::none: return false;
    }
    return false;
}

}  // namespace

// Gives nothing when the start cannot be parsed. The sum is done in 64 bits, since 25 days are
// already 2,160,000,000 ms and no longer fit 32 bits.
std::optional<std::string> shifted_start_date(std::string_view start, std::int32_t days) {
    const std::optional<std::int64_t> moment = diagram::gantt::parse_iso_datetime(start);
    if (!moment) return std::nullopt;
    return diagram::gantt::format_iso_datetime(*moment + static_cast<std::int64_t>(days) * kDayMs);
}

// A bar from day 2 to day 5 shrunk by 4 would last -1 days; the lower limit makes that 1.
std::int32_t resized_duration_days(float start_day, float end_day, std::int32_t end_delta) {
    const auto duration = static_cast<std::int32_t>(std::lroundf(end_day - start_day));
    return std::max(1, duration + end_delta);
}

void commit_gantt_bar_drag(AppState& app, ui2::UIContext& ui, const GanttTextPrinter& printer) {
    GanttDragState& drag = app.canvas.gantt_drag;
    if (!drag.active) {
        set_pending_click(app, drag.press_pointer);
        drag.reset();
        return;
    }
    // The bar goes back to where it was; an edit that goes through lays the chart out anew.
    const GanttDragState ended = drag;
    cancel_canvas_interaction(app);
    const auto* gantt = std::get_if<GanttState>(&app.diagram_state);
    if (gantt == nullptr || !drag_changed(ended) || check_edit_blocked(app)) return;
    diagram::gantt::GanttDiagramModel model = gantt->model;
    bool changed = false;
    switch (ended.mode) {
        case GanttDragMode::resize_end:
            changed = model.set_task_duration_days(
                ended.task_id, resized_duration_days(ended.start_day, ended.end_day, ended.end_delta));
            break;
        case GanttDragMode::reorder:
            // A negative slot means there is no place to drop. This must be tested before the
            // casts, which would turn -1 into a huge index.
            if (ended.slot_section < 0 || ended.slot_model_index < 0) return;
            changed = model.move_task(ended.task_id, static_cast<std::uint64_t>(ended.slot_section),
                                      static_cast<std::uint64_t>(ended.slot_model_index));
            break;
        case GanttDragMode::move:
        case GanttDragMode::move_milestone: {
            const std::optional<std::string> start =
                ended.start_date ? shifted_start_date(*ended.start_date, ended.day_delta) : std::nullopt;
            // A task without a start date and one whose date cannot be parsed both end here, with
            // a status message and no edit.
            if (!start) {
                app.document_ui.status_text->set(kGanttDatesUnreadable);
                ++app.view.view_generation;
                return;
            }
            changed = model.set_task_start(ended.task_id, *start);
            break;
        }
        case GanttDragMode::none: return;
    }
    if (changed) apply_gantt_model_edit(app, ui, model, printer);
}

}  // namespace app
