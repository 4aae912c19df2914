/*
 * Builds the desktop window, its interface and the application state, runs the frame loop and
 * takes the parts down again. run_window owns the sequence: window and fonts first, then settings
 * with their environment overrides, the element tree, and last the startup document. The steps
 * share one AppState, and later ones read what earlier ones stored there, so their order matters.
 * Settings and recent lists are opened only on files that can be read, are absent or could be set
 * aside.
 */
#include "app/bootstrap/window_main.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/idle_deadline.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/bootstrap/startup.hpp"
#include "app/bootstrap/theme_tokens.hpp"
#include "app/bootstrap/ui_fonts.hpp"
#include "app/bootstrap/window_export.hpp"
#include "app/canvas/active_state.hpp"
#include "app/canvas/document_row.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/canvas/input_processors.hpp"
#include "app/canvas/node_toolbar.hpp"
#include "app/canvas/open_tabs.hpp"
#include "app/desktop/open_file_picker.hpp"
#include "app/editor/editor_sync.hpp"
#include "app/editor/source_editor.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/shell/canvas_panel.hpp"
#include "app/shell/empty_state.hpp"
#include "app/shell/layout_failure_banner.hpp"
#include "app/shell/sidebar.hpp"
#include "app/shell/new_file_menu.hpp"
#include "app/shell/view_mode.hpp"
#include "app/shell/zoom_toolbar.hpp"
#include "app/shell/status_footer.hpp"
#include "app/cli/command_line.hpp"
#include "app/cli/export_pipeline.hpp"
#include "app/export/raster_opacity_layers.hpp"
#include "app/export/texture_registry_factory.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/project/directory_file_provider.hpp"
#include "app/project/project_root.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/settings/layout_env_overrides.hpp"
#include "app/settings/settings_store.hpp"
#include "app/storage/close_request.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/application_menu.hpp"
#include "app/storage/file_storage_backend.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/components/chart.hpp"
#include "ui2/components/color_picker.hpp"
#include "ui2/components/context_menu_trigger.hpp"
#include "ui2/components/data_table.hpp"
#include "ui2/components/drag_drop.hpp"
#include "ui2/components/dropdown.hpp"
#include "ui2/components/dropdown_input.hpp"
#include "ui2/components/file_dialog.hpp"
#include "ui2/components/image.hpp"
#include "ui2/components/menu_bar.hpp"
#include "ui2/components/slider.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/containers/toast.hpp"
#include "ui2/containers/tooltip.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/elements/number_input.hpp"
#include "ui2/infra/glyph_atlas_backend_adapter.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/popup_dismissal.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/glyph_atlas.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/text/text_renderer.hpp"
#include "util/latest_task_worker.hpp"
#include "util/read_whole_file.hpp"

namespace app::bootstrap {

namespace fs = std::filesystem;
namespace gles2 = ui2::infra::gles2;
using ui2::infra::sdl2_gles2::StandaloneApp;

namespace {

constexpr int kIconPageSize = 512;
constexpr std::int32_t kRecentEntries = 10;

// The widgets' per-frame work, run by the UI system.
void install_widget_hooks() {
    ui2::install_number_input_hooks();
    ui2::install_context_menu_hooks();
    ui2::install_table_hooks();
    ui2::install_dropdown_input_hooks();
    ui2::install_slider_hooks();
    ui2::install_dropdown_hooks();
    ui2::install_menu_bar_hooks();
    ui2::install_color_picker_hooks();
    ui2::install_drag_drop_hooks();
    ui2::install_chart_hooks();
    ui2::install_image_hooks();
    ui2::install_toast_hooks();
    ui2::install_modal_hooks();
    ui2::install_tooltip_hooks();
    ui2::install_popup_dismissal_hook();
    ui2::install_file_dialog_hooks();
}

// Text of the diagram, drawn with the application's fonts (the ones its
// layout measured with) through a glyph atlas in the window's textures.
class DiagramText {
public:
    // The font stack is kept by reference and must outlive this object, so run_window makes it
    // after the AppState that holds the stack.
    DiagramText(ui2::text::HeadlessTextStack& fonts, gles2::GLES2TextureRegistry& registry)
        : fonts_(fonts),
          adapter_(registry),
          atlas_(adapter_, ui2::text::GlyphAtlasConfig{1024, 4, 1, 128}),
          glyphs_(fonts.font_manager(), atlas_, ui2::text::RasterFlags{}),
          renderer_(fonts.font_manager(), fonts.layout_engine(), glyphs_) {}

