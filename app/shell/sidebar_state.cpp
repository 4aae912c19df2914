/*
 * Decides which sidebar section shows, whether the sidebar is open and how wide it is, then pushes
 * that onto the UI elements. User actions go through transition, which edits the shared
 * SidebarState, records the section in the settings and calls apply_sidebar_state to bring panes,
 * rail buttons, title and badge into line. Requests made without a UI context are parked in the
 * state until apply_pending_sidebar_section runs them. Width changes arrive separately:
 * update_sidebar_for_width switches between wide and narrow behaviour, and the splitter callback
 * stores dragged sizes in the settings.
 */
#include <algorithm>
#include <array>

#include "app/app_state.hpp"
#include "app/chat/chat_panel.hpp"
#include "app/editor/problems_panel.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/explorer/structure_tree.hpp"
#include "app/shell/sidebar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

// apply_sidebar_state walks this list, so a section left out would keep its old visibility and
// rail highlight after a switch.
constexpr std::array<SidebarSection, 5> kVisitOrder{SidebarSection::Project, SidebarSection::Explorer,
                                                    SidebarSection::Structure, SidebarSection::Problems,
                                                    SidebarSection::Ai};

// Id 0 stands for an element that was not built, so the helpers below quietly skip it as well as
// ids the context no longer holds.
bool exists(const ui2::UIContext& ui, std::uint32_t id) { return id != 0 && ui.contains(id); }

void set_active_if(ui2::UIContext& ui, std::uint32_t id, bool active) {
    if (exists(ui, id)) ui.set_active(id, active);
}

std::uint32_t section_container(const SidebarState& state, SidebarSection section) {
    switch (section) {
        case SidebarSection::Explorer: return state.explorer_section;
        case SidebarSection::Structure: return state.structure_section;
        case SidebarSection::Problems: return state.problems_section;
        case SidebarSection::Ai: return state.ai_section;
        case SidebarSection::Project: return state.project_section;
    }
    // Reached only for a value outside the enum; the 0 then makes set_active_if do nothing.
    return 0;
}

RailButtonIds section_rail_button(const ActivityBarIds& bar, SidebarSection section) {
    switch (section) {
        case SidebarSection::Explorer: return bar.files;
        case SidebarSection::Structure: return bar.structure;
        case SidebarSection::Problems: return bar.problems;
        case SidebarSection::Ai: return bar.ai_chat;
        case SidebarSection::Project: return bar.project_model;
    }
    return {0, 0};
}

// Reads the size from the last layout pass, so a pane that has just been created or resized can
// still report an old or zero width.
float laid_out_width(const ui2::UIContext& ui, std::uint32_t id) {
    if (!exists(ui, id)) return 0.0f;
    return ui.find_element(id)->computed_size.x;
}

// The splitter forgets the pane sizes it remembered, so the new width holds.
void reset_splitter_sizes(ui2::UIContext& ui, std::uint32_t id) {
    if (!exists(ui, id)) return;
    if (auto* splitter = ui.try_trait<ui2::SplitterTrait>(id)) splitter->size_overrides.clear();
    ui.mark_dirty(id, ui2::Dirty::Layout);
}

// Selecting the section that is already showing closes the sidebar, and anything else opens it.
// For example, in wide mode with Explorer open, requesting Explorer collapses it, requesting it
// again reopens it, and requesting Problems switches and stays open.
void transition(ui2::UIContext& ui, AppState& app, SidebarSection requested) {
    SidebarState& state = app.sidebar;
    if (!state.narrow) {
        if (requested == state.active) {
            state.collapsed = !state.collapsed;
        } else {
            state.active = requested;
            state.collapsed = false;
        }
        state.opened_while_narrow = false;
    } else if (!state.opened_while_narrow || requested != state.active) {
        state.active = requested;
        state.collapsed = false;
        state.opened_while_narrow = true;
    } else {
        // Closing in narrow mode leaves collapsed untouched, so the sidebar comes back open when
        // the window widens again.
        state.opened_while_narrow = false;
    }
    app.settings.panels.sidebar_section = state.active;
    app.settings_dirty = true;
    apply_sidebar_state(ui, app);
    // Checked after the state change, so the tree is rebuilt only when this transition leaves
    // Structure on screen.
    if (is_sidebar_section_visible(app, SidebarSection::Structure)) request_structure_rebuild(app);
}

std::size_t problem_count(const AppState& app) {
    const DiagnosticsUiState& diagnostics = app.diagnostics_ui;
    // The built rows are reused only while their revision matches the current diagnostics.
    // Otherwise the rows are built afresh just to be counted, and the result is not stored.
    if (diagnostics.problems_built_revision == app.status_counters.revision) return diagnostics.problem_rows.size();
    return build_problem_rows(app.document_status, app.document_text.text).size();
}

}  // namespace

