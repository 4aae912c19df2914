/*
 * Builds the sidebar with its header and sections, and does its recurring work on each frame
 * update. build_sidebar creates the elements and records their ids in app.sidebar,
 * wire_explorer_actions attaches the header clicks, and update_sidebar_frame carries on from
 * there. Much of the work is asked for through request flags in AppState, which the frame update
 * takes and clears in a fixed order. build_sidebar has to run first, as the later steps use the
 * ids it stores.
 */
#include "app/shell/sidebar.hpp"

#include <utility>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/startup.hpp"
#include "app/editor/problems_panel.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/explorer/project_browser.hpp"
#include "app/explorer/structure_tree.hpp"
#include "app/shell/chat_section.hpp"
#include "app/shell/shell_colour.hpp"
#include "app/shell/shell_menu.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kSidebarBackground = rgb(25, 28, 34);
constexpr glm::vec4 kHeaderEdge = rgb(39, 43, 52);
constexpr glm::vec4 kTitleText = rgb(215, 219, 229);
constexpr glm::vec4 kButtonHovered = rgb(42, 47, 57);
constexpr glm::vec4 kButtonPressed = rgb(36, 40, 50);
constexpr glm::vec4 kButtonIcon = rgb(142, 150, 166);
constexpr glm::vec4 kButtonIconHovered = rgb(224, 228, 236);
constexpr float kHeaderHeight = 38.0f;
constexpr float kActionButton = 28.0f;
constexpr float kActionIcon = 18.0f;
constexpr std::uint8_t kBottomEdge = 4;

ui2::Visual fill(glm::vec4 colour) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1.0f, 1.0f}, colour}; }

// Replaces the button's action. An id of 0, an element that is gone or one without a button is
// skipped silently.
void set_click(ui2::UIContext& ui, std::uint32_t id, std::function<void()> action) {
    if (id == 0 || !ui.contains(id)) return;
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(id)) button->on_click = std::move(action);
}

// Lets the problems panel ask about, show and retitle its section. The lambdas hold references to
// ui and app, so both must outlive the hooks.
void install_problems_hooks(ui2::UIContext& ui, AppState& app) {
    ProblemsSectionHooks& hooks = app.diagnostics_ui.problems_section;
    hooks.shown = [&app] { return is_sidebar_section_visible(app, SidebarSection::Problems); };
    hooks.show = [&ui, &app] {
        if (!is_sidebar_section_visible(app, SidebarSection::Problems)) {
            select_sidebar_section(ui, app, SidebarSection::Problems);
        }
    };
    hooks.refresh_title = [&ui, &app] { update_sidebar_title(ui, app); };
}

// Escape in either tree hands the keyboard back to the source editor, with
// its selection when it still shows the same document.
void take_tree_escapes(ui2::UIContext& ui, AppState& app, ui2::UIInput* input) {
    SourceEditor& editor = app.editor;
    const bool editor_exists = editor.element != 0 && ui.contains(editor.element);
    // While the editor has the focus, its path and selection are noted on every call, so there is
    // something to return to once a tree has taken the focus.
    if (input != nullptr && editor_exists && input->focused_element() == editor.element) {
        const ui2::TextEditHandler& edit = input->text_edit_handler();
        if (edit.element == editor.element) {
            editor.focus_path = app.active_path;
            editor.focus_element = editor.element;
            editor.focus_anchor = edit.anchor;
            editor.focus_caret = edit.caret;
        }
    }
    // Both flags are taken before they are combined; exchanging them inside the || would leave the
    // second one set whenever the first was. They are cleared even when a modal is open or there
    // is no input, so an old Escape can't take effect later.
    const bool explorer = std::exchange(app.explorer_panel.escape_requested, false);
    const bool structure = std::exchange(app.structure_tree->escape_requested, false);
    if (!(explorer || structure) || input == nullptr || ui2::open_modal_count(ui) > 0) return;
    // The selection is restored only for the same editor element and the same document, since an
    // anchor and caret from another text would mean nothing here.
    if (editor_exists && editor.focus_element == editor.element && editor.focus_path == app.active_path) {
        input->focus_text(ui, editor.element, editor.focus_anchor, editor.focus_caret);
    } else if (editor_exists) {
        input->focus(ui, editor.element);
    } else {
        input->blur(ui);
    }
}

