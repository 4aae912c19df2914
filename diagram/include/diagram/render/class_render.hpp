#pragma once

// Drawing a laid-out class diagram: groups and group nodes, relations with
// their markers, end labels and labels, qualifier boxes and junctions, class
// boxes with their compartments, and notes.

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

#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/class_styles.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/render/class_end_labels.hpp"
#include "diagram/render/decorations.hpp"
#include "diagram/render/edge_markers.hpp"
#include "diagram/render/render_config.hpp"

namespace diagram::render {

// A qualifier the class layout placed as a box at a relation end.
struct QualifierBox {
    std::uint32_t edge_id = 0;
    std::size_t relation = 0;
    bool from_end = false;  // shows qualifier_from, else qualifier_to
    ui2::Rect rect;
};

// Two classes joined through a junction point linked to an association
// class: halves A and B of the joined line, link C to the class.
struct AssociationJunction {
    std::uint32_t node_id = 0;
    std::size_t relation = 0;
    bool through = false;  // the relation itself is routed through the junction
    std::uint32_t edge_a = 0;
    std::uint32_t edge_b = 0;
    std::uint32_t edge_c = 0;
    std::uint8_t dashed = 0;
};

struct ClassRenderInputs {
    const classdiag::ClassDiagramModel& model;
    const DiagramGraph& graph;
    const std::unordered_map<std::string, std::uint32_t>& node_by_name;
    const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge;
    std::span<const std::string> note_keys;  // one per note; may be empty
    const classdiag::ClassRenderStyles& styles;  // per class, group and note
    std::span<const QualifierBox> qualifier_boxes;
    std::span<const AssociationJunction> junctions;
};

DecorationStyle default_class_decoration_style() noexcept;
BoxStyle default_class_group_box_style() noexcept;
NotePaint default_class_note_paint() noexcept;
EdgeLabelStyle default_class_edge_label_style() noexcept;

// Lengths in diagram units, scaled by the viewport when drawn. The label
// format is 1 for PlantUML sources and 3 for Mermaid class diagrams.
struct ClassRenderConfig {
    const LabelImageRenderer* image_drawer = nullptr;
    LabelTextFormat label_format = LabelTextFormat::MermaidClass;
    RenderCache* label_layout_cache = nullptr;
    RenderScratch* scratch = nullptr;  // null: the drawers use local buffers
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    SecondHighlight second_highlight;
    EdgeLabelPlacementOptions label_placement;

