#pragma once

// PlantUML colour texts: a colour name or hex digits, with or without "#",
// and two-colour gradient fills ("#red-blue", "#red|blue", "#red/blue", "#red\blue").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace diagram::parser::plantuml {

// Which separator a gradient was written with.
enum class GradientKind : std::uint8_t { none = 0, dash = 1, bar = 2, slash = 3, backslash = 4 };

struct ColorFill {
    glm::vec4 first{0.0f};
    glm::vec4 second{0.0f};  // zero for a solid fill
    GradientKind gradient = GradientKind::none;
    bool valid = false;  // false: not a colour nor a gradient, every field zero

    bool operator==(const ColorFill&) const = default;
};

// Hex with or without "#" and named colours; no rgb()/rgba().
std::optional<glm::vec4> parse_plantuml_color(std::string_view text);

// The text without one leading "#" (a view into it).
std::string_view strip_hash(std::string_view text) noexcept;

// A solid colour, or two colours around the first of "-", "|", "/", "\".
ColorFill parse_color_fill(std::string_view text);

// "-", "|", "/" or "\" for a gradient kind, else the fallback.
char gradient_separator(GradientKind kind, char fallback) noexcept;

// The first text, then the separator and the second text when the second is
// not empty; both without one leading "#".
std::string gradient_text(std::string_view first, std::string_view second, GradientKind kind, char fallback);

// RRGGBB, or RRGGBBAA when alpha is below 1; no "#".
std::string color_hex_digits(const glm::vec4& color, bool lower_case);
std::string color_hex_digits_upper(const glm::vec4& color);

// Upper-case digits of one colour, or no value when the text is not a colour.
std::optional<std::string> normalize_color_hex(std::string_view text);
// Upper-case digits of a solid or gradient fill ("FF0000\0000FF").
std::optional<std::string> normalize_fill_hex(std::string_view text);

// "#" and lower-case digits, or the text unchanged when it is not a colour.
std::string canonical_color_lower(std::string_view text);
// "#" and the digits of a fill, or the text unchanged.
std::string canonical_fill_text(std::string_view text);
// The text with a leading "#"; an empty text stays empty.
std::string ensure_hash_prefix(std::string_view text);

// A ";"-separated colour list with every readable colour rewritten as
// "#RRGGBB"; other parts are kept as written. An empty first part and a
// trailing ";" add nothing.
std::string parse_inline_color_spec(std::string_view text);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// Upper-case digits without "#" (rgb() and rgba() read too), else the text
// without one leading "#".
std::string color_hex_or_text(std::string_view text);

}  // namespace diagram::plantuml
