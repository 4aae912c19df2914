/*
 * Builds the context menu shared by the text editor and its line-number gutter, and carries out
 * the row picked in it. Each choosable row stores its EditorMenuAction as an int id, which
 * on_select hands back to the switch that runs it. Find and replace leave a request in
 * app.editor.find_request, while the other actions call their function directly. The callbacks
 * keep references to the UIContext and the AppState, so both must outlive the installed menu.
 */
#include "app/editor/editor_menu.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/canvas/find_bar.hpp"
#include "app/editor/editor_sync.hpp"
#include "app/editor/source_editor.hpp"
#include "app/shell/reformat.hpp"
#include "ui2/core/context.hpp"

namespace app {

namespace {

ui2::ContextMenuItem row(std::string label, std::string shortcut, EditorMenuAction action, bool enabled,
                         bool checked) {
    ui2::ContextMenuItem item(std::move(label));
    item.shortcut = std::move(shortcut);
    item.id = static_cast<int>(action);
    item.enabled = enabled;
    item.checked = checked;
    return item;
}

ui2::ContextMenuItem separator() {
    ui2::ContextMenuItem item;
    item.separator = true;
    return item;
}

// Flips wrapping on the live input and records the result under the active path, so the set holds
// the paths whose wrapping was last switched on here. A missing or single-line input changes
// neither.
void toggle_soft_wrap(ui2::UIContext& ui, AppState& app) {
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr || !input->multiline) return;
    input->wrap = !input->wrap;
    // Wrapping moves line breaks, so a repaint alone would not do.
    ui.mark_dirty(app.editor.element, ui2::Dirty::Layout);
    if (input->wrap) {
        app.file_tabs.soft_wrapped.insert(app.active_path);
    } else {
        app.file_tabs.soft_wrapped.erase(app.active_path);
    }
}

}  // namespace

std::vector<ui2::ContextMenuItem> build_editor_context_menu_items(AppState& app, ui2::UIContext& ui) {
    std::vector<ui2::ContextMenuItem> items;
    // A null label leaves the reformat row out altogether; the rows below stay in the list and are
    // disabled instead.
    if (const char* label = reformat_action_label(app, ui)) {
        items.push_back(row(label, "Ctrl+Alt+L", EditorMenuAction::reformat, true, false));
    }
    items.push_back(row("Find...", "Ctrl+F", EditorMenuAction::find, true, false));
    items.push_back(row("Replace...", "Ctrl+H", EditorMenuAction::replace, source_editor_is_editable(app), false));
    items.push_back(separator());
    const ui2::TextInputTrait* input = editor_text_input(app, ui);
    // Also guards the input->wrap read in the next row, which must not happen on a null input.
    const bool wraps = input != nullptr && input->multiline;
    items.push_back(row("Soft-Wrap Current Editor", "", EditorMenuAction::soft_wrap, wraps, wraps && input->wrap));
    // The tick is the inverse of the flag: it shows when Tab does not insert indentation.
    items.push_back(row("Tab moves focus", "Ctrl+M", EditorMenuAction::tab_mode, input != nullptr,
                        input != nullptr && !input->tab_inserts_indent));
    return items;
}

// An id that matches none of the cases falls out of the switch and does nothing.
void run_editor_context_menu_action(ui2::UIContext& ui, AppState& app, int action) {
    switch (static_cast<EditorMenuAction>(action)) {
        case EditorMenuAction::reformat: run_reformat_action(app, ui); return;
        case EditorMenuAction::find: app.editor.find_request = FindRequest::find; return;
        case EditorMenuAction::replace: app.editor.find_request = FindRequest::replace; return;
        case EditorMenuAction::tab_mode: toggle_editor_tab_mode(ui, app); return;
        case EditorMenuAction::soft_wrap: toggle_soft_wrap(ui, app); return;
    }
}

void setup_editor_context_menu(ui2::UIContext& ui, AppState& app) {
    const std::uint32_t editor = app.editor.element;
    if (editor == 0 || !ui.contains(editor)) return;
    ui2::ContextMenuTrait menu;
    menu.width = static_cast<float>(app.font_resources.scaled_px(248));
    // The path the menu opened on; a choice made after another document
    // became active is dropped.
    auto opened_on = std::make_shared<std::string>();
    // The string is shared because the menu is copied for the gutter below: both copies, and both
    // callbacks in each, then see the same remembered path.
    menu.items_provider = [&app, &ui, opened_on] {
        *opened_on = app.active_path;
        return build_editor_context_menu_items(app, ui);
    };
    menu.on_select = [&app, &ui, opened_on](std::span<const int>, const std::string&, int action) {
        if (*opened_on != app.active_path) return;
        run_editor_context_menu_action(ui, app, action);
    };
    const std::uint32_t gutter = app.editor.gutter.id;
    // The gutter takes its copy first, since the next line moves the menu away.
    if (gutter != 0 && ui.contains(gutter)) ui.add_trait(gutter, ui2::ContextMenuTrait(menu));
    ui.add_trait(editor, std::move(menu));
}

}  // namespace app
