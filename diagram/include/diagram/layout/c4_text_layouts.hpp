#pragma once

// The measured C4 texts moved out of the placement tables into the tables
// that drawing reads, and kept while their inputs stay the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/c4_layout_tables.hpp"
#include "diagram/layout/node_box.hpp"
#include "diagram/layout/text_metrics.hpp"

namespace diagram::layout::c4 {

// Moves the texts of every placed element (first of an alias) and of every
// boundary header with text; the placement boxes stay.
void move_text_layouts(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model,
                       const MetricsFn& metrics, C4ElementLayoutTable& element_layouts,
                       C4BoundaryLayoutTable& boundary_layouts);

// Lays every element with a non-empty node box out again at that box's size,
// unless its entry was made from the same size, texts, style and font.
void refresh_element_layouts(const std::unordered_map<std::uint32_t, NodeBox>& node_boxes,
                             const std::unordered_map<std::string, std::uint32_t>& node_ids_by_name,
                             const diagram::c4::C4DiagramModel& model, const diagram::c4::C4LayoutConfig& config,
                             const MetricsFn& metrics, C4ElementLayoutTable& element_layouts);

// The label of each edge's relationship, for indices below the count.
void copy_labels_by_edge(const std::unordered_map<std::uint32_t, std::uint32_t>& relationship_of_edge,
                         const diagram::c4::C4RelationshipLabel* labels, std::size_t count,
                         std::unordered_map<std::uint32_t, diagram::c4::C4RelationshipLabel>& out);

}  // namespace diagram::layout::c4
