/*
 * Turns a laid-out C4 model into draw calls, with one group of functions each for elements,
 * boundaries, relationships and the legend. Styles are resolved into small paint structs, and the
 * drawing functions take a position, a layer and a viewport for what they put on the render
 * context. C4RenderConfig carries the default colours, sizes and shared caches to them by const
 * reference. The id maps lead from the model's string ids to the numbers used in the layout, so
 * model, maps and layout must belong to the same diagram. Collecting label candidates and growing
 * the bounds need no render context, so both can be done without drawing.
 */
#pragma once

// Drawing a laid-out C4 diagram: boundaries with their collapse toggles,
// relationships with labels and step numbers, elements in their stacking
// order, PlantUML notes and the legend.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/c4/c4_drawing.hpp"
#include "diagram/c4/c4_legend.hpp"
#include "diagram/c4/c4_styles.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/render/decorations.hpp"
#include "diagram/render/render_config.hpp"

namespace diagram::render {

// Filled by position in C4RenderConfig, as shades, border, width and radius, so a reordered field
// would silently change both presets.
struct DeploymentNodeStyle {
    // The index is the depth minus one, held at 2: depth 2 takes shades[1] and depth 5 takes
    // shades[2]. There is no slot for depth 0.
    std::array<glm::vec4, 3> shades{};  // depth 1, 2, 3 and more
    glm::vec4 border{0.0f};
    float border_width = 1.5f;
    float corner_radius = 0.0f;
};

struct C4NoteStyle {
    NotePaint paint;
    float padding = 6.0f;
};

// Must stay declared ahead of C4RenderConfig, whose label_style member calls it for its default
// value.
EdgeLabelStyle default_c4_label_style() noexcept;

// Lengths in diagram units, scaled by the viewport when drawn.
struct C4RenderConfig {
    // This and the other raw pointers are borrowed: the config never frees them, and copies of it
    // share the same targets, which must outlive every use of the config.
    const LabelImageRenderer* image_drawer = nullptr;
    // Starts as Plain, unlike ClassRenderConfig, which starts as MermaidClass; a caller that wants
    // markup in labels read has to set it.
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RenderCache* label_layout_cache = nullptr;
    RenderScratch* scratch = nullptr;
    // Holds the same three values as the default in ClassRenderConfig, so a search match looks
    // alike in both diagram kinds; change them together.
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    SecondHighlight second_highlight;
    EdgeLabelPlacementOptions label_placement;