// The one place that combines the flags: collapsed hides the sidebar in both modes, and narrow
// mode also needs opened_while_narrow. The active section is returned even when the sidebar is
// closed.
std::pair<bool, SidebarSection> sidebar_visibility(const SidebarState& state) {
    const bool open = !state.collapsed && (!state.narrow || state.opened_while_narrow);
    return {open, state.active};
}

bool is_sidebar_section_visible(const AppState& app, SidebarSection section) {
    const auto [open, shown] = sidebar_visibility(app.sidebar);
    return open && shown == section;
}

void select_sidebar_section(ui2::UIContext& ui, AppState& app, SidebarSection section) {
    transition(ui, app, section);
}

// Requesting the active section makes transition flip between open and closed without changing the
// section.
void toggle_sidebar(ui2::UIContext& ui, AppState& app) { transition(ui, app, app.sidebar.active); }

// Sets the flag directly instead of toggling, and leaves the settings alone. In narrow mode,
// passing false does not open the sidebar by itself, because opened_while_narrow is not changed.
void set_sidebar_collapsed(ui2::UIContext& ui, AppState& app, bool collapsed) {
    app.sidebar.collapsed = collapsed;
    apply_sidebar_state(ui, app);
}

// Holds one request only: a second call before the pending one is applied replaces it.
void request_sidebar_section(AppState& app, SidebarSection section) {
    app.sidebar.pending_section = section;
    app.sidebar.pending = true;
}

void apply_pending_sidebar_section(ui2::UIContext& ui, AppState& app) {
    SidebarState& state = app.sidebar;
    if (!state.pending) return;
    // Cleared before the transition so that one request is applied once. Since it goes through
    // transition, a request for the section already open closes it.
    state.pending = false;
    transition(ui, app, state.pending_section);
}

// A width of 0 means no layout has run yet and counts as wide, so the sidebar does not flip to
// narrow at startup.
bool is_narrow_width(float width) { return width > 0.0f && width < kSidebarNarrowWidth; }

float clamp_sidebar_width(float width) {
    // Written as a negated comparison so that NaN, as well as zero and negative widths, falls back
    // to the default.
    if (!(width > 0.0f)) return kSidebarDefaultWidth;
    return std::clamp(width, kSidebarMinWidth, kSidebarMaxWidth);
}

void update_sidebar_for_width(ui2::UIContext& ui, AppState& app) {
    SidebarState& state = app.sidebar;
    if (!exists(ui, state.content_area)) return;
    const bool narrow = is_narrow_width(laid_out_width(ui, state.content_area));
    if (narrow != state.narrow) {
        state.narrow = narrow;
        // Crossing the threshold in either direction drops the temporary opening, so entering
        // narrow mode starts with the sidebar closed.
        state.opened_while_narrow = false;
        apply_sidebar_state(ui, app);
        return;
    }
    apply_sidebar_width(ui, app);
}

// Chat and the other sections keep separate stored widths. Chat may grow until only the workspace
// reserve is left, while the others stop at the fixed maximum. The stored setting is not changed
// by the clamping, so a wider window gives the preferred width back.
void apply_sidebar_width(ui2::UIContext& ui, AppState& app) {
    SidebarState& state = app.sidebar;
    const PanelSizes& sizes = app.settings.panel_sizes;
    const bool chat = state.active == SidebarSection::Ai;
    float width = chat ? (sizes.chat_width > 0.0f ? sizes.chat_width : kChatSidebarDefaultWidth) : sizes.nav_width;
    const float content = laid_out_width(ui, state.content_area);
    // Before the first layout the content area has no width, so the viewport stands in for it.
    const float available = content > 0.0f ? content : ui.viewport_size().x;
    float limit = kSidebarMaxWidth;
    if (chat) {
        // The lower bound keeps the limit from falling under the minimum in a small window, which
        // std::clamp on the next line requires.
        limit = std::max(available - kChatSidebarWorkspaceReserve, kSidebarMinWidth);
        width = std::clamp(width, kSidebarMinWidth, limit);
    } else {
        width = clamp_sidebar_width(width);
    }
    // Comes last so that even the minimum width cannot exceed the space there is.
    width = std::min(width, available);
    if (!exists(ui, state.sidebar)) return;
    ui2::Element& sidebar = *ui.find_element(state.sidebar);
    // Without this exit each call would clear the splitter's sizes and force a layout although
    // nothing changed.
    if (sidebar.width == ui2::Size::fixed(width) && sidebar.max_width == limit) return;
    sidebar.width = ui2::Size::fixed(width);
    sidebar.max_width = limit;
    reset_splitter_sizes(ui, state.content_area);
    ui.mark_dirty(state.sidebar, ui2::Dirty::Layout);
}

