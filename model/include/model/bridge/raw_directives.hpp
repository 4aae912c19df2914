#pragma once

#include <vector>

#include "model/fields/resolved_view.hpp"
#include "model/view_trivia.hpp"

namespace app::model_bridge {

// The view's raw directives as they stand; none without a view.
std::vector<model::RawDirective> copy_raw_directives(const model::ResolvedView& view);

}  // namespace app::model_bridge
