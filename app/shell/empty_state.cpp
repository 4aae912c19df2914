#include "app/shell/empty_state.hpp"

#include <string>

#include "app/app_state.hpp"
#include "app/cli/command_line.hpp"
#include "app/desktop/open_file_picker.hpp"
#include "app/editor/editor_sync.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/shell/canvas_panel.hpp"
#include "app/shell/shell_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr std::string_view kNoProjectTitle = "No project open";
constexpr std::string_view kNoProjectSubtitle = "Create a project to get started, or open an existing one";
constexpr std::string_view kNoFileTitle = "No file open";
constexpr std::string_view kNoFileSubtitle = "Select a document from the sidebar, or create one";
constexpr glm::vec4 kButtonFill{0.165f, 0.384f, 0.627f, 1.0f};

ui2::Visual solid(glm::vec4 colour) {
    ui2::Visual visual;
    visual.kind = ui2::VisualKind::Fill;
    visual.color = colour;
    return visual;
}

glm::vec4 scaled_rgb(glm::vec4 colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

ui2::TextStyle ui_text(const AppState& app, int px, glm::vec4 colour) {
    return {ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular, app.font_resources.scaled_px(px),
            colour};
}

std::uint32_t zoom_toolbar(const ui2::UIContext& ui) { return ui.find_id("zoom_controls"); }

void set_active_if_built(ui2::UIContext& ui, std::uint32_t id, bool active) {
    if (id != 0 && ui.contains(id)) ui.set_active(id, active);
}

// Everything of the document left behind goes; the view shows the empty preview.
void drop_document_state(AppState& app, ui2::UIContext& ui) {
    app.diagram_state = std::monostate{};
    app.document_status = DocumentStatus{};
    set_document_content_kind(app, ui, DocumentContentKind::diagram);
    app.canvas.selection = CanvasSelection{};
    app.active_view_title.clear();
    app.canonical = CanonicalSlot{};
    app.history.clear();
    reset_view_navigation(app, ui);
    clear_editor_and_document(app, ui);
    app.document_text = DocumentSource{};
    app.editor_document.path.clear();
    app.editor_document.unsaved = false;
    app.change_watcher.watch({}, {});
    app.autosave.forget_saved();
    ++app.view.view_generation;
    app.document_ui.status_text->set(std::string());
    if (app.window_title.set_title) {
        app.window_title.set_title("korvane-ide v" + std::string(cli::build_version()));
    }
}

}  // namespace

std::pair<std::string_view, std::string_view> empty_state_texts(bool project_open) {
    return project_open ? std::pair{kNoFileTitle, kNoFileSubtitle} : std::pair{kNoProjectTitle, kNoProjectSubtitle};
}

void sync_workspace_to_active_document(AppState& app, ui2::UIContext& ui) {
    EmptyStateUi& empty = app.empty_state;
    const auto [title, subtitle] = empty_state_texts(!app.project_root.empty());
    if (empty.title != 0) ui.set_label_text(empty.title, std::string(title));
    if (empty.subtitle != 0) ui.set_label_text(empty.subtitle, std::string(subtitle));
    if (empty.shown) return;
    drop_document_state(app, ui);
    empty.saved_view_mode = app.view_mode.mode;
    app.view_mode.mode = ViewMode::Visual;
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
    empty.shown = true;
    set_active_if_built(ui, empty.overlay, true);
    set_active_if_built(ui, zoom_toolbar(ui), false);
}

void leave_empty_state(AppState& app, ui2::UIContext& ui) {
    EmptyStateUi& empty = app.empty_state;
    if (!empty.shown) return;
    set_active_if_built(ui, empty.overlay, false);
    set_active_if_built(ui, zoom_toolbar(ui), true);
    app.view_mode.mode = empty.saved_view_mode;
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
    empty.shown = false;
}

void start_with_empty_workspace(AppState& app, ui2::UIContext& ui) {
    sync_workspace_to_active_document(app, ui);
    app.document_text.rebuild_pending = true;
}

std::uint32_t build_empty_state_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent,
                                       std::string_view id, std::string_view label,
                                       std::function<void()> on_click) {
    ui2::ButtonTrait button(std::move(on_click));
    button.normal = solid(kButtonFill);
    button.hovered = solid(scaled_rgb(kButtonFill, 1.2f));
    button.pressed = solid(scaled_rgb(kButtonFill, 0.8f));
    button.disabled = solid({kButtonFill.r, kButtonFill.g, kButtonFill.b, 0.5f});
    button.label = std::string(label);
    button.label_style = ui_text(app, 13, glm::vec4{1.0f});
    ui2::ElementBuilder element;
    element.name(std::string(id))
        .width(ui2::Size::fixed(130.0f))
        .height(ui2::Size::fixed(36.0f))
        .corner_radius(6.0f)
        .interactable(true)
        .button(std::move(button));
    return ui.create(std::move(element), parent);
}

void build_empty_state_overlay(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    EmptyStateUi& empty = app.empty_state;
    ui2::ElementBuilder overlay;
    overlay.name("empty_state")
        .width(ui2::Size::fixed(420.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 12.0f)
        .overlay(true)
        .anchor(ui2::Anchor::Center)
        .pivot({0.5f, 0.5f})
        .z_order(100)
        .active(false);
    empty.overlay = ui.create(std::move(overlay), parent);

    ui2::ElementBuilder title;
    title.name("empty_state_title")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text("No file open")
        .text_style(ui_text(app, 20, {0.12f, 0.14f, 0.18f, 1.0f}))
        .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Start);  // as the layout-failure banner's
    empty.title = ui.create(std::move(title), empty.overlay);

    ui2::ElementBuilder subtitle;
    subtitle.name("empty_state_subtitle")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text("Select a file from the sidebar or create a new one")
        .text_style(ui_text(app, 13, {0.30f, 0.32f, 0.36f, 1.0f}))
        .text_align(ui2::TextAlign::Start, ui2::TextAlign::Start);
    empty.subtitle = ui.create(std::move(subtitle), empty.overlay);

    ui2::ElementBuilder buttons;
    buttons.name("empty_state_buttons")
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal, 12.0f)
        .anchor(ui2::Anchor::TopCenter)
        .pivot({0.5f, 0.0f});
    const std::uint32_t row = ui.create(std::move(buttons), empty.overlay);
    empty.new_button =
        build_empty_state_button(ui, app, row, "empty_state_btn_new", "New", [&app] { request_new_document_menu(app); });
    empty.open_button = build_empty_state_button(ui, app, row, "empty_state_btn_open", "Open file",
                                                 [&app, &ui] { show_open_file_picker(app, ui); });
}

void request_new_document_menu(AppState& app) { app.modals.open_new_file_menu = true; }

}  // namespace app
