#pragma once

// The five C4 views with their Mermaid keyword and C4-PlantUML include, the
// keys of C4 settings, the entry that writes a C4 model in either notation,
// and two model queries of the writers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::c4 {

// 0 Context, 1 Container, 2 Component, 3 Dynamic, 4 Deployment.
using C4ViewType = std::uint8_t;

namespace c4_view {
inline constexpr C4ViewType context = 0;
inline constexpr C4ViewType container = 1;
inline constexpr C4ViewType component = 2;
inline constexpr C4ViewType dynamic = 3;
inline constexpr C4ViewType deployment = 4;
}  // namespace c4_view

struct C4ViewRow {
    C4ViewType view = 0;
    std::string_view keyword;  // "C4Context"
    std::string_view include;  // "<C4/C4_Context>"
};

// Five rows in view order.
std::span<const C4ViewRow> c4_view_rows() noexcept;

// Views outside the table give the Context row's texts.
std::string_view c4_view_keyword(C4ViewType view) noexcept;
std::string_view c4_view_include(C4ViewType view) noexcept;
// "!include " + the view's include.
std::string c4_include_line(C4ViewType view);

// Exact, case-sensitive matches; none for anything else.
std::optional<C4ViewType> c4_view_from_keyword(std::string_view text) noexcept;
std::optional<C4ViewType> c4_view_from_include_line(std::string_view text) noexcept;

// "@setting:" + name.
std::string c4_setting_key(std::string_view name);
// "@setting:lay" + n in decimal.
std::string lay_setting_key(std::uint64_t n);
// Part 6 for "@setting:legend", part 5 for "@setting:lay" + digits, else none.
std::optional<text::DocumentPart> c4_setting_key_part(std::string_view key) noexcept;

// Writes the model as C4-PlantUML for the PlantUML dialect and as Mermaid C4
// for any other; the Mermaid writer reads only the model and the view.
text::TextDocument& write_c4_text(text::TextDocument& result, const C4DiagramModel& model, C4ViewType view,
                                  const text::Trivia& trivia, std::span<const text::StatementPlace> placements,
                                  text::Dialect dialect);

// Some element of kinds Interface to Actor has the relation's from or to alias.
bool relation_touches_interface(const C4DiagramModel& model, const C4Relationship& relation) noexcept;

// Whether the boundary holds an element, directly or through nested
// boundaries; an empty alias asks of the top level. Nesting deeper than the
// boundary count (a cycle of parents) holds nothing. Iterative.
bool boundary_has_elements(const C4DiagramModel& model, std::string_view alias, std::size_t depth = 0);
// boundary_has_elements at depth 0 for every boundary, in one pass.
std::vector<bool> boundaries_holding_elements(const C4DiagramModel& model);

}  // namespace diagram::c4
