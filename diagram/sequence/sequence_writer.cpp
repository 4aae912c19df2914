/*
 * Routes a sequence model to the writer for its dialect, with Mermaid as the choice for everything
 * but PlantUML.
 */
#include "diagram/sequence/sequence_writer.hpp"

#include "diagram/sequence/mermaid_sequence_writer.hpp"
#include "diagram/sequence/plantuml_sequence_writer.hpp"
#include "diagram/text/document_parts.hpp"

namespace diagram::sequence {

text::TextDocument write_sequence_text(const SequenceModel& model, const text::Trivia& trivia,
                                       const std::vector<text::StatementToPlace>& placed, text::Dialect dialect) {
    if (dialect != text::Dialect::plantuml) return build_mermaid_sequence_text(model, trivia);
    text::TextDocument document = write_plantuml_sequence_text(model, trivia);
    // Placement works on the finished body, so it follows the writing; the document's notes are
    // passed along with it. The Mermaid branch has returned by now without using placed.
    if (!placed.empty()) {
        text::insert_statements_at_places(placed, text::statements_of_part(document.parts, text::document_part::body),
                                          document.notes);
    }
    return document;
}

}  // namespace diagram::sequence
