#pragma once

// What a freshly rebuilt graph learns from what is already known about its
// view: positions for the nodes that appeared since the last rebuild, nodes
// by key, and the stored geometry and drawing order of the view's layout.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "app/rebuild/view_rebuild.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/string_hash.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::detail {

using NodeIdsByKey = std::unordered_map<std::string, std::uint32_t>;

struct SeedCallbacks {
    std::function<std::optional<glm::vec2>(const diagram::DiagramNode&)> known_position;
    std::function<std::optional<glm::vec2>(const diagram::DiagramNode&)> known_size;
    std::function<void(const diagram::DiagramNode&, glm::vec2)> set_position;
};

// A node stands for a subgraph of its name; seeding and keys pass it over.
bool replaced_by_subgraph(const diagram::DiagramGraph& graph, const diagram::DiagramNode& node);

// Gives the nodes whose keys the previous graph did not have, and that have
// no known position, a place beside their anchored neighbours (the nodes
// with known positions), keeping gap between boxes. Nothing is seeded when
// the previous graph had no node or no node has a known position.
void seed_new_nodes(const diagram::DiagramGraph& graph, const diagram::DiagramGraph& previous,
                    const SeedCallbacks& callbacks, float gap);

// Key to node id for every named node; a later one with the same key wins.
void index_nodes_by_key(NodeIdsByKey& node_ids, const diagram::DiagramGraph& graph);
// Element id to the graph node id that draws it.
using ElementNodeMap = std::unordered_map<std::string, std::uint32_t, diagram::StringHash, std::equal_to<>>;
// Element id to node id for the keys that have a node; of two keys of one
// element the smaller wins.
ElementNodeMap node_ids_by_element(const model_bridge::ImportNameMap& element_keys, const NodeIdsByKey& node_ids);

// The stored positions (and sizes, 0 by 0 without one) of the elements
// behind the graph's nodes and named subgraphs. A framed subgraph with
// members keeps the box its members give it unless a box size is stored.
void apply_stored_geometry(diagram::layout::LayoutResult& layout, const diagram::DiagramGraph& graph,
                           const model_bridge::ImportNameMap& element_keys, const model::ResolvedView& view);

// Every node box of an element of the view takes the element's stored
// drawing order, 0 without a stored entry.
void restore_node_z_order(diagram::layout::NodeBoxMap& nodes, const model::ResolvedView& view,
                          const NodeIdsByKey& node_ids, const ElementKeyFn& key_of);

}  // namespace app::detail
