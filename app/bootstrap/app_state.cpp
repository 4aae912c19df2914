/*
 * Builds the application state as one heap block of storage with references into it, so callers
 * reach the parts as plain members while the full types stay in the storage header. The
 * constructor allocates the block, binds the references and then creates the status text, which
 * needs the reactive context. The factory adds the font stack and the layout context, which a bare
 * AppState leaves null. The layout settings choose an engine per diagram type, with an explicit
 * choice ahead of the default.
 */
#include "app/app_state.hpp"

#include "app_state_storage.hpp"

namespace app {

// The engine gets a single value as its seed, so its sequence differs between runs and can't be
// replayed. Constructing the device throws if the platform source can't be opened.
std::mt19937 seeded_random_engine() {
    std::random_device device("default");
    return std::mt19937(device());
}

// Members are initialised in the order of their declaration in the class, so storage has to be
// declared ahead of the references that read it. A new part needs an entry in the storage, a
// reference in the class and a line here.
AppState::AppState()
    : storage(std::make_unique<AppStateStorage>()),
      fonts(storage->fonts),
      font_resources(storage->font_resources),
      text_metrics(storage->text_metrics),
      reactive(storage->reactive),
      document_ui(storage->document_ui),
      breadcrumbs(storage->breadcrumbs),
      error_notice(storage->error_notice),
      layout_notice(storage->layout_notice),
      file_provider(storage->file_provider),
      reading_host(storage->reading_host),
      document_workspace(storage->document_workspace),
      document_status(storage->document_status),
      status_counters(storage->status_counters),
      diagram_state(storage->diagram_state),
      layout_request(storage->layout_request),
      image_provider(storage->image_provider),
      image_loader(storage->image_loader),
      view(storage->view),
      canvas_panel(storage->canvas_panel),
      document_text(storage->document_text),
      autosave(storage->autosave),
      elk(storage->elk),
      change_watcher(storage->change_watcher),
      window_title(storage->window_title),
      shared_file(storage->shared_file),
      shared_project(storage->shared_project),
      pending_engine_request(storage->pending_engine_request),
      engine_selection_cache(storage->engine_selection_cache),
      canvas(storage->canvas),
      render_config(storage->render_config),
      render_cache(storage->render_cache),
      alignment_guides(storage->alignment_guides),
      rng(storage->rng),
      history(storage->history),
      layout_services(storage->layout_services),
      layout_context(storage->layout_context),
      file_picker(storage->file_picker),
      recent_files(storage->recent_files),
      recent_projects(storage->recent_projects),
      local_history_store(storage->local_history_store),
      storage_backend(storage->storage_backend),
      settings(storage->settings),
      settings_store(storage->settings_store),
      canonical(storage->canonical),
      editor_document(storage->editor_document),
      read_only_area(storage->read_only_area),
      lib_folder_verdict(storage->lib_folder_verdict),
      view_navigation(storage->view_navigation),
      file_tabs(storage->file_tabs),
      shell_elements(storage->shell_elements),
      editor(storage->editor),
      source_reading_cache(storage->source_reading_cache),
      modals(storage->modals),
      zoom_toolbar(storage->zoom_toolbar),
      node_toolbar(storage->node_toolbar),
      highlighters(storage->highlighters),
      diagnostics_ui(storage->diagnostics_ui),
      status_footer(storage->status_footer),
      sidebar(storage->sidebar),
      explorer_panel(storage->explorer_panel),
      structure_tree(storage->structure_tree),
      chat_ui(storage->chat_ui) {
    // Made in the body, when both the reactive context and document_ui are in place.
    document_ui.status_text = std::make_unique<ui2::Value<std::string>>(reactive, std::string());
}

// Defined here because deleting the storage needs its complete type.
AppState::~AppState() = default;

// Fills both tables, because engine_for looks at the chosen one first and an older choice would
// otherwise win over the forced engine.
void LayoutSettings::force_engine(layout::LayoutEngineKind kind) {
    engine_by_type.fill(kind);
    chosen_engine_by_type.fill(kind);
}

layout::LayoutEngineKind LayoutSettings::engine_for(diagram::DiagramType type) const {
    const auto index = static_cast<std::size_t>(type);
    // A type value beyond the tables falls back to dagre instead of reading past their end.
    if (index >= kDiagramKinds) return layout::LayoutEngineKind::dagre;
    // With a default of dagre and no choice the result is dagre; once a choice is stored for that
    // type, it is returned instead.
    return chosen_engine_by_type[index].value_or(engine_by_type[index]);
}

std::unique_ptr<AppState> make_app_state() {
    auto state = std::make_unique<AppState>();
    // The reference leads to the pointer in the storage, so this assignment fills the storage
    // itself.
    state->fonts = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
    // The context receives a plain pointer, and layout_services keeps ownership of the provider.
    state->layout_context =
        std::make_unique<pipeline::LayoutContext>(state->layout_services.edge_router_provider.get());
    return state;
}

}  // namespace app
