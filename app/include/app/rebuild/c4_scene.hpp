#pragma once

// What the C4 renderer reads of a C4 state: its drawn layout with the
// state's text, label and containment tables beside the geometry.

#include "app/edits/diagram_state.hpp"
#include "diagram/layout/layout_result.hpp"

namespace app::detail {

diagram::layout::LayoutResult c4_drawn_layout(const C4State& state);

}  // namespace app::detail
