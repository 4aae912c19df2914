#pragma once

// Texts built from C4 model records: property tables, relationship labels,
// boundary type lines, tag lists, macro argument text, references to plain
// PlantUML elements, and the containment tests the renderer asks.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// Creole table text; empty when the table has no rows.
std::string property_table_text(const C4Properties& properties);
// Bold label lines, the technology line, the description and the table.
std::string relationship_label_text(const C4Relationship& relationship);
// "[techn]", else "[type]", else the kind's bracket label.
void append_boundary_type_label(std::string& text, const C4Boundary& boundary);

// The parts between "+" signs; a trailing "+" gives no empty last part.
std::vector<std::string_view> split_tag_list(std::string_view tags);
bool tag_list_contains(std::string_view tags, std::string_view tag);
bool tag_style_in_use(const C4DiagramModel& model, const C4TagStyle& style);

// "<br>" and "<br/>" as line feeds, then "<U+0022>" as '"' (PlantUML) or
// Mermaid entity codes decoded.
std::string normalize_macro_text(std::string_view text, bool plantuml);

bool is_plain_alias(std::string_view text) noexcept;
// "[name]", "(name)", ":name:", a quoted name (when allowed) or a plain
// alias, with the element kind the form stands for.
std::optional<std::pair<std::string, structure::C4ElementKind>> read_element_reference(std::string_view text,
                                                                                         bool allow_quoted);
std::size_t element_reference_length(std::string_view text, std::size_t position, bool allow_quoted) noexcept;
// A relationship end as C4-PlantUML text writes it.
std::string endpoint_reference_text(const C4DiagramModel& model, std::string_view alias);

using C4AliasSet = std::unordered_set<std::string>;
using C4ParentMap = std::unordered_map<std::string, std::string>;
using C4ChildrenMap = std::unordered_map<std::string, std::vector<std::string>>;

// The alias or one of its ancestors is in the set. The walk takes at most
// as many steps as the map has entries, so a cyclic map ends.
bool alias_in_set_or_ancestors(std::string_view alias, const C4AliasSet& set, const C4ParentMap& parents);
// The boundary has elements or child boundaries in the maps.
bool boundary_has_children(const C4Boundary& boundary, const C4ChildrenMap& elements, const C4ChildrenMap& boundaries);

}  // namespace diagram::c4
