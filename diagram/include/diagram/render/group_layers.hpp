#pragma once

// Translucent groups and nodes: the layers a render target may open, the
// per-call map from nodes to groups and groups to their layers, and the
// drawing of the group boxes.

#include <cstdint>
#include <unordered_map>

#include "diagram/render/interaction.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram {
class DiagramGraph;
namespace layout {
struct LayoutResult;
}
}  // namespace diagram

namespace diagram::render {

struct FlowchartRenderConfig;

// A render target that composites content drawn into a layer over its parent.
class OpacityLayerTarget {
public:
    virtual ~OpacityLayerTarget() = default;
    // Every call opens a new layer; the result is where its content goes.
    virtual ui2::IUIRenderContext* open_layer(ui2::IUIRenderContext* parent, std::int32_t layer, float opacity) = 0;
};

// Lives for one render call.
struct LayerResolver {
    ui2::IUIRenderContext* base = nullptr;
    const DiagramGraph* graph = nullptr;
    std::int32_t layer = 0;                 // where group layers are opened
    OpacityLayerTarget* target = nullptr;   // null: no layers
    std::unordered_map<std::uint32_t, std::uint32_t> node_groups;
    std::unordered_map<std::uint32_t, ui2::IUIRenderContext*> group_layers;
};

// The target given, else the one the context offers, else null.
OpacityLayerTarget* find_opacity_target(ui2::IUIRenderContext& context, OpacityLayerTarget* given) noexcept;

// An opacity from the document, in [0, 1]; one that is not a number is 1.
float layer_opacity(float opacity) noexcept;

// Layers are used only with a target and a non-empty opacity table.
bool layers_active(const LayerResolver& resolver) noexcept;

// Sets up the resolver; with layers active every node is mapped to the
// first plain group that lists it, then group nodes to their group.
void init_layer_resolver(LayerResolver& resolver, ui2::IUIRenderContext& base, const DiagramGraph& graph,
                         std::int32_t layer, OpacityLayerTarget* target);

// An existing entry is kept.
std::pair<std::unordered_map<std::uint32_t, std::uint32_t>::iterator, bool> map_node_to_group(
    LayerResolver& resolver, std::uint32_t node_id, std::uint32_t group_id);

// Opens the layers of the group and its ancestors that have an opacity, each
// once per call; walks at most 32 groups outwards.
ui2::IUIRenderContext* layer_for_group(LayerResolver& resolver, std::uint32_t group_id);
// The layer of the innermost group holding both nodes; the base context when
// none does.
ui2::IUIRenderContext* layer_for_edge_ends(LayerResolver& resolver, std::uint32_t first_node,
                                           std::uint32_t second_node);
ui2::IUIRenderContext* layer_for_node(LayerResolver& resolver, std::uint32_t node_id);

// Every group box with a rectangle that is visible, in graph order: box on
// L, rings on L + 1 and L + 27, link on L + 2, toggle on L + 24.
void draw_flowchart_groups(LayerResolver& resolver, ui2::IUIRenderContext& base, const DiagramGraph& graph,
                           const layout::LayoutResult& layout, const FlowchartRenderConfig& config,
                           const RenderViewport& viewport, std::int32_t layer, const VisibleArea& visible);

}  // namespace diagram::render
