/*
 * Turns a node into the geometry used to draw it and the space it needs. The outline is chosen by
 * precedence: figure elements have none, terminal nodes become circles, a recognised activity
 * stereotype comes next, and the plain shape is the fallback. node_shape_geometry follows that
 * order and adds the box, insets and radii, while node_geometry puts interface elements ahead of
 * it. The remaining methods give the extra height for decorations and the size of shapes that
 * ignore their label.
 */
#include "diagram/node_geometry.hpp"

#include <algorithm>

#include "diagram/render/path_shape_inset.hpp"

namespace diagram {

namespace {

bool draws_figure(std::string_view kind) noexcept {
    return kind == "actor" || kind == "interface" || kind == "circle";
}

OutlineChoice outline_from_shape(model::NodeShape shape) noexcept {
    OutlineChoice choice;
    choice.outline = outline_of_shape(shape);
    if (choice.outline == ShapeOutline::Cylinder) choice.cap_count = 2;
    // Horizontal cylinders carry the same two caps as upright ones; the horizontal flag is what
    // tells them apart later.
    if (choice.outline == ShapeOutline::HorizontalCylinder) {
        choice.cap_count = 2;
        choice.horizontal = 1;
    }
    if (choice.outline == ShapeOutline::Path) choice.path = path_of_shape(shape);
    return choice;
}

}  // namespace

OutlineChoice node_outline(const DiagramNode& node) noexcept {
    if (const ActivityNodeInfo* info = node.activity_info()) {
        // Stereotypes change the outline only for a plain activity node: a role, a list marker or
        // the backward flag sends it to its ordinary shape.
        if (info->role == ActivityRole::None && info->list_marker.empty() && !info->backward) {
            for (const std::string& stereotype : info->stereotypes) {
                // The first stereotype found in the table decides; unknown ones are passed over,
                // and if none is known the node's own shape applies.
                if (const ActivityStereotypeShape* row = activity_stereotype_shape(stereotype)) {
                    OutlineChoice choice;
                    choice.outline = row->outline;
                    choice.path = row->path;
                    return choice;
                }
            }
        }
    }
    return outline_from_shape(node.shape);
}

OutlineChoice DiagramNode::outline() const noexcept {
    OutlineChoice choice;
    // These checks must keep the order used in node_shape_geometry, or the reported outline would
    // differ from the geometry of the same node.
    if (draws_figure(element_kind_text())) {
        choice.outline = ShapeOutline::None;
        return choice;
    }
    if (terminal_kind_of(*this) != TerminalKind::None) {
        choice.outline = ShapeOutline::Circle;
        return choice;
    }
    return node_outline(*this);
}

NodeShapeGeometry node_shape_geometry(const DiagramNode& node, const ui2::Rect& box,
                                      float default_radius) noexcept {
    NodeShapeGeometry g;
    g.box = box;
    if (draws_figure(node.element_kind_text())) {
        g.outline = ShapeOutline::None;
        return g;
    }
    TerminalKind terminal = terminal_kind_of(node);
    if (terminal != TerminalKind::None) {
        float r = terminal_circle_radius(terminal, box);
        g.outline = ShapeOutline::Circle;
        // Replaces the box with a square centred in it, so a wide box does not stretch the circle.
        // For a Stop node in a 40 by 20 box at the origin the radius is 10 and the square starts
        // at (10, 0) with side 20.
        g.box = {box.x + box.width * 0.5f - r, box.y + box.height * 0.5f - r, 2.0f * r, 2.0f * r};
        return g;
    }
    OutlineChoice choice = node_outline(node);
    g.outline = choice.outline;
    g.cap_count = choice.cap_count;
    g.horizontal = choice.horizontal;
    g.path = choice.path;
    switch (choice.outline) {
        case ShapeOutline::Path: g.inset = render::path_shape_inset(choice.path); break;
        case ShapeOutline::RoundedRectangle:
            // A positive radius on the node overrides the caller's default; zero or less means
            // unset.
            g.corner_radius = node.corner_radius > 0.0f ? node.corner_radius : default_radius;
            break;
        case ShapeOutline::Subroutine: g.inset = 8.0f; break;
        case ShapeOutline::DoubleCircle: g.ring_gap = 5.0f; break;
        default: break;
    }
    return g;
}

NodeShapeGeometry node_geometry(const DiagramNode& node, const ui2::Rect& box) noexcept {
    // Tested first because node_shape_geometry gives a node of kind "interface" no outline,
    // whereas here the small centred circle is wanted.
    if (node.is_interface_element()) {
        NodeShapeGeometry g;
        g.outline = ShapeOutline::Circle;
        g.box = interface_circle_box(box, 1.0f);
        return g;
    }
    // With a default radius of 0, a rounded rectangle that sets no radius of its own gets square
    // corners.
    return node_shape_geometry(node, box, 0.0f);
}

DecorationReserve DiagramNode::decoration_reserve() const noexcept {
    DecorationReserve reserve;
    if (!stereotype_line().empty()) reserve.stereotype = 18.0f;
    if (media) {
        const float h = media->height;
        switch (media->form) {
            case IconForm::Square:
            case IconForm::Rounded: reserve.figure = h + 15.0f; break;
            // The factor is the square root of two, so the circle encloses a square of side h. A
            // height of 48 reserves about 82.9 here, against 63 for the square form.
            case IconForm::Circle: reserve.figure = h * 1.4142135f + 15.0f; break;
            case IconForm::Node:
            case IconForm::None: reserve.figure = h; break;
        }
        // The extra gap separates the icon from a visible label, so it is left out when there is
        // no label to show.
        if (media->form != IconForm::Node && media->is_icon && media->show_label && !label.empty()) {
            reserve.figure += 8.0f;
        }
    } else if (is_actor_element()) {
        reserve.figure = 32.0f;
    }
    return reserve;
}

// Returns no value for shapes sized by their label. Bar and ForkJoin are 70 by 10 and turn to 10
// by 70 when the direction in force is horizontal.
std::optional<glm::vec2> DiagramNode::fixed_size(const DiagramGraph& graph) const {
    ShapeSizeRule rule = shape_size_rule(shape);
    if (!rule.fixed) return std::nullopt;
    glm::vec2 size{rule.fixed_width, rule.fixed_height};
    if (!rule.turns_with_direction) return size;

    Direction direction = graph.direction;
    const DiagramSubgraph* at = nullptr;
    // The first subgraph that lists the node as a member starts the walk; from there the nearest
    // one with its own direction wins, and the graph's direction applies if none has one.
    for (const DiagramSubgraph& s : graph.subgraphs) {
        if (std::find(s.members.begin(), s.members.end(), id) != s.members.end()) {
            at = &s;
            break;
        }
    }
    // Parent links may loop: a walk longer than the subgraph count has looped.
    for (std::size_t steps = 0; at != nullptr && steps < graph.subgraphs.size(); ++steps) {
        if (at->direction) {
            direction = *at->direction;
            break;
        }
        at = at->parent_id != 0 ? graph.find_subgraph(at->parent_id) : nullptr;
    }
    if (is_horizontal(direction)) std::swap(size.x, size.y);
    return size;
}

}  // namespace diagram
