#pragma once

// Looking up the element and the drill-down link behind a node of a view.

#include <string>
#include <string_view>
#include <vector>

#include "model/canonical_document.hpp"

namespace app {

// The element with a matching "import_name", else the first, in view order,
// with the name; empty when none matches.
std::string find_view_element_by_name(const model::View& view, const model::CanonicalDocument& document,
                                      std::string_view name);
// The first link of the element; null when it has none.
const model::ViewDrilldown* find_drilldown_link(const std::vector<model::ViewDrilldown>& links,
                                                std::string_view element_id);

}  // namespace app
