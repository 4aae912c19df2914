/*
 * Runs the application's per-frame work in a fixed order: editor text and rebuild, queued
 * requests, sidebar and canvas, then storage, autosave and the colour picker. Typed text travels
 * from the editor element into document_text, waits there until typing has paused, and is then
 * handed to the rebuild. Most steps share AppState and pass data on through it, so a step placed
 * earlier or later may see the previous frame's state.
 */
#include "app/bootstrap/frame_work.hpp"

#include "app/bootstrap/autosave.hpp"
#include "app/bootstrap/canvas_frame.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/pending_requests.hpp"
#include "app/canvas/active_state.hpp"
#include "app/canvas/find_bar.hpp"
#include "app/canvas/node_toolbar.hpp"
#include "app/editor/caret_line_sync.hpp"
#include "app/editor/editor_sync.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/reformat.hpp"
#include "app/shell/sidebar.hpp"
#include "editor/highlighter_set.hpp"
#include "app/explorer/breadcrumbs.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/rebuild/color_pickers.hpp"
#include "app/views/canvas_viewport.hpp"
#include "ui2/components/line_numbers.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

// Limits how many icons one frame adds to the icon page; the rest stay queued for later frames.
constexpr int kIconsPerFrame = 4;

// The editor's text, read again only when its revision moved.
void read_back_editor_text(AppState& app, ui2::UIContext& ui) {
    // During a history preview or in a read-only editor, the element's text must not flow back
    // into the document.
    if (app.previewing_local_history || app.editor.read_only || app.editor.element == 0) return;
    if (!ui.contains(app.editor.element)) return;
    auto* input = ui.try_trait<ui2::TextInputTrait>(app.editor.element);
    if (input == nullptr || input->buffer.revision == app.editor.text_revision) return;
    // Recorded before the texts are compared, so a revision that changed nothing is not compared
    // again in the next frame.
    app.editor.text_revision = input->buffer.revision;
    const std::string& text = input->buffer.text();
    DocumentSource& source = app.document_text;
    if (text == source.text) return;
    source.text = text;
    // Each change restarts the wait, so continuous typing keeps putting the rebuild off.
    source.seconds_since_change = 0.0f;
    source.rebuild_pending = true;
}

void pack_icons(AppState& app, ui2::UIContext& ui) {
    // The view generation moves and a repaint is requested only when at least one icon was packed.
    if (app.icon_registry == nullptr || !app.icon_registry->pack_pending(kIconsPerFrame)) return;
    ++app.view.view_generation;
    ui.request_repaint();
}

}  // namespace

void sync_editor_frame(AppState& app, ui2::UIContext& ui, float dt) {
    if (app.highlighters.generation() != app.editor.span_generation) copy_spans_to_editor(app, ui);
    read_back_editor_text(app, ui);
    DocumentSource& source = app.document_text;
    if (!source.rebuild_pending) return;
    // The frame that brought the change already counts its own dt. The rebuild starts once the sum
    // reaches kRebuildDelay with no further change in between.
    source.seconds_since_change += dt;
    if (source.seconds_since_change >= kRebuildDelay) flush_pending_rebuild(app, &ui);
}

// Measures the time since the previous call and moves the mark forward. An empty last_frame_at is
// left empty, so dt is returned until a first time has been stored elsewhere.
float frame_timer_step(MainLoopState& loop, float dt, std::chrono::steady_clock::time_point now) {
    if (!loop.last_frame_at) return dt;
    const std::chrono::duration<float> elapsed = now - *loop.last_frame_at;
    loop.last_frame_at = now;
    return elapsed.count();
}

void poll_background_jobs(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, MainLoopState& loop,
                          const FrameServices& services, float dt) {
    // Two times are in use from here on: t, the measured one, drives the interface clock, the
    // sidebar, the canvas easing and autosave, while the editor's rebuild delay counts the dt
    // passed in.
    const float t = frame_timer_step(loop, dt, std::chrono::steady_clock::now());
    app.ui_clock += t;

    sync_editor_text(app, ui, input);
    sync_editor_frame(app, ui, dt);
    // The line numbers follow the editor's scroll, line pitch and caret line.
    ui2::sync_line_numbers(ui, app.editor.gutter, app.editor.element, input);
    // The caret's line links its statement's element on the canvas.
    sync_caret_line(app, ui, input);
    run_pending_reformat(app, ui);
    update_breadcrumbs(ui, app);
    apply_breadcrumb_requests(app, ui);
    process_pending_requests(app, ui, input, services, loop);
    update_sidebar_frame(ui, app, &input, t);
    update_feedback_hint(ui, app, app.ui_clock);
    pack_icons(app, ui);
    // The wheel and the pans come through the canvas input processor; here they ease.
    run_canvas_viewport_frame(app, ui, nullptr, t);
    update_canvas_view_frame(app, ui, services);
    update_node_toolbar(app, ui);
    sync_interaction_highlight(app);
    if (app.storage_backend) app.storage_backend->pump();
    // The timer counts frame time only once armed.
    step_autosave(app, app.autosave.armed ? t : 0.0f);
    poll_color_picker(app, ui);
}

}  // namespace app
