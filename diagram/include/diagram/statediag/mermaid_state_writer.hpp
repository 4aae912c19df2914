#pragma once

// Writes a state model back as Mermaid "stateDiagram-v2" statements, keyed
// as the Mermaid state reader keys them, with notes for what Mermaid cannot
// say.

#include "diagram/statediag/state_model.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <vector>

namespace diagram::statediag {

text::TextDocument build_mermaid_state_text(const StateDiagramModel& model, const text::Trivia& trivia);

}  // namespace diagram::statediag
