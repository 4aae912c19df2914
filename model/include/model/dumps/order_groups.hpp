#pragma once

// Order groups of a view: the members of each container or kind of object in
// view order, printed as "O " lines.

#include <string>
#include <vector>

#include "model/dumps/semantic_lines.hpp"

namespace diagram::text {

std::vector<OrderGroup> c4_order_groups(const SemanticContext& context);
std::vector<OrderGroup> class_order_groups(const SemanticContext& context);
// "O nodes", "O subgraphs", "O relations".
std::vector<OrderGroup> node_order_groups(const SemanticContext& context);
std::vector<OrderGroup> order_groups_of_view(const SemanticContext& context);
void append_order_lines(const SemanticContext& context, std::vector<std::string>& lines);

// Element keys of the printed document at the first difference of each
// group between the printed and the reread view.
std::vector<model::TriviaAnchor> order_difference_anchors(const model::CanonicalDocument& printed,
                                                          const std::string& printed_view,
                                                          const model::ResolveScope& scope,
                                                          const model::CanonicalDocument& reread,
                                                          const std::string& reread_view);

}  // namespace diagram::text
