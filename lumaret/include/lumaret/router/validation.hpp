#pragma once

#include "lumaret/router/records.hpp"

namespace lumaret::router {

// Runs every check over the whole scene and lists every issue in the order
// found; never stops early and never fails.
SceneValidation validate_scene(const Scene& scene);

}  // namespace lumaret::router