    ui2::TextServices services() {
        // The struct holds pointers to members, so it is good only while this object lives and
        // stays in place.
        return {&renderer_, &fonts_.font_manager(), &fonts_.layout_engine(), &glyphs_};
    }

private:
    ui2::text::HeadlessTextStack& fonts_;
    // Members are built in this order and destroyed in reverse: the atlas takes the adapter, the
    // glyph provider takes the atlas, and the renderer takes the provider. Moving a declaration
    // would hand one of them a member not yet built.
    ui2::infra::GlyphAtlasBackendAdapter<gles2::GLES2TextureRegistry> adapter_;
    ui2::text::GlyphAtlas atlas_;
    ui2::text::BitmapGlyphProvider glyphs_;
    ui2::text::TextRenderer renderer_;
};

}  // namespace

// Makes the element tree: root holds the activity bar and the content area, the content area holds
// the sidebar and the workspace column, and the column stacks the document row, the editor and
// canvas split, and the status footer. Zoom controls, the layout failure banner and the empty
// state hang on the canvas side. Some ids go into AppState as well as into the returned struct,
// for code that has only the state.
WorkspaceLayoutIds build_workspace_layout(ui2::UIContext& ui, AppState& app) {
    WorkspaceLayoutIds ids;
    ui2::ElementBuilder row;
    row.name("root").width(ui2::Size::fill()).height(ui2::Size::fill()).layout(ui2::LayoutDirection::Horizontal);
    // Parent 0 makes this the top of the tree; the elements that follow hang below it.
    ids.root = ui.create(std::move(row), 0);
    build_activity_bar(ui, app, ids.root);

    // The sidebar goes in front of the workspace column, once the workspace it
    // serves is built.
    ui2::ElementBuilder content;
    content.name("content_area")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill())
        .layout(ui2::LayoutDirection::Horizontal)
        .splitter(ui2::SplitterTrait{});
    ids.content_area = ui.create(std::move(content), ids.root);
    app.content_area_element = ids.content_area;

    ui2::ElementBuilder column;
    column.name("workspace")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill())
        .layout(ui2::LayoutDirection::Vertical);
    ids.workspace = ui.create(std::move(column), ids.content_area);
    build_document_row(ui, app, ids.workspace);

    ui2::SplitterTrait divider;
    divider.handle_thickness = 4;
    ui2::ElementBuilder split;
    split.name("workspace_split")
        .width(ui2::Size::fill())
        .height(ui2::Size::flex(1.0f))  // what the document row and the footer leave
        .layout(ui2::LayoutDirection::Horizontal)
        .splitter(std::move(divider));
    ids.split = ui.create(std::move(split), ids.workspace);
    const EditorPanelIds editor = build_editor_panel(ui, app, ids.split);
    setup_editor_callbacks(ui, app, editor);
    ids.editor_panel = editor.panel;
    ids.canvas_panel = build_canvas_panel(ui, app, ids.split);
    // apply_view_mode_panes near the end works on these panes, so they are filled in before it.
    ViewModeState& view = app.view_mode;
    view.split = ids.split;
    view.editor_pane = ids.editor_panel;
    view.preview_pane = ids.canvas_panel;
    wire_workspace_resize(ui, app, ids.split, ids.editor_panel, ids.canvas_panel);

    build_status_footer(ui, app, ids.workspace);
    build_zoom_controls(ui, app, ids.canvas_panel);
    build_layout_failure_banner(ui, app, app.canvas_element);
    wire_zoom_controls_callbacks(ui, app);
    build_empty_state_overlay(ui, app, ids.canvas_panel);

    ids.sidebar = build_sidebar(ui, app, ids.content_area);
    // Created last, the sidebar would sit behind the workspace column; index 0 turns workspace,
    // sidebar into sidebar, workspace.
    ui.move_child(ids.content_area, ids.sidebar, 0);
    wire_content_area_resize(ui, app, ids.content_area, ids.sidebar);
    wire_explorer_actions(ui, app);
    wire_activity_bar_actions(ui, app);
    attach_new_file_menu(ui, app);
    // The restoring steps come last because they act on panels, callbacks and view state set up
    // above.
    restore_sidebar_section(ui, app);
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
    return ids;
}

int confirm_leave_document(AppState& app, ui2::UIContext&) {
    // 0 lets the document go, 1 refuses with a message; nothing waits here, the user has to ask
    // again.
    if (!document_mutation_busy(app)) return 0;
    set_status_text(app, "A document operation is still completing. Please try closing the document again.");
    return 1;
}

