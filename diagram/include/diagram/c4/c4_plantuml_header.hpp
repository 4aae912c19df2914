#pragma once

// The settings C4-PlantUML text writes before its body: the kept directive
// lines, tag and style macros, the default relation style and the layout
// and show/hide macros.

#include <cstdint>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/text/statement.hpp"

namespace diagram::c4 {

// Statement kinds of the C4 writers.
namespace c4_statement_kind {
inline constexpr std::uint8_t element = 1;
inline constexpr std::uint8_t filler = 2;
inline constexpr std::uint8_t relation = 3;
inline constexpr std::uint8_t block_line = 4;
inline constexpr std::uint8_t header_line = 7;
inline constexpr std::uint8_t kept_filler = 8;
inline constexpr std::uint8_t note = 9;
inline constexpr std::uint8_t trailing_setting = 10;
}  // namespace c4_statement_kind

// "AddPersonTag" ... "UpdateBoundaryStyle"; an unknown scope gives
// "AddElementTag".
std::string_view tag_macro_name(C4TagScope scope) noexcept;
// "type" for person, system and boundary scopes, else "techn".
std::string_view tag_technology_argument(C4TagScope scope) noexcept;

// The kept PlantUML directive lines; then, for a model read from
// C4-PlantUML, its tag and style macros, UpdateRelStyle and the display
// macros, in that order.
std::vector<text::Statement> c4_plantuml_header_statements(const C4DiagramModel& model);

}  // namespace diagram::c4
