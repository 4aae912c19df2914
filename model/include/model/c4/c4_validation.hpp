#pragma once

#include <string>

#include "model/fields/resolved_view.hpp"

namespace model {

// The first C4 rule the view's elements break, or the empty text (also for
// views that are not C4 views). With the view as it was before the change,
// elements that already broke a level rule and did not change are tolerated.
std::string check_c4_elements(const ResolvedView& view, const ResolvedView* previous);

}  // namespace model
