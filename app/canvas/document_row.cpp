/*
 * Builds the strip that holds the file tabs and, beside them, a container of workspace tools, then
 * keeps that container's visibility in step with whether a document is open. The build step stores
 * the element ids in the shell state, and the sync step relies on them, so building comes first.
 */
#include "app/canvas/document_row.hpp"

#include "app/app_state.hpp"
#include "app/shell/file_tab_bar.hpp"
#include "app/shell/view_mode.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace app {

namespace {

constexpr glm::vec4 kRowBackground{0.09f, 0.102f, 0.125f, 1.0f};
constexpr glm::vec4 kRowBorder{0.153f, 0.169f, 0.204f, 1.0f};
constexpr std::uint8_t kBottomSide = 4;

}  // namespace

void build_document_row(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ui2::ElementBuilder row;
    row.name("document_row")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal)
        .panel_color(kRowBackground)
        .border(1.0f, kRowBorder, kBottomSide);
    ShellElements& shell = app.shell_elements;
    shell.document_row_id = ui.create(std::move(row), parent);

    build_file_tab_bar(ui, shell.document_row_id, app);
    // The width is written straight into an existing element, so layout has to be marked dirty by
    // hand.
    if (ui2::Element* bar = ui.find_element(app.file_tabs.tab_bar)) {
        bar->width = ui2::Size::flex(1.0f);
        ui.mark_dirty(app.file_tabs.tab_bar, ui2::Dirty::Layout);
    }

    ui2::ElementBuilder tools;
    tools.name("workspace_tools")
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal, 2.0f)
        .padding(glm::vec4{6.0f, 0.0f, 6.0f, 0.0f})
        .anchor(ui2::Anchor::MiddleLeft)
        .active(false);
    shell.workspace_tools_id = ui.create(std::move(tools), shell.document_row_id);
    // Must match the inactive state given to the builder. With a document already open, the next
    // sync then sees true against false and shows the tools.
    shell.tools_active = false;
    build_view_mode_toggle(ui, app, shell.workspace_tools_id);
}

bool workspace_tools_visible(const AppState& app) { return !app.active_path.empty(); }

void sync_workspace_tools(ui2::UIContext& ui, AppState& app) {
    ShellElements& shell = app.shell_elements;
    const bool visible = workspace_tools_visible(app);
    // Returning before the flag changes means a missing container is tried again on the next call.
    if (visible == shell.tools_active || !ui.contains(shell.workspace_tools_id)) return;
    shell.tools_active = visible;
    ui.set_active(shell.workspace_tools_id, visible);
}

}  // namespace app
