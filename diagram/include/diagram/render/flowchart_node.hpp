#pragma once

// One flowchart node: its body, media, label and stereotype line, rings and
// the badges, frame, count and toggle the canvas shows on nodes. With Lk
// the node's layer: body on Lk + 7 and Lk + 13, text on Lk + 14.

#include <cstddef>
#include <span>
#include <string_view>

#include <glm/vec4.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/label_lines.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/node_label.hpp"
#include "diagram/render/render_config.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

class OpacityLayerTarget;

// The icon names the renderer draws itself; others show "triangle-alert".
bool is_builtin_icon(std::string_view name) noexcept;
std::span<const std::string_view> builtin_icon_names() noexcept;

struct NodeColors {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    float stroke_width = 0.0f;
};

// Style class first, then the node's own values, then the configuration;
// decision and merge roles keep the configured stroke.
NodeColors flowchart_node_colors(const DiagramNode& node, const FlowchartRenderConfig& config) noexcept;

// The label's colour on the node's fill.
glm::vec4 node_label_color(const DiagramNode& node, const FlowchartRenderConfig& config);

// Media and text rectangles of an icon or image node, in diagram units; the
// label's height comes from its measured lines when there are any.
IconNodeBoxes node_media_text_boxes(const DiagramNode& node, const layout::NodeBox& box,
                                    const FlowchartRenderConfig& config, const layout::LabelLines* lines,
                                    bool size_fixed);

// The stereotype line and the label; media nodes pass their text box. A plain
// label is drawn as its measured lines when they were wrapped at the width of
// its text rectangle, else wrapped here.
void draw_node_label(ui2::IUIRenderContext& context, const DiagramNode& node, const layout::NodeBox& box,
                     const FlowchartRenderConfig& config, const RenderViewport& viewport, int layer,
                     const layout::LabelLines* lines, const parser::plantuml::SpriteDefinition* sprites,
                     std::size_t sprite_count, const ui2::Rect* media_text_box);

// A padlock at the node's top-right corner; nothing below its minimum size.
void draw_lock_badge(ui2::IUIRenderContext& context, const LockBadgeStyle& badge, const layout::NodeBox& box,
                     const RenderViewport& viewport, int layer);

// base: where rings, badges and the collapsed frame go (null: the context).
void draw_flowchart_node(ui2::IUIRenderContext* context, const DiagramNode& node, const layout::NodeBox& box,
                         const FlowchartRenderConfig& config, const RenderViewport& viewport, int layer,
                         const layout::LabelLines* lines, const parser::plantuml::SpriteDefinition* sprites,
                         std::size_t sprite_count, bool size_fixed, ui2::IUIRenderContext* base,
                         OpacityLayerTarget* opacity);

}  // namespace diagram::render
