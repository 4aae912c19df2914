#pragma once

// The settings a sequence diagram of a kind is laid out with.

#include "diagram/diagram_type.hpp"
#include "diagram/layout/sequence_layout.hpp"

namespace app::pipeline {

// The thread's regular and bold metrics of the interface font; PlantUML
// labels measured as creole markup.
diagram::layout::seqdiag::SequenceLayoutConfig sequence_layout_config(diagram::DiagramType kind);

}  // namespace app::pipeline
