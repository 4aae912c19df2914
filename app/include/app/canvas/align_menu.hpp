#pragma once

// The toolbar's align button and its menu over the align and distribute
// moves of the selected flowchart nodes.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/app_state.hpp"
#include "app/rebuild/align_distribute.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AlignMenuRow {
    AlignKind kind;
    std::string_view id;
    std::string_view label;
};

// In menu order.
inline constexpr std::array<AlignMenuRow, 8> kAlignMenuRows{{
    {AlignKind::Left, "align_left", "Align left"},
    {AlignKind::CenterV, "align_center", "Align center"},
    {AlignKind::Right, "align_right", "Align right"},
    {AlignKind::Top, "align_top", "Align top"},
    {AlignKind::CenterH, "align_middle", "Align middle"},
    {AlignKind::Bottom, "align_bottom", "Align bottom"},
    {AlignKind::DistributeH, "distribute_h", "Distribute horizontally"},
    {AlignKind::DistributeV, "distribute_v", "Distribute vertically"},
}};

// The stored layout entries of the active view replaced as one undo step;
// keys are element ids.
void store_node_entries(AppState& app, ui2::UIContext& ui, model::command::NodeEntries after);

// The hidden align button under the toolbar.
void build_selection_alignment_tool(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
// Toggles the menu.
void open_align_menu(ui2::UIContext& ui, AppState& app);
// Per frame: shows the button while aligning is possible and closes a menu
// made for another selection, document or view.
void update_alignment_tool(ui2::UIContext& ui, AppState& app);

}  // namespace app
