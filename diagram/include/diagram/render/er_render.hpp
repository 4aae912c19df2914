#pragma once

// Drawing a laid-out ER diagram: relationships as routed lines with
// crow's-foot ends and labels, entities as tables with a coloured header,
// each entity on its own band of depths in a stable back-to-front order.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/layout/layout_result.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/edge_markers.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram {
class DiagramGraph;
}

namespace diagram::render {

// Each member is set on its own; a fresh style sets nothing.
struct ErEntityStyle {
    std::optional<glm::vec4> fill;
    std::optional<glm::vec4> stroke;
    std::optional<glm::vec4> color;
    std::optional<float> stroke_width;
};

struct ErEntityColors {
    glm::vec4 body_fill{1.0f};
    glm::vec4 header_fill{1.0f};
    glm::vec4 stroke{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 header_text{0.0f, 0.0f, 0.0f, 1.0f};
    float stroke_width = 1.0f;
    float header_height = 0.0f;
    std::int32_t title_font_size = 0;
};

EdgeLabelStyle default_er_edge_label_style() noexcept;

struct ErTheme {
    std::int32_t title_font_size = 13;
    std::int32_t row_font_size = 12;
    std::int32_t key_font_size = 10;
    glm::vec4 body_fill{0.97f, 0.97f, 0.97f, 1.0f};
    glm::vec4 stroke{0.3f, 0.4f, 0.6f, 1.0f};
    float stroke_width = 1.5f;
    float corner_radius = 2.0f;
    glm::vec4 header_fill{0.22f, 0.4f, 0.65f, 1.0f};
    glm::vec4 header_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 row_text{0.1f, 0.15f, 0.2f, 1.0f};
    glm::vec4 key_text{0.8f, 0.4f, 0.1f, 1.0f};
    float cell_padding = 8.0f;
    float header_height = 32.0f;
    float row_height = 18.0f;
    EdgeLabelPlacementOptions spread_labels;  // labels are placed only when enabled
    glm::vec2 label_padding{8.0f, 8.0f};
    EdgeLabelStyle edge_label_style = default_er_edge_label_style();
    glm::vec4 edge_color{0.3f, 0.4f, 0.6f, 1.0f};
    float edge_width = 1.5f;
    glm::vec4 hover_color{0.2f, 0.5f, 0.9f, 1.0f};
    float hover_width = 2.5f;
    glm::vec4 selection_color{0.1f, 0.4f, 0.9f, 1.0f};
    float dash_length = 6.0f;
    glm::vec2 marker_size{8.0f, 8.0f};
    InteractionState interaction;
    std::uint32_t focused_edge_id = 0;
    LabelSettings label_settings;
};

// Column widths (type, name, keys, comment) by entity name, as the ER
// layout measures them; 0: the column is absent.
using ErColumnWidthMap = std::unordered_map<std::string, std::array<float, 4>>;

// Colours that parse with alpha above 0 and a stroke width above 0 ("2px"
// counts) replace the style's; the rest is ignored.
void fold_style_declarations(ErEntityStyle& style, const StyleDefinition& declarations);
// Every definition of that name, in order.
void merge_class_styles(std::span<const erdiag::ErClassDef> definitions, std::string_view name, ErEntityStyle& style);
// "default", the included classes, the entity's classes, the included
// style, the entity's own style; later wins.
ErEntityStyle resolve_er_entity_style(const erdiag::ErEntity& entity, std::span<const erdiag::ErClassDef> definitions);
ErEntityColors resolve_er_entity_colors(const erdiag::ErEntity& entity,
                                        std::span<const erdiag::ErClassDef> definitions, const ErTheme& theme);

// "PK,FK": the spelling the text used, else the key words of the flags.
std::string er_key_text(const erdiag::ErAttribute& attribute);

// box and widths in diagram units; body on depth + 2, header on + 3, lines
// on + 4, text on + 5.
void draw_er_entity(ui2::IUIRenderContext& context, const erdiag::ErEntity& entity, const ui2::Rect& box,
                    const std::array<float, 4>& widths, const ErTheme& theme, const RenderViewport& viewport,
                    int depth, std::span<const erdiag::ErClassDef> definitions);

std::optional<MarkerKind> er_marker_kind(std::optional<erdiag::ErCardinality> cardinality) noexcept;

struct ErLabelCandidate {
    std::uint32_t edge_id = 0;
    std::string_view label;
    bool self_loop = false;
    std::string_view first;  // the relationship's entities
    std::string_view second;
};

// Labels of relationships between the same two entities would meet at
// their routes' midpoints: they are lined up along the routes instead,
// gap apart and centred on the midpoints, in candidate order. A point for
// each label of such a pair, by edge id; none for the others.
std::unordered_map<std::uint32_t, glm::vec2> stacked_er_label_points(std::span<const ErLabelCandidate> candidates,
                                                                      const layout::LayoutResult& layout,
                                                                      glm::vec2 padding, const LabelMeasureFn& measure,
                                                                      float gap);

// (room before, room after) along the anchor's segment for a label of half size.
glm::vec2 label_room_along_segment(const PathAnchor& anchor, glm::vec2 half_size) noexcept;

// One slot per labelled, non-loop candidate with a route of two points or
// more; both outputs are emptied first.
void collect_er_label_slots(std::span<const ErLabelCandidate> candidates, const layout::LayoutResult& layout,
                            glm::vec2 padding, const LabelMeasureFn& measure, std::vector<EdgeLabelSlot>& slots,
                            std::vector<std::uint32_t>& edge_ids);

// labels: the label state (placed positions); null draws no label.
// label_point: where the label sits unless the label state placed it; by
// default the route's midpoint.
void draw_er_relationship(ui2::IUIRenderContext& context, const erdiag::ErRelationship& relationship,
                          std::uint32_t edge_id, std::span<const glm::vec2> route, const ErTheme& theme,
                          const RenderViewport& viewport, int depth, bool hovered, bool selected,
                          const RenderCache* labels, std::optional<glm::vec2> label_point = std::nullopt);

struct ErDrawContext {
    ui2::IUIRenderContext& context;
    const layout::LayoutResult& layout;
    RenderViewport viewport;
    int depth = 0;
    VisibleArea visible;
    ViewRenderState* order = nullptr;  // null: the label state's, else a local one
};

// Entity name -> node id; edge id -> relationship index.
using ErNodeIds = std::unordered_map<std::string, std::uint32_t>;
using ErRelationshipIndex = std::unordered_map<std::uint32_t, std::size_t>;

void draw_er_diagram(const ErDrawContext& draw, const DiagramGraph& graph, const erdiag::ErDiagramModel& diagram,
                     const ErNodeIds& node_ids, const ErRelationshipIndex& relationships,
                     const ErColumnWidthMap& widths, const ErTheme& theme, RenderCache* labels);

}  // namespace diagram::render
