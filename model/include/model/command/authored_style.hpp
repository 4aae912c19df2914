#pragma once

// The style values a diagram edit command may author: colours for fill,
// stroke and text, a line width and an edge line style.

#include <optional>
#include <string>
#include <string_view>

namespace model::command {

// "Solid", "Dashed", "Dotted", "Thick" or "Invisible" for the text in any
// ASCII letter case; no value otherwise.
std::optional<std::string_view> canonical_line_style(std::string_view text) noexcept;

// The value to store for the property on a node (or group) or an edge; no
// value stays no value. Raises std::invalid_argument for a property the
// target lacks or a value that cannot be used.
std::optional<std::string> normalize_style_value(std::string_view property, const std::optional<std::string>& value,
                                                 bool edge);

}  // namespace model::command
