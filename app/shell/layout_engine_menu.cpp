/*
 * Works out which layout engines can be offered for the displayed kind of diagram, and applies the
 * one picked. Labels and engine ids are built as parallel lists; the menu takes the labels, and
 * the ids are kept in app.zoom_toolbar.engine_menu_ids so that a position in the menu can be
 * matched to its engine. Applying a choice updates the settings, saves them and lays the active
 * document out again.
 */
#include "app/shell/layout_engine_menu.hpp"

#include <array>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/app_state.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/settings/settings_store.hpp"
#include "app/views/layout_reset.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"

namespace app {

namespace {

using layout::LayoutEngineKind;

// The order here is the order in the menu; engines that are not selectable or not allowed for the
// diagram type are left out later.
constexpr std::array kMenuOrder{
    LayoutEngineKind::dagre,       LayoutEngineKind::dagre_self_route, LayoutEngineKind::grid_band,
    LayoutEngineKind::graphviz,    LayoutEngineKind::activity_tile,    LayoutEngineKind::elk_layered,
    LayoutEngineKind::elk_force,   LayoutEngineKind::elk_stress,       LayoutEngineKind::elk_mrtree,
    LayoutEngineKind::elk_radial,
};

}  // namespace

// Each push to labels has a matching push to ids, so one index serves both. An id of nullopt marks
// a separator, which callers must skip when they look for engines.
EngineOptions layout_engine_options(diagram::DiagramType kind) {
    EngineOptions options;
    bool first_elk = true;
    for (LayoutEngineKind engine : kMenuOrder) {
        if (!layout::engine_is_selectable(engine) || !layout::engine_allowed_for_type(kind, engine)) continue;
        if (layout::engine_is_elk(engine) && first_elk && !options.ids.empty()) {
            options.labels.emplace_back("-");
            options.ids.emplace_back(std::nullopt);
            first_elk = false;
        }
        options.labels.emplace_back(layout::engine_display_name(engine));
        options.ids.emplace_back(engine);
    }
    return options;
}

// Graph and Gantt states carry their own kind, and that wins. Mixed, markdown and image views have
// no single diagram kind and give Unknown, and the remaining states fall back to
// current_diagram_kind.
diagram::DiagramType displayed_diagram_kind(const AppState& app) {
    if (const FlowchartState* graph = graph_state_part(app.diagram_state)) return graph->kind;
    if (const auto* gantt = std::get_if<GanttState>(&app.diagram_state)) return gantt->kind;
    switch (diagram_state_index(app.diagram_state)) {
        case DiagramStateIndex::sequence: return diagram::DiagramType::Sequence;
        case DiagramStateIndex::mixed:
        case DiagramStateIndex::markdown:
        case DiagramStateIndex::image: return diagram::DiagramType::Unknown;
        default: return current_diagram_kind(app);
    }
}

// The displayed state is tested before the path, so an image view is reported as "image" even if
// active_path is empty. The later markdown test catches a markdown document whose state is not a
// markdown one.
std::string current_view_kind_name(const AppState& app) {
    switch (diagram_state_index(app.diagram_state)) {
        case DiagramStateIndex::markdown: return "markdown";
        case DiagramStateIndex::image: return "image";
        case DiagramStateIndex::mixed: return "mixed";
        default: break;
    }
    if (app.active_path.empty()) return "none";
    if (active_document_is_markdown(app)) return "markdown";
    return std::string(diagram::diagram_type_id(displayed_diagram_kind(app)));
}

std::vector<ui2::ContextMenuItem> build_engine_menu_items(AppState& app) {
    EngineOptions options = layout_engine_options(displayed_diagram_kind(app));
    std::vector<ui2::ContextMenuItem> items;
    items.reserve(options.labels.size());
    for (std::size_t i = 0; i < options.labels.size(); ++i) {
        ui2::ContextMenuItem& item = items.emplace_back(options.labels[i]);
        item.separator = !options.ids[i].has_value();
    }
    // Moved only after the loop, which still reads the ids to mark separators. From here on menu
    // item i belongs to engine_menu_ids[i].
    app.zoom_toolbar.engine_menu_ids = std::move(options.ids);
    return items;
}

std::string engine_button_label(LayoutEngineKind engine) {
    return "Engine: " + std::string(layout::engine_display_name(engine));
}

std::string engine_button_text(bool has_engine, LayoutEngineKind engine) {
    return has_engine ? engine_button_label(engine) : std::string("Engine: N/A");
}

void apply_layout_engine_choice(AppState& app, ui2::UIContext& ui, LayoutEngineKind chosen) {
    const diagram::DiagramType kind = displayed_diagram_kind(app);
    const auto index = static_cast<std::size_t>(kind);
    // The kind is used as an index into the per-type settings arrays, so a kind beyond their size
    // has no slot and is ignored.
    if (index >= LayoutSettings::kDiagramKinds) return;
    const LayoutEngineKind current = active_layout_engine(app, kind);
    const LayoutEngineKind requested = active_layout_engine_choice(app, kind);
    // Both must match before the pick is ignored. If dagre is in effect while the requested engine
    // is elk_layered, picking dagre still goes through and is stored as the choice.
    if (chosen == current && chosen == requested) return;
    // A recorded ELK fallback belongs to the earlier engine, so it is cleared and the status line
    // refreshed before the new layout starts.
    if (app.elk.fallback_code != 0) {
        ++app.elk.generation;
        app.elk.fallback_code = 0;
        refresh_status_line(app);
    }
    LayoutSettings& settings = app.settings.layout;
    settings.engine_by_type[index] = chosen;
    settings.chosen_engine_by_type[index] = chosen;
    save_settings(app);
    if (app.analytics) {
        // engine_from uses the value read before the settings were overwritten; asking again here
        // could return the new engine.
        app.analytics->capture("layout_engine_changed", {{"diagram_type", current_view_kind_name(app)},
                                                         {"engine_from", layout::engine_id(current)},
                                                         {"engine_to", layout::engine_id(chosen)}});
    }
    // The next layout resolves the engine afresh from the settings.
    app.engine_record = DocumentEngineRecord{};
    // Waiting rebuild work is flushed first, so the layout does not run on content that is still
    // due to be rebuilt.
    flush_pending_rebuild(app, &ui);
    layout_active_document(app, LayoutRestoreRecord{});
    ++app.view.view_generation;
}

}  // namespace app
