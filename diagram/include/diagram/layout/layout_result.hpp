#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/geometry/bounds.hpp"
#include "diagram/layout/c4_layout_tables.hpp"
#include "diagram/layout/label_lines.hpp"
#include "diagram/layout/layered_structure.hpp"
#include "diagram/layout/node_box.hpp"
#include "ui2/rect.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

namespace statediag {
struct TransitionLabelMeasure;
struct PlacedLabel;
}  // namespace statediag

using NodeBoxMap = std::unordered_map<std::uint32_t, NodeBox>;
using NodeIdSet = std::unordered_set<std::uint32_t>;
using RoutePoints = std::vector<glm::vec2>;

// A laid-out diagram keyed by the graph's ids.
struct LayoutResult {
    std::unordered_map<std::uint32_t, NodeBox> nodes;
    std::unordered_map<std::uint32_t, std::vector<glm::vec2>> edge_routes;
    std::unordered_map<std::uint32_t, ui2::Rect> subgraph_boxes;
    bool laid_out = false;
    std::optional<AppliedSpacing> applied_spacing;
    std::optional<LayeredStructure> layered;  // left by a layered engine
    // Plain node labels wrapped at the text width of their boxes, for drawing.
    std::unordered_map<std::uint32_t, LabelLines> node_labels;

    // C4 diagrams: texts for drawing, keyed by alias or edge id, and where
    // every element and boundary sits. The empty alias is the top level.
    c4::C4ElementLayoutTable c4_element_layouts;
    c4::C4BoundaryLayoutTable c4_boundary_layouts;
    std::unordered_map<std::uint32_t, diagram::c4::C4RelationshipLabel> c4_relationship_labels;
    std::vector<std::uint32_t> c4_edge_of_relationship;  // by relationship index; 0: no edge
    std::unordered_map<std::string, std::string> c4_boundary_parent;
    std::unordered_map<std::string, std::string> c4_element_parent;
    std::unordered_map<std::string, std::vector<std::string>> c4_boundary_elements;  // model order
    std::unordered_map<std::string, std::vector<std::string>> c4_boundary_children;  // model order
    std::unordered_map<std::string, std::int32_t> c4_deployment_depth;               // deployment nodes only
    std::unordered_map<std::string, std::uint32_t> node_ids_by_name;                 // nodes that are no subgraph
    std::unordered_map<std::string, std::uint32_t> subgraph_ids_by_name;             // named subgraphs
    std::unordered_map<std::uint32_t, std::uint32_t> relationship_of_edge;           // edge id to relationship index
    // ER diagrams: the type, name, keys and comment column widths of each
    // entity's table, by entity name.
    std::unordered_map<std::string, std::array<float, 4>> er_column_widths;
    bool engine_used = false;     // the positions came from a layout engine
    bool engine_pending = false;  // the engine's layout is not ready yet

    // Empties the node boxes, their labels and the routes; the rest stays.
    void clear_geometry() {
        nodes.clear();
        node_labels.clear();
        edge_routes.clear();
    }

    // Over every node and subgraph box; empty without any.
    geometry::Bounds box_bounds() const;
    // Over every box and route point; all zero when the result holds no box
    // and no route, empty when its routes hold no point.
    geometry::Bounds content_bounds() const;
    // content_bounds (when it has an area) with the extra boxes and the
    // labels' boxes; all zero when nothing remains.
    geometry::Bounds bounds_with_extras(std::span<const ui2::Rect> extra_boxes,
                                        std::span<const statediag::PlacedLabel> labels) const;

    // A placed label at the middle of each measured edge's route (two points
    // or more): right of a vertical segment, above a horizontal one. out is
    // cleared first.
    void place_transition_labels(std::span<const statediag::TransitionLabelMeasure> measures,
                                 std::vector<statediag::PlacedLabel>& out) const;
};

// (x, y, width, height) over the node and subgraph boxes; routes do not
// count. Nothing when there are no boxes.
std::optional<ui2::Rect> content_rect(const LayoutResult& result);
// Over the boxes of the listed nodes; ids without a box are left out.
geometry::Bounds node_ids_bounds(std::span<const std::uint32_t> ids, const LayoutResult& result);
// The box of every named node that has one, less the excluded names.
std::unordered_map<std::string, ui2::Rect> collect_node_boxes_by_id(
    const std::unordered_map<std::string, std::uint32_t>& ids, const LayoutResult& result,
    const std::unordered_set<std::string>& excluded);
// Grows the box, each side in turn, to reach margin past the bounds where
// they stick out of it by more than tolerance. True when it changed.
bool grow_box_to_contain(ui2::Rect& box, const geometry::Bounds& bounds, float margin, float tolerance);

}  // namespace diagram::layout
