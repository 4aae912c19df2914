#pragma once

// Reading the bracketed style list of a PlantUML arrow ("#red,dashed;#blue")
// into a LinkStyle, and the queries on the record.

#include "diagram/plantuml/link_style.hpp"

#include <optional>
#include <string_view>

namespace diagram::parser::plantuml {

// The text between the brackets; never fails (see all_known / any_known).
diagram::plantuml::LinkStyle parse_link_style(std::string_view text);

// One trimmed item; false (record untouched) when it is not recognised.
bool apply_link_style_item(std::string_view item, diagram::plantuml::LinkStyle& style);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// bold gives Thick, else dotted Dotted, else dashed Dashed.
std::optional<model::LineStyle> edge_line_style(const LinkStyle& style) noexcept;

// False when norank, single or node is set.
bool ranks_layout(const LinkStyle& style) noexcept;

// Fills empty texts, a thickness not above 0 and unset flags of `style`
// from `other`; copies and the known flags stay.
void fill_from(LinkStyle& style, const LinkStyle& other);

}  // namespace diagram::plantuml
