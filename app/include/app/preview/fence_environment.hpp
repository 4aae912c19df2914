#pragma once

// The render and read functions the preview's document-link cards use.
// Both are for the UI thread.

#include <string>

#include "app/markdown/diagram_block.hpp"

namespace app {

struct AppState;

// Builds a native YAML diagram text as a "yaml" fence with the UI text
// measure, under a copy of the environment.
diagram::markdown::CanonicalRenderFn make_canonical_render_fn(const diagram::markdown::BlockLayoutEnv& env);

// Reads a path through the project file provider, and only when the
// document's content boundary allows it. Must not outlive the state.
diagram::markdown::BoundaryReadFn make_boundary_read_fn(AppState& app, std::string document_path);

}  // namespace app
