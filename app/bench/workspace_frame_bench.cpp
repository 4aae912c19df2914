// One frame of the workspace window with a 100-node flowchart open: the
// tree's layout, the shell's per-frame rules, the tree drawn and the canvas
// painted, into a recording context (no GPU, no glyph atlas).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flowchart_fixture.hpp"

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/export/bounds_backend.hpp"
#include "app/shell/sidebar.hpp"
#include "app/shell/view_mode.hpp"
#include "app/shell/zoom_toolbar.hpp"
#include "app/views/content_bounds.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

namespace fs = std::filesystem;

// The tree, the document and the recording objects are built once. The timed part repeats a frame
// on the same unchanged state, and the counter tells how many commands the canvas produced.
void BM_WorkspaceFrameWithAHundredNodeFlowchart(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("korvane-workspace-frame-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "flow.mmd").string();
    std::ofstream(file) << app::bench::branching_flowchart(100);

    auto app = app::make_app_state();
    ui2::UIContext ui;
    ui2::install_layout_pass(ui);
    ui2::set_context_theme(ui, ui2::UITheme{});
    ui.set_viewport_size({1280.0f, 800.0f});
    app::bootstrap::build_workspace_layout(ui, *app);
    ui.update_layout();
    if (!app::bootstrap::open_document(*app, ui, file)) {
        state.SkipWithError("the document did not open");
        return;
    }
    // Opening the document may change the tree, so it is laid out again before anything is
    // measured.
    ui.update_layout();

    // One backend sits behind both the tree renderer and the recorder's sink, and neither needs a
    // window.
    app::export_utils::BoundsBackend backend;
    ui2::UIRenderer renderer(backend, &app->fonts->text_measure(), ui2::TextServices{});
    ui2::OffscreenRenderContext sink{backend, ui2::TextServices{}, nullptr, nullptr};
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder recorder{sink, list};
    // The diagram stays the same during the loop, so its bounds are taken once; an empty result
    // means there is nothing to paint and the run is given up.
    const std::optional<app::ContentBounds> bounds = app::active_diagram_content_bounds(*app);
    if (!bounds) {
        state.SkipWithError("nothing laid out");
        return;
    }
    std::size_t commands = 0;
    for (auto _ : state) {
        // The rules that follow depend on sizes, so the tree has to be laid out before they run.
        ui.update_layout();
        app::update_view_mode_for_width(ui, *app);
        app::update_sidebar_for_width(ui, *app);
        app::layout_zoom_controls(ui, *app);
        app::sync_zoom_label(ui, *app);
        // The width rules can show, hide or resize parts, so a second pass settles the canvas
        // rectangle that is read next.
        ui.update_layout();
        const ui2::Element* canvas = ui.find_element(app->canvas_element);
        const ui2::Rect rect{canvas->computed_position.x, canvas->computed_position.y, canvas->computed_size.x,
                             canvas->computed_size.y};
        diagram::render::RenderViewport view;
        view.zoom = 1.0f;
        // Moves the top left corner of the diagram onto that of the canvas: a canvas at (260, 40)
        // and bounds starting at (-20, -10) give an offset of (280, 50).
        view.offset = glm::vec2{rect.x, rect.y} - bounds->min;
        // Without this the list would grow from frame to frame and the count below would be a
        // running total.
        list.commands.clear();
        app::paint_diagram_canvas(*app, recorder, view, rect, 0, {rect.x + 10.0f, rect.y + 10.0f}, {});
        renderer.render(ui, {1280.0f, 800.0f}, nullptr);
        // The tree renderer draws straight to the backend and not through the recorder, so this
        // counts canvas commands alone.
        commands = list.commands.size();
    }
    state.counters["canvas_commands"] = static_cast<double>(commands);
    fs::remove_all(folder);
}
BENCHMARK(BM_WorkspaceFrameWithAHundredNodeFlowchart)->Unit(benchmark::kMillisecond);

}  // namespace
