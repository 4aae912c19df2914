#include "app/rebuild/c4_scene.hpp"

namespace app::detail {

diagram::render::C4SceneLayout c4_scene_layout(const C4State& state) {
    diagram::render::C4SceneLayout scene;
    scene.element_text = state.element_layouts;
    for (const auto& [alias, header] : state.boundary_layouts) {
        diagram::render::C4BoundaryText& text = scene.boundary_text[alias];
        if (!header.text.lines.empty()) text.description = header.text;
        text.header_height = header.header_height;
    }
    scene.relationship_labels = state.relationship_labels;
    scene.edge_ids = state.edge_of_relationship;
    scene.boundary_parent = state.boundary_parent;
    scene.item_parent = state.element_parent;
    scene.children = state.child_elements;
    scene.child_boundaries = state.child_boundaries;
    for (const auto& [alias, depth] : state.deployment_depth) {
        scene.deployment_depth[alias] = static_cast<std::uint32_t>(depth < 0 ? 0 : depth);
    }
    return scene;
}

}  // namespace app::detail
