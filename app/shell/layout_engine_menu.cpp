#include "app/shell/layout_engine_menu.hpp"

#include <array>

#include "app/app_state.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/settings/settings_store.hpp"
#include "app/views/layout_reset.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"

namespace app {

LayoutEngineMenu layout_engine_menu(diagram::DiagramType kind) {
    using layout::LayoutEngineKind;
    static constexpr std::array kOrder{
        LayoutEngineKind::dagre,       LayoutEngineKind::dagre_self_route, LayoutEngineKind::grid_band,
        LayoutEngineKind::graphviz,    LayoutEngineKind::activity_tile,    LayoutEngineKind::elk_layered,
        LayoutEngineKind::elk_force,   LayoutEngineKind::elk_stress,       LayoutEngineKind::elk_mrtree,
        LayoutEngineKind::elk_radial,
    };
    LayoutEngineMenu menu;
    bool separated = false;
    for (LayoutEngineKind engine : kOrder) {
        if (!layout::engine_is_selectable(engine) || !layout::engine_allowed_for_type(kind, engine)) continue;
        if (layout::engine_is_elk(engine) && !separated) {
            separated = true;
            if (!menu.entries.empty()) {
                menu.labels.emplace_back("-");
                menu.entries.push_back({engine, false});
            }
        }
        menu.labels.emplace_back(layout::engine_display_name(engine));
        menu.entries.push_back({engine, true});
    }
    return menu;
}

void apply_layout_engine_choice(AppState& app, ui2::UIContext&, layout::LayoutEngineKind engine) {
    const diagram::DiagramType kind = current_diagram_kind(app);
    const auto index = static_cast<std::size_t>(kind);
    if (index >= LayoutSettings::kDiagramKinds) return;
    LayoutSettings& settings = app.settings.layout;
    if (active_layout_engine(app, kind) == engine && settings.engine_by_type[index] == engine) return;
    app.engine_record = DocumentEngineRecord{};
    settings.engine_by_type[index] = engine;
    // A choice made for this run alone would still win over the stored one.
    if (settings.chosen_engine_by_type[index]) settings.chosen_engine_by_type[index] = engine;
    save_settings(app);
    layout_active_document(app, LayoutRestoreRecord{});
}

}  // namespace app