LayoutEnvOverrides resolve_layout_env(AppState& app) {
    LayoutEnvOverrides overrides;
    // Both readers write into app.settings in place and note in overrides what the environment
    // supplied. This has to run after open_settings_storage, whose load replaces app.settings
    // whole and would wipe these values.
    read_elk_url_env(app.settings.layout.elk_url, overrides);
    read_layout_tuning_env(app.settings.layout, app.settings.label_placement, overrides);
    if (overrides.elk_url) {
        // Printed through url_for_display, which hides a login and the query text, since both can
        // carry credentials.
        std::printf("[elk] URL for this session: %s\n", url_for_display(app.settings.layout.elk_url).c_str());
    }
    app.settings_store.set_env_overrides(LayoutEnvOverrides(overrides));
    return overrides;
}

bool install_file_picker_and_storage(AppState& app, int argc, const char* const* argv) {
    app.file_picker = std::make_unique<DesktopFilePickerGate>();
    app.storage_backend = storage::make_storage_backend();
    std::printf("[storage] Backend: %s\n", app.storage_backend ? "file (local)" : "unavailable");
    const StartupWorkspace workspace = resolve_startup_workspace(argc, argv);
    // The root can be empty when there is no path argument and no working folder. Without a path
    // argument, auto_open_startup_file reads it from here later instead of searching again.
    app.workspace_root = workspace.root;
    app.file_provider = std::make_unique<project::DirectoryFileProvider>(workspace.root);
    return workspace.names_path;
}

std::string open_settings_storage(AppState& app) { return open_settings_storage(app, settings_directory()); }

void open_local_history(AppState& app, const std::string& settings_dir) {
    // Without a settings folder there is no place for history, and the store stays unset.
    if (settings_dir.empty()) return;
    app.local_history_store = std::make_unique<local_history::LocalHistoryPersistence>(settings_dir);
}

namespace {

// The empty state after a failed open keeps the message that said why.
void start_with_empty_workspace_keeping_status(AppState& app, ui2::UIContext& ui) {
    // Read before the call, which may replace the status; an empty one is not put back, so the
    // workspace's own text stays.
    std::string status = app.document_ui.status_text->get();
    start_with_empty_workspace(app, ui);
    if (!status.empty()) app.document_ui.status_text->set(std::move(status));
}

}  // namespace

void auto_open_startup_file(AppState& app, ui2::UIContext& ui, int argc, const char* const* argv, bool names_path) {
    StartupWorkspace workspace;
    if (names_path) {
        // The path is resolved again from the arguments, as only the flag was kept from
        // install_file_picker_and_storage.
        workspace = resolve_startup_workspace(argc, argv);
    } else {
        workspace.root = app.workspace_root;
    }
    if (workspace.path_is_folder) {
        // A project's folder opens as the project; any other folder as a plain workspace.
        if (const std::optional<std::string> root = project::normalize_root_path(workspace.startup_path)) {
            open_project_root(app, *root);
        }
        // Covers a plain folder as well as a project that left no document open.
        if (app.active_path.empty()) start_with_empty_workspace(app, ui);
        return;
    }
    // load_recent_lists may have made no list, so an empty one takes its place.
    const std::vector<std::string> no_recent;
    const std::optional<std::string> first = startup_document(
        workspace, app.recent_files ? app.recent_files->entries() : no_recent, app.file_provider.get());
    // A file that does not open leaves the workspace empty, with its message.
    if (!first || !open_document(app, ui, *first)) start_with_empty_workspace_keeping_status(app, ui);
}

std::string settings_directory() {
    // SDL creates the folder if needed and returns a path ending in a separator, which is why
    // load_recent_lists can append file names directly. The string must go back through SDL_free
    // once copied; an empty result means no folder.
    char* path = SDL_GetPrefPath("ui2", "korvane-ide");
    if (path == nullptr) return {};
    std::string dir(path);
    SDL_free(path);
    return dir;
}

std::string set_aside_unreadable(const std::string& path, const std::string& reason) {
    const std::string aside = path + ".unreadable";
    std::error_code ec;
    // The data is renamed, not deleted: the file keeps its name with .unreadable added. An empty
    // return tells the caller that the old file is still in place and must not be saved over.
    fs::rename(path, aside, ec);
    if (ec) {
        std::fprintf(stderr, "warning: %s cannot be read (%s) and cannot be set aside (%s); it is not saved over\n",
                     path.c_str(), reason.c_str(), ec.message().c_str());
        return {};
    }
    std::fprintf(stderr, "warning: %s cannot be read (%s); set aside as %s\n", path.c_str(), reason.c_str(),
                 aside.c_str());
    return aside;
}

