/*
 * Turns clicks and key presses in the structure tree into flags and row numbers on
 * StructureTreeState, without acting on the tree itself. Each kind of request has one slot, so a
 * newer request replaces an unhandled one of the same kind, while different kinds can be pending
 * together. The callback makers capture the application by reference and look up the tree state
 * when they fire, so both must exist at that moment.
 */
#include "app/shell/structure_requests.hpp"

#include "app/app_state.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/explorer/structure_tree.hpp"

namespace app {

// The row must be a valid index; there is no range check.
bool structure_row_has_children(const StructureTreeState& state, int row) {
    return !state.rows[static_cast<std::size_t>(row)].children.empty();
}

void request_structure_toggle(StructureTreeState& state, int row) {
    state.toggle_row = row;
    state.toggle_requested = true;
}

void request_structure_select(StructureTreeState& state, int row) {
    state.select_row = row;
    state.select_requested = true;
}

void request_structure_open(StructureTreeState& state, int row, bool from_keyboard) {
    state.open_row = row;
    state.open_requested = true;
    state.open_from_keyboard = from_keyboard;
}

// A heading only folds or unfolds. Other rows are selected and opened at once, with the open
// marked as coming from the keyboard. The row must be a valid index, since its kind is read here.
void activate_structure_row(StructureTreeState& state, int row) {
    if (state.rows[static_cast<std::size_t>(row)].kind == kStructureHeadingKind) {
        request_structure_toggle(state, row);
        return;
    }
    request_structure_select(state, row);
    request_structure_open(state, row, true);
}

void request_structure_escape(StructureTreeState& state) { state.escape_requested = true; }

ui2::TreeViewCallbacks make_structure_tree_callbacks(AppState& app) {
    ui2::TreeViewCallbacks callbacks;
    callbacks.on_toggle = [&app](int row) { request_structure_toggle(*app.structure_tree, row); };
    callbacks.on_activate = [&app](int row) { activate_structure_row(*app.structure_tree, row); };
    callbacks.on_escape = [&app] { request_structure_escape(*app.structure_tree); };
    return callbacks;
}

ui2::TreeView::RowTemplate make_structure_row_template(AppState& app) {
    return [&app](ui2::UIContext& ui, unsigned row) { build_nav_row_template(ui, row, app); };
}

// The row number is fixed when the handler is made, so it acts on whatever row holds that index
// when the click arrives.
std::function<void()> make_structure_heading_click(AppState& app, int row) {
    return [&app, row] { request_structure_toggle(*app.structure_tree, row); };
}

std::function<void()> make_structure_row_click(AppState& app, int row) {
    return [&app, row] { request_structure_select(*app.structure_tree, row); };
}

// Passes false for the keyboard flag, which is how an open by mouse differs from one through
// activate_structure_row.
std::function<void()> make_structure_row_double_click(AppState& app, int row) {
    return [&app, row] { request_structure_open(*app.structure_tree, row, false); };
}

}  // namespace app
