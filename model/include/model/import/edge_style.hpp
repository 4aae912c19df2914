#pragma once

#include "diagram/plantuml/link_style.hpp"
#include "model/canonical_document.hpp"

namespace model {

// The drawing style of an imported edge, read from the relationship's
// properties: colour, text colour (`second_text`), the eight flags, width
// (`thickness`) and the first of "stereotypes" (`third_text`). Never fails:
// unreadable values read as unset.
diagram::plantuml::LinkStyle read_edge_style_properties(const PropertyMap& properties);

// Merges into the map: colours, a positive width and set flags are written,
// nothing is removed but "stereotypes", which follows the style.
void write_edge_style_properties(const diagram::plantuml::LinkStyle& style, PropertyMap& properties);

}  // namespace model
