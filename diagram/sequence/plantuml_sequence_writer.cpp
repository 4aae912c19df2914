#include "diagram/sequence/plantuml_sequence_writer.hpp"

#include "diagram/text/document_parts.hpp"

namespace diagram::sequence {

text::TextDocument write_plantuml_sequence_text(const SequenceModel& /*model*/, const text::Trivia& /*trivia*/) {
    text::TextDocument document;
    text::statements_of_part(document.parts, text::document_part::header).emplace_back(0, "@startuml", "@startuml");
    text::statements_of_part(document.parts, text::document_part::closing).emplace_back(0, "@enduml", "@enduml");
    return document;
}

}  // namespace diagram::sequence
