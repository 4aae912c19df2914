#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/entry/layout_run.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The compound layout graph of one component. Nodes get decimal layout ids in
// input order; cluster groups (crossing value 1) become compound nodes.
namespace lumaret::layout {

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
