#pragma once

// Activation lines that directly follow a message and concern its receiver
// (activate) or sender (deactivate) become the message's own flags.

#include "diagram/sequence/sequence_model.hpp"

namespace diagram::sequence {

// Called once by the PlantUML reader after a whole diagram is read. The
// remaining statements keep consecutive order numbers.
void fold_activations_into_messages(SequenceModel& model);

}  // namespace diagram::sequence
