#pragma once

#include "layout/engines/layered_data.hpp"
#include "layout/layout_input.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

namespace layout {

// The layered layout's report on one input, laid out by the input's edge
// list, with the input's label sizes and directions in the input's code.
LayeredData layered_data_from_answer(const lumaret::layout::LayeredOutput& answer, const LayoutInput& input);

// The per-node maps (kept for ranked ids only), the domains, the frames and
// the node boxes; data's node_ranks is filled already.
void fill_layered_details(const lumaret::layout::LayeredOutput& answer, LayeredData& data);

}  // namespace layout
