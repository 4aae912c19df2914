#pragma once

// Aligning and distributing the selected nodes of a Mermaid flowchart: the
// toolbar's button, its menu, and the moves, each one undo step.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

enum class AlignOperation : std::uint32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    CenterH = 4,
    CenterV = 5,
    DistributeH = 6,
    DistributeV = 7,
};

struct AlignMenuRow {
    AlignOperation operation;
    std::string_view id;
    std::string_view label;
};

// In menu order.
inline constexpr std::array<AlignMenuRow, 8> kAlignMenuRows{{
    {AlignOperation::Left, "align_left", "Align left"},
    {AlignOperation::CenterV, "align_center", "Align center"},
    {AlignOperation::Right, "align_right", "Align right"},
    {AlignOperation::Top, "align_top", "Align top"},
    {AlignOperation::CenterH, "align_middle", "Align middle"},
    {AlignOperation::Bottom, "align_bottom", "Align bottom"},
    {AlignOperation::DistributeH, "distribute_h", "Distribute horizontally"},
    {AlignOperation::DistributeV, "distribute_v", "Distribute vertically"},
}};

using NamedBox = std::pair<std::string, glm::vec4>;  // x, y, width, height

// New top-left corners of the boxes that move; distributing keeps the
// outermost two and spaces the rest evenly between them.
std::unordered_map<std::string, glm::vec2> aligned_positions(const std::vector<NamedBox>& boxes,
                                                             AlignOperation operation);

// Two laid-out selected nodes (three to distribute) of a Mermaid flowchart
// with an active view in a writable document.
bool can_align_selection(AppState& app, AlignOperation operation);
void align_selection(AppState& app, ui2::UIContext& ui, AlignOperation operation);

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
