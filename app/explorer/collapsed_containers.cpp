/*
 * Remembers, per document path, which containers are folded, and redraws after a toggle. A path
 * has no entry until its first toggle, which starts from the folding the document already shows;
 * from then on the remembered set is what gets changed.
 */
#include "app/explorer/collapsed_containers.hpp"

#include <variant>

#include "app/edits/active_view_rebuild.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "model/edits/group_order.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

namespace {

// What the document folds before the user toggles anything: the groups its
// view stores as collapsed, else those a shown flowchart draws folded (one
// node carrying its member count).
std::unordered_set<std::string> stored_folding(const AppState& app) {
    if (app.canonical.has_model && app.canonical.document) {
        const std::string view_id = active_view_id(app);
        // A view found in the document decides alone, even if it folds nothing; the drawn graph is
        // read only when there is no such view.
        if (app.canonical.document->find_view(view_id) != nullptr) {
            return collapsed_group_import_names(model::resolve_view(*app.canonical.document, view_id, {}));
        }
    }
    std::unordered_set<std::string> names;
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr) return names;
    for (const diagram::DiagramNode& node : family->flowchart.graph.nodes) {
        if (!node.is_note() && node.count_badge > 0) names.insert(node.name);
    }
    return names;
}

}  // namespace

// Null means nothing was toggled for this path yet, which differs from an empty set, where the
// user has unfolded everything.
const std::unordered_set<std::string>* active_collapsed_containers(const AppState& app) {
    const auto found = app.collapsed_containers.find(app.active_path);
    return found != app.collapsed_containers.end() ? &found->second : nullptr;
}

void toggle_collapsed(AppState& app, std::string_view name) {
    if (app.active_path.empty() || name.empty()) return;
    auto found = app.collapsed_containers.find(app.active_path);
    if (found == app.collapsed_containers.end()) {
        // Seeding keeps the first toggle to one container. With A and B folded in the document,
        // toggling A leaves just B; starting from an empty set would record A as folded and forget
        // B.
        found = app.collapsed_containers.emplace(app.active_path, stored_folding(app)).first;
    }
    std::unordered_set<std::string>& names = found->second;
    const std::string key(name);
    if (names.erase(key) == 0) names.insert(key);
}

void toggle_collapsed_and_relayout(AppState& app, ui2::UIContext* ui, std::string_view name,
                                   std::unique_ptr<model::command::ICanonicalCommand> command) {
    // Toggled before either step below, so that whatever they rebuild can read the new folding. A
    // command takes the place of the plain rebuild.
    toggle_collapsed(app, name);
    if (command) {
        apply_canonical_change(app, ui, std::move(command));
        return;
    }
    if (has_active_view(app)) rebuild_active_view(app, RebuildRequest(RebuildReason::refresh));
}

}  // namespace app
