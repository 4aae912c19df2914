/*
 * Swaps the nine C4 tables of two layout results without copying and leaves their geometry alone;
 * a table missing from this list would stay with its geometry when the others are set aside.
 */
#include "app/rebuild/c4_scene.hpp"

namespace app::detail {

void swap_c4_tables(diagram::layout::LayoutResult& a, diagram::layout::LayoutResult& b) noexcept {
    using std::swap;
    swap(a.c4_element_layouts, b.c4_element_layouts);
    swap(a.c4_boundary_layouts, b.c4_boundary_layouts);
    swap(a.c4_relationship_labels, b.c4_relationship_labels);
    swap(a.c4_edge_of_relationship, b.c4_edge_of_relationship);
    swap(a.c4_boundary_parent, b.c4_boundary_parent);
    swap(a.c4_element_parent, b.c4_element_parent);
    swap(a.c4_boundary_elements, b.c4_boundary_elements);
    swap(a.c4_boundary_children, b.c4_boundary_children);
    swap(a.c4_deployment_depth, b.c4_deployment_depth);
}

}  // namespace app::detail
