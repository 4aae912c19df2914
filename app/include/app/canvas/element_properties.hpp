#pragma once

// Asking for the properties form of what the canvas shows. The form itself
// picks the request up from the canvas edit requests; these only check that
// there is an editable model object behind the request and queue it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"

namespace app {

// The model element behind the node when the active document may edit it:
// a model is loaded, the document is not read-only and the element is one
// of the document's own.
std::optional<std::string> editable_node_element(const AppState& app, std::string_view node_id);

// True when the relationship is the document's own and the document may be edited.
bool edge_properties_available(const AppState& app, std::string_view relationship_id);

// Queues the form of the node's element; nothing when it has none.
void open_node_properties(AppState& app, std::string_view node_id, std::int32_t mode,
                          std::optional<glm::vec2> anchor_point);

// The same, answering whether the form was asked for.
bool try_open_node_properties(AppState& app, std::string_view node_id, std::int32_t mode,
                              std::optional<glm::vec2> anchor_point);

// Queues the form of the relationship at the rectangle; false, queuing
// nothing, when the relationship is unknown or may not be edited.
bool open_edge_properties(AppState& app, std::string_view relationship_id, std::int32_t mode, glm::vec4 anchor_rect);

// The selection has an editable target: the selected edge's relationship,
// else the one selected node's element.
bool selection_properties_available(const AppState& app);

}  // namespace app
