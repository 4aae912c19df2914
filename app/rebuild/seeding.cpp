/*
 * Carries positions, sizes and stacking order from stored or earlier layouts over to a freshly
 * built graph. Seeding gives new nodes a place beside those already positioned, stored geometry
 * overwrites boxes entry by entry, and the z-order pass works on boxes that exist by then. Graph
 * items and model elements meet through their names: an import name map leads from name to
 * element, and the index of node ids leads from name to node.
 */
#include "app/rebuild/seeding.hpp"

#include <unordered_set>
#include <vector>

#include "layout/routing/new_node_placement.hpp"

namespace app::detail {

// A node that shares its name with a subgraph only stands in for it, so seeding and indexing pass
// it over. Unnamed nodes do not count as replaced.
bool replaced_by_subgraph(const diagram::DiagramGraph& graph, const diagram::DiagramNode& node) {
    return !node.name.empty() && graph.has_subgraph_named(node.name);
}

void seed_new_nodes(const diagram::DiagramGraph& graph, const diagram::DiagramGraph& previous,
                    const SeedCallbacks& callbacks, float gap) {
    // Views into the names held by the previous graph, which therefore has to stay unchanged
    // during the call.
    std::unordered_set<std::string_view> known_keys;
    for (const diagram::DiagramNode& node : previous.nodes) {
        if (!replaced_by_subgraph(previous, node)) known_keys.insert(node.name);
    }
    if (known_keys.empty()) return;

    diagram::layout::PlacementRequest request;
    request.gap = gap;
    std::unordered_map<std::uint32_t, std::int32_t> item_of_node;
    std::vector<const diagram::DiagramNode*> node_of_item;
    bool any_new = false;
    bool any_anchor = false;
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (replaced_by_subgraph(graph, node)) continue;
        const std::optional<glm::vec2> position = callbacks.known_position(node);
        // A node the previous graph already had is not new, even without a known position. It
        // becomes neither an anchor nor a node to place. For example, with A positioned, B known
        // but unpositioned and C new, A is item 0, C is item 1 and B is left out.
        if (!position && known_keys.contains(node.name)) continue;
        diagram::layout::PlacementNode item;
        item.has_position = position.has_value();
        if (position) item.position = *position;
        item.size = callbacks.known_size(node).value_or(glm::vec2(0.0f, 0.0f));
        any_new = any_new || !position;
        any_anchor = any_anchor || position.has_value();
        // Links refer to items by index, so the index is taken before the item is appended. A
        // repeated node id keeps its first item.
        item_of_node.try_emplace(node.id, static_cast<std::int32_t>(request.nodes.size()));
        request.nodes.push_back(item);
        node_of_item.push_back(&node);
    }
    // New nodes are placed beside what is known; with nothing known the
    // engine places them.
    if (!any_new || !any_anchor) return;
    // Edges with an end outside the items are dropped. In the example above, A to C becomes the
    // link (0, 1) and B to C vanishes.
    for (const diagram::DiagramEdge& edge : graph.edges) {
        const auto from = item_of_node.find(edge.from);
        const auto to = item_of_node.find(edge.to);
        if (from != item_of_node.end() && to != item_of_node.end()) request.links.emplace_back(from->second, to->second);
    }
    const std::unordered_map<std::int32_t, glm::vec2> placed = diagram::layout::place_new_nodes(request);
    // Item order, so that the setter sees the nodes as the graph lists them.
    for (std::size_t item = 0; item < node_of_item.size(); ++item) {
        const auto found = placed.find(static_cast<std::int32_t>(item));
        if (found != placed.end()) callbacks.set_position(*node_of_item[item], found->second);
    }
}

void index_nodes_by_key(NodeIdsByKey& node_ids, const diagram::DiagramGraph& graph) {
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.name.empty() || replaced_by_subgraph(graph, node)) continue;
        node_ids[node.name] = node.id;
    }
}

// When several keys lead to one element, the smallest key that has a node wins, so the result does
// not depend on the map's iteration order. With keys "b" and "a" for the same element, the node of
// "a" is kept.
ElementNodeMap node_ids_by_element(const model_bridge::ImportNameMap& element_keys, const NodeIdsByKey& node_ids) {
    ElementNodeMap by_element;
    std::unordered_map<std::string_view, std::string_view> key_of;  // element to the key it came from
    for (const auto& [key, element_id] : element_keys) {
        const auto node = node_ids.find(key);
        if (node == node_ids.end()) continue;
        const auto [taken, fresh] = key_of.try_emplace(element_id, key);
        if (!fresh && !(key < taken->second)) continue;
        taken->second = key;
        by_element.insert_or_assign(element_id, node->second);
    }
    return by_element;
}

namespace {

// An entry without a position counts as absent, even if it holds a size or a z-order.
const model::NodeLayout* stored_entry(const model_bridge::ImportNameMap& element_keys, const model::ViewLayout& layout,
                                      std::string_view key) {
    const auto element = element_keys.find(key);
    if (element == element_keys.end()) return nullptr;
    const auto entry = layout.nodes.find(element->second);
    return entry != layout.nodes.end() && entry->second.has_position ? &entry->second : nullptr;
}

bool has_content(const diagram::DiagramGraph& graph, const diagram::DiagramSubgraph& subgraph) {
    if (!subgraph.members.empty()) return true;
    for (const diagram::DiagramSubgraph& other : graph.subgraphs) {
        if (other.parent_id == subgraph.id && other.id != subgraph.id) return true;
    }
    return false;
}

}  // namespace

void apply_stored_geometry(diagram::layout::LayoutResult& layout, const diagram::DiagramGraph& graph,
                           const model_bridge::ImportNameMap& element_keys, const model::ResolvedView& view) {
    if (view.layout == nullptr) return;
    for (const diagram::DiagramNode& node : graph.nodes) {
        const model::NodeLayout* entry = stored_entry(element_keys, *view.layout, node.name);
        if (entry == nullptr) continue;
        // Creates the box if the layout has none. A width and height of 0 mark a size that was not
        // stored.
        diagram::layout::NodeBox& box = layout.nodes[node.id];
        box.x = entry->x;
        box.y = entry->y;
        box.width = entry->has_size ? entry->w : 0.0f;
        box.height = entry->has_size ? entry->h : 0.0f;
        box.z_order = entry->z_order;
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.name.empty()) continue;
        const model::NodeLayout* entry = stored_entry(element_keys, *view.layout, subgraph.name);
        if (entry == nullptr) continue;
        // A stored size makes the entry a box; a bare position does not cut
        // a frame loose from its members.
        if (subgraph.is_framed() && has_content(graph, subgraph) && !entry->has_size) continue;
        layout.subgraph_boxes[subgraph.id] = ui2::Rect{entry->x, entry->y, entry->has_size ? entry->w : 0.0f,
                                                       entry->has_size ? entry->h : 0.0f};
    }
}

void restore_node_z_order(diagram::layout::NodeBoxMap& nodes, const model::ResolvedView& view,
                          const NodeIdsByKey& node_ids, const ElementKeyFn& key_of) {
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        const auto id = node_ids.find(key_of(*element));
        if (id == node_ids.end()) continue;
        const auto box = nodes.find(id->second);
        if (box == nodes.end()) continue;
        // An element without a stored entry is reset to 0, whatever z-order its box had before.
        std::int32_t z = 0;
        if (view.layout != nullptr) {
            const auto entry = view.layout->nodes.find(element->id);
            if (entry != view.layout->nodes.end()) z = entry->second.z_order;
        }
        box->second.z_order = z;
    }
}

}  // namespace app::detail
