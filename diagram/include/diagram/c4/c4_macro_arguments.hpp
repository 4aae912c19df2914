#pragma once

// The macro call texts of C4 elements, boundaries and relations and of the
// UpdateElementStyle, UpdateRelStyle and UpdateLayoutConfig settings, in
// Mermaid C4 or C4-PlantUML. Aliases stand unquoted; other values are quoted
// by format_c4_argument.

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/c4/c4_model.hpp"
#include "diagram/text/dialect.hpp"

namespace diagram::c4 {

C4Notation notation_of(text::Dialect dialect) noexcept;

// ", " + the quoted value; an empty value is written as "".
void append_positional_argument(std::string& out, std::string_view value, text::Dialect dialect);
// ", $name=" + the quoted number in decimal; 0 is written too.
void append_named_integer_argument(std::string& out, std::string_view name, std::int64_t number,
                                   text::Dialect dialect);

// "Index()", "Index(2)", "SetIndex(5)", "SetIndex(5, 2)", "LastIndex()".
std::string index_expression_text(const C4IndexMacro& expression);

std::string element_macro_text(const C4Element& element, text::Dialect dialect);
// The head only; writers add " {", the members and "}".
std::string boundary_macro_text(const C4Boundary& boundary, text::Dialect dialect);
std::string relation_macro_text(const C4Relationship& relation, std::string_view from, std::string_view to,
                                text::Dialect dialect);

// Empty when the style sets nothing.
std::string update_element_style_text(std::string_view macro, std::string_view alias, const C4ElementStyle& style,
                                      text::Dialect dialect);
std::string update_rel_style_text(const C4Relationship& relation, text::Dialect dialect);
// Empty for 4 shapes and 2 boundaries in a row.
std::string update_layout_config_text(const C4LayoutConfig& layout, text::Dialect dialect);
// "$" + name + "=\"" + number + "\"".
std::string layout_config_argument(std::string_view name, std::int32_t number);

}  // namespace diagram::c4
