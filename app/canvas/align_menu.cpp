/*
 * Runs the align and distribute button with its popup menu, and stores changed node layouts
 * through a command. Opening the menu records the selection revision, document path and view id;
 * update_alignment_tool closes the menu once one of them differs, and each row tests them again
 * when clicked. The popup id in the toolbar state is shared by these steps, with 0 meaning closed.
 */
#include "app/canvas/align_menu.hpp"

#include <memory>

#include "app/canvas/active_state.hpp"
#include "app/canvas/node_toolbar.hpp"
#include "app/canvas/node_toolbar_menus.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/shell/icon_button.hpp"
#include "app/edits/canonical_change.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace app {

namespace {

constexpr float kRowHeight = 26.0f;

}  // namespace

// Does nothing for an empty set, a missing document or an unknown view. The former entries are
// gathered first, because the command takes both states.
void store_node_entries(AppState& app, ui2::UIContext& ui, model::command::NodeEntries after) {
    if (after.empty() || !app.canonical.document) return;
    const std::string& view_id = active_view_id_ref(app);
    const model::View* view = app.canonical.document->find_view(view_id);
    if (view == nullptr) return;
    model::command::NodeEntries before;
    for (const auto& [id, entry] : after) {
        // A node without a stored entry stays out of before. If after holds a and b but only a is
        // in the layout, before holds a alone, which keeps "had no entry" distinct from any
        // position.
        if (auto found = view->layout.nodes.find(id); found != view->layout.nodes.end()) before[id] = found->second;
    }
    apply_canonical_change(app, &ui,
                           std::make_unique<model::command::MoveNodesCommand>(view_id, std::move(before), std::move(after)));
}

void build_selection_alignment_tool(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    app.node_toolbar.align_button =
        build_toolbar_icon_button(ui, parent, "toolbar_align", "align-start-vertical", "Align / distribute",
                                  kToolbarHeight, app.font_resources, app.icon_registry, 16);
    // The button starts inactive; update_alignment_tool switches it on when the selection allows
    // aligning.
    ui.set_active(app.node_toolbar.align_button, false);
    // The action holds references, so ui and app must outlive the button.
    ui2::set_button_action(ui, app.node_toolbar.align_button, [&ui, &app] { open_align_menu(ui, app); });
}

void open_align_menu(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    // A second press on the button closes the open menu. The stored id is set to 0 before
    // close_popup runs.
    if (bar.align_popup != 0) {
        ui2::close_popup(ui, std::exchange(bar.align_popup, 0));
        return;
    }
    // Aligning left stands for the menu as a whole here and in update_alignment_tool; the single
    // rows are tested by their own kind below.
    if (!can_align(app, AlignKind::Left)) return;
    bar.align_selection_revision = app.canvas.selection.revision;
    bar.align_document_path = app.active_path;
    bar.align_view_id = active_view_id_ref(app);
    ui2::ElementBuilder panel;
    panel.name("align_popup")
        .width(ui2::Size::fixed(208.0f))
        .height(ui2::Size::fixed(kRowHeight * 8.0f))
        .layout(ui2::LayoutDirection::Vertical)
        .corner_radius(4.0f)
        .panel_color({0.161f, 0.18f, 0.22f, 1.0f});
    // The callback clears the id when the popup closes by another route than the button, so the
    // next press opens it again.
    bar.align_popup = ui2::open_popup(ui, bar.align_button, panel.build(), true, [&app] { app.node_toolbar.align_popup = 0; });
    if (bar.align_popup == 0) return;
    for (const AlignMenuRow& row : kAlignMenuRows) {
        add_popup_menu_item(app, ui, bar.align_popup, std::string(row.id), std::string(row.label), 12, kRowHeight,
                            can_align(app, row.kind),
                            [&app, &ui, kind = row.kind, revision = bar.align_selection_revision,
                             path = bar.align_document_path, view = bar.align_view_id] {
                                if (app.canvas.selection.revision == revision && app.active_path == path &&
                                    active_view_id_ref(app) == view && can_align(app, kind)) {
                                    align_selected_nodes(app, ui, kind);
                                }
                            });
    }
}

void update_alignment_tool(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    const bool available = can_align(app, AlignKind::Left);
    // The button may not be built yet or may no longer be found, and set_active is called only
    // when the state really changes.
    if (const ui2::Element* button = bar.align_button != 0 ? ui.find_element(bar.align_button) : nullptr;
        button != nullptr && button->active != available) {
        ui.set_active(bar.align_button, available);
    }
    if (bar.align_popup == 0) return;
    // The menu stays open only while aligning is possible and selection, document and view are
    // those it was opened for.
    if (available && app.canvas.selection.revision == bar.align_selection_revision &&
        app.active_path == bar.align_document_path && active_view_id_ref(app) == bar.align_view_id) {
        return;
    }
    ui2::close_popup(ui, std::exchange(bar.align_popup, 0));
}

}  // namespace app
