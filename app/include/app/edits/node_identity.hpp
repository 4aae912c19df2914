#pragma once

// Canvas node ids and the model elements they show, both ways, and where a
// node was laid out.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_state.hpp"
#include "diagram/layout/node_box.hpp"

namespace app {

// A "__note_" id names the document element after the prefix, whatever the
// map holds; other ids are looked up in the map, when there is one.
const std::string* find_node_element(const AppState& app, const model_bridge::ImportNameMap* node_elements,
                                     std::string_view node_id);
// The pointer stays valid until the diagram state is rebuilt or the
// document's elements change.
// The graph that draws the node and the node's id in it: for a mixed view,
// the part a part node id names. No graph for an id no part holds.
struct GraphNodeRef {
    const FlowchartState* state = nullptr;
    std::string_view node_id;
};
GraphNodeRef graph_node_ref(const DiagramState& state, std::string_view node_id);

const std::string* element_ref_for_node(const AppState& app, std::string_view node_id);
std::optional<std::string> element_id_for_node(const AppState& app, std::string_view node_id);
bool node_has_element(const AppState& app, std::string_view node_id);
// The first node, in graph order (nodes, then groups), that shows the element.
std::optional<std::string> node_id_for_element(const AppState& app, std::string_view element_id);

std::optional<diagram::layout::NodeBox> graph_node_box(const FlowchartState& state, std::string_view node_id);
std::optional<diagram::layout::NodeBox> laid_out_node_box(const DiagramState& state, std::string_view node_id);

}  // namespace app
