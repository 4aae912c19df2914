/*
 * Turns an element's kind, position and size into the outline to draw and the rectangle its text
 * may fill, and supplies the line metrics of boundary headers. The outline starts as a rounded
 * rectangle and is then adjusted by kind. The text rectangle is the element's box less the insets
 * from element_text_insets. Except for interfaces, those insets come from the same outline
 * function, so a change to the geometry also moves the text.
 */
#include "diagram/c4/c4_drawing.hpp"

#include <algorithm>

#include "diagram/c4/c4_element_text.hpp"
#include "diagram/layout/class_box.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "ui2/elements/text_placement.hpp"

namespace diagram::c4 {

// Built on a thread's first call and kept for that thread, so later calls measure nothing and need
// no lock. The returned reference must not be used after the thread that asked for it has ended.
const BoundaryHeaderMetrics& default_boundary_header_metrics() {
    thread_local const BoundaryHeaderMetrics metrics = [] {
        const layout::MetricsFn fn = layout::default_metrics_fn();
        BoundaryHeaderMetrics m;
        m.label_line_height = ui2::lines_height(fn(12).measure("", 0, 0.0f).line_box, 1);
        m.type_line_height = ui2::lines_height(fn(12).measure("", 0, 0.0f).line_box, 1);
        m.type_line_top = m.padding + m.label_line_height;
        m.height = m.padding + m.label_line_height + m.type_line_height + m.padding;
        return m;
    }();
    return metrics;
}

bool boundary_is_empty(const C4DiagramModel& model, const C4Boundary& boundary) {
    // In other notations a boundary never counts as empty, whatever the model holds.
    if (model.notation != C4Notation::PlantUml) return false;
    return std::none_of(model.elements.begin(), model.elements.end(),
                        [&](const C4Element& e) { return e.parent == boundary.alias; });
}

namespace {

bool is_database_kind(structure::C4ElementKind k) noexcept {
    using enum structure::C4ElementKind;
    return k == SystemDb || k == SystemDbExt || is_container_db_kind(k) || is_component_db_kind(k) ||
           k == ContainerDbInstance;
}
bool is_queue_kind(structure::C4ElementKind k) noexcept {
    using enum structure::C4ElementKind;
    return k == SystemQueue || k == SystemQueueExt || is_container_queue_kind(k) || is_component_queue_kind(k) ||
           k == ContainerQueueInstance;
}

}  // namespace

// Kinds with a fixed outline return from inside the switch. The rest go on to the person, database
// and queue tests, and a kind that matches none of them keeps the rounded rectangle and corner
// radius set at the start.
NodeShapeGeometry element_shape_geometry(structure::C4ElementKind kind, glm::vec2 p, glm::vec2 size,
                                         const C4ShapeParams& params) {
    NodeShapeGeometry shape;
    shape.box = {p.x, p.y, size.x, size.y};
    shape.outline = ShapeOutline::RoundedRectangle;
    shape.corner_radius = params.corner_radius;
    switch (kind) {
        case structure::C4ElementKind::Interface:  // a small circle at the centre, its label below
            shape.outline = ShapeOutline::Circle;
            shape.corner_radius = 0.0f;
            shape.box = interface_circle_box({p.x, p.y, size.x, size.y}, 1.0f);
            return shape;
        case structure::C4ElementKind::DescriptionComponent:
            shape.outline = ShapeOutline::Rectangle;
            shape.corner_radius = 0.0f;
            return shape;
        case structure::C4ElementKind::UseCase:
            shape.outline = ShapeOutline::Ellipse;
            shape.corner_radius = 0.0f;
            return shape;
        case structure::C4ElementKind::Actor:
            shape.outline = ShapeOutline::None;
            shape.corner_radius = 0.0f;
            return shape;
        default: break;
    }
    if (is_person_kind(kind)) {
        // The body starts below the head and takes the remaining height: with a head of 20, an
        // element 80 high gets a box 60 high that starts at p.y + 20. An element shorter than its
        // head gets height 0 instead of a negative one.
        shape.box = {p.x, p.y + params.person_head, size.x, std::max(size.y - params.person_head, 0.0f)};
    } else if (is_database_kind(kind)) {
        shape.outline = ShapeOutline::Cylinder;
        shape.cap_count = 2;
    } else if (is_queue_kind(kind)) {
        shape.outline = ShapeOutline::HorizontalCylinder;
        shape.cap_count = 2;
        shape.horizontal = 1;
        shape.cap_ratio = params.queue_cap_ratio;
    }
    return shape;
}

ui2::Rect element_text_rect(structure::C4ElementKind kind, glm::vec2 p, glm::vec2 size,
                            const C4ShapeParams& params) {
    const common::TextInsets in = element_text_insets(kind, size, params);
    const ui2::Rect area{p.x + in.left, p.y + in.top, size.x - in.left - in.right, size.y - in.top - in.bottom};
    // Insets that use up the width or height leave no room for text, so the result collapses to a
    // zero-sized rectangle at p. A width of 100 with insets of 60 and 50 would otherwise give a
    // width of -10.
    if (area.width <= 0.0f || area.height <= 0.0f) return {p.x, p.y, 0.0f, 0.0f};
    return area;
}

}  // namespace diagram::c4
