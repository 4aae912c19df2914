#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"

namespace app::model_bridge {

struct DiagramImportSummary {
    ImportNameMap element_id_by_name;                // node or subgraph name -> element id
    std::unordered_set<std::string> removed_element_ids;
    std::vector<std::string> relationship_id_by_edge;  // per graph edge; empty when none was made
    std::int32_t elements_created = 0;
    std::int32_t elements_removed = 0;
    std::int32_t elements_updated = 0;
    std::int32_t relationships_created = 0;
};

// Updates one view so that it matches the graph: nodes and subgraphs are
// matched to elements by "import_name"; Flow and Composition relationships
// are rebuilt with the ids they had. With Mermaid extras their style
// statements are carried over too. A missing view gives an empty summary.
DiagramImportSummary diagram_to_model(const diagram::DiagramGraph& graph, model::CanonicalDocument& document,
                                      const std::string& view_id, std::uint64_t clock_ms, std::mt19937& random,
                                      const diagram::parser::flowchart::FlowchartExtras* extras, const std::vector<std::string>& order_names,
                                      const std::vector<std::string>& taken_ids);

// "is_structural", the node detail and the node style; whether anything changed.
bool write_node_properties(model::Element& element, const diagram::DiagramNode& node);
// The group keys of a subgraph; whether anything changed.
bool write_subgraph_properties(model::Element& element, const diagram::DiagramSubgraph& subgraph);
// Removes the elements from the document and from the view's list and layout.
void remove_view_elements(model::CanonicalDocument& document, model::View& view,
                          const std::unordered_set<std::string>& ids);

// The text an imported node is named by: empty for structural nodes other
// than label anchors and jump targets, else the label when it is given (or
// the node has media or activity data), else the node's name.
std::string imported_node_text(const diagram::DiagramNode& node);

}  // namespace app::model_bridge
