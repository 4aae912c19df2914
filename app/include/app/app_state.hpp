#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "app/bootstrap/autosave.hpp"
#include "app/bootstrap/change_watcher.hpp"
#include "app/bootstrap/font_resources.hpp"
#include "app/canvas/canvas_interaction.hpp"
#include "app/canvas/document_row.hpp"
#include "app/canvas/inline_edit_requests.hpp"
#include "app/canvas/node_toolbar_state.hpp"
#include "app/canvas/open_tabs.hpp"
#include "app/desktop/file_picker_gate.hpp"
#include "app/desktop/recent_files.hpp"
#include "app/desktop/recent_projects.hpp"
#include "app/explorer/breadcrumbs.hpp"
#include "app/pipeline/engine_choice.hpp"
#include "app/views/canvas_click_tracker.hpp"
#include "app/views/canvas_hover_record.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/pipeline/layout_fallback.hpp"
#include "app/pipeline/view_history.hpp"
#include "app/rebuild/color_picker_state.hpp"
#include "app/reading/include_reader.hpp"
#include "app/settings/settings_store.hpp"
#include "app/analytics/analytics.hpp"
#include "app/auth/auth_provider.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/empty_state.hpp"
#include "app/shell/view_mode.hpp"
#include "app/shell/new_document.hpp"
#include "app/shell/web_user_settings.hpp"
#include "app/shell/zoom_toolbar.hpp"
#include "app/storage/local_history.hpp"
#include "app/edits/diagram_state.hpp"
#include "app/edits/source_index_refresh.hpp"
#include "app/storage/storage_backend.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_debug_report.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/render_config.hpp"
#include "diagram/text/write_result.hpp"
#include "model/canonical_document.hpp"
#include "model/command/command_history.hpp"
#include "ui2/components/find_replace_bar.hpp"
#include "ui2/components/line_numbers.hpp"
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
namespace diagram::layout {
struct DragRoutingContext;
}
namespace editor {
class HighlighterSet;
}

