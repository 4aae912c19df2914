#pragma once

// A C4 model as a generic diagram graph: elements as nodes, boundaries as
// framed subgraphs with a node standing for each, relationships as edges,
// notes as note nodes with their attachments. Graph objects are named by
// the alias (or note key) they stand for.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "diagram/c4/c4_model.hpp"
#include "diagram/graph.hpp"

namespace diagram::c4 {

DiagramGraph build_c4_graph(const C4DiagramModel& model);

// A C4-PlantUML boundary that is no element's and no boundary's parent. In
// Mermaid C4 models no boundary is empty in this sense.
bool is_empty_boundary(const C4DiagramModel& model, const C4Boundary& boundary);

// Edge id to the index of the relationship it draws, for a graph made by
// build_c4_graph from the same model.
std::unordered_map<std::uint32_t, std::size_t> edge_relationship_index(const DiagramGraph& graph,
                                                                       const C4DiagramModel& model);

}  // namespace diagram::c4