void run_structure_rebuild(ui2::UIContext& ui, AppState& app) {
    StructureTreeState& structure = *app.structure_tree;
    const bool shown = is_sidebar_section_visible(app, SidebarSection::Structure);
    // On show, the tree follows the active document and its edits.
    if (shown && structure.tree && structure_tree_is_stale(app)) structure.rebuild_requested = true;
    if (!structure.rebuild_requested) return;
    // A request made while the section is hidden is dropped, not kept. For an existing tree that
    // is out of date, the staleness test above raises it again the next time the section is shown.
    if (structure.container == 0 || !shown) {
        structure.rebuild_requested = false;
        return;
    }
    rebuild_structure_tree(ui, app);
}

}  // namespace

// Sections share the sidebar's column with the header, and the flex height lets a section take
// what the fixed header leaves.
std::uint32_t build_sidebar_section(ui2::UIContext& ui, std::uint32_t parent, const std::string& id) {
    ui2::ElementBuilder b;
    b.name(id).width(ui2::Size::fill()).height(ui2::Size::flex(1.0f)).layout(ui2::LayoutDirection::Vertical, 0.0f);
    return ui.create(std::move(b), parent);
}

// The middle anchor and the vertical pivot of 0.5 centre the row: 28 high in a header of 38 leaves
// 5 above and below.
std::uint32_t build_sidebar_action_row(ui2::UIContext& ui, std::uint32_t parent, const std::string& id) {
    ui2::ElementBuilder b;
    b.name(id)
        .width(ui2::Size::fit())
        .height(ui2::Size::fixed(kActionButton))
        .layout(ui2::LayoutDirection::Horizontal, 2.0f)
        .anchor(ui2::Anchor::MiddleLeft)
        .pivot({0.0f, 0.5f});
    return ui.create(std::move(b), parent);
}

// Returns the builder and not an element, so a caller can add to it before creating. The click
// action starts empty and is filled in later, as wire_explorer_actions does through set_click.
ui2::ElementBuilder action_button_builder(const AppState& app, const std::string& id, std::string_view icon,
                                          const std::string& tooltip) {
    ui2::ButtonTrait button([] {});
    button.normal = fill(kClear);
    button.hovered = fill(kButtonHovered);
    button.pressed = fill(kButtonPressed);
    button.disabled = fill(kClear);
    button.icon_provider = app.icon_registry;
    button.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, icon));
    button.icon_size = {kActionIcon, kActionIcon};
    button.icon_tint = kButtonIcon;
    button.icon_hover_tint = kButtonIconHovered;
    button.use_hover_tint = 1;
    ui2::ElementBuilder b;
    b.name(id)
        .size(ui2::Size::fixed(kActionButton), ui2::Size::fixed(kActionButton))
        .corner_radius(5.0f)
        .interactable(true)
        .button(std::move(button))
        .tooltip(tooltip);
    return b;
}

std::uint32_t build_action_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent, const std::string& id,
                                  std::string_view icon, const std::string& tooltip) {
    return ui.create(action_button_builder(app, id, icon, tooltip), parent);
}

void build_sidebar_header(ui2::UIContext& ui, AppState& app, std::uint32_t sidebar) {
    SidebarState& state = app.sidebar;
    ui2::ElementBuilder header;
    header.name("sidebar_header")
        .width(ui2::Size::fill())
        .height(ui2::Size::fixed(kHeaderHeight))
        .layout(ui2::LayoutDirection::Horizontal, 0.0f)
        .padding(glm::vec4{10.0f, 0.0f, 10.0f, 0.0f})
        .border(1.0f, kHeaderEdge, kBottomEdge);
    state.header = ui.create(std::move(header), sidebar);

    const FontResources& fonts = app.font_resources;
    // The title's flex width takes the space left over and so pushes the action rows, created
    // after it, to the right end. A title too long for that space ends in an ellipsis.
    ui2::ElementBuilder title;
    title.name("sidebar_title")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill())
        .text("")
        .text_style({ui2::style_family(fonts.regular), ui2::TextFace::Regular, fonts.scaled_px(13), kTitleText})
        .text_color(kTitleText)
        .text_align(ui2::TextAlign::Start, to_ui2_alignment(1))
        .ellipsis(ui2::TextOverflow::Ellipsis)
        .tooltip("");
    state.title = ui.create(std::move(title), state.header);

    state.explorer_actions = build_sidebar_action_row(ui, state.header, "explorer_actions");
    state.new_button = build_action_button(ui, app, state.explorer_actions, "btn_explorer_new", "plus", "New");
    state.collapse_button =
        build_action_button(ui, app, state.explorer_actions, "btn_explorer_collapse", "chevrons-down-up", "Collapse all");
    // Left empty here. build_sidebar hands it to build_chat_section, so the header has to be built
    // before that section.
    state.ai_actions = build_sidebar_action_row(ui, state.header, "ai_actions");
}