std::string sidebar_section_title(const AppState& app, SidebarSection section) {
    switch (section) {
        case SidebarSection::Explorer: return "Files";
        case SidebarSection::Structure: return "Structure";
        case SidebarSection::Problems: return problems_title(problem_count(app));
        case SidebarSection::Ai: {
            const std::string model = chat_model_summary(app.settings.agent);
            return model.empty() ? "AI Chat" : "AI Chat \xC2\xB7 " + model;
        }
        case SidebarSection::Project: return "Project";
    }
    return {};
}

void update_sidebar_title(ui2::UIContext& ui, AppState& app) {
    const SidebarState& state = app.sidebar;
    if (!exists(ui, state.title)) return;
    std::string title = sidebar_section_title(app, state.active);
    // The tooltip takes its copy first, because the title is moved into the label on the next
    // line.
    if (auto* tip = ui.try_trait<ui2::TooltipTrait>(state.title)) tip->text = title;
    ui.set_label_text(state.title, std::move(title));
}

// Rewrites the whole sidebar from the state and can be repeated without harm, so callers change
// the state first and then call this. It makes no transition of its own.
void apply_sidebar_state(ui2::UIContext& ui, AppState& app) {
    SidebarState& state = app.sidebar;
    ActivityBarIds& bar = app.activity_bar;
    const auto [open, section] = sidebar_visibility(state);
    apply_sidebar_width(ui, app);
    set_active_if(ui, state.sidebar, open);
    for (const SidebarSection each : kVisitOrder) {
        const bool shown = open && each == section;
        set_active_if(ui, section_container(state, each), shown);
        set_rail_button_selected(ui, section_rail_button(bar, each), shown);
    }
    update_sidebar_title(ui, app);
    // Showing the chat counts as having seen its activity, so the flag is dropped before the badge
    // is updated from it.
    if (open && section == SidebarSection::Ai) bar.ai_badge_pending = false;
    set_active_if(ui, bar.ai_badge, bar.ai_badge_pending);
    // The header actions follow the active section alone; whether the sidebar is open does not
    // matter here.
    set_active_if(ui, state.explorer_actions, state.active == SidebarSection::Explorer);
    set_active_if(ui, state.ai_actions, state.active == SidebarSection::Ai);
    set_active_if(ui, bar.structure.first, true);
}

// Raises the badge only while the chat is out of sight; it stays up until apply_sidebar_state next
// runs with the chat showing.
void mark_ai_activity(ui2::UIContext& ui, AppState& app) {
    if (is_sidebar_section_visible(app, SidebarSection::Ai)) return;
    app.activity_bar.ai_badge_pending = true;
    set_active_if(ui, app.activity_bar.ai_badge, true);
}

void wire_content_area_resize(ui2::UIContext& ui, AppState& app, std::uint32_t content_area, std::uint32_t sidebar) {
    // Stored before the checks because the width functions need this id even when the element has
    // no splitter.
    app.sidebar.content_area = content_area;
    if (!exists(ui, content_area)) return;
    auto* splitter = ui.try_trait<ui2::SplitterTrait>(content_area);
    if (splitter == nullptr) return;
    // The callback holds a reference to app, which must outlive the splitter. It writes the
    // dragged size to the width of whichever kind of section is active, so resizing the chat
    // leaves the navigation width alone.
    splitter->on_resize = [&app, sidebar](unsigned pane, float size, const ui2::SplitterTrait::SplitterResizeInfo&) {
        if (pane != sidebar) return;
        PanelSizes& sizes = app.settings.panel_sizes;
        (app.sidebar.active == SidebarSection::Ai ? sizes.chat_width : sizes.nav_width) = size;
        // Saved once the button is up, not on every step of the drag.
        app.settings_dirty = true;
    };
}

// Assigns the saved section directly, because going through transition would toggle the sidebar
// shut if that section were already active.
void restore_sidebar_section(ui2::UIContext& ui, AppState& app) {
    app.sidebar.active = app.settings.panels.sidebar_section;
    apply_sidebar_state(ui, app);
}

void reveal_active_document_in_trees(AppState& app) {
    reveal_active_document_in_explorer(app);
    reveal_canvas_selection_in_structure(app);
}

}  // namespace app
