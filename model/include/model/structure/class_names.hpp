#pragma once

// Names by which class text refers to the elements of a class view.

#include <string>
#include <string_view>
#include <unordered_map>

#include "model/fields/resolved_view.hpp"

namespace model {

// "." for the empty text; no separator for "none" or "null" in any case;
// otherwise the text itself.
std::string effective_class_separator(std::string_view value);

using ElementNameMap = std::unordered_map<std::string, std::string>;

// Element id -> qualified name for every non-note element of the view. Names
// are qualified by their enclosing groups only in PlantUML class views
// ("puml_subtype" = "class"); a group's segment is its "class_package_alias"
// when set, else its name; a class whose import name already starts with its
// package path keeps that name.
ElementNameMap qualified_element_names(const ResolvedView& view);

// The names class text uses: as above, but qualified only when the view sets
// a "class_separator" of its own.
ElementNameMap class_diagram_names(const ResolvedView& view);

}  // namespace model