namespace {

// Whether the list of that file may be made: the file reads, is absent, or
// was set aside. `valid` tells a read text that the list cannot use.
bool settings_file_usable(const std::string& path, const std::function<bool(const std::string&)>& valid) {
    const util::FileReadResult read = util::read_whole_file(path);
    // An absent file is the normal first start, and an empty one is accepted below without asking
    // valid. A file that fails otherwise is moved away, and the caller may go on only if the move
    // worked.
    if (read.error == util::FileReadError::not_found) return true;
    if (read.ok() && (read.bytes.empty() || valid(read.bytes))) return true;
    const std::string reason = read.ok() ? "its content is not understood" : read.message;
    return !set_aside_unreadable(path, reason).empty();
}

}  // namespace

std::string open_settings_storage(AppState& app, const std::string& settings_dir) {
    const std::string path = settings_file_path(settings_dir);
    // A file that can be neither read nor set aside gets no storage, so no
    // save replaces it.
    if (!settings_file_usable(path, [](const std::string& text) { return settings_from_json(text).has_value(); })) {
        // The folder is still returned, so history and the recent lists work even when settings
        // are not stored.
        return settings_dir;
    }
    auto storage = std::make_unique<FileSettingsStorage>(path);
    // Nothing loaded leaves app.settings as it was. The load comes before set_storage because the
    // storage is moved away there.
    if (std::optional<AppSettings> loaded = storage->load()) app.settings = std::move(*loaded);
    app.settings_store.set_storage(std::move(storage));
    return settings_dir;
}

void load_recent_lists(AppState& app, const std::string& settings_dir) {
    if (settings_dir.empty()) return;
    // A list whose file can be neither read nor moved is not made, so that
    // no save replaces the file.
    const std::string files_path = settings_dir + std::string(project::kRecentFilesFileName);
    // Any readable text is accepted for files, so only a read error sets the file aside; the
    // projects list below must also parse.
    if (settings_file_usable(files_path, [](const std::string&) { return true; })) {
        app.recent_files = std::make_unique<project::RecentFilesList>(
            kRecentEntries, std::make_unique<project::FileRecentStorage>(files_path));
    }
    const std::string projects_path = settings_dir + std::string(project::kRecentProjectsFileName);
    if (settings_file_usable(projects_path, [](const std::string& text) {
            return project::parse_recent_projects_json(text).has_value();
        })) {
        app.recent_projects = std::make_unique<project::RecentProjectsList>(
            kRecentEntries, std::make_unique<project::FileRecentProjectsStorage>(projects_path));
    }
    if (app.recent_files) app.recent_files->reload();
    if (app.recent_projects) app.recent_projects->reload();
}

bool open_document(AppState& app, ui2::UIContext& ui, const std::string& path) {
    // The open document must not be swapped under a running operation, so the call is refused,
    // without touching the status text.
    if (app.document_mutation_in_progress) return false;
    // The whole file is read before the document state changes, so a failed read leaves the
    // current document, title and tabs as they were.
    const util::FileReadResult read = util::read_whole_file(path);
    if (!read.ok()) {
        const std::string message = path + ": " + read.message;
        std::fprintf(stderr, "korvane-ide: %s\n", message.c_str());
        app.document_ui.status_text->set(message);
        return false;
    }
    leave_empty_state(app, ui);
    cli::open_export_project(app, path, true);
    ++app.view.view_generation;
    set_document_content_kind(app, ui, document_content_kind_for(path, read.bytes));
    load_editor_text(app, ui, read.bytes);
    // What is on disk counts as written, and outside changes of it are noticed.
    app.editor_document.path = path;
    app.editor_document.unsaved = false;
    // Autosave and the watcher get the same bytes that went into the editor, so the three agree on
    // what counts as unchanged.
    app.autosave.remember_saved(read.bytes);
    app.change_watcher.watch(path, read.bytes);
    load_active_document(app, path);
    layout_active_document(app, restore_document_layout(app, path));
    // A restored viewport is left alone; without one the diagram is fitted to the view.
    if (!app.view_navigation.pending_viewport) app.view.fit_pending = true;
    if (app.recent_files) {
        app.recent_files->add(path);
        app.recent_files->save();
    }
    if (app.window_title.set_title) {
        app.window_title.set_title(fs::path(path).filename().string() + " - korvane-ide");
    }
    add_document_tab(app, ui, path);
    adapt_view_mode_to_document(ui, app);
    return true;
}