namespace app {

namespace icons {
class IconRegistry;
}
struct DiagnosticsUiState;
struct StatusFooterState;
struct SidebarState;
struct ExplorerPanelState;
struct StructureTreeState;
struct ChatUiState;

// The document text as the editor last handed it over.
struct DocumentSource {
    std::string text;
    std::string applied_text;  // as the editor's last forced hand-over left it; typing leaves it
    float seconds_since_change = 0.0f;
    bool rebuild_pending = false;  // rebuilt a short while after the last change
};

// The status line of the active document; its text lives in the state's
// reactive context.
struct DocumentUi {
    std::unique_ptr<ui2::Value<std::string>> status_text;  // made with the state
};

// The general error and notice toast.
struct ErrorToast {
    std::string text;  // the pending notice; empty: no toast
};

struct WindowTitle {
    std::function<void(const std::string&)> set_title;  // empty without a window
};

// What the active document is, as the workspace shows it: a diagram on the
// canvas, a Markdown preview, an image, or text with no preview.
enum class DocumentContentKind : std::int32_t { diagram = 0, markdown = 1, image = 2, plain_text = 3 };

struct CanvasViewport {
    float zoom = 1.0f;
    bool fit_pending = false;  // fit the diagram into view after the next layout
    std::uint64_t view_generation = 0;  // moves on whenever what the canvas draws changes
    bool fit_animating = false;
    glm::vec2 last_canvas_size{0.0f, 0.0f};     // seen by the last pending-fit step
    bool restore_waits_for_size = false;        // a view restore waits for a stable canvas size
    glm::vec2 restore_canvas_size{0.0f, 0.0f};
    glm::vec2 settled_canvas_size{0.0f, 0.0f};  // the canvas size of the previous frame
    glm::vec2 last_viewport{0.0f, 0.0f};        // the window's size in the previous frame
    float fit_zoom_cap = 0.0f;  // highest zoom an automatic fit may choose; 0: no fit pending
    bool middle_pan = false;           // a middle-button drag of the canvas runs
    bool space_pan = false;            // a left-button drag with Space held runs
    glm::vec2 press_pointer{0.0f, 0.0f};  // window pixels, when a drag pan started
    glm::vec2 press_scroll{0.0f, 0.0f};   // the canvas scroll offset then
    float pending_zoom = 0.0f;            // still to apply, as the log of the factor
    glm::vec2 zoom_anchor{0.0f, 0.0f};    // pointer relative to the canvas when last fed
    glm::vec2 pending_pan{0.0f, 0.0f};    // scroll pixels still to apply
    bool click_candidate = false;         // the primary button went down on the canvas
    glm::vec2 click_press_position{0.0f, 0.0f};  // window pixels of that press
    bool centre_pending = false;                 // centre the diagram once its extent is stable
    glm::vec2 last_content_extent{0.0f, 0.0f};   // of the canvas's scrolled content
    glm::vec2 synced_canvas_size{0.0f, 0.0f};    // the canvas size the scroll offset last followed
};

// A request to scroll an element of a document into the middle of the canvas.
struct PendingReveal {
    std::string file_path;      // the file open in the editor it was made for
    std::string document_path;  // the active document it was made for
    std::string target_id;      // an element id, or an edge id with `edge`
    bool edge = false;
    bool present = false;
};

// What the editor's context menu asked of the find bar for the next frame.
enum class FindRequest : std::uint32_t { none = 0, find = 1, replace = 2 };

// The source editor's text element as the frame reads it back.
struct SourceEditor {
    std::uint32_t element = 0;        // 0: no editor
    std::uint64_t text_revision = 0;  // of the element's text when last read back
    bool read_only = false;
    SourceIndex source_index;  // of the active document's text
    // The statement under the editor's cursor, as last looked up.
    std::string cursor_key;
    std::int32_t cursor_line = 0;
    // What the editor's cursor links to on the canvas: a graph node, a
    // numeric graph edge (0: none).
    std::string linked_node_id;
    std::int32_t linked_edge_index = 0;
    ui2::LineNumbersHandle gutter;     // empty until the editor panel builds it
    std::int32_t highlighted_line = -1;  // 0-based line drawn with a bar; -1: none
    std::string revealed_key;            // the statement last scrolled to for the canvas
    std::int32_t revealed_line = -1;
    int span_generation = -1;  // of the highlight spans last copied into the element
    std::uint64_t noticed_revision = 0;  // of the element's text when edits were last handed on
    ui2::FindReplaceBar find_bar;    // invalid until the editor panel builds it
    std::string find_bar_document;  // the active path the bar was last bound to
    FindRequest find_request = FindRequest::none;
    // The selection while the editor last had the keyboard, handed back
    // when a tree gives up the focus with Escape.
    std::string focus_path;         // the active document then
    std::uint32_t focus_element = 0;  // 0: never focused
    std::int32_t focus_anchor = 0;
    std::int32_t focus_caret = 0;
};

// Requests that UI callbacks leave for the frame; each is one slot, and a
// second request before the frame replaces the first.
struct PendingRequests {
    std::optional<std::string> open_folder;
    std::optional<std::string> open_document;
    bool archive_export = false;  // of the open project
    bool open_application_menu = false;  // beside the brand button
    bool refresh_files = false;
    bool reveal_active_file = false;  // in the Files section
    bool leave_project = false;       // back to the workspace folder
    bool open_new_file_menu = false;  // beside the explorer's "New" button
    std::uint32_t blur = 0;       // element to take the focus from; 0: none
    CanvasEditRequests canvas_edits;  // dropped on read-only documents
    bool open_export_menu = false;    // below the zoom toolbar's export button
    bool open_engine_menu = false;    // below its engine button
    bool open_shared_styles = false;  // taken by the shared-styles editor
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

// Where documents are shown read-only: the one file, and every path under
// the root folder. Empty: none.
struct ReadOnlyArea {
    std::string file;
    std::string root;
};

// The last answer of the project "lib" folder rule, for one active path
// under one project root: the rule resolves both on disk.
struct LibFolderVerdict {
    std::string path;
    std::string project_root;
    bool inside = false;
    bool known = false;
};

// The document the source editor holds.
struct EditorDocument {
    bool unsaved = false;  // set by edits, cleared by saving
    std::string path;      // empty: the editor holds no document
};

// The record that holds nearly all of the application state; only
// app_state.cpp needs its definition.
struct AppStateStorage;

// The application's state: one per run, made by the window start-up and by
// each command, and reached only from the thread that made it. Its members
// live in one heap record and are reached through the references below; a
// few scalars, strings, pointers and callbacks are held directly. Members
// are destroyed in reverse order, so everything a member refers to is
// declared before it.
struct AppState {
    std::unique_ptr<AppStateStorage> storage;

