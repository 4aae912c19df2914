#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/bridge/flow_layout.hpp"
#include "model/edits/edge_relation_index.hpp"
#include "model/fields/resolved_view.hpp"


namespace app::model_bridge {

struct FlowDiagramBuild {
    diagram::DiagramGraph graph;
    diagram::layout::LayoutOverrides overrides;
    ImportNameMap element_of_name;  // node or subgraph name -> element id
    EdgeRelationIndex edge_index;
};

// Natural size of a media source, when known.
using ImageSizeLookup = std::function<std::optional<glm::vec2>(const std::string& source)>;

// The view as a diagram graph with its stored layout. Without collapsed
// names the view's own collapsed groups are used.
FlowDiagramBuild view_to_diagram(const model::ResolvedView& view,
                                 const std::unordered_set<std::string>* collapsed_names,
                                 const ImageSizeLookup& image_size);

struct CollapseMap {
    std::unordered_set<std::string> collapsed;
    std::unordered_map<std::string, std::string> hidden_by;  // element -> outermost collapsed group
    std::unordered_map<std::string, std::int32_t> member_count;
};

std::unordered_set<std::string> element_ids_with_import_names(const model::ResolvedView& view,
                                                              const std::unordered_set<std::string>& names);
CollapseMap compute_collapse_map(const std::vector<const model::Relationship*>& relationships,
                                 std::unordered_set<std::string> collapsed);
std::unordered_map<std::string_view, const model::Element*> element_index_by_id(
    const std::vector<const model::Element*>& elements);

}  // namespace app::model_bridge
