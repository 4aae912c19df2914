#pragma once

// Stored forms of C4 diagrams in canonical property maps: word tables, style
// blocks, JSON texts and index call texts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/c4/c4_model.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/canonical_document.hpp"

namespace model {

// person, system, container, component, element, rel, boundary,
// element_style, boundary_style; empty beyond the table.
std::string c4_tag_scope_word(diagram::c4::C4TagScope scope);
// Element for any other text.
diagram::c4::C4TagScope parse_c4_tag_scope(std::string_view text) noexcept;

// "setIndex(3)", "increment(2)", "increment()".
std::string c4_index_step_text(const diagram::c4::C4IndexStep& step);
// The step forms above, blanks allowed around the text and each argument;
// index calls read through model::command::parse_index_expression.
std::optional<diagram::c4::C4IndexStep> parse_c4_index_step(std::string_view text);

}  // namespace model

namespace app {

// "puml_subtype" is exactly "plantuml".
bool has_plantuml_subtype(const model::PropertyMap* properties);

}  // namespace app

namespace app::model_bridge {

// Word tables: 0 writes the first word (empty for all but the hint
// direction); unknown values write the empty word. Readers are exact and
// give 0 for anything else.
std::string text_side_word(diagram::c4::C4TextSide value);
diagram::c4::C4TextSide parse_text_side(std::string_view text) noexcept;
std::string hint_direction_word(diagram::c4::C4HintDirection value);
diagram::c4::C4HintDirection parse_hint_direction(std::string_view text) noexcept;
std::string portrait_mode_word(diagram::c4::C4Visibility value);
diagram::c4::C4Visibility parse_portrait_mode(std::string_view text) noexcept;
std::string legend_mode_word(diagram::c4::C4Visibility value);
diagram::c4::C4Visibility parse_legend_mode(std::string_view text) noexcept;
std::string page_layout_word(diagram::c4::C4PageLayout value);
diagram::c4::C4PageLayout parse_page_layout(std::string_view text) noexcept;
std::string stereotype_mode_word(diagram::c4::C4Visibility value);
diagram::c4::C4Visibility parse_stereotype_mode(std::string_view text) noexcept;

// C4Context also for any view type that is not C4's.
::structure::C4ViewKind c4_diagram_kind_for_view_type(model::ViewType type) noexcept;

// "fill", "text_color", "stroke", "c4_shadowing", "c4_shape_override",
// "c4_legend_text", "c4_legend_sprite", "c4_border_style",
// "c4_border_thickness", in the style's field order.
bool write_c4_element_style(const diagram::c4::C4ElementStyle& style, model::PropertyMap& properties);
void read_c4_element_style(const model::PropertyMap& properties, diagram::c4::C4ElementStyle& style);

// Colours under "edge_text_color" and "edge_color"; present offsets under
// "c4_rel_offset_x" and "c4_rel_offset_y" (never erased here).
bool write_c4_relationship_style(const diagram::c4::C4RelAppearance& style, model::PropertyMap& properties);
// An offset is taken, and marked present, only when its key reads as an
// integer.
void read_c4_relationship_style(const model::PropertyMap& properties, diagram::c4::C4RelAppearance& style);

// Compact JSON with sorted keys; empty for an empty input. Readers never
// throw; what they cannot read is reported in `notes` when given.
std::string c4_property_table_text(const diagram::c4::C4Properties& table);
// A table with a member of a wrong type reads as no table.
diagram::c4::C4Properties parse_c4_property_table(std::string_view text, std::vector<std::string>* notes = nullptr);

std::string c4_layout_hints_text(std::span<const diagram::c4::C4LayoutHint> hints);
// Stops at the first member of a wrong type, keeping the hints read before.
std::vector<diagram::c4::C4LayoutHint> parse_c4_layout_hints(std::string_view text,
                                                             std::vector<std::string>* notes = nullptr);

std::string c4_tag_definitions_text(std::span<const diagram::c4::C4TagStyle> definitions);
// Stops at the first member of a wrong type, keeping the definitions read
// before.
std::vector<diagram::c4::C4TagStyle> parse_c4_tag_definitions(std::string_view text,
                                                              std::vector<std::string>* notes = nullptr);

// Only the non-empty texts.
nlohmann::json c4_line_style_to_json(const diagram::c4::C4RelStyle& style);
// Four empty texts for a value that is not an object or holds a non-string.
diagram::c4::C4RelStyle c4_line_style_from_json(const nlohmann::json& value);
std::string c4_rel_style_update_text(const diagram::c4::C4RelStyle& style);
diagram::c4::C4RelStyle parse_c4_rel_style_update(std::string_view text, std::vector<std::string>* notes = nullptr);

}  // namespace app::model_bridge
