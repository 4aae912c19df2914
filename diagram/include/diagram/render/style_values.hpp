#pragma once

// Colour and length values shared by the renderers and the style code:
// readable text colours, style declarations read into values, gradient
// direction names and connector decoration flags.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

#include "diagram/css_color.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/render/note_paint.hpp"

namespace diagram {
struct StyleDefinition;
}

namespace diagram::render {

// The colour part of a resolved node or class style.
struct StyleColors {
    std::optional<glm::vec4> fill;
    std::optional<glm::vec4> stroke;
    std::optional<glm::vec4> text_color;
    std::optional<float> stroke_width;
};

struct OptionalColorText {
    bool has_text = false;
    std::optional<glm::vec4> color;  // empty also when the text is not a colour
};

struct ConnectorFlags {
    bool socket_behind = false;
    bool socket_ahead = false;
    bool middle_connector = false;

    bool operator==(const ConnectorFlags&) const = default;
};

inline constexpr glm::vec4 kDarkTextColor{0.1f, 0.1f, 0.1f, 1.0f};
inline constexpr glm::vec4 kLightTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// Dark text on backgrounds brighter than half luminance, else light text.
glm::vec4 contrast_text_color(const glm::vec4& background) noexcept;
glm::vec4 resolve_text_color(const std::optional<glm::vec4>& explicit_color, const std::optional<glm::vec4>& fill,
                             const glm::vec4& fallback) noexcept;
// With an override the fill is replaced and the text colour follows it.
NotePaint resolve_label_paint(NotePaint paint, const std::optional<glm::vec4>& fill_override) noexcept;

// "12" or "12px" after trimming; only values above 0.
std::optional<float> parse_positive_length(std::string_view text) noexcept;
OptionalColorText parse_optional_color(std::string_view text, CssColorMode mode);

// Usable declarations override the fields; the rest leave them alone.
void apply_style_colors(StyleColors& colors, const StyleDefinition& style);

std::string_view gradient_direction_name(Gradient gradient) noexcept;
// Exact, case-sensitive names; anything else is Gradient::None.
Gradient parse_gradient_direction(std::string_view text) noexcept;

ConnectorFlags line_pattern_flags(int code) noexcept;

}  // namespace diagram::render
