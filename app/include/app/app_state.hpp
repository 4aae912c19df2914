#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/canvas/canvas_selection.hpp"
#include "app/desktop/file_picker_gate.hpp"
#include "app/desktop/recent_files.hpp"
#include "app/desktop/recent_projects.hpp"
#include "app/explorer/breadcrumbs.hpp"
#include "app/pipeline/engine_choice.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/pipeline/layout_fallback.hpp"
#include "app/pipeline/view_history.hpp"
#include "app/reading/include_reader.hpp"
#include "app/settings/settings_store.hpp"
#include "app/storage/local_history.hpp"
#include "app/storage/storage_backend.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/parser/parse_error.hpp"
#include "model/canonical_document.hpp"
#include "model/command/command_history.hpp"
#include "ui2/runtime/reactive.hpp"

namespace ui2 {
class AsyncImageLoader;
class ITextureFactory;
}  // namespace ui2
namespace ui2::assets {
class IAssetProvider;
}
namespace ui2::text {
class HeadlessTextStack;
}

namespace app {

namespace icons {
class IconRegistry;
}

// A graph-based diagram (the flowchart family) with its layout.
struct FlowchartState {
    diagram::DiagramType kind = diagram::DiagramType::Flowchart;
    diagram::DiagramGraph graph;
    diagram::layout::LayoutResult layout;  // the one the canvas draws
};

struct GanttState {
    diagram::DiagramType kind = diagram::DiagramType::Gantt;
    diagram::gantt::GanttDiagramModel model;
    diagram::layout::gantt::GanttLayoutResult layout;
};

// The active document's diagram; monostate when there is none to draw.
using DiagramState = std::variant<std::monostate, FlowchartState, GanttState>;

struct DocumentSource {
    std::string text;
    bool rebuild_pending = false;
};

// The status message the shell shows, in the reactive context its bindings
// run in.
struct UiState {
    ui2::ReactiveContext reactive;
    ui2::Value<std::string> status_message{reactive};
};

// How the active document is shown.
enum class ViewMode : std::int32_t { diagram = 0, plain_text = 3 };

struct CanvasViewport {
    float zoom = 1.0f;
    bool fit_pending = false;  // fit the diagram into view after the next layout
    std::uint64_t view_generation = 0;  // moves on whenever what the canvas draws changes
};

struct CanvasPanel {
    bool refresh_requested = false;
};

// The shared document on show; none while share_id is empty.
struct SharedFileView {
    std::string share_id;
    std::string path;
};

// The shared project on show; none while share_id is empty.
struct SharedProjectView {
    std::string share_id;
    std::string root;                         // the folder its documents lie in
    std::vector<std::string> document_paths;  // full paths
};

class IDocumentWorkspace;

// What an export hook of the window did: ok when a save was asked for.
struct ExportHookResult {
    bool ok = false;
    std::string message;  // "Nothing to export" when not ok
};

// An engine asked for once, by name, for the next build of the active view.
struct PendingEngineRequest {
    std::string engine;
    std::int32_t value = 0;
};

// The engine the last build of a view ran with, and the selection that chose it.
struct EngineSelectionCache {
    std::string view_id;
    EngineChoice selection;
    layout::LayoutEngineKind engine_kind = layout::LayoutEngineKind::dagre;
    bool engaged = false;
};

struct CanonicalSlot {
    std::optional<model::CanonicalDocument> document;
    std::string active_view_id;
    bool has_model = false;

    void swap(CanonicalSlot& other) noexcept {
        document.swap(other.document);
        active_view_id.swap(other.active_view_id);
        std::swap(has_model, other.has_model);
    }
};

// The application's state, as far as the services built so far read it.
struct AppState {
    std::string active_path;  // empty when no document is open
    std::string project_root;          // empty when no project is open

    DocumentSource document_text;
    ViewMode view_mode = ViewMode::diagram;
    DocumentStatus document_status;
    StatusCounters status_counters;
    CanonicalSlot canonical;
    model::command::CommandHistory history;  // of the canonical document
    std::shared_ptr<DiagramState> diagram_state = std::make_shared<DiagramState>();
    std::string layout_engine;  // "restored": stored positions, no engine run
    std::string active_view_title;
    DocumentLayoutRequest layout_request;
    LayoutFallbackState elk;
    std::string layout_notice;  // the shell's layout notice line
    CanvasViewport view;
    CanvasPanel canvas_panel;
    CanvasSelection canvas_selection;
    std::uint32_t canvas_element = 0;  // the canvas's element in the UI tree; 0 without a window
    ViewNavigationState view_navigation;
    BreadcrumbState breadcrumbs;
    SharedFileView shared_file;
    SharedProjectView shared_project;
    // Opens documents and keeps the document-level history; null without a window.
    std::unique_ptr<IDocumentWorkspace> document_workspace;
    bool document_mutation_in_progress = false;  // edits of the document wait for it

    AppSettings settings;          // the defaults until start-up reads the settings file
    SettingsStore settings_store;  // no storage until start-up installs it
    bool settings_dirty = false;   // a change waiting to be saved once the mouse button is up
    std::optional<PendingEngineRequest> pending_engine_request;
    EngineSelectionCache engine_selection_cache;
    std::unique_ptr<ui2::text::HeadlessTextStack> fonts;
    // Over the application's fonts; builds measure with the default metrics without it.
    std::optional<diagram::layout::RealTextMetrics> layout_text_metrics;
    pipeline::LayoutKernels layout_kernels = pipeline::make_layout_kernels();
    // Over the kernels' router provider; destroyed before the kernels.
    std::unique_ptr<pipeline::LayoutContext> layout_context;
    ReadingHost reading_host;  // the file provider that includes read through
    // Owning; replacing it destroys the old provider. Null: none installed.
    std::unique_ptr<ui2::assets::IAssetProvider> image_provider;
    // The window's; both outlive the state. Null without a window.
    ui2::ITextureFactory* texture_factory = nullptr;
    icons::IconRegistry* icon_registry = nullptr;
    // Images drawn by reference, over texture_factory; null until the window
    // makes it.
    std::unique_ptr<ui2::AsyncImageLoader> image_loader;
    std::unique_ptr<UiState> ui_state = std::make_unique<UiState>();

    // The window's save picker; the null gate without a window.
    std::unique_ptr<IFilePickerGate> file_picker = make_null_file_picker_gate();
    std::string workspace_root;  // the folder the window works in
    std::unique_ptr<IFileProvider> workspace_files;  // over workspace_root; null without a window
    // Documents are created, written and removed through it; null until start-up.
    std::unique_ptr<storage::IStorageBackend> storage_backend;
    // Recent files and projects of the settings folder; null when there is none.
    std::unique_ptr<project::RecentFilesList> recent_files;
    std::unique_ptr<project::RecentProjectsList> recent_projects;
    // In the settings folder; null when there is none.
    std::unique_ptr<local_history::LocalHistoryPersistence> local_history;
    std::function<void(std::string_view)> set_window_title;  // empty without a window
    std::function<ExportHookResult()> export_png;             // empty without a window
    std::function<ExportHookResult()> export_svg;

    AppState();
    AppState(std::string document_path, std::string root);
    AppState(AppState&&) noexcept;
    AppState& operator=(AppState&&) noexcept;
    ~AppState();

    // A location moved in counts as a request even when it is the one held.
    void set_pending_location(std::optional<PendingLocation>&& location);
};

// A complete state as the window builds it, without a window: fonts, the
// engine provider, the built-in layout settings.
std::unique_ptr<AppState> make_app_state();

}  // namespace app
