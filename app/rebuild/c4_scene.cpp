#include "app/rebuild/c4_scene.hpp"

namespace app::detail {

diagram::layout::LayoutResult c4_drawn_layout(const C4State& state) {
    diagram::layout::LayoutResult drawn = state.flowchart.layout;
    drawn.c4_element_layouts = state.element_layouts;
    drawn.c4_boundary_layouts = state.boundary_layouts;
    drawn.c4_relationship_labels = state.relationship_labels;
    drawn.c4_edge_of_relationship = state.edge_of_relationship;
    drawn.c4_boundary_parent = state.boundary_parent;
    drawn.c4_element_parent = state.element_parent;
    drawn.c4_boundary_elements = state.child_elements;
    drawn.c4_boundary_children = state.child_boundaries;
    drawn.c4_deployment_depth = state.deployment_depth;
    return drawn;
}

}  // namespace app::detail
