#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

// Member element id to group element id; the first Composition from a group
// element in the view's relationship order wins.
using GroupParentMap = std::unordered_map<std::string, std::string>;

GroupParentMap collect_group_parents(const model::CanonicalDocument& document, const model::View& view);

// Each group followed depth first by its members (members that the list does
// not list a group for stay where they are). With keep_leading_members a
// memberless id met before its group is placed where it stands.
std::vector<std::string> order_ids_by_group(const std::vector<std::string>& ids, const GroupParentMap& parents,
                                            bool keep_leading_members);

// The view's element ids in group order; notes placed beside a group (with
// a "note_side") are not counted as its members.
std::vector<std::string> group_ordered_element_ids(const model::CanonicalDocument& document,
                                                   const model::View& view, bool keep_leading_members);

// Import names of the shown groups whose shape data sets "view" to "collapsed".
std::unordered_set<std::string> collapsed_group_import_names(const model::ResolvedView& view);

// Stable sort of element_ids by first position in the reading order; ids the
// order does not name go last.
void order_view_elements(model::View& view, const std::vector<std::string>& reading_order);

}  // namespace app
