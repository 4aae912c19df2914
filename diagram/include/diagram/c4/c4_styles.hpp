#pragma once

// Which style value wins for a C4 element, boundary or relationship (its own
// style, its tags, the kind's style updates, the diagram-wide relationship
// style) and the drawable style made from the winning texts.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/c4/c4_legend.hpp"
#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// Views into the model's texts: valid while the model is unchanged.
struct C4StyleSlots {
    std::string_view fill;
    std::string_view text;
    std::string_view border;
    std::string_view shadowing;
    std::string_view shape;
    std::string_view border_style;
    std::string_view border_thickness;

    // Empty slots take the style's values; with the new box style the fill
    // and text colours trade places.
    void fill_missing(const C4ElementStyle& style, bool new_style);
    // Tag styles of the PlantUML part named so, other than the relationship
    // and boundary ones, in list order.
    void apply_element_styles(const C4DiagramModel& model, std::string_view name);
    // AddBoundaryTag and UpdateBoundaryStyle styles named so.
    void apply_boundary_styles(const C4DiagramModel& model, std::string_view name);
};

struct C4RelStyleSlots {
    std::string_view line_color;
    std::string_view text_color;
    std::string_view line_style;
    std::string_view line_thickness;
};

enum class C4BoxShape : std::uint8_t { unset = 0, sharp = 1, rounded = 2, eight_sided = 3 };
enum class C4LineStyle : std::uint8_t { unset = 0, solid = 1, dashed = 2, dotted = 3 };

// Absent colours and 0 thickness leave the drawing's defaults.
struct C4ElementRenderStyle {
    std::optional<glm::vec4> fill;
    std::optional<glm::vec4> text;
    std::optional<glm::vec4> border;
    float thickness = 0.0f;
    C4BoxShape shape = C4BoxShape::unset;
    C4LineStyle line = C4LineStyle::unset;
    bool shadow = false;

    bool operator==(const C4ElementRenderStyle&) const = default;
};

// At most one of dashed, dotted and bold.
struct C4RelRenderStyle {
    std::optional<glm::vec4> line;
    std::optional<glm::vec4> text;
    float thickness = 0.0f;
    bool dashed = false;
    bool dotted = false;
    bool bold = false;

    bool operator==(const C4RelRenderStyle&) const = default;
};

// Indexed like the model's lists.
struct C4RenderStyles {
    std::vector<C4ElementRenderStyle> elements;
    std::vector<C4ElementRenderStyle> boundaries;
    std::vector<C4RelRenderStyle> relationships;
    std::vector<C4LegendEntry> legend;
};

// "person", "external_system", ..., "node"; empty for kinds without one.
std::string_view element_kind_style_name(structure::C4ElementKind kind) noexcept;

C4StyleSlots element_style_slots(const C4DiagramModel& model, const C4Element& element);
C4StyleSlots boundary_style_slots(const C4DiagramModel& model, const C4Boundary& boundary);
C4RelStyleSlots relationship_style_slots(const C4DiagramModel& model, const C4Relationship& relationship);

C4ElementRenderStyle resolve_element_render_style(const C4StyleSlots& slots, bool plantuml);
C4ElementRenderStyle element_render_style(const C4DiagramModel& model, const C4Element& element);
C4ElementRenderStyle boundary_render_style(const C4DiagramModel& model, const C4Boundary& boundary);
C4RelRenderStyle relationship_render_style(const C4DiagramModel& model, const C4Relationship& relationship);
C4RenderStyles collect_render_styles(const C4DiagramModel& model);

C4BoxShape parse_box_shape(std::string_view text) noexcept;
bool is_dashed_line(std::string_view text) noexcept;
bool is_dotted_line(std::string_view text) noexcept;
bool is_bold_line(std::string_view text) noexcept;
// The whole text as a decimal number above 0, else the default.
float parse_positive_float(std::string_view text, float fallback) noexcept;

}  // namespace diagram::c4
