#pragma once

#include <string>
#include <unordered_set>

#include "model/canonical_document.hpp"

namespace model {

// Drops the members of a C4 dynamic view's "c4_dynamic_sequence" object that
// are keyed by the relationships; the property goes when nothing is left.
// A value that is not a JSON object stays as it is: the result then says why
// (empty when all went well or there was nothing to do).
std::string drop_c4_sequence_entries(View& view, const std::unordered_set<std::string>& relationship_ids);

}  // namespace model
