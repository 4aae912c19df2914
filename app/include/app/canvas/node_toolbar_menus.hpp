#pragma once

// The toolbar's shape and C4 kind menus: popup lists under their buttons;
// the chosen entry goes into the model as one undoable change.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "diagram/c4/c4_codes.hpp"
#include "model/drawing_names.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct FlowchartShapeEntry {
    model::NodeShape shape;
    std::string_view label;
};

inline constexpr std::size_t kFlowchartShapeCount = 53;
// The shapes a flowchart node may be given, in menu order.
const std::array<FlowchartShapeEntry, kFlowchartShapeCount>& flowchart_shape_list() noexcept;

// "node_shape" takes the shape's name; a Mermaid shape name and the "shape"
// key of the Mermaid shape data go.
void set_node_shape_property(model::PropertyMap& properties, model::NodeShape shape);

// "Person" for a value outside the kinds.
std::string_view c4_kind_display_name(structure::C4ElementKind kind) noexcept;
// The kinds the active C4 view offers, with the node's present kind last
// when the view type's list lacks it.
std::vector<structure::C4ElementKind> c4_kind_menu_entries(const AppState& app, const std::string& node_id);

// A row of an open toolbar popup: the label at the scaled font size, muted
// and unusable when not enabled, and the action that closes the popup first.
std::uint32_t add_popup_menu_item(AppState& app, ui2::UIContext& ui, std::uint32_t popup, std::string id,
                                  std::string text, int font_px, float height, bool enabled,
                                  std::function<void()> action);

// Toggles the popup; needs a node selection.
void open_node_shape_menu(AppState& app, ui2::UIContext& ui);
// Toggles the popup; one node of a C4 diagram.
void open_c4_kind_menu(AppState& app, ui2::UIContext& ui);
// Flowcharts with a model only; several nodes change as one undo step.
void apply_node_shape(AppState& app, ui2::UIContext& ui, const std::vector<std::string>& node_ids,
                      model::NodeShape shape);
void apply_c4_kind(AppState& app, ui2::UIContext& ui, const std::string& node_id, structure::C4ElementKind kind);

}  // namespace app
