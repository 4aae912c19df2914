#pragma once

// Whether a message already says what an activation bar says, and where
// PlantUML autoactivation is in force.

#include "diagram/sequence/sequence_model.hpp"

#include <cstdint>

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
bool introduced_by_creation(const SequenceModel& model, const ParticipantInfo& participant, bool mermaid);

}  // namespace diagram::sequence
