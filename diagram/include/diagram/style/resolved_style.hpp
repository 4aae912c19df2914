#pragma once

#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/style/font_spec.hpp"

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

    friend bool operator==(const ResolvedStyle&, const ResolvedStyle&) = default;
};

}  // namespace diagram
