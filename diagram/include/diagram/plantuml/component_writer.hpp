#pragma once

// Writes a use-case or component graph as PlantUML statements, and the
// spellings of its elements, references and groups that the writer shares.

#include "diagram/graph.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/kept_directive.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace diagram::plantuml {

// The declaration line, then one "name : text" line per description line.
// A label that loses a quote or line break, and a name that the text cannot
// keep (it is written by its label), are reported in `notes`.
std::vector<std::string> element_declaration_lines(const DiagramNode& node, bool allow_mixing,
                                                   std::vector<text::WriteNote>* notes = nullptr);
// " #FILL;line:LINE;line.dashed;text:TEXT", or empty when nothing is set.
std::string inline_style_text(const glm::vec4& fill, const glm::vec4& line, const glm::vec4& text,
                              model::StrokePattern pattern, float line_width);
// Label and name differ and the name can stand after "as".
bool needs_alias(std::string_view name, std::string_view label) noexcept;

// "[text]", "() text", ":text:" or "(text)" by the element's keyword; none
// for other keywords.
std::optional<std::string> element_short_form(const DiagramNode& node, std::string_view escaped);
// How a link end or a note anchor names the element.
std::string element_reference(const DiagramNode& node, std::vector<text::WriteNote>* notes = nullptr);
std::string anchor_reference(const DiagramGraph& graph, const std::string& name);

struct GroupDeclaration {
    std::string text;
    bool opens_block = false;
};
GroupDeclaration group_declaration(std::string_view keyword, const std::string& label, const std::string& name,
                                   bool check_braces, std::string_view stereotype, std::string_view suffix);
bool group_has_content(const DiagramGraph& graph, const DiagramSubgraph& group);
bool is_together_group(const DiagramSubgraph& group);

text::TextDocument write_component_text(const DiagramGraph& graph, const text::KeptDirective* directives,
                                        std::size_t directive_count, const text::Trivia& trivia,
                                        const text::StatementPlace* placements, std::size_t placement_count);

}  // namespace diagram::plantuml
