#pragma once

// How far the drawing of a diagram reaches, for fitting, zooming, scrolling
// and export.

#include <optional>

#include <glm/vec2.hpp>

#include "app/edits/diagram_state.hpp"
#include "diagram/geometry/bounds.hpp"

namespace app {

struct AppState;

// Produced only with a positive width and height.
struct ContentBounds {
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 centre{0.0f, 0.0f};
    glm::vec2 min{0.0f, 0.0f};  // the top-left corner
};

// The drawn extent of a graph-based or mixed state; none for other kinds and
// for an empty layout.
std::optional<diagram::geometry::Bounds> drawing_bounds_of(const DiagramState& state);

// Everything the state draws, its title included (a title the kind does not
// draw itself is placed above the drawing). None for kinds without a
// drawing, an image included.
std::optional<ContentBounds> content_bounds_of(const DiagramState& state, std::string_view title);

// The active document's type behaviour's answer, read-only or not.
std::optional<ContentBounds> active_diagram_content_bounds(const AppState& app);

}  // namespace app
