#pragma once

// What the C4 renderer reads of a C4 state's tables.

#include "app/edits/diagram_state.hpp"
#include "diagram/render/c4_render.hpp"

namespace app::detail {

diagram::render::C4SceneLayout c4_scene_layout(const C4State& state);

}  // namespace app::detail
