#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/style/style_definition.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

// Compact JSON of the style, or empty when it declares nothing.
std::string style_json_or_empty(const diagram::StyleDefinition& style);

// Sorted compact JSON object of the shape data pairs, leaving out the
// excluded keys; empty when no pair remains.
std::string shape_data_json(std::string_view data, const std::vector<std::string_view>& excluded_keys);

// "element_css_classes" and "included_css_classes" of one node, subgraph or edge name.
void write_css_class_properties(model::PropertyMap& properties, const diagram::parser::flowchart::FlowchartExtras& extras, std::string_view name);

// The style-statement keys of every element of the view with an import name.
void write_mermaid_node_styles(model::CanonicalDocument& document, const model::View& view,
                               const diagram::parser::flowchart::FlowchartExtras& extras);

// Class definitions, element and edge styles and the view's link style
// defaults of a Mermaid flowchart, after the structural import.
void import_mermaid_styles(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                           const diagram::parser::flowchart::FlowchartExtras& extras, const DiagramImportSummary& summary);

}  // namespace app::model_bridge