    std::unique_ptr<ui2::text::HeadlessTextStack>& fonts;
    FontResources& font_resources;  // the window's UI and editor faces; none without a window
    // Over the application's fonts; builds measure with the default metrics without it.
    std::optional<diagram::layout::RealTextMetrics>& text_metrics;
    // The context the state's reactive values live in.
    ui2::ReactiveContext& reactive;
    DocumentUi& document_ui;
    BreadcrumbState& breadcrumbs;
    ErrorToast& error_notice;
    std::string& layout_notice;  // the shell's layout notice line
    std::unique_ptr<IFileProvider>& file_provider;  // over workspace_root; null without a window
    ReadingHost& reading_host;  // the file provider that includes read through
    // Opens documents and keeps the document-level history; null without a window.
    std::unique_ptr<IDocumentWorkspace>& document_workspace;
    DocumentStatus& document_status;
    StatusCounters& status_counters;
    DiagramState& diagram_state;  // of the active view; empty until a build fills it
    DocumentLayoutRequest& layout_request;
    // Owning; replacing it destroys the old provider. Null: none installed.
    std::unique_ptr<ui2::assets::IAssetProvider>& image_provider;
    // Images drawn by reference, over texture_factory; null until the window makes it.
    std::unique_ptr<ui2::AsyncImageLoader>& image_loader;
    CanvasViewport& view;
    CanvasPanel& canvas_panel;
    DocumentSource& document_text;
    AutosaveState& autosave;  // the autosave timer and the text last written
    LayoutFallbackState& elk;
    ExternalChangeWatcher& change_watcher;  // of the active document's file
    WindowTitle& window_title;
    SharedFileView& shared_file;
    SharedProjectView& shared_project;
    std::optional<PendingEngineRequest>& pending_engine_request;
    EngineSelectionCache& engine_selection_cache;
    CanvasInteractionState& canvas;  // the selection, the drags and the inline edit
    diagram::render::FlowchartRenderConfig& render_config;  // the theme's, with the canvas highlight
    diagram::render::RenderCache& render_cache;  // the canvas paint's, kept between frames
    AlignmentGuides& alignment_guides;  // of the node drag in progress, in canvas pixels
    std::mt19937& rng;  // seeded once, from the platform's entropy source
    model::command::CommandHistory& history;  // of the canonical document
    pipeline::LayoutKernels& layout_services;
    // Over the router provider of layout_services; destroyed before it.
    std::unique_ptr<pipeline::LayoutContext>& layout_context;
    // The window's save picker; the null gate without a window.
    std::unique_ptr<IFilePickerGate>& file_picker;
    // Recent files and projects of the settings folder; null when there is none.
    std::unique_ptr<project::RecentFilesList>& recent_files;
    std::unique_ptr<project::RecentProjectsList>& recent_projects;
    // In the settings folder; null when there is none.
    std::unique_ptr<local_history::LocalHistoryPersistence>& local_history_store;
    // Documents are created, written and removed through it; null until start-up.
    std::unique_ptr<storage::IStorageBackend>& storage_backend;
    AppSettings& settings;          // the defaults until start-up reads the settings file
    SettingsStore& settings_store;  // no storage until start-up installs it
    CanonicalSlot& canonical;
    EditorDocument& editor_document;
    ReadOnlyArea& read_only_area;
    LibFolderVerdict& lib_folder_verdict;  // filled by the read-only rule, also through a const state
    ViewNavigationState& view_navigation;
    FileTabs& file_tabs;
    ShellElements& shell_elements;
    SourceEditor& editor;
    SourceReadingCache& source_reading_cache;  // the editor index's last reading of the text
    PendingRequests& modals;
    ZoomToolbarIds& zoom_toolbar;
    NodeToolbarState& node_toolbar;  // the floating toolbar over the canvas selection
    editor::HighlighterSet& highlighters;  // the editor's, with the spans of its text
    DiagnosticsUiState& diagnostics_ui;  // what the toasts, the problems list and the banner showed
    StatusFooterState& status_footer;
    SidebarState& sidebar;
    ExplorerPanelState& explorer_panel;
    std::unique_ptr<StructureTreeState>& structure_tree;  // made with the state
    ChatUiState& chat_ui;

