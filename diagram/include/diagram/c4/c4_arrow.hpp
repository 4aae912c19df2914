#pragma once

// C4 relationships written as plain PlantUML arrows ("A -up-> B"): reading
// an arrow into the relationship's arrow record and spelling it back.

#include <string>
#include <string_view>

#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// Fills relationship.arrow and relationship.direction from an arrow text.
// False, and the relationship untouched, when the whole text is not one
// arrow.
bool read_plantuml_arrow(C4Relationship& relationship, std::string_view text);

// The arrow text of the relationship's arrow record and layout direction;
// empty without a record.
std::string plantuml_arrow_text(const C4Relationship& relationship);

// An arrow record and nothing that needs a relationship macro (the label
// may be set).
bool is_plain_arrow_relationship(const C4Relationship& relationship) noexcept;

}  // namespace diagram::c4
