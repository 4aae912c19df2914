/*
 * Supplies the basic behaviour of the layout types: a size computed from node boxes, an output
 * that carries only a status, and an engine that reports completion without placing nodes.
 */
#include "layout/engines/layout_engine.hpp"

#include "diagram/geometry/bounds.hpp"

namespace layout {

glm::vec2 LayoutOutput::content_size() const {
    if (nodes.empty()) return {0.0f, 0.0f};
    diagram::geometry::Bounds bounds;
    // The result is an extent, not a far corner: boxes spanning x 50 to 150 give a width of 100.
    for (const auto& [id, box] : nodes) bounds.include_rect(box.position, box.size);
    return {bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y};
}

LayoutOutput LayoutOutput::empty(LayoutStatus status) {
    LayoutOutput output;
    output.status = status;
    return output;
}

EngineFlags ILayoutEngine::layout_flags() const { return {0, 0}; }

LayoutOutput NullLayoutEngine::layout(const LayoutInput&, const NodeOverrideMap&) const {
    return LayoutOutput::empty(LayoutStatus::complete);
}

}  // namespace layout
