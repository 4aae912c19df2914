/*
 * Decides whether the properties of a canvas node or relationship may be edited, and records a
 * pending request in the modal state when they may. The availability checks and the open functions
 * share the same lookups, so an action offered for a selection passes the same tests when it is
 * opened.
 */
#include "app/canvas/element_properties.hpp"

#include "app/canvas/canvas_commands.hpp"
#include "app/edits/active_document.hpp"

namespace app {

namespace {

// The callers dereference the document pointer without a check of their own, so this test has to
// come first in each of them.
bool may_edit(const AppState& app) {
    return app.canonical.has_model && app.canonical.document && !is_active_document_read_only(app);
}

}  // namespace

std::optional<std::string> editable_node_element(const AppState& app, std::string_view node_id) {
    if (!may_edit(app)) return std::nullopt;
    std::optional<std::string> element = element_for_canvas_node(app, node_id);
    // A node can map to an element id that the document doesn't hold; that counts as not editable.
    if (!element || app.canonical.document->find_element(*element) == nullptr) return std::nullopt;
    return element;
}

bool edge_properties_available(const AppState& app, std::string_view relationship_id) {
    return may_edit(app) && !relationship_id.empty() &&
           app.canonical.document->find_relationship(relationship_id) != nullptr;
}

bool try_open_node_properties(AppState& app, std::string_view node_id, std::int32_t mode,
                              std::optional<glm::vec2> anchor_point) {
    std::optional<std::string> element = editable_node_element(app, node_id);
    if (!element) return false;
    // Reached only after the checks pass, so a refused request leaves an earlier pending one
    // untouched.
    app.modals.canvas_edits.properties = PendingElementProps{std::move(*element), false, mode, anchor_point, {}};
    return true;
}

void open_node_properties(AppState& app, std::string_view node_id, std::int32_t mode,
                          std::optional<glm::vec2> anchor_point) {
    try_open_node_properties(app, node_id, mode, anchor_point);
}

bool open_edge_properties(AppState& app, std::string_view relationship_id, std::int32_t mode, glm::vec4 anchor_rect) {
    if (!edge_properties_available(app, relationship_id)) return false;
    app.modals.canvas_edits.properties =
        PendingElementProps{std::string(relationship_id), true, mode, std::nullopt, anchor_rect};
    return true;
}

bool selection_properties_available(const AppState& app) {
    const CanvasSelection& selection = app.canvas.selection;
    // A selected edge decides the answer alone; nodes are considered only without one, and then
    // only a single node.
    if (selection.edge) return edge_properties_available(app, *selection.edge);
    return selection.has_single() && editable_node_element(app, selection.single_id()).has_value();
}

}  // namespace app
