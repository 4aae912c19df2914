#pragma once

// Participants grouped the way boxes enclose them: consecutive participants
// that name the same box form one run.

#include "diagram/sequence/sequence_model.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace diagram::sequence {

struct BoxRun {
    const BoxInfo* box = nullptr;  // null when the run names no box, or one that does not exist
    std::string_view box_id;       // the box_id of the run's first participant
    std::size_t first = 0;
    std::size_t last = 0;
    bool in_box = false;  // the participants name a box, existing or not
};

// Views and pointers into the model, which must outlive them.
struct BoxRuns {
    std::vector<BoxRun> runs;
    std::vector<const BoxInfo*> empty_boxes;  // boxes no run refers to, in model order
};

// Created participants take no part in runs.
BoxRuns collect_box_runs(const SequenceModel& model);

}  // namespace diagram::sequence
