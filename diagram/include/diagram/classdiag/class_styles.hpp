#pragma once

// Resolved box styles of classes, packages and notes, and the layout hints
// of relations, taken from a class diagram model.

#include "diagram/classdiag/class_model.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

namespace diagram::parser::plantuml {

// The "line." word of a colour spec: a dash pattern, or a bold line.
enum class ColorSpecLine : std::uint8_t { None = 0, Dashed = 1, Dotted = 2, Bold = 3 };

// The parts of a PlantUML colour spec such as "#pink;line:red;line.dashed;text:blue".
struct ColorSpecParts {
    std::string back;
    std::string line;
    std::string text;
    ColorSpecLine line_style = ColorSpecLine::None;
};

ColorSpecParts read_color_spec_parts(std::string_view spec);

struct ColorSpecColors {
    std::optional<glm::vec4> back;
    glm::vec4 line{0.0f};
    glm::vec4 text{0.0f};
    ColorSpecLine line_style = ColorSpecLine::None;
};

ColorSpecColors color_spec_colors(const ColorSpecParts& parts);

}  // namespace diagram::parser::plantuml

namespace diagram::classdiag {

struct StyleColor {
    glm::vec4 rgba{0.0f};
    bool set = false;

    friend bool operator==(const StyleColor&, const StyleColor&) = default;
};

struct ClassBoxStyle {
    StyleColor fill;
    StyleColor stroke;
    StyleColor text_color;
    float stroke_width = 0.0f;
    bool stroke_width_set = false;
    std::int32_t font_size = 0;
    std::int32_t label_font_size = 0;
    model::StrokePattern line_style = model::StrokePattern::Solid;
    glm::vec4 spot_color{0.0f};

    friend bool operator==(const ClassBoxStyle&, const ClassBoxStyle&) = default;
};

struct PackageBoxStyle {
    StyleColor fill;
    std::string header_text;
    std::string shape_keyword;
};

struct ClassRenderStyles {
    std::vector<ClassBoxStyle> class_styles;
    std::vector<PackageBoxStyle> package_styles;
    std::vector<StyleColor> note_colors;
    std::unordered_map<std::string, std::size_t> package_index;
};

struct RelationLayoutHint {
    bool reversed = false;
    std::int32_t min_length = 1;

    friend bool operator==(const RelationLayoutHint&, const RelationLayoutHint&) = default;
};

// The spot colour PlantUML gives a class of this stereotype ("#ADD1B2" for
// any stereotype without one of its own).
std::string_view spot_colour_of(std::string_view stereotype) noexcept;


void apply_style_value(const StyleDefinition& definition, ClassBoxStyle& style);
void apply_inline_color_spec(std::string_view spec, ClassBoxStyle& style);
// The "##" form of an inline colour spec in the ";" form.
std::string normalise_inline_color_spec(std::string_view spec);

ClassBoxStyle resolve_class_style(const ClassInfo& info, std::span<const ClassStyleDef> definitions);
ClassRenderStyles class_render_styles(const ClassDiagramModel& model);
std::vector<RelationLayoutHint> relation_layout_hints(std::span<const ClassRelation> relations);

}  // namespace diagram::classdiag