std::uint32_t build_sidebar(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    SidebarState& state = app.sidebar;
    ui2::ElementBuilder b;
    b.name("sidebar")
        .width(ui2::Size::fixed(kSidebarDefaultWidth))
        .min_width(kSidebarMinWidth)
        .max_width(kSidebarMaxWidth)
        .height(ui2::Size::fill())
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .panel_color(kSidebarBackground);
    state.sidebar = ui.create(std::move(b), parent);
    build_sidebar_header(ui, app, state.sidebar);

    state.project_section = build_sidebar_section(ui, state.sidebar, "section_project");
    state.project_browser = std::make_shared<ProjectBrowser>();
    state.project_browser->build(app, ui, state.project_section);

    state.explorer_section = build_sidebar_section(ui, state.sidebar, "section_explorer");
    build_explorer_panel(ui, app, state.explorer_section);
    state.structure_section = build_sidebar_section(ui, state.sidebar, "section_structure");
    build_structure_panel(ui, app, state.structure_section);
    state.problems_section = build_sidebar_section(ui, state.sidebar, "section_problems");
    build_problems_panel(ui, app, state.problems_section);
    install_problems_hooks(ui, app);
    state.ai_section = build_sidebar_section(ui, state.sidebar, "section_ai");
    build_chat_section(ui, app, state.ai_section, state.ai_actions);

    // The starting state is applied last, when the ids of all the sections have been recorded.
    state.active = SidebarSection::Explorer;
    state.collapsed = false;
    apply_sidebar_state(ui, app);
    return state.sidebar;
}

void wire_explorer_actions(ui2::UIContext& ui, AppState& app) {
    // The clicks raise flags that update_sidebar_frame takes, so the menu and the tree change at
    // one point of the frame and not inside button handling. Only the canvas selection is cleared
    // at once.
    set_click(ui, app.sidebar.new_button, [&app] {
        app.canvas.selection.clear();
        app.modals.open_new_file_menu = true;
    });
    set_click(ui, app.sidebar.collapse_button, [&app] { app.explorer_panel.collapse_all_requested = true; });
}

// The pending section and the width are handled first, so that the visibility tests below see the
// current state. Flags are taken with exchange, so one request acts once.
void update_sidebar_frame(ui2::UIContext& ui, AppState& app, ui2::UIInput* input, float dt) {
    apply_pending_sidebar_section(ui, app);
    update_sidebar_for_width(ui, app);
    if (std::exchange(app.modals.open_new_file_menu, false)) open_menu_beside(ui, app.sidebar.new_button, true);
    // The reload comes before the reveal, so when both flags are set the reveal is asked for on
    // top of the reload and not undone by it.
    if (std::exchange(app.modals.refresh_files, false)) reload_explorer_panel(app);
    if (std::exchange(app.modals.reveal_active_file, false)) {
        if (!is_sidebar_section_visible(app, SidebarSection::Explorer)) {
            select_sidebar_section(ui, app, SidebarSection::Explorer);
        }
        app.explorer_panel.revealed_path.clear();  // reveal even when it did not change
        reveal_active_document_in_explorer(app);
    }
    update_explorer_panel(app, dt);
    take_tree_escapes(ui, app, input);
    // Requests come before the rebuild and the rebuild before the update, so the update works on
    // the tree as this frame left it.
    apply_structure_tree_requests(app);
    run_structure_rebuild(ui, app);
    update_structure_tree(app, dt);
}

}  // namespace app
