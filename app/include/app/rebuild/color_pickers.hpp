#pragma once

// Node colour pickers with a live preview: every change of the picker's
// colour is applied to the model at once, and a picker that goes without
// its commit takes its previews back. One picker session is one history
// entry, for one node or for all selected nodes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "app/rebuild/color_picker_state.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

using ColorPreview = std::function<void(const glm::vec4&)>;

// "fill", "stroke", "text_color", "edge_color".
std::string_view color_property_key(ColorPickerState::Target target) noexcept;
// Mid grey unless the node's colour for the target is set (alpha above 0).
glm::vec4 initial_node_color(const diagram::DiagramNode* node, ColorPickerState::Target target) noexcept;

// Each call writes the colour's text under the target's key of the node's
// element (of every listed node's element).
ColorPreview node_color_preview(AppState& app, ui2::UIContext& ui, std::string node, ColorPickerState::Target target);
ColorPreview multi_node_color_preview(AppState& app, ui2::UIContext& ui, std::vector<std::string> nodes,
                                      ColorPickerState::Target target);

// For the one selected node, or for every selected node when there are
// several, of a flowchart-family diagram; the popup sits at the anchor.
// A picker still open is closed first and keeps what it applied.
void open_node_color_picker(AppState& app, ui2::UIContext& ui, std::uint32_t anchor, ColorPickerState::Target target);
void open_multi_node_color_picker(AppState& app, ui2::UIContext& ui, std::uint32_t anchor,
                                  ColorPickerState::Target target);

// Undoes the previews while the history still ends at the picker's entry
// in the document it was made in; otherwise (another edit, an undo, another
// document) the previews stay. Either way nothing is left to revert.
void revert_color_preview(AppState& app, ui2::UIContext& ui);
// Once a frame: a picker that closed without its commit is reverted.
void poll_color_picker(AppState& app, ui2::UIContext& ui);

}  // namespace app
