#pragma once

// Moving elements by their move handles, kept inside their parent.

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// The rectangle a child's position is expressed in.
struct ContainerRect {
    glm::vec2 origin{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
};

// Per axis: 0 below zero, else at most container - child, and 0 when the child
// does not fit.
glm::vec2 clamp_move_position(glm::vec2 position, glm::vec2 child_size, glm::vec2 container_size);

// The element's laid-out rect, or the viewport for id 0 or a missing element.
ContainerRect container_rect(const UIContext& ctx, ElementId id);

// Sets the element's parent-relative position, clamped into its parent (or the
// viewport), and brings the layout up to date at once. Popups are refused with
// a warning; an unknown id is ignored.
void apply_element_move(UIContext& ctx, ElementId id, glm::vec2 position);

}  // namespace ui2