    std::int32_t font_size = 13;
    std::int32_t stereotype_font_size = 10;
    std::int32_t secondary_font_size = 12;
    glm::vec4 class_fill{0.97f, 0.97f, 1.0f, 1.0f};
    glm::vec4 class_stroke{0.3f, 0.4f, 0.6f, 1.0f};
    float stroke_width = 1.5f;
    float corner_radius = 2.0f;
    glm::vec4 class_header_fill{0.22f, 0.4f, 0.65f, 1.0f};
    glm::vec4 class_header_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 class_text{0.1f, 0.15f, 0.2f, 1.0f};
    glm::vec4 member_separator_color{0.6f, 0.68f, 0.8f, 1.0f};
    glm::vec4 marker_fill{0.97f, 0.97f, 1.0f, 1.0f};
    glm::vec4 end_label_color{0.4f, 0.45f, 0.55f, 1.0f};
    glm::vec4 relation_stroke{0.25f, 0.35f, 0.5f, 1.0f};
    float dash_length = 6.0f;
    float arrow_width = 8.0f;
    float arrow_length = 8.0f;
    EdgeLabelStyle edge_label_style = default_class_edge_label_style();
    float diamond_half_size = 6.0f;
    float plain_marker_width = 6.0f;
    float end_label_gap = 8.0f;
    std::int32_t end_label_font_size = 10;
    InteractionState interaction = default_interaction_state();
    classdiag::MemberRowMetrics member_metrics;
    float member_side_padding = 8.0f;     // left and right of a member row's text
    float member_text_height = 16.0f;     // of one line of member text inside its row
    float stereotype_top_offset = 4.0f;   // from the box top to the stereotype line
    BoxStyle group_box_style = default_class_group_box_style();
    glm::vec4 namespace_stroke{0.72f, 0.52f, 0.22f, 1.0f};
    DecorationStyle decorations = default_class_decoration_style();
    NotePaint note_paint = default_class_note_paint();

    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
    bool plantuml_style() const noexcept { return label_format == LabelTextFormat::Creole; }
};

// The resolved paint of one class.
struct ClassBoxStyle {
    glm::vec4 body_fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 header_fill{0.0f};
    glm::vec4 header_text_color{0.0f};
    glm::vec4 text_color{0.0f};
    std::int32_t font_size = 0;         // 0: the configuration's
    std::int32_t member_font_size = 0;  // 0: the configuration's secondary size
    float stroke_width = 0.0f;          // 0: the configuration's
    model::StrokePattern header_style = model::StrokePattern::Solid;  // of the box outline
    glm::vec4 badge_color{0.0f};
};

ClassBoxStyle resolve_class_box_style(const classdiag::ClassBoxStyle* record, const ClassRenderConfig& config) noexcept;

void render_class_diagram(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                          RenderCache* cache);

// The start rectangle grown by the placed end labels and the qualifier boxes.
ui2::Rect class_diagram_content_bounds(const ui2::Rect& start, const classdiag::ClassDiagramModel& model,
                                       const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge,
                                       const layout::LayoutResult& layout, std::span<const QualifierBox> qualifiers,
                                       std::span<const AssociationJunction> junctions, const ClassRenderConfig& config);

// The layout box of the node of that name, else of the first note whose
// alias it is.
std::optional<ui2::Rect> note_target_rect(const layout::LayoutResult& layout,
                                          const std::unordered_map<std::string, std::uint32_t>& node_by_name,
                                          std::span<const classdiag::ClassNote> notes,
                                          std::span<const std::string> note_keys, std::string_view name);

// The note's layout box; at (40, 40) sized to its text when it has none.
ui2::Rect class_note_rect(const layout::LayoutResult& layout,
                          const std::unordered_map<std::string, std::uint32_t>& node_by_name,
                          const classdiag::ClassNote& note, std::string_view note_key);

// Groups: outer ones first, then nodes standing for a group.
void draw_class_groups(ui2::IUIRenderContext& context, const ClassRenderInputs& inputs,
                       const layout::LayoutResult& layout, const ClassRenderConfig& config,
                       const RenderViewport& transform, int layer, const VisibleArea& visible);
struct ClassGroupStyle {
    BoxStyle box;
    std::string label;
    std::string stereotype;
};

// The preset group box with the group's own keyword, fill, label and
// stereotype; a name after the package prefix finds its record too.
ClassGroupStyle class_group_box_style(std::string_view name, std::string_view label, const ClassRenderInputs& inputs,
                                      const ClassRenderConfig& config);

// Classes in their stored draw order, each in its own band of 32 layers.
void draw_class_boxes(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                      RenderCache* cache);
// Members as rows and compartment lines under the body top (diagram units).
void draw_class_members(ui2::IUIRenderContext& context, const std::vector<structure::ClassMember>& members,
                        const ui2::Rect& box, const ClassRenderConfig& config, std::int32_t member_font_size,
                        const RenderViewport& transform, float body_top, const glm::vec4& text_color, int layer);
void draw_member_separator_line(ui2::IUIRenderContext& context, classdiag::DividerKind kind,
                                const ClassRenderConfig& config,
                                const RenderViewport& transform, int layer, float x0, float x1, float y);

struct RelationMarkers {
    std::optional<MarkerKind> to_end;    // at the route's last point
    std::optional<MarkerKind> from_end;  // at the route's first point
};

RelationMarkers relation_end_markers(const classdiag::ClassRelation& relation) noexcept;
RelationMarkers relation_kind_markers(classdiag::ClassRelationKind kind, bool bidirectional) noexcept;
MarkerSpec marker_spec_for_kind(MarkerKind kind, const ClassRenderConfig& config) noexcept;

// The relation's own route, or the joined route through its junction.
const std::vector<glm::vec2>& relation_route_points(std::size_t relation, const std::vector<glm::vec2>& own,
                                                    std::span<const AssociationJunction> junctions,
                                                    const layout::LayoutResult& layout,
                                                    std::vector<glm::vec2>& out);
const std::vector<glm::vec2>* layout_edge_route(const layout::LayoutResult& layout, std::uint32_t edge_id);
std::optional<glm::vec2> layout_node_center(const layout::LayoutResult& layout, std::uint32_t node_id);
void join_routes_through_point(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b,
                               std::vector<glm::vec2>& out, glm::vec2 point);

void collect_relation_segments(const classdiag::ClassDiagramModel& model,
                               const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge,
                               const layout::LayoutResult& layout, std::span<const AssociationJunction> junctions,
                               std::vector<RelationSegment>& segments, std::vector<glm::vec2>& route_buffer);

void draw_relations(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                    RenderCache* cache);

}  // namespace diagram::render
