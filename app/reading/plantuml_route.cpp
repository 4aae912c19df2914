#include "app/reading/read_text.hpp"

#include "app/reading/unsupported_type.hpp"

namespace app {

TextReading read_plantuml_text(const std::string& text, diagram::DiagramType type, const ReadingOptions& options,
                               std::mt19937& random, std::span<const int> line_origins,
                               const diagram::parser::LineIndex* lines) {
    TextReading reading;
    reading.kind = type;
    // Kinds without a grammar in this build say so. Unknown texts take their
    // own path.
    if (diagram::is_plantuml_c4_kind(type)) {
        read_plantuml_c4_text(type, text, options, random, line_origins, reading, lines);
    } else if (type == diagram::DiagramType::PlantumlGantt) {
        reading.diagnostics = read_gantt_text(text, diagram::text::Dialect::plantuml, nullptr, lines).diagnostics;
    } else if (diagram::is_plantuml_grammar_kind(type)) {
        std::optional<diagram::parser::LineIndex> own_lines;
        reading.diagnostics.push_back(
            unreadable_diagram_type_error(type, diagram::parser::line_index_for(text, lines, own_lines)));
    }
    return reading;
}

}  // namespace app
