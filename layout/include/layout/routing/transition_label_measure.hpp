#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "diagram/layout/state_labels.hpp"
#include "layout/state/state_layout_config.hpp"

namespace diagram::statediag {
struct StateDiagramModel;
}

namespace diagram::layout::statediag {

// One measure per edge whose transition (by its index in the model) carries
// text, in transition order, then edge id: the label line at size 11 in the
// notation's edge format, and the second text as a label box (none when the
// transition has no second text). out is cleared first.
void measure_transition_labels(const diagram::statediag::StateDiagramModel& model,
                               const std::unordered_map<std::uint32_t, std::size_t>& edge_transition,
                               const StateLayoutConfig& config, std::vector<TransitionLabelMeasure>& out);

}  // namespace diagram::layout::statediag
