#pragma once

#include "diagram/sequence/sequence_model.hpp"

namespace diagram::sequence {

// Last step of building a model: drops names that repeat the id, adds a
// participant for every undeclared message end, trims note participant
// lists and computes activation and fragment depths. Idempotent.
void complete_model(SequenceModel& model);

}  // namespace diagram::sequence
