#pragma once

// The structure tree's callbacks. Each only leaves a one-slot request in
// the tree's state (the last of a kind before the frame wins); the frame
// carries the requests out after the input was handled.

#include <functional>

#include "ui2/containers/tree_view.hpp"

namespace app {

struct AppState;
struct StructureTreeState;

bool structure_row_has_children(const StructureTreeState& state, int row);
void request_structure_toggle(StructureTreeState& state, int row);
void request_structure_select(StructureTreeState& state, int row);
void request_structure_open(StructureTreeState& state, int row, bool from_keyboard);
// Enter: a heading toggles; any other row is selected and opened.
void activate_structure_row(StructureTreeState& state, int row);
void request_structure_escape(StructureTreeState& state);

// The tree's toggle, activate and escape callbacks; expand and collapse
// stay empty.
ui2::TreeViewCallbacks make_structure_tree_callbacks(AppState& app);
ui2::TreeView::RowTemplate make_structure_row_template(AppState& app);
// The click of a heading row, and the click and double-click of an element
// or relationship row.
std::function<void()> make_structure_heading_click(AppState& app, int row);
std::function<void()> make_structure_row_click(AppState& app, int row);
std::function<void()> make_structure_row_double_click(AppState& app, int row);

}  // namespace app
