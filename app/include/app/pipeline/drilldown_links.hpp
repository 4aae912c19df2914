#pragma once

// The drill-down links of a view: rebuilt from the names and targets the
// text gives, and looked up for a node of the view.

#include <map>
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

// Replaces the view's links with one per name that names an element of the
// view, in name order. A target is resolved against the document's folder;
// one that is absolute or climbs out of that folder is refused and its name
// returned. A view the document does not hold is left alone.
std::vector<std::string> apply_drilldown_links(model::CanonicalDocument& document, std::string_view view_id,
                                               const std::map<std::string, std::string>& targets,
                                               std::string_view document_path);

}  // namespace app
