/*
 * Holds the parts of the application state by value or by owning pointer, and AppState exposes
 * them through references. The order of the members matters: they are built from top to bottom and
 * destroyed from bottom to top, so a part that relies on another stands below it. Several pointers
 * start null and are filled later by the factory or during start-up, while a few get a working
 * default here.
 */
#pragma once

#include <random>

#include "app/app_state.hpp"
#include "app/chat/chat_panel.hpp"
#include "app/chat/chat_settings_ui.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/explorer/project_browser.hpp"
#include "app/explorer/structure_tree.hpp"
#include "app/shell/sidebar.hpp"
#include "app/editor/diagnostics_state.hpp"
#include "app/shell/status_footer.hpp"
#include "app/pipeline/document_workspace.hpp"
#include "editor/highlighter_set.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app {

// A random engine seeded with one value of the platform's entropy source.
std::mt19937 seeded_random_engine();

// Made value-initialised: a member without an initialiser of its own starts
// zero, empty or null. In AppState's order.
struct AppStateStorage {
    // Null until make_app_state fills it; as the first member it is destroyed last, after the
    // parts that may measure text.
    std::unique_ptr<ui2::text::HeadlessTextStack> fonts;
    FontResources font_resources;
    std::optional<diagram::layout::RealTextMetrics> text_metrics;
    // Stands above document_ui because the status text there is created with this context and so
    // has to be destroyed before it.
    ui2::ReactiveContext reactive;
    DocumentUi document_ui;
    BreadcrumbState breadcrumbs;
    ErrorToast error_notice;
    std::string layout_notice;
    std::unique_ptr<IFileProvider> file_provider;
    ReadingHost reading_host;
    std::unique_ptr<IDocumentWorkspace> document_workspace;
    DocumentStatus document_status;
    StatusCounters status_counters;
    DiagramState diagram_state;
    DocumentLayoutRequest layout_request;
    std::unique_ptr<ui2::assets::IAssetProvider> image_provider;
    std::unique_ptr<ui2::AsyncImageLoader> image_loader;
    // Carries the zoom and the sizes remembered between frames, by which the canvas code tells
    // whether a resize has settled.
    CanvasViewport view;
    CanvasPanel canvas_panel;
    DocumentSource document_text;
    // Keeps the save timer and what is known of the last saved text; step_autosave advances it
    // frame by frame.
    AutosaveState autosave;
    LayoutFallbackState elk;
    ExternalChangeWatcher change_watcher{2.0f};  // checks the file every 2 s
    WindowTitle window_title;
    SharedFileView shared_file;
    SharedProjectView shared_project;
    std::optional<PendingEngineRequest> pending_engine_request;
    EngineSelectionCache engine_selection_cache;
    CanvasInteractionState canvas;
    diagram::render::FlowchartRenderConfig render_config;
    diagram::render::RenderCache render_cache;
    AlignmentGuides alignment_guides;
    // Runs once per storage, so two states in one process are seeded separately.
    std::mt19937 rng = seeded_random_engine();
    model::command::CommandHistory history;
    // Has to stay above layout_context, which is given a pointer to the edge router provider owned
    // here.
    pipeline::LayoutKernels layout_services = pipeline::make_layout_kernels();
    std::unique_ptr<pipeline::LayoutContext> layout_context;
    // Starts as a real object and not as null, unlike the pointers around it.
    std::unique_ptr<IFilePickerGate> file_picker = make_null_file_picker_gate();
    std::unique_ptr<project::RecentFilesList> recent_files;
    std::unique_ptr<project::RecentProjectsList> recent_projects;
    std::unique_ptr<local_history::LocalHistoryPersistence> local_history_store;
    // May stay null: autosave then counts text it has already written as saved, with no commit
    // state to ask for.
    std::unique_ptr<storage::IStorageBackend> storage_backend;
    AppSettings settings;
    SettingsStore settings_store;
    CanonicalSlot canonical;
    // An empty path here means there is nothing to save, and step_autosave resets its timer.
    EditorDocument editor_document;
    ReadOnlyArea read_only_area;
    LibFolderVerdict lib_folder_verdict;
    ViewNavigationState view_navigation;
    FileTabs file_tabs;
    ShellElements shell_elements;
    SourceEditor editor;
    SourceReadingCache source_reading_cache;
    PendingRequests modals;
    ZoomToolbarIds zoom_toolbar;
    NodeToolbarState node_toolbar;
    editor::HighlighterSet highlighters;
    DiagnosticsUiState diagnostics_ui;
    StatusFooterState status_footer;
    SidebarState sidebar;
    ExplorerPanelState explorer_panel;
    // Allocated along with the storage, so code can use it without a start-up step.
    std::unique_ptr<StructureTreeState> structure_tree = std::make_unique<StructureTreeState>();
    ChatUiState chat_ui;
};

}  // namespace app
