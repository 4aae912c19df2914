/*
 * Carries a gantt chart from text to screen and back. build_gantt_diagram reads the text and lays
 * the model out, and install_gantt_build moves the result into the app state, unless there is no
 * chart or the layout failed. For edits the path is reversed: apply_gantt_model_edit prints a
 * changed model to text and puts that text into the editor, without touching the installed chart
 * itself. Layout errors travel through the build context's failure slot when it has one.
 */
#include "app/views/gantt_build.hpp"

#include <exception>
#include <utility>

#include "app/editor/editor_sync.hpp"
#include "app/edits/active_document.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/gantt_reading.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

using diagram::DiagramType;
using diagram::layout::gantt::GanttLayoutConfig;
using diagram::layout::gantt::GanttLayoutResult;

}  // namespace

// Fixed measures for each chart; the text metrics are the one value taken from the build context.
GanttLayoutConfig gantt_layout_config(const pipeline::BuildContext& context) {
    GanttLayoutConfig config;
    config.min_label_column_width = 100.0f;
    config.grid_top = 60.0f;
    config.row_height = 20.0f;
    config.row_gap = 4.0f;
    config.section_gap = 8.0f;
    config.right_margin = 20.0f;
    config.bottom_margin = 20.0f;
    config.axis_height = 30.0f;
    config.title_height = 30.0f;
    config.milestone_half_size = 10.0f;
    config.label_padding = 4.0f;
    config.tick_label_width = 60.0f;
    config.text_metrics = context.text_metrics;
    config.total_width = 800.0f;
    config.label_column_padding = 8.0f;
    return config;
}

namespace {

GanttLayoutResult lay_out_chart(const diagram::gantt::GanttDiagramModel& model, const pipeline::BuildContext& context) {
    const GanttLayoutConfig config = gantt_layout_config(context);
    // Without a slot to report into, a layout exception is left to reach the caller instead of
    // being turned into an empty result.
    if (context.layout_failure == nullptr) {
        return diagram::layout::gantt::compute_gantt_layout(model, config, context.timestamp);
    }
    try {
        return diagram::layout::gantt::compute_gantt_layout(model, config, context.timestamp);
    } catch (const std::exception& error) {
        LayoutFailure failure = log_layout_failure("gantt", LayoutStage::engine_layout, error);
        // The first failure is kept, so a later one in the same build does not hide it.
        if (!context.layout_failure->has_value()) *context.layout_failure = std::move(failure);
        return GanttLayoutResult{};
    }
}

}  // namespace

GanttBuildResult build_gantt_diagram(std::string_view text, DiagramType kind, const pipeline::BuildContext& context) {
    GanttBuildResult result;
    const diagram::text::Dialect dialect =
        kind == DiagramType::PlantumlGantt ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
    GanttReading reading = read_gantt_text(text, dialect);
    // Must be asked before the diagnostics and the model are moved out of the reading. An unusable
    // reading still returns its diagnostics, with no chart.
    const bool usable = gantt_reading_is_usable(reading);
    result.diagnostics = std::move(reading.diagnostics);
    if (!usable) return result;

    GanttState state;
    state.kind = kind;
    state.model = std::move(reading.model);
    state.layout = lay_out_chart(state.model, context);
    result.gantt = std::move(state);
    return result;
}

void install_gantt_build(AppState& app, GanttBuildResult& build, DiagramType kind,
                         const std::optional<LayoutFailure>& failure, bool fit) {
    // A build without a chart and a failed layout both leave the diagram shown so far in place.
    // Only the second records a failure.
    if (!build.gantt) {
        refresh_status_line(app);
        return;
    }
    set_layout_failure(app, std::optional<LayoutFailure>(failure));
    if (failure) {
        refresh_status_line(app);
        return;
    }
    GanttState& built = *build.gantt;
    built.kind = kind;
    // The summary, title and diagnostics are read from the build first, because its model and
    // layout are moved away below.
    set_kind_status(app, kind, gantt_summary(built));
    app.active_view_title = built.model.title;
    app.document_status.layout_diagnostics = built.layout.diagnostics;
    // An installed gantt state is filled in place, so pointers to that object stay valid.
    // Replacing a diagram of another kind destroys the old state.
    if (auto* shown = std::get_if<GanttState>(&app.diagram_state)) {
        shown->kind = built.kind;
        shown->model = std::move(built.model);
        shown->layout = std::move(built.layout);
    } else {
        app.diagram_state.emplace<GanttState>(std::move(built));
    }
    // Marks the build as used up: a second install of the same result takes the early exit instead
    // of showing emptied data.
    build.gantt.reset();
    ++app.view.view_generation;
    if (fit) app.view.fit_pending = true;
}

// Returns whether the new text reached the editor. Read-only documents and history previews are
// turned down before anything is printed.
bool apply_gantt_model_edit(AppState& app, ui2::UIContext& ui, const diagram::gantt::GanttDiagramModel& model,
                            const GanttTextPrinter& printer) {
    if (is_active_document_read_only(app) || app.previewing_local_history) return false;
    diagram::text::TextWriteResult written = print_gantt_model(model, dialect_for_path(app.active_path), printer);
    const bool refused = gantt_write_refused(written);
    bool applied = false;
    if (refused) {
        // The user's text stays; the note tells why the edit did not land.
        for (const diagram::text::WriteNote& note : written.notes) {
            // With several refusing notes the message of the last one stays.
            if (note.code == diagram::text::WriteNoteCode::WriteRefused) app.error_notice.text = note.message;
        }
    } else {
        applied = apply_editor_text_change(app, ui, written.text);
    }
    // Set for refused and accepted writes alike, and last, since it moves the notes that the loop
    // above reads.
    set_write_loss_entries(app, std::move(written.notes));
    return applied;
}

}  // namespace app