int run_window(int argc, const char* const* argv, const FrameProbe& probe) {
    const DisplaySwitches switches = read_display_env();
    // config takes only a pointer to the text, so the string is static and stays valid after this
    // function returns.
    static const std::string title = "korvane-ide v" + std::string(cli::build_version());

    ui2::infra::sdl2::AppConfig config;
    config.title = title.c_str();
    config.width = 1280;
    config.height = 800;
    config.resizable = true;
    config.vsync = switches.vsync;
    config.org_name = "ui2";
    config.app_name = "korvane-ide";
    config.max_frame_delta = 0.26f;
    config.clear_color = {0.08f, 0.08f, 0.1f, 1.0f};
    config.max_fps = 60;
    config.debug_tools = false;
    // Four wakeups a second lie 0.25 s apart, just within max_frame_delta of 0.26 s, so an idle
    // step is not cut short; change the two together.
    config.idle_wakeups_per_second = 4;
    config.on_demand = switches.on_demand;
    StandaloneApp window(config);
    if (!window.is_initialized()) {
        const std::string& error = window.init_error();
        std::fprintf(stderr, "Init failed: %s\n", error.empty() ? "Unknown initialization error" : error.c_str());
        return 1;
    }

    ui2::runtime::UISystem& ui = window.ui_system();
    const float display_scale = window.refresh_content_scale();
    const float font_scale = read_ui_font_scale();
    // Faces load at the size for this display, so both scales are read first: 1.144 at scale 1
    // gives 18.304 and loads at 18.
    const ui2::text::FontFamilies families = load_font_families(window, font_load_px(font_scale, display_scale));
    // load_font_families returns no error, so asking for the names is how a failed load is
    // noticed.
    if (!ui.font_manager().has_font("inter")) {
        std::fprintf(stderr, "Failed to load fonts. Run from project root.\n");
        return 1;
    }
    ui2::text::load_coverage_fallback(ui.font_manager(), ui.layout_engine());
    if (!ui.font_manager().has_font("firacode")) {
        std::fprintf(stderr, "Failed to load editor fonts.\n");
        return 1;
    }

    ui2::infra::sdl2_gles2::WindowStack& stack = *window.window_stack();
    TextureRegistryFactory textures(stack.texture_registry());
    icons::IconRegistry icons(textures, ui2::assets::asset_path("icons"), kIconPageSize);
    icons.set_scale(display_scale);
    icons.warm_up();
    install_widget_hooks();

    // Workers made from here on wake the loop after each task (on demand only);
    // the scope outlives the state and its jobs.
    const util::MainThreadWakeupScope wakeup =
        util::install_main_thread_wakeup(switches.on_demand ? window.service_wakeup() : std::function<void()>{});
    // Made after the window, textures and icons it points to, and so destroyed before them.
    std::unique_ptr<AppState> app = make_app_state();
    app->texture_factory = &textures;
    app->icon_registry = &icons;
    ui.set_icon_provider(&icons);
    app->window_title.set_title = [sdl = window.window()](const std::string& text) {
        SDL_SetWindowTitle(sdl, text.c_str());
    };

    const bool names_path = install_file_picker_and_storage(*app, argc, argv);
    if (auto* gate = dynamic_cast<DesktopFilePickerGate*>(app->file_picker.get())) {
        gate->set_save_dialog(program_save_dialog(window.file_system()));
        gate->set_open_dialog(program_open_dialog(window.file_system()));
    }
    apply_ui_font_sizes(*app, ui, families, display_scale, font_scale);
    // The widgets (dialogs, menus, lists) write in the theme's faces and sizes.
    ui2::set_context_theme(ui.context(), build_ui_theme(app->font_resources));
    window.set_content_scale_handler([&](float scale) { reload_fonts_for_scale(*app, window, ui, scale); });
    // These steps keep one order: stored settings, then the environment over them, then the tuning
    // applied from the result.
    const std::string settings_dir = open_settings_storage(*app);
    resolve_layout_env(*app);
    apply_layout_tuning_settings(*app);
    open_local_history(*app, settings_dir);
    load_recent_lists(*app, settings_dir);

    app->image_loader = make_image_loader(textures);
    ui.set_image_loader(app->image_loader.get());
    // Set before the layout is built, whose last steps show the panes for this mode.
    app->view_mode.mode = app->settings.panels.view_mode;
    build_workspace_layout(ui.context(), *app);
    register_canvas_input_processors(*app, ui, &ui.ui_input().platform());
    build_node_toolbar(ui.context(), *app);
    wire_node_toolbar_callbacks(ui.context(), *app);
    setup_application_menu(ui.context(), *app, [&window, &app, &ui] {
        // Quitting from the menu goes through the same question as the window's close request, set
        // below.
        if (handle_close_request(*app, ui.context())) window.request_quit();
    });
    DiagramText diagram_text(*app->fonts, stack.texture_registry());
    export_utils::RasterOpacityLayers layers(stack.texture_registry(), diagram_text.services(), *app, &icons);

    app->export_png = [&] { return export_png_hook(*app, window, ui, diagram_text.services()); };
    app->export_svg = [&] { return export_svg_hook(*app, ui); };

    // Comes after the tree, callbacks and recent lists, since opening a document writes to the
    // editor, tabs and status text.
    auto_open_startup_file(*app, ui.context(), argc, argv, names_path);

    MainLoopState loop;
    if (switches.on_demand) {
        loop.last_frame_at = std::chrono::steady_clock::now();
        // The idle wait ends when a timer of the application falls due.
        window.set_service_deadline([&app] {
            return next_service_deadline(*app, ui2::infra::sdl2::system_pacing_clock().steady_ns());
        });
    }
    // Both are shared by the callbacks below: the key remembers what was last compared, and
    // paint_again carries a request for another pass from one frame to the next.
    CanvasRedrawKey redraw_key;
    bool paint_again = false;
    // The diagram lies under the tree: panels, menus and dialogs are drawn over it.
    ui.before_render = [&](ui2::UIRenderer&, glm::vec2) {
        const ui2::Element* canvas = ui.context().find_element(app->canvas_element);
        if (canvas == nullptr) return;
        const ui2::Rect rect{canvas->computed_position.x, canvas->computed_position.y, canvas->computed_size.x,
                             canvas->computed_size.y};
        update_canvas_redraw_key(redraw_key, *app, canvas->computed_size);
        // No key is given while another pass is due, so render_diagram_canvas has no revision to
        // match against an earlier image; otherwise the revision names the content it may reuse.
        const std::optional<std::uint64_t> key = paint_again ? std::nullopt : canvas_cache_revision(redraw_key);
        ui2::OffscreenRenderContext target(stack.render_backend(), diagram_text.services(), &icons, app->fonts.get());
        paint_again =
            render_diagram_canvas(*app, ui.context(), target, rect, canvas->computed_z, layers, window.content_scale(), key);
        // Asks for the next frame here, as an on-demand loop could otherwise sit idle with the
        // picture unfinished.
        if (paint_again) stack.request_redraw();
    };
    window.set_close_request_handler([&] { return handle_close_request(*app, ui.context()); });

    const auto update = [&](ui2::runtime::UISystem& system, float dt, const glm::vec2&) {
        run_frame(*app, loop, system, dt);
    };
    // The canvas is presented again only when what it shows changed.
    const auto post_layout = [&](ui2::runtime::UISystem& system, float dt) {
        post_layout_updates(*app, loop, system, dt);
        const ui2::Element* canvas = system.context().find_element(app->canvas_element);
        // The key is updated here and again in before_render; a true result means the canvas
        // content or size differs from the last comparison, and that is what makes an idle window
        // draw.
        if (canvas != nullptr && update_canvas_redraw_key(redraw_key, *app, canvas->computed_size)) {
            stack.request_redraw();
        }
    };
    const auto after_frame = [&] {
        if (probe) probe(window, *app);
    };
    const int code = probe ? window.run(update, post_layout, after_frame) : window.run(update, post_layout);
    // Saved after the loop and before teardown, while app still holds what the user changed.
    save_settings(*app);

    // app, icons, textures and the diagram text were made after the window and are destroyed
    // before it. These callbacks and pointers reach them, so they are cleared while their targets
    // still exist.
    ui.before_render = {};
    window.set_content_scale_handler({});
    window.set_service_deadline({});
    ui.set_font_resolver(nullptr);
    ui.set_icon_provider(nullptr);
    ui.set_image_loader(nullptr);
    app->export_png = {};
    app->export_svg = {};
    return code;
}

}  // namespace app::bootstrap
