#pragma once

// Writes a state model back as Mermaid "stateDiagram-v2" statements, keyed
// as the Mermaid state reader keys them, with notes for what Mermaid cannot
// say.

#include "diagram/statediag/state_model.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <vector>

namespace diagram::statediag {

text::TextDocument build_mermaid_state_text(const StateDiagramModel& model, const text::Trivia& trivia);

// Note indices with every note after the note it hangs on.
std::vector<std::size_t> notes_in_chain_order(const StateDiagramModel& model);
// The state a note stands against, following its anchors; empty for a chain
// longer than the note list.
std::string note_target_state_id(const StateDiagramModel& model, std::size_t index);

}  // namespace diagram::statediag
