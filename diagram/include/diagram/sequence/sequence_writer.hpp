#pragma once

// Writing a sequence model back as Mermaid or PlantUML text.

#include "diagram/sequence/sequence_model.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <vector>

namespace diagram::sequence {

// PlantUML: the PlantUML writer, then the placed statements put back into
// its body. Every other dialect: the Mermaid writer; placed statements are
// not applied.
text::TextDocument write_sequence_text(const SequenceModel& model, const text::Trivia& trivia,
                                       const std::vector<text::StatementToPlace>& placed, text::Dialect dialect);

}  // namespace diagram::sequence