    std::int32_t font_size = 12;
    // Colour components run from 0 to 1: 0.043, 0.29 and 0.529 times 255 give about 11, 74 and
    // 135. Persons and plain systems have fields of their own, while kind_fills is indexed from
    // SystemDb on and depends on the order of the kinds.
    glm::vec4 person_fill{0.043f, 0.29f, 0.529f, 1.0f};
    glm::vec4 external_person_fill{0.35f, 0.35f, 0.35f, 1.0f};
    float person_head_radius = 20.0f;
    glm::vec4 system_fill{0.043f, 0.29f, 0.529f, 1.0f};
    glm::vec4 external_system_fill{0.35f, 0.35f, 0.35f, 1.0f};
    float corner_radius = 4.0f;
    float rounded_corner_radius = 12.5f;
    glm::vec4 new_style_fill{1.0f, 1.0f, 1.0f, 1.0f};
    // SystemDb to InfrastructureNodeExt, in kind order.
    std::array<glm::vec4, 21> kind_fills{{
        {0.043f, 0.29f, 0.529f, 1.0f}, {0.35f, 0.35f, 0.35f, 1.0f}, {0.043f, 0.29f, 0.529f, 1.0f},
        {0.35f, 0.35f, 0.35f, 1.0f},   {0.102f, 0.427f, 0.722f, 1.0f}, {0.4f, 0.4f, 0.4f, 1.0f},
        {0.102f, 0.427f, 0.722f, 1.0f}, {0.4f, 0.4f, 0.4f, 1.0f},   {0.102f, 0.427f, 0.722f, 1.0f},
        {0.4f, 0.4f, 0.4f, 1.0f},       {0.18f, 0.533f, 0.784f, 1.0f}, {0.45f, 0.45f, 0.45f, 1.0f},
        {0.18f, 0.533f, 0.784f, 1.0f}, {0.45f, 0.45f, 0.45f, 1.0f}, {0.18f, 0.533f, 0.784f, 1.0f},
        {0.45f, 0.45f, 0.45f, 1.0f},   {0.102f, 0.427f, 0.722f, 1.0f}, {0.102f, 0.427f, 0.722f, 1.0f},
        {0.102f, 0.427f, 0.722f, 1.0f}, {0.35f, 0.35f, 0.35f, 1.0f}, {0.35f, 0.35f, 0.35f, 1.0f},
    }};
    glm::vec4 second_block_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 text_block_color{1.0f, 1.0f, 1.0f, 1.0f};
    // The inner braces list the shades from the outermost depth inwards, each darker than the
    // last, so that nested nodes stand out from their parent.
    DeploymentNodeStyle deployment_node{{{{0.91f, 0.925f, 0.957f, 1.0f},
                                          {0.863f, 0.886f, 0.925f, 1.0f},
                                          {0.812f, 0.843f, 0.894f, 1.0f}}},
                                        {0.4f, 0.5f, 0.65f, 1.0f},
                                        1.5f,
                                        0.0f};
    DeploymentNodeStyle external_deployment_node{{{{0.918f, 0.918f, 0.918f, 1.0f},
                                                   {0.871f, 0.871f, 0.871f, 1.0f},
                                                   {0.824f, 0.824f, 0.824f, 1.0f}}},
                                                 {0.5f, 0.5f, 0.5f, 1.0f},
                                                 1.5f,
                                                 0.0f};
    glm::vec4 deployment_text{0.1f, 0.11f, 0.15f, 1.0f};
    glm::vec4 boundary_border{0.4f, 0.4f, 0.5f, 1.0f};
    float boundary_border_width = 1.5f;
    // Boundaries and relationships have separate dash lengths, so changing this one leaves
    // relationship lines as they are.
    float dash_length = 8.0f;
    float dot_length = 2.0f;
    glm::vec4 boundary_text{0.15f, 0.15f, 0.2f, 1.0f};
    std::int32_t boundary_title_size = 12;
    glm::vec4 relationship_color{0.35f, 0.35f, 0.45f, 1.0f};
    float relationship_width = 1.5f;
    float arrow_size = 8.0f;
    float plantuml_arrow_width = 6.0f;
    float relationship_dash_length = 7.0f;
    glm::vec4 marker_fill{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 technology_text{0.4f, 0.4f, 0.5f, 1.0f};
    EdgeLabelStyle label_style = default_c4_label_style();
    bool toggles_enabled = true;
    glm::vec4 toggle_fill{0.2f, 0.4f, 0.7f, 0.85f};
    glm::vec4 toggle_border{0.1f, 0.25f, 0.5f, 1.0f};
    glm::vec4 toggle_mark_color{1.0f, 1.0f, 1.0f, 1.0f};
    // A diagram length like the others: at a zoom of 2 the 16 units cover 32 pixels, so the toggle
    // grows with the boundary it belongs to.
    float toggle_size = 16.0f;
    float toggle_inset = 4.0f;
    float toggle_corner_radius = 2.0f;
    float toggle_border_width = 1.0f;
    // A proportion and not a length, so it must not be scaled by the viewport a second time.
    float toggle_mark_ratio = 0.3f;
    float toggle_mark_width = 1.5f;
    InteractionState interaction = default_interaction_state();
    glm::vec4 step_badge_fill{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 step_badge_border{0.35f, 0.35f, 0.45f, 1.0f};
    float step_badge_border_width = 1.5f;
    glm::vec4 step_number_color{0.1f, 0.1f, 0.15f, 1.0f};
    std::int32_t step_number_size = 11;
    float queue_cap_ratio = 0.12f;
    // Scaled with the zoom like other lengths: at a zoom of 2 the shadow lies 6 pixels off on both
    // axes.
    glm::vec2 shadow_offset{3.0f, 3.0f};
    // Black at a quarter of full opacity, so about three quarters of what lies beneath still shows
    // through.
    glm::vec4 shadow_color{0.0f, 0.0f, 0.0f, 0.25f};
    glm::vec4 element_border{0.067f, 0.133f, 0.2f, 1.0f};
    float element_border_width = 1.5f;
    glm::vec4 simple_fill{0.945f, 0.945f, 0.945f, 1.0f};
    glm::vec4 simple_border{0.094f, 0.094f, 0.094f, 1.0f};
    float simple_border_width = 0.5f;
    glm::vec4 simple_text{0.0f, 0.0f, 0.0f, 1.0f};
    // The inner braces fill NotePaint in its declaration order and the last 6.0 is the padding; a
    // field added in the middle of NotePaint would shift the values after it.
    C4NoteStyle note{{{1.0f, 0.98f, 0.8f, 1.0f}, {0.7f, 0.68f, 0.5f, 1.0f}, 1.0f, 8.0f, {0.1f, 0.1f, 0.1f, 1.0f}, 11},
                     6.0f};

    // Builds the settings from the current members on each call, so a result kept from earlier
    // does not follow later changes to the config. It copies the pointers, not what they point to.
    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
};

using C4IdMap = std::unordered_map<std::string, std::uint32_t>;

// The texts, labels and containment come from the layout's C4 tables.
void render_c4_diagram(const RenderArgs& args, const c4::C4DiagramModel& model, const c4::C4RenderStyles& styles,
                       const C4IdMap& node_ids, const C4IdMap& group_ids, const C4RenderConfig& config,
                       const std::unordered_set<std::string>* collapsed,
                       RenderCache* cache);

// A boundary's subgraph box, else an element's or note's node box.
std::optional<ui2::Rect> find_c4_item_box(std::string_view id, const layout::LayoutResult& layout,
                                          const C4IdMap& node_ids, const C4IdMap& group_ids);

// Elements.
struct C4ElementPaint {
    glm::vec4 fill{0.0f};
    glm::vec4 text_color{0.0f};
    glm::vec4 border_color{0.0f};
    float border_width = 0.0f;
    float corner_radius = 0.0f;
    // Needed because text_color starts as transparent black, which alone cannot tell a colour that
    // was set from one that was not.
    bool text_color_set = false;
    bool shadow = false;
};
C4ElementPaint resolve_c4_element_paint(const c4::C4ElementRenderStyle& style, const c4::C4Element& element,
                                        c4::C4BoxStyle header_style, const C4RenderConfig& config);
// For callers without a C4ElementRenderStyle at hand: the model and the element take the place of
// the resolved style.
C4ElementPaint resolve_c4_element_paint_from_model(const c4::C4DiagramModel& model, const c4::C4Element& element,
                                                   const C4RenderConfig& config);
NodeShapeGeometry draw_c4_element(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                                  const c4::C4Element& element, const c4::C4ElementRenderStyle& style,
                                  const c4::C4ElementTextLayout& text, glm::vec2 position, glm::vec2 size,
                                  const C4RenderConfig& config, const RenderViewport& transform, int layer);
void draw_c4_text_block(ui2::IUIRenderContext& context, const TextCarrier& carrier, const c4::C4TextBlock& block,
                        std::int32_t pixel_size, const ui2::Rect& rect, ui2::TextAlign align, const glm::vec4& color,
                        int layer, const RenderViewport& transform);

// Boundaries.
struct C4BoundaryPaint {
    // The zero defaults matter here: a border alpha of 0 and a width of 0 mean that the default
    // applies, so neither can be used to ask for an invisible border. The line style is what can
    // suppress the outline.
    glm::vec4 fill{0.0f};
    glm::vec4 text_color{0.0f};
    glm::vec4 border_color{0.0f};  // alpha 0: the default colour
    float border_width = 0.0f;     // 0 or less: the default width
    c4::C4LineStyle line_style = c4::C4LineStyle::unset;  // values above dotted draw no outline
    bool text_color_set = false;
    bool shadow = false;
};
// The deployment styles are held by value in the config, so use the returned pointer only while
// that config is alive, and allow for null.
const DeploymentNodeStyle* deployment_node_style(structure::C4BoundaryKind kind, const C4RenderConfig& config) noexcept;
C4BoundaryPaint resolve_c4_boundary_paint(const c4::C4ElementRenderStyle& style, structure::C4BoundaryKind kind,
                                          std::int32_t depth, const C4RenderConfig& config);
// Takes the unresolved style together with the depth, so the caller need not resolve a
// C4BoundaryPaint first. The depth must be the one used elsewhere for this boundary, or its shade
// will not match.
BoxOutline draw_c4_boundary(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                            const c4::C4Boundary& boundary, const c4::C4ElementRenderStyle& style, std::int32_t depth,
                            const c4::C4TextBlock* description, glm::vec2 position, glm::vec2 size, bool empty,
                            const C4RenderConfig& config, const RenderViewport& transform, int layer);

// Relationships.
std::pair<float, float> c4_arrow_end_margins(const c4::C4Relationship& relationship, float margin) noexcept;
// The relationship's own style is not an argument, so the result can depend only on the edge id
// and the config; a colour set on the relationship has to be applied by the caller.
glm::vec4 c4_relationship_color(std::uint32_t edge_id, const C4RenderConfig& config) noexcept;
// Line and label get separate layers, so a label can be kept above lines that cross it. The cache
// parameter is const and can only be read here, while config.label_layout_cache stays writable.
void draw_c4_relationship(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                          const c4::C4Relationship& relationship, const c4::C4RelRenderStyle& style,
                          std::uint32_t edge_id, const std::vector<glm::vec2>& route,
                          const c4::C4RelationshipLabel& label, const C4RenderConfig& config,
                          const RenderViewport& transform, int line_layer, int label_layer, const RenderCache* cache);

// Label placement request: candidates and obstacles for the placer.
struct C4LabelRequest {
    std::vector<std::uint32_t> edge_ids;
    std::vector<EdgeLabelSlot> candidates;
    std::vector<std::uint32_t> candidate_edges;
    std::vector<LabelObstacle> obstacles;
};
// The result goes into the caller's request. Here collapsed is a reference, whereas
// render_c4_diagram takes a pointer, so a caller holding null must pass an empty set instead.
void collect_c4_label_placement(const c4::C4DiagramModel& model, const layout::LayoutResult& layout,
                                const C4IdMap& node_ids, const C4IdMap& group_ids,
                                const std::unordered_set<std::string>& collapsed, float margin,
                                std::span<const std::uint8_t> hidden, C4LabelRequest& request);

// Legend.
struct C4LegendLayout {
    // Starts false with empty rectangles, so test it before using the other fields.
    bool laid_out = false;
    ui2::Rect rect;
    std::vector<ui2::Rect> rows;
    ui2::Rect bounds;
};
// Needs no render context, so the legend's place can be worked out before anything is drawn.
C4LegendLayout layout_c4_legend(std::span<const c4::C4LegendEntry> entries, const ui2::Rect& bounds,
                                c4::C4Visibility legend_mode, bool with_legend, const DecorationStyle& style);
glm::vec4 c4_legend_entry_color(const c4::C4DiagramModel& model, const c4::C4LegendEntry& entry,
                                const C4RenderConfig& config);
void draw_c4_legend(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                    std::span<const c4::C4LegendEntry> entries, const layout::LayoutResult& layout,
                    const C4RenderConfig& config, const RenderViewport& transform, int layer);
// Leaves the given bounds untouched and returns new ones. No DecorationStyle goes in, so sizes
// changed in a style passed to layout_c4_legend have no effect on this result.
ui2::Rect c4_bounds_with_legend(const c4::C4DiagramModel& model, const ui2::Rect& bounds);

// Bounds grown by the relationship labels; placed: centre and half size.
ui2::Rect c4_bounds_with_relationship_labels(const ui2::Rect& bounds, const c4::C4DiagramModel& model,
                                             const layout::LayoutResult& layout, const PlacedEdgeLabels& placed);

}  // namespace diagram::render
