#pragma once

// The sidebar beside the activity bar: one section at a time (project
// model, files, structure, problems, AI chat), its header with the title
// and the explorer's action buttons, its width and its narrow-window rule.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/shell/sidebar_section.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2

namespace app {

struct AppState;
class ProjectBrowser;

// Element ids are 0 until built; every operation skips an id of 0.
struct SidebarState {
    std::uint32_t project_section = 0;
    std::shared_ptr<ProjectBrowser> project_browser;
    std::uint32_t sidebar = 0;
    std::uint32_t content_area = 0;  // the splitter holding the sidebar beside the workspace
    std::uint32_t header = 0;
    std::uint32_t title = 0;
    std::uint32_t explorer_actions = 0;
    std::uint32_t new_button = 0;
    std::uint32_t collapse_button = 0;
    std::uint32_t ai_actions = 0;
    std::uint32_t explorer_section = 0;
    std::uint32_t structure_section = 0;
    std::uint32_t problems_section = 0;
    std::uint32_t ai_section = 0;
    SidebarSection active = SidebarSection::Explorer;
    bool collapsed = false;  // the user closed it while the content area was wide
    SidebarSection pending_section = SidebarSection::Explorer;
    bool pending = false;
    bool narrow = false;  // the content area was narrower than 490 px at the last check
    bool opened_while_narrow = false;
};

inline constexpr float kSidebarNarrowWidth = 490.0f;
inline constexpr float kSidebarDefaultWidth = 270.0f;
inline constexpr float kSidebarMinWidth = 190.0f;
inline constexpr float kSidebarMaxWidth = 480.0f;
inline constexpr float kChatSidebarDefaultWidth = 420.0f;
// What the AI section leaves to the workspace at least.
inline constexpr float kChatSidebarWorkspaceReserve = 300.0f;

// Open, and the section shown when open (always the active one).
std::pair<bool, SidebarSection> sidebar_visibility(const SidebarState& state);
bool is_sidebar_section_visible(const AppState& app, SidebarSection section);

// Switches to the section, or closes or reopens the sidebar when it is the
// one shown; saves the choice.
void select_sidebar_section(ui2::UIContext& ui, AppState& app, SidebarSection section);
void toggle_sidebar(ui2::UIContext& ui, AppState& app);
void set_sidebar_collapsed(ui2::UIContext& ui, AppState& app, bool collapsed);
// Leaves the switch for the next frame; a later request replaces it.
void request_sidebar_section(AppState& app, SidebarSection section);
void apply_pending_sidebar_section(ui2::UIContext& ui, AppState& app);
// After layout: hides the sidebar while the content area is narrow.
void update_sidebar_for_width(ui2::UIContext& ui, AppState& app);

void apply_sidebar_state(ui2::UIContext& ui, AppState& app);
void apply_sidebar_width(ui2::UIContext& ui, AppState& app);
// 270 for 0 or less, else kept to 190..480.
float clamp_sidebar_width(float width);
// 0 < width < 490.
bool is_narrow_width(float width);
void update_sidebar_title(ui2::UIContext& ui, AppState& app);
// The header's text for the section: "Problems · 3", "AI Chat · <model>".
std::string sidebar_section_title(const AppState& app, SidebarSection section);

// Lights the AI badge unless the AI section is on show.
void mark_ai_activity(ui2::UIContext& ui, AppState& app);
// Records the content area, whose width the sidebar follows; its splitter
// stores the width the sidebar is dragged to, saved once the drag ends.
void wire_content_area_resize(ui2::UIContext& ui, AppState& app, std::uint32_t content_area, std::uint32_t sidebar);
void reveal_active_document_in_trees(AppState& app);
// At start-up, once built: the section of the settings.
void restore_sidebar_section(ui2::UIContext& ui, AppState& app);

// Construction: the panel, its header and a container per section. The
// caller restores the saved section and applies the state again.
std::uint32_t build_sidebar(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
void build_sidebar_header(ui2::UIContext& ui, AppState& app, std::uint32_t sidebar);
std::uint32_t build_sidebar_section(ui2::UIContext& ui, std::uint32_t parent, const std::string& id);
std::uint32_t build_sidebar_action_row(ui2::UIContext& ui, std::uint32_t parent, const std::string& id);
// A 28 x 28 header button whose click does nothing until a caller sets one;
// the builder of it, for buttons of the same look with more of their own.
ui2::ElementBuilder action_button_builder(const AppState& app, const std::string& id, std::string_view icon,
                                          const std::string& tooltip);
std::uint32_t build_action_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent, const std::string& id,
                                  std::string_view icon, const std::string& tooltip);
// "New" opens the new-file menu on the next frame; "Collapse all" folds the explorer.
void wire_explorer_actions(ui2::UIContext& ui, AppState& app);

// The sidebar's share of each frame, after layout: a requested section,
// the narrow rule, the new-file menu, the Files section's refresh and
// reveal, the trees' requests and the structure tree's pending rebuild. Without input, an Escape in a tree
// moves no focus.
void update_sidebar_frame(ui2::UIContext& ui, AppState& app, ui2::UIInput* input, float dt);

}  // namespace app
