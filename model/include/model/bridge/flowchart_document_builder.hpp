/*
 * Declares the steps that turn a resolved view into a flowchart document: group membership is
 * worked out against an id set such as view_element_ids returns, while the property readers need
 * just a property map and no view.
 */
#pragma once

// A generic model view as the flowchart document the Mermaid writer prints.

#include "diagram/mermaid/flowchart_document.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace app::model_bridge {

using NodeNameMap = std::unordered_map<std::string, std::string>;

// Group membership in a view.
struct ContainerIndex {
    std::unordered_set<std::string> containers;
    std::unordered_set<std::string> linked;
    // The vector keeps its order and can hold a repeated id, unlike the two sets above, whose
    // iteration order is unspecified.
    std::unordered_map<std::string, std::vector<std::string>> members;
};

std::unordered_set<std::string> view_element_ids(const model::ResolvedView& view);
ContainerIndex build_container_index(const model::ResolvedView& view, const std::unordered_set<std::string>& ids);

diagram::mermaid::AttributePairs shape_data_from_properties(const model::PropertyMap& properties);
std::vector<std::string> css_classes_from_properties(const model::PropertyMap& properties);
void apply_media_properties(diagram::mermaid::FlowchartNode& node, const model::PropertyMap& properties);

// Writes into the caller's document; the names are const, so look them up with find or at, not
// operator[].
void append_flowchart_nodes(const model::ResolvedView& view, const NodeNameMap& names,
                            diagram::mermaid::FlowchartDocument& document);
diagram::mermaid::FlowchartDocument view_to_flowchart_document(const model::ResolvedView& view);

}  // namespace app::model_bridge
