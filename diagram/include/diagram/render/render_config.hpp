#pragma once

// What every scene renderer takes first, and the flowchart renderer's
// configuration with its defaults. The head members, from image_drawer to
// label_placement, open every renderer's configuration.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/graph.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/class_end_labels.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/note_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/outside_labels.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

struct RenderArgs {
    ui2::IUIRenderContext& context;
    const layout::LayoutResult& layout;
    RenderViewport viewport;
    std::int32_t base_layer = 0;
    VisibleArea visible_area;                               // not set: nothing is culled
    const OutsideLabelLinesMap* node_label_lines = nullptr;  // may be null
    ViewRenderState* view_state = nullptr;                  // null: the cache's own, no edge bounds
};

// Buffers lent to the edge drawers so that a steady frame does not allocate.
struct RenderScratch {
    EdgePathScratch edge_path;
    std::vector<glm::vec2> route;
    std::string text;
    std::vector<glm::vec2> joined_route;  // a relation routed through a junction
    std::vector<RelationSegment> segments;
    RelationSegmentGrid segment_grid;
    std::vector<EndLabelPlacement> end_labels;
    classdiag::MemberRowLayout members;
    std::vector<std::pair<int, std::size_t>> group_order;  // (depth, subgraph index)
    std::vector<std::int32_t> order_keys;
    std::string title;
    std::vector<LabelObstacle> label_obstacles;
    std::vector<std::uint32_t> label_size_index;  // by edge id: label size + 1, 0 for none
    std::vector<std::uint8_t> hidden_relationships;
};

struct CountPillStyle {
    glm::vec4 fill{0.35f, 0.45f, 0.65f, 1.0f};
    glm::vec4 text_color{1.0f, 1.0f, 1.0f, 1.0f};
    float frame_inset = 3.0f;
    std::int32_t font_size = 11;
    float height = 16.0f;
    float width = 28.0f;
    float corner_radius = 4.0f;
};

struct LockBadgeStyle {
    glm::vec4 fill{0.2f, 0.22f, 0.28f, 0.9f};
    glm::vec4 stroke{0.2f, 0.22f, 0.28f, 0.9f};
    float size = 12.0f;
    float inset = 3.0f;
    float body_height_ratio = 0.58f;
    float shackle_width_ratio = 0.62f;
    float body_corner_radius = 1.5f;
    float shackle_stroke_width = 1.5f;
    float min_size = 7.0f;
};

struct IconBadgeStyle {
    float size = 16.0f;
    float inset = 4.0f;
    float min_size = 8.0f;
};

// The sign fraction is of the toggle's side and is not scaled.
struct TogglePaint {
    glm::vec4 fill{0.2f, 0.4f, 0.7f, 0.85f};
    glm::vec4 stroke{0.1f, 0.25f, 0.5f, 1.0f};
    glm::vec4 sign{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 16.0f;
    float margin = 4.0f;
    float corner_radius = 2.0f;
    float border_width = 1.0f;
    float sign_fraction = 0.3f;
    float sign_width = 1.5f;
};

struct SecondHighlight {
    glm::vec4 color{0.4f, 0.65f, 1.0f, 0.25f};
    float width = 2.5f;
};

EdgeLabelStyle default_edge_label_style() noexcept;
NotePaint default_note_paint() noexcept;
BoxStyle default_group_box_style() noexcept;
TextBadgeStyle default_text_badge_style() noexcept;
InteractionState default_interaction_state();

// Lengths in diagram units, scaled by the viewport when drawn.
struct FlowchartRenderConfig {
    const LabelImageRenderer* image_drawer = nullptr;
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RenderCache* label_layout_cache = nullptr;
    RenderScratch* scratch = nullptr;  // null: the drawers use local buffers
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    SecondHighlight second_highlight;
    EdgeLabelPlacementOptions label_placement;

    std::int32_t node_font_size = layout::kDefaultTextSize;  // what the layout measures labels at
    glm::vec4 node_fill{0.22f, 0.53f, 0.82f, 1.0f};
    glm::vec4 node_stroke{0.1f, 0.3f, 0.55f, 1.0f};
    float node_stroke_width = 1.5f;
    float node_corner_radius = 6.0f;
    glm::vec4 node_text_color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 bar_fill{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 terminal_color{0.13f, 0.13f, 0.13f, 1.0f};
    double animation_clock = 0.0;  // seconds
    glm::vec4 edge_color{0.3f, 0.35f, 0.4f, 1.0f};
    float edge_width = 1.5f;
    float thick_factor = 2.0f;
    float dash_length = 8.0f;
    float arrow_width = 8.0f;
    float arrow_length = 11.0f;  // also the clear margin at labelled edge ends
    glm::vec4 marker_fill{1.0f, 1.0f, 1.0f, 1.0f};
    EdgeLabelStyle edge_label_style = default_edge_label_style();
    bool parallel_strokes = false;
    float stroke_gap = 0.0f;
    NotePaint note_paint = default_note_paint();
    BoxStyle group_box_style = default_group_box_style();
    CountPillStyle count_pill;
    TextBadgeStyle badge_style = default_text_badge_style();
    LockBadgeStyle lock_badge;
    IconBadgeStyle icon_badge;
    bool group_toggles = true;
    TogglePaint toggle_paint;
    InteractionState interaction = default_interaction_state();
    InteractionHighlight highlight;  // the canvas's, refreshed every frame

    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
};

// The sizes the canvas hit tests take from what drawing uses.
interaction::HitOptions hit_options_from_config(const FlowchartRenderConfig& config) noexcept;

// A badge for each node with a tag text and a laid-out box; on L + 15/16.
void draw_node_badges(ui2::IUIRenderContext& context, std::span<const DiagramNode> nodes,
                      const layout::NodeBoxMap& boxes, const TextBadgeStyle& style, const TextCarrier& carrier,
                      const RenderViewport& transform, int layer);

}  // namespace diagram::render
