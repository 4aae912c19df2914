#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The compound layout graph of one component. Nodes get decimal layout ids in
// input order; cluster groups (crossing value 1) become compound nodes.
namespace lumaret::layout {

// Where a node's size comes from: box sizes first, then the caller's known
// sizes, then 0 x 0 for a group and the default size for anything else.
struct NodeSizeSource {
    const LayeredOptions& options;
    const SizeMap& boxSizes;

    glm::vec2 sizeOf(const std::string& id, bool isGroup) const;
};

// The first leaf below v, following the first child.
std::string firstLeaf(const Graph& graph, const std::string& v);

struct ComponentGraph {
    Graph graph{GraphOptions{true, true, true}};
    IdMap inputToLayout;
    IdMap layoutToInput;
    std::vector<LayoutConstraint> constraints;
};

ComponentGraph buildComponentGraph(const InputGraph& input, const std::vector<std::string>& ids,
                                   const GroupCrossingMap& crossing, const NodeSizeSource& sizes, float nodesep,
                                   float ranksep);

}  // namespace lumaret::layout
