#pragma once

// The description of a composite state shown over its frame's title tab
// while the pointer rests there.

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct FrameHit {
    std::string_view description;  // into the state record
    ui2::Rect tab;                 // diagram units
    bool found = false;
};

// The first composite state with a description, in record order, whose
// title tab holds the point (bounds included).
FrameHit state_frame_hit_at(const StateDiagramState& state, glm::vec2 point);
// A state diagram, or the state-diagram parts of a mixed view in part order.
FrameHit frame_hit_at(const AppState& app, glm::vec2 point);

// The tip element "frame_tip" under the parent, inactive, with a tooltip.
void build_frame_tooltip(ui2::UIContext& ui, std::uint32_t parent);
// Shows the tip over the hovered tab, or hides it; writes the element only
// when something changed. point is in diagram units; origin is the pixel
// position the view's offset is measured from.
void update_frame_tooltip(AppState& app, ui2::UIContext& ui, bool show, const diagram::render::RenderViewport& view,
                          glm::vec2 point, glm::vec2 origin);

}  // namespace app
