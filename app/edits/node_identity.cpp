/*
 * Translates between the names of drawn nodes and the ids of model elements, and finds a node's
 * laid-out box. A name is first resolved to the graph it belongs to: in a mixed diagram it splits
 * into a part and a node within that part, elsewhere it is used as it stands. The lookups from
 * node to element and to box build on that step, and a separate search goes from element back to
 * node. Pointers handed out refer to strings held by the app state, so they last no longer than
 * those.
 */
#include "app/edits/node_identity.hpp"

#include <algorithm>

#include "app/views/part_ids.hpp"
#include "diagram/classdiag/class_model.hpp"

namespace app {

// A note node carries its element id in its own name, after the prefix, so it needs no map entry;
// it resolves only while the document holds that element. Other nodes go through the map. The note
// test comes first, which lets notes resolve with a null map.
const std::string* find_node_element(const AppState& app, const model_bridge::ImportNameMap* node_elements,
                                     std::string_view node_id) {
    if (diagram::classdiag::is_note_node_id(node_id)) {
        if (!app.canonical.document) return nullptr;
        const std::string_view element_id = node_id.substr(diagram::classdiag::kNoteNodePrefix.size());
        const model::Element* element = app.canonical.document->find_element(element_id);
        return element != nullptr ? &element->id : nullptr;
    }
    if (node_elements == nullptr) return nullptr;
    const auto found = node_elements->find(node_id);
    return found != node_elements->end() ? &found->second : nullptr;
}

// A name that does not split, or a part that is not there, gives an empty reference. A diagram
// without a graph gives a null state but keeps the name, which element_ref_for_node still needs
// for notes.
GraphNodeRef graph_node_ref(const DiagramState& state, std::string_view node_id) {
    if (const auto* mixed = std::get_if<MixedState>(&state)) {
        const std::optional<PartNodeId> split = split_part_node_id(node_id);
        if (!split) return {};
        const MixedPart* part = find_mixed_part(*mixed, split->part_id);
        if (part == nullptr) return {};
        return {graph_state_part(part->state), split->node_id};
    }
    return {graph_state_part(state), node_id};
}

const std::string* element_ref_for_node(const AppState& app, std::string_view node_id) {
    const GraphNodeRef ref = graph_node_ref(app.diagram_state, node_id);
    return find_node_element(app, ref.state != nullptr ? &ref.state->node_elements : nullptr, ref.node_id);
}

// Returns a copy, for callers that keep the id while the document or the diagram changes.
std::optional<std::string> element_id_for_node(const AppState& app, std::string_view node_id) {
    const std::string* id = element_ref_for_node(app, node_id);
    if (id == nullptr) return std::nullopt;
    return *id;
}

bool node_has_element(const AppState& app, std::string_view node_id) {
    return element_ref_for_node(app, node_id) != nullptr;
}

// Several names can stand for one element. Drawn nodes are tried first, then subgraphs, each in
// graph order, so a name that can be seen on screen wins over one that is merely in the map.
std::optional<std::string> node_id_for_element(const AppState& app, std::string_view element_id) {
    const auto* flowchart = graph_state_part(app.diagram_state);
    if (flowchart == nullptr) return std::nullopt;
    const auto shows = [&](const std::string& name) {
        const auto found = flowchart->node_elements.find(name);
        return found != flowchart->node_elements.end() && found->second == element_id;
    };
    for (const diagram::DiagramNode& node : flowchart->graph.nodes) {
        if (shows(node.name)) return node.name;
    }
    for (const diagram::DiagramSubgraph& group : flowchart->graph.subgraphs) {
        if (shows(group.name)) return group.name;
    }
    // Names the graph does not draw: the smallest, so the answer stays put.
    const std::string* smallest = nullptr;
    for (const auto& [name, id] : flowchart->node_elements) {
        if (id == element_id && (smallest == nullptr || name < *smallest)) smallest = &name;
    }
    if (smallest == nullptr) return std::nullopt;
    return *smallest;
}

// Goes from name to node number to box, since the layout is keyed by number. Empty when the graph
// lacks the node or the layout has no box for it.
std::optional<diagram::layout::NodeBox> graph_node_box(const FlowchartState& state, std::string_view node_id) {
    const diagram::DiagramNode* node = state.graph.find_node_by_name(node_id);
    if (node == nullptr) return std::nullopt;
    const auto box = state.layout.nodes.find(node->id);
    if (box == state.layout.nodes.end()) return std::nullopt;
    return box->second;
}

std::optional<diagram::layout::NodeBox> laid_out_node_box(const DiagramState& state, std::string_view node_id) {
    const GraphNodeRef ref = graph_node_ref(state, node_id);
    if (ref.state != nullptr) return graph_node_box(*ref.state, ref.node_id);
    return std::nullopt;
}

}  // namespace app
