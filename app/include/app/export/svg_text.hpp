#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace app::export_utils {

// Whole values below 1e7 as integers, others with two decimals, trailing
// zeros and point removed: 3, 2.5, 0.12, -0.
std::string svg_number(float value);
void append_svg_number(std::string& out, float value);
// Writes the number's text at out and returns its end.
inline constexpr std::size_t kSvgNumberMaxLength = 48;
char* write_svg_number(char* out, float value);

// "rgb(r,g,b)", or "rgba(r,g,b,a.aa)" below alpha 0.9999; channels are
// clamped to 0..255 so the text is always valid CSS.
std::string svg_color(const glm::vec4& color);
void append_svg_color(std::string& out, const glm::vec4& color);
// Writes the colour's text at out and returns its end.
inline constexpr std::size_t kSvgColorMaxLength = 24;
char* write_svg_color(char* out, const glm::vec4& color);

// " fill=\"rgb(...)\"" with a separate fill-opacity when alpha is below 1.
std::string fill_attributes(const glm::vec4& color);

// Escapes the five markup characters; invalid UTF-8 and the control
// characters XML forbids become U+FFFD, so the document always parses.
std::string xml_escape(std::string_view text);

// "x,y x,y ..." in the number format.
std::string svg_points(const glm::vec2* points, std::size_t count);
void append_svg_points(std::string& out, const glm::vec2* points, std::size_t count);

// True when a leading, trailing or doubled space must be kept.
bool needs_space_preserve(std::string_view text);

// Erases the first name="value" of the attribute text that starts a word.
void remove_attribute(std::string& attributes, std::string_view name);

// Every "#ffffff" becomes "currentColor".
void use_current_color(std::string& text);

// The icon file's path in the folder, or empty when the name holds anything
// but ASCII letters, digits, '-' and '_' (names come from documents).
std::string icon_file_path(std::string_view icons_folder, std::string_view name);

}  // namespace app::export_utils
