#pragma once

// Which elements lie under a point: visibility, clipping by containers and
// scroll viewports, and stacking order.

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/context_services.hpp"

namespace ui2 {

// Ids of the elements containing the point, highest computed_z first.
std::vector<ElementId> hit_test_all(const ElementTreeView& view, glm::vec2 point, bool interactable_only);

// {topmost interactable id, topmost id of any kind}; 0 where nothing was hit.
// At equal z the smaller area wins, then the element visited later.
std::pair<ElementId, ElementId> hit_test_best(const ElementTreeView& view, glm::vec2 point);

}  // namespace ui2
