#pragma once

#include "diagram/sequence/sequence_model.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace diagram::sequence {

// An activation a reader opened and has not closed yet.
struct OpenActivation {
    std::int32_t start_msg_idx = -1;
    std::string color;
    std::int32_t start_order = 0;
};

// Per participant id, the open activations, innermost last.
using OpenActivations = std::unordered_map<std::string, std::vector<OpenActivation>>;

// Every open activation, ended at the last message (or its own start when
// later), ordered by start, id and nesting: independent of the map's order.
std::vector<ActivationInfo> close_open_activations(const OpenActivations& open, std::int32_t last_message_index);

// Last step of building a model: drops names that repeat the id, adds a
// participant for every undeclared message end, trims note participant
// lists and computes activation and fragment depths. Idempotent.
void complete_model(SequenceModel& model);

}  // namespace diagram::sequence
