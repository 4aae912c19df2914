#pragma once

#include <string>
#include <string_view>

#include "layout/layout_input.hpp"

// Ids as Graphviz may read them, and the reversible encoding of those it may not.
namespace layout {

// True when the id holds no byte below 32, no backslash and no byte that
// is not part of well-formed UTF-8 (Graphviz copies such bytes raw into its
// JSON, which then cannot be read), and does not begin with "%" (Graphviz
// takes such names for its own anonymous ones and loses them). The empty id
// is safe.
bool is_dot_safe_id(std::string_view id);

// Each byte below 32, "%", "\" and each byte of a malformed UTF-8 sequence
// becomes "%" and two upper-case hex digits; the result is always safe.
std::string escape_graphviz_id(std::string_view id);

// The inverse: "%" and two upper-case hex digits become that byte; anything
// else, lower-case digits included, is copied.
std::string unescape_graphviz_id(std::string_view id);

// The escaped id, behind a "~" when it would begin with "%" or "~": a name
// Graphviz gives back as written. decode_graphviz_name is its inverse.
std::string encode_graphviz_name(std::string_view id);
std::string decode_graphviz_name(std::string_view name);

// Every id of the input passes is_dot_safe_id: nodes, edge ends, groups,
// parents and members, both ids of every pair and rank constraint, and the
// keys of the node index.
bool has_dot_safe_ids(const LayoutInput& input);

// A copy of the input with every id encoded and its node index rebuilt.
LayoutInput escape_input_ids(const LayoutInput& input);

}  // namespace layout