    DocumentContentKind content_kind = DocumentContentKind::diagram;
    ViewModeState view_mode;  // which of the source and the preview are shown
    EmptyStateUi empty_state;
    std::uint32_t canvas_element = 0;  // "diagram_scroll"; 0 without a window
    std::uint32_t canvas_content_element = 0;  // "diagram_content", sized to the canvas's scrolled content
    std::uint32_t markdown_scroll_element = 0;  // "md_scroll", beside the canvas; 0 without a window
    std::uint32_t content_area_element = 0;  // the splitter of the sidebar and the workspace column
    PendingReveal pending_reveal;
    // The document a reformat was asked for; taken by the next frame.
    std::optional<std::string> pending_reformat_path;
    std::uint32_t canvas_overlay_element = 0;  // parent of the canvas's popups and tips; 0 without a window
    std::uint32_t inline_editor_element = 0;  // the inline editor's text input; 0 when none is open
    ActivityBarIds activity_bar;              // all 0 without a window
    int onboarding_tour_state = 0;            // not 0 while the tour runs
    bool onboarding_tour_open_requested = false;  // the tour shows from its current step
    std::unique_ptr<analytics::IAnalytics> analytics;  // null: nothing is sent
    std::unique_ptr<auth::IAuthProvider> auth_provider;  // null: no sign-in
    std::unique_ptr<WebUserSettings> web_user_settings;  // left empty at start-up
    bool canvas_has_focus = false;            // the canvas takes the keyboard's commands
    std::int32_t hovered_edge_index = 0;      // numeric graph edge under the pointer; 0 for none
    std::string hovered_node_id;              // graph node under the pointer; empty for none
    LastHover last_hover;
    CanvasClickTrackers click_trackers;
    // The window's; both outlive the state. Null without a window.
    ui2::ITextureFactory* texture_factory = nullptr;
    icons::IconRegistry* icon_registry = nullptr;
    bool document_mutation_in_progress = false;  // edits of the document wait for it
    std::uint32_t last_edit_target = 0;          // 0: the last edit went to history
    bool previewing_local_history = false;       // a past version is shown read-only
    bool settings_dirty = false;  // a change waiting to be saved once the mouse button is up
    bool gantt_layout_toggle = false;  // gantt bars keep their rows: a vertical bar drag moves, not reorders
    std::string active_path;     // empty when no document is open
    std::string workspace_root;  // the folder the window works in
    std::string project_root;    // empty when no project is open
    std::string project_name;    // the open project's manifest name; may be empty
    float project_editor_width = 0.0f;  // the open project's own editor width; 0 or less: unset
    model::DeclaredLayout project_layout;  // the open project's folders; the defaults without one
    int project_default_notation = 0;     // 0 canonical YAML, 1 Mermaid, 2 PlantUML
    NewDocumentRequests new_document_requests;  // taken by the filename dialogs
    std::string active_view_title;
    std::string layout_engine;  // "restored": stored positions, no engine run
    DocumentEngineRecord engine_record;
    // Per document path, the containers the user folded or unfolded on the
    // canvas; a document without an entry shows its stored folding.
    std::map<std::string, std::unordered_set<std::string>, std::less<>> collapsed_containers;
    float ui_clock = 0.0f;      // seconds of frame time since start
    std::function<ExportHookResult()> export_png;  // empty without a window
    std::function<ExportHookResult()> export_svg;
    // What every view rebuild starts from: the spacing of the settings and
    // the environment, the snap grid and the label spreading.
    diagram::layout::LayoutConfig base_layout_config;
    LabelPlacementSettings base_label_placement;
    // The layout debug report of the active diagram, kept up to date after
    // each rebuild while live is on; otherwise filled only to be printed.
    std::optional<diagram::layout::LayoutDebugReport> layout_debug_report;
    bool layout_debug_live = false;
    ColorPickerState color_picker;
    LayoutLogKey layout_log_key;  // of the last "[layout]" line printed
    // Writes the manual layout of the document at a path; empty while no
    // manual layout is kept beside documents.
    std::function<bool(const std::string& path)> manual_layout_writer;

    AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
    ~AppState();

    // A location moved in counts as a request even when it is the one held.
    void set_pending_location(std::optional<PendingLocation>&& location);

    // Fills the context with the router and the routing pipeline for the
    // edges around dragged nodes of the active diagram: live while dragging,
    // or for the commit that ends a drag. The caller's config is kept.
    void prepare_drag_routing(diagram::DiagramType type, const diagram::DiagramGraph& graph,
                              const diagram::layout::LayoutResult& result, bool commit,
                              diagram::layout::DragRoutingContext& context);
};

// A complete state as the window builds it, without a window: fonts, the
// engine provider, the built-in layout settings.
std::unique_ptr<AppState> make_app_state();

}  // namespace app
