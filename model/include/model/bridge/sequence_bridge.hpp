#pragma once

// Sequence diagrams to the sequence payload of a view and back. The payload
// holds everything a sequence diagram says; enumerated values are stored as
// words.

#include "diagram/sequence/sequence_model.hpp"
#include "model/sequence_content.hpp"

#include <string>
#include <vector>

namespace app::model_bridge {

// A complete new payload; references and positions are copied unchecked.
model::ViewContent sequence_diagram_to_model(const diagram::sequence::SequenceModel& state);

model::SequenceParticipant participant_to_model(const diagram::sequence::ParticipantInfo& participant);
void append_participants_to_model(const diagram::sequence::SequenceModel& state, model::ViewContent& content);
model::SequenceMessage message_to_model(const diagram::sequence::MessageInfo& message);
void append_messages_to_model(const diagram::sequence::SequenceModel& state, model::ViewContent& content);
// Dividers, delays, refs, spacers, autonumber and autoactivate directives.
void sequence_extras_to_model(const diagram::sequence::SequenceModel& state, model::ViewContent& content);

// The finished model of a payload. Unknown words read as defaults; metadata
// with an unknown keyword and autonumber directives of an unknown kind are
// dropped (check_sequence_content lists them).
diagram::sequence::SequenceModel sequence_model_to_diagram(const model::ViewContent& content);

diagram::sequence::ParticipantInfo participant_from_model(const model::SequenceParticipant& participant);
void append_participants_from_model(const model::ViewContent& content, diagram::sequence::SequenceModel& state);
diagram::sequence::MessageInfo message_from_model(const model::SequenceMessage& message);
void append_messages_from_model(const model::ViewContent& content, diagram::sequence::SequenceModel& state);
void sequence_extras_from_model(const model::ViewContent& content, diagram::sequence::SequenceModel& state);

// One warning per entry that sequence_model_to_diagram would drop:
// autonumber directives first, then participant metadata.
std::vector<std::string> check_sequence_content(const model::ViewContent& content);

}  // namespace app::model_bridge
