#pragma once

// The user's node positions and sizes of a diagram as the compact JSON text
// a local-history version keeps beside the document's text:
//   {"positions":{"A":[10.0,20.0]},"sizes":{"A":[120.0,40.0]}}
// and the moves of such overrides in and out of the diagram's render state.

#include <string>

#include "app/edits/diagram_state.hpp"
#include "diagram/interaction/generic_overrides.hpp"

namespace app::local_history {

// Keys in byte order, each coordinate as its double's shortest text. A node
// with a coordinate that is not finite is left out; invalid UTF-8 in a node
// id becomes U+FFFD. No entries give the empty string, not "{}".
std::string overrides_to_json(const diagram::interaction::GenericOverrides& overrides);

// Never throws. Empty text, a top level that is not an object and entries
// that are not pairs give nothing, silently. A pair holding null (or a
// number out of float range) loses that entry only; a parse error or a pair
// holding a string, array or object loses the whole text. Either loss is
// logged as a warning.
diagram::interaction::GenericOverrides overrides_from_json(const std::string& text);

// The overrides of a graph-based state by node and framed subgraph name,
// with its changed flag; empty (not changed) for any other state. Throws
// std::bad_variant_access on a valueless state.
diagram::interaction::GenericOverrides overrides_of(const DiagramState& state);
std::string overrides_json_of(const DiagramState& state);

// Replaces the positions and sizes of a graph-based state by the given ones
// (names the graph does not hold drop out) and takes over their changed
// flag; edge waypoints and pins stay. Does nothing to other states; throws
// std::bad_variant_access on a valueless one.
void set_overrides(DiagramState& state, const diagram::interaction::GenericOverrides& overrides);

}  // namespace app::local_history
