#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/style/font_spec.hpp"
#include "diagram/style/style_definition.hpp"

namespace diagram {

// Typed style declarations of one element; every member is either set or not.
// A default value has nothing set.
struct ResolvedStyle {
    std::optional<glm::vec4> fill;
    std::optional<glm::vec4> stroke;
    std::optional<glm::vec4> color;
    std::optional<float> stroke_width;
    std::optional<std::vector<float>> stroke_dasharray;  // set and empty for "none"
    std::optional<float> fill_opacity;
    std::optional<float> stroke_opacity;
    std::optional<float> opacity;
    FontSpec font;

    ResolvedStyle() = default;
    explicit ResolvedStyle(const StyleDeclarations& declarations) { apply(declarations); }

    // Declarations in order; unreadable ones change nothing.
    void apply(const StyleDeclarations& declarations);
    void apply(std::string_view property, std::string_view value);
    // Members set in the other win; the font is overlaid member by member.
    void overlay(const ResolvedStyle& other);

    friend bool operator==(const ResolvedStyle&, const ResolvedStyle&) = default;
};

// A "stroke-width" value in pixels ("2", "2px"), or 0 when it is not one.
float parse_stroke_width(std::string_view value) noexcept;

}  // namespace diagram
