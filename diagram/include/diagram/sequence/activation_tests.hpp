#pragma once

// Whether a message already says what an activation bar says, and where
// PlantUML autoactivation is in force.

#include "diagram/sequence/sequence_model.hpp"

#include <cstdint>
#include <vector>

namespace diagram::sequence {

// The participant a plain message (no return, no activation marks) targets.
const ParticipantInfo* plain_message_target(const SequenceModel& model, std::int32_t message);
const AutoactivateDirective* autoactivation_at(const SequenceModel& model, std::int32_t message);
bool creation_without_autoactivation(const SequenceModel& model, std::int32_t message);
bool autoactivation_suppressed(const SequenceModel& model, std::int32_t message);
bool autoactivation_activates_target(const SequenceModel& model, std::int32_t message);
// at_end false: the bar's start; true: its end.
bool message_carries_activation(const SequenceModel& model, std::int32_t message, const ActivationInfo& activation,
                                bool at_end, bool plantuml);

// The mark a Mermaid half arrow written receiver first ("B//-+A") carries:
// there "+" starts the sender's bar and "-" ends the receiver's, bars that
// no forward arrow can mark. plain: no mark, written so because the
// sender's id would start another statement ("par x").
enum class ReversedMark : std::uint8_t { none, activate, deactivate, plain };
// One entry per message: how it is written receiver first, if it is.
std::vector<ReversedMark> mermaid_reversed_marks(const SequenceModel& model);
bool carries_reversed_mark(const SequenceModel& model, const std::vector<ReversedMark>& marks, std::int32_t message,
                           const ActivationInfo& activation, bool at_end);

bool introduced_by_creation(const SequenceModel& model, const ParticipantInfo& participant, bool mermaid);

}  // namespace diagram::sequence
