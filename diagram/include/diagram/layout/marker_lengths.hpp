#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "diagram/diagram_type.hpp"
#include "diagram/render/edge_markers.hpp"

namespace diagram {
class DiagramGraph;
}
namespace diagram::classdiag {
struct ClassDiagramModel;
struct ClassRelation;
}  // namespace diagram::classdiag
namespace diagram::erdiag {
struct ErDiagramModel;
struct ErRelationship;
}  // namespace diagram::erdiag

// The room edge markers take at route ends, as the routers reserve it.
namespace diagram::layout {

// 8 for class, state and C4 kinds (Mermaid and PlantUML), the default ER
// end marker's length for ER, 11 for every other kind.
float default_arrow_length(DiagramType kind) noexcept;

// The length of a marker of that kind with the default dimensions.
float marker_length_for_kind(render::MarkerKind kind) noexcept;

// The length of the marker at the relation's from end; 0 without one.
float relation_source_marker_length(const classdiag::ClassRelation& relation) noexcept;
// The length of the crow's foot at the relationship's first entity; 0
// without a readable cardinality there.
float relationship_source_marker_length(const erdiag::ErRelationship& relationship) noexcept;

// The graph built from the model holds its edges in relationship order: edge
// i takes the source marker length of relationship i. Extra edges are left
// alone; an ER relationship naming an entity the graph lacks, which made no
// edge, is passed over.
void set_er_source_marker_lengths(const erdiag::ErDiagramModel& model, DiagramGraph& graph) noexcept;
// Each edge listed takes the source marker length of the relation it draws;
// other edges are left alone.
void set_class_source_marker_lengths(const classdiag::ClassDiagramModel& model, DiagramGraph& graph,
                                     const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge) noexcept;

}  // namespace diagram::layout
