#pragma once

// Inline styles written after an element or inside an arrow:
// "#pink;line:red;line.dashed;text:blue", "#back:yellow;line.bold".

#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/link_style.hpp"
#include "model/drawing_names.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace diagram::parser::plantuml {

enum class LineStyle : std::uint8_t { none = 0, dashed = 1, dotted = 2, bold = 3 };

// A style text split into its parts; values are kept as written.
struct InlineStyleSpec {
    std::string color;  // first part without ":" that is not a "line." part
    std::string back;
    std::string line;
    std::string text;
    LineStyle line_style = LineStyle::none;
    std::vector<std::string> extras;  // parts not understood, trimmed, one "#" dropped

    bool operator==(const InlineStyleSpec&) const = default;
};

// A style with its colours read for a shape or for a line.
struct ResolvedInlineStyle {
    ColorFill fill;
    glm::vec4 line_color{0.0f};  // zero when not given
    glm::vec4 text_color{0.0f};  // zero when not given
    LineStyle line_style = LineStyle::none;
    bool valid = false;
};

struct FillOnlyStyle {
    ColorFill fill;
    bool fill_only = false;
};

struct LineStroke {
    std::uint8_t dash = 0;  // 0 none, 1 dashed, 2 dotted
    bool bold = false;
};

// How many characters of the text (from the style's first character to the end
// of the statement) belong to the colour and style text; it also ends at any
// stop character.
std::size_t color_spec_length(std::string_view text, std::string_view stop_chars = {}) noexcept;

InlineStyleSpec parse_inline_style_spec(std::string_view spec);
ResolvedInlineStyle resolve_inline_style(const InlineStyleSpec& spec, bool for_line);
// A style text that gives a background colour and nothing else.
FillOnlyStyle read_fill_only_style(std::string_view spec);

LineStroke line_style_stroke(LineStyle style) noexcept;
model::LineStyle model_line_style(LineStyle style, model::LineStyle fallback) noexcept;
// An empty link style with the dashed, dotted or bold flag set.
diagram::plantuml::LinkStyle make_link_style(LineStyle style);
// The line colour (else the plain colour), the text colour and the line
// kind filled into what `style` has not set yet; false when the colour text holds
// parts a link cannot show (a back colour, parts not understood).
bool apply_to_link_style(const InlineStyleSpec& spec, diagram::plantuml::LinkStyle& style);

// Appends "#" (first property) or ";", then name ":" value; nothing for an empty value.
void append_style_property(std::string& out, std::string_view name, std::string_view value);
std::string inline_style_text(const InlineStyleSpec& spec);
// The style text with its colours as upper-case hex, or the input unchanged when
// any part cannot be read.
std::string canonical_inline_style_text(std::string_view spec);
// Blank-separated colour words of a class header ("#pink ##[dashed]blue").
std::string canonical_color_words(std::string_view words);

}  // namespace diagram::parser::plantuml
