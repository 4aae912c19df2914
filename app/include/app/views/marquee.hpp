#pragma once

// What a rubber band selects, and the node a connect drag would end on.

#include <optional>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/views/view_behavior.hpp"
#include "diagram/render/viewport.hpp"

namespace app {

// Corners ordered component by component, in canvas units. Nodes are
// selected when they touch the band, containers only when inside it.
std::unordered_set<std::string> compute_marquee_hits(const AppState& app, const IDiagramViewBehavior& behavior,
                                                     glm::vec2 min, glm::vec2 max);

// A non-lane subgraph of that name in the active graph.
bool is_container_subgraph(const AppState& app, std::string_view name);

// The node under the screen point other than the connect drag's source.
std::optional<std::string> connect_target_under_pointer(AppState& app, glm::vec2 screen,
                                                        const diagram::render::RenderViewport& viewport);

}  // namespace app
