#pragma once

// Drawing a laid-out state diagram: transitions, composite states with their
// region separators, states and pseudo-states, notes and their connectors.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/render/render_config.hpp"
#include "diagram/statediag/state_model.hpp"
#include "diagram/statediag/state_paint.hpp"

namespace diagram::render {

// A note on a transition's link: its box and where the label goes.
struct LinkNoteBox {
    std::uint32_t edge_id = 0;
    ui2::Rect box;
    glm::vec2 label_point{0.0f};
};

struct StateLabelSize {
    std::uint32_t edge_id = 0;
    float half_width = 0.0f;
    float half_height = 0.0f;
    std::int32_t extra = 0;  // handed to the label placer
};

struct StateSceneView {
    const statediag::StateDiagramModel& model;
    const std::unordered_map<std::string, std::uint32_t>& node_by_name;
    const std::unordered_map<std::uint32_t, std::size_t>& transition_by_edge;
    std::span<const ui2::Rect> note_boxes;         // one per note
    std::span<const std::string> note_node_names;  // shorter: "__state_note_" + index
    std::span<const LinkNoteBox> link_note_boxes;
    std::span<const StateLabelSize> label_sizes;
};

EdgeLabelStyle default_state_edge_label_style() noexcept;
BoxStyle default_composite_box_style() noexcept;

// Lengths in diagram units, scaled by the viewport when drawn.
struct StateRenderConfig {
    const LabelImageRenderer* image_drawer = nullptr;
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RenderCache* label_layout_cache = nullptr;
    RenderScratch* scratch = nullptr;
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    SecondHighlight second_highlight;
    EdgeLabelPlacementOptions label_placement;

    std::int32_t font_size = 13;
    glm::vec4 state_fill{0.22f, 0.53f, 0.82f, 1.0f};
    glm::vec4 state_stroke{0.1f, 0.3f, 0.55f, 1.0f};
    float stroke_width = 1.5f;
    float corner_radius = 6.0f;
    glm::vec4 state_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 start_fill{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 end_dot{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 end_ring{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 choice_fill{0.22f, 0.53f, 0.82f, 1.0f};
    glm::vec4 bar_fill{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 point_fill{1.0f, 1.0f, 1.0f, 1.0f};
    BoxStyle composite = default_composite_box_style();
    NotePaint note_paint{{1.0f, 0.98f, 0.8f, 1.0f}, {0.7f, 0.68f, 0.5f, 1.0f}, 1.5f, 8.0f, {0.1f, 0.1f, 0.1f, 1.0f}, 11};
    glm::vec4 region_separator{0.55f, 0.65f, 0.8f, 1.0f};
    glm::vec4 transition_color{0.3f, 0.35f, 0.4f, 1.0f};
    float transition_width = 1.5f;
    float arrow_size = 8.0f;
    float connector_dash = 6.0f;
    float label_padding = 3.0f;
    EdgeLabelStyle edge_label_style = default_state_edge_label_style();
    InteractionState interaction = default_interaction_state();

    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
};

void render_state_diagram(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                          const StateRenderConfig& config, RenderCache* cache);

// One state and its paint.
NodeShapeGeometry state_shape_for_kind(statediag::StateKind kind, const ui2::Rect& rect, float corner_radius);
ShapeStyle state_shape_style(statediag::StateKind kind, const StateRenderConfig& config,
                             const statediag::StatePaint& paint, float scale);
void draw_state(ui2::IUIRenderContext& context, const statediag::StateInfo& state, const ui2::Rect& rect,
                const statediag::StateDiagramModel& model, const StateRenderConfig& config,
                const RenderViewport& transform, int layer);
// Screen rectangle; the corners share one radius in diagram units.
void fill_gradient_rect(ui2::IUIRenderContext& context, const statediag::StateGradient& gradient,
                        const RenderViewport& transform, int layer, const ui2::Rect& rect, float corner_radius);
// A closed polyline of 21 points, dashed (1) or dotted (2), dash 7.
void stroke_patterned_rounded_rect(ui2::IUIRenderContext& context, model::StrokePattern pattern,
                                   const RenderViewport& transform, int layer, const ui2::Rect& rect,
                                   float corner_radius, const glm::vec4& color, float width);
// p0 and p1 in screen pixels.
void draw_patterned_line(ui2::IUIRenderContext& context, model::StrokePattern pattern, const glm::vec4& color,
                         const RenderViewport& transform, int layer, glm::vec2 p0, glm::vec2 p1, float width);
void draw_state_note(ui2::IUIRenderContext& context, const statediag::StateNote& note, const ui2::Rect& box,
                     const StateRenderConfig& config, const RenderViewport& transform, int layer);
NotePaint state_note_paint(const StateRenderConfig& config, std::string_view color_text);
// The title tab of a state frame at the box's top-left corner, in diagram
// units: the corner of a frame drawn as a node, else the tab the title is
// drawn in. The inline editor covers it too.
ui2::Rect frame_title_tab(const StateRenderConfig& config, const ui2::Rect& rect, bool is_frame,
                          float text_width);

// Transitions.
struct SegmentClip {
    bool hit = false;
    float t0 = 0.0f;
    float t1 = 1.0f;
};
SegmentClip clip_segment_to_rect(glm::vec2 from, glm::vec2 to, const ui2::Rect& rect) noexcept;
void draw_transitions(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                      const StateRenderConfig& config, RenderCache* cache);

// Composite states.
struct SeparatorSegment {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};
std::vector<SeparatorSegment> collect_region_separators(const statediag::StateDiagramModel& model,
                                                        const layout::LayoutResult& layout,
                                                        const DiagramGraph& graph, float title_band);
void draw_region_separators(ui2::IUIRenderContext& context, std::span<const SeparatorSegment> segments,
                            const StateRenderConfig& config, const RenderViewport& transform, int layer);
void draw_composite_states(const RenderArgs& args, const DiagramGraph& graph, const StateRenderConfig& config,
                           const std::unordered_map<std::string_view, const statediag::StateInfo*>& states);

// Label placer input: one candidate per label size with a route, anchored
// in the middle with the end margin; link-note boxes as obstacles.
// The three lists are emptied first.
void collect_label_geometry(const layout::LayoutResult& layout, std::span<const StateLabelSize> label_sizes,
                            std::span<const LinkNoteBox> link_note_boxes, std::vector<EdgeLabelSlot>& candidates,
                            std::vector<std::uint32_t>& edge_ids, std::vector<LabelObstacle>& obstacles,
                            float margin);

}  // namespace diagram::render
