#pragma once

// The PlantUML sequence diagram text of a sequence model.

#include "diagram/sequence/sequence_model.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::sequence {

text::TextDocument write_plantuml_sequence_text(const SequenceModel& model, const text::Trivia& trivia);

}  // namespace diagram::sequence
