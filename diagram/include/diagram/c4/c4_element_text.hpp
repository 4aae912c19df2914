#pragma once

// The texts stacked inside a C4 element box (stereotypes, type line, label,
// description with its property table), a boundary's description, and the
// insets that keep them inside the element's outline.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagram/c4/c4_drawing.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::c4 {

// The word inside the type line's brackets; empty for unknown kinds.
std::string_view type_line_kind_name(structure::C4ElementKind kind) noexcept;
// "[Container]", or "[Container: Postgres]" with a technology.
std::string element_type_line(const C4Element& element);
// Stereotype lines (when shown) and the type line, one per line.
std::string element_header_text(const C4Element& element, C4HeaderStyle style);
// The text, then the property table's text on the next line.
std::string text_with_property_table(std::string_view text, const C4Properties& properties);
std::string element_description_text(const C4Element& element);
// wrap: lines of at most 35 code points (32 for deployment nodes), broken
// at spaces; a text with a line feed stays as it is.
std::string boundary_description_text(const C4Boundary& boundary, bool wrap);

// Measured inward from the box at the origin.
common::TextInsets element_text_insets(structure::C4ElementKind kind, glm::vec2 size, const C4ShapeParams& params);
// For Interface, DescriptionComponent, UseCase and Actor.
common::TextInsets uml_element_text_insets(structure::C4ElementKind kind, glm::vec2 size);
glm::vec2 uml_element_size_for_text(structure::C4ElementKind kind, glm::vec2 text_size);

}  // namespace diagram::c4
