/*
 * Draws the inner workings of a finished layout over a diagram: edge routes with their bends
 * first, then, component by component, markers for dummy nodes, frames for proxy nodes and one
 * text per layer. Positions arrive in layout units and become screen points by multiplying with
 * the zoom and then adding the offset. Layer numbers are base_layer plus 100 to 104, and the
 * routes take the two highest although they are issued first.
 */
#include "diagram/render/layout_debug_overlay.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagram/render/label_text.hpp"

namespace diagram::render {

namespace {

glm::vec2 to_screen(glm::vec2 p, const RenderViewport& v) { return p * v.zoom + v.offset; }

ui2::CornerRadii radii(float r) { return {r, r, r, r}; }

void draw_routes(ui2::IUIRenderContext& context, const layout::LayoutResult& layout, const LayoutDebugStyle& style,
                 const RenderViewport& v, int base) {
    // In edge id order, so that the drawing does not follow the map's order.
    std::vector<std::uint32_t> ids;
    ids.reserve(layout.edge_routes.size());
    for (const auto& [id, route] : layout.edge_routes) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (const std::uint32_t id : ids) {
        const auto& route = layout.edge_routes.at(id);
        // A route of one point has no segment, and an empty one has nothing to draw.
        if (route.size() < 2) continue;
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            context.draw_line(to_screen(route[i], v), to_screen(route[i + 1], v), style.route_color, base + 103,
                              style.route_line_width);
        // The first and last points are the ends of the route, not bends: four points give three
        // lines and two circles.
        for (std::size_t i = 1; i + 1 < route.size(); ++i)
            context.fill_circle(to_screen(route[i], v), style.bend_color, base + 104, style.bend_radius * v.zoom);
    }
}

// The route point a dummy node sits on, or its own position.
bool marker_point(const layout::LayoutResult& layout, const layout::LayoutDebugNode& node, glm::vec2& out) {
    // Edge id 0 or a negative index means the node is not tied to a route.
    if (node.waypoint_index < 0 || node.edge_id == 0) {
        out = node.position;
        return true;
    }
    const auto route = layout.edge_routes.find(node.edge_id);
    if (route == layout.edge_routes.end() || route->second.size() < 3) return false;
    // Waypoints count the inner points only, so waypoint 0 is route[1].
    const std::size_t index = static_cast<std::size_t>(node.waypoint_index) + 1;
    // The last point is an end, not a waypoint. With four points, waypoints 0 and 1 pass and 2 is
    // refused, and the caller then draws no marker.
    if (index >= route->second.size() - 1) return false;
    out = route->second[index];
    return true;
}

}  // namespace

void draw_layout_debug_overlay(ui2::IUIRenderContext& context, const layout::LayoutResult& layout,
                               const layout::LayoutDebugReport& report, const LayoutDebugStyle& style,
                               const RenderViewport& viewport, int base_layer) {
    const RenderViewport& v = viewport;
    draw_routes(context, layout, style, v, base_layer);
    const ui2::FontHandle font = default_font_face(context);
    for (const layout::LayoutDebugComponent& group : report.components) {
        std::vector<std::pair<std::int32_t, glm::vec2>> labels;
        for (const layout::LayoutDebugNode& node : group.nodes) {
            if (node.is_dummy) {
                glm::vec2 p;
                if (!marker_point(layout, node, p)) continue;
                const float half = style.marker_half_size * v.zoom;
                const glm::vec2 s = to_screen(p, v);
                context.fill_rounded_rect({s.x - half, s.y - half, 2.0f * half, 2.0f * half}, style.marker_color,
                                          base_layer + 100, radii(half * 0.5f));
                continue;
            }
            // The first real node met in a layer fixes where that layer's text goes. This runs
            // before the proxy test so that ordinary nodes count too.
            const bool seen = std::any_of(labels.begin(), labels.end(),
                                          [&node](const auto& label) { return label.first == node.layer; });
            if (!seen) labels.emplace_back(node.layer, node.position);
            if (!node.is_proxy) continue;
            const auto box = layout.nodes.find(node.id);
            if (box == layout.nodes.end()) continue;
            const glm::vec2 corner = to_screen({box->second.x, box->second.y}, v);
            const ui2::Rect rect{corner.x, corner.y, box->second.width * v.zoom, box->second.height * v.zoom};
            context.fill_rounded_rect(rect, style.highlight_color, base_layer + 100, radii(4.0f));
            context.stroke_rounded_rect(rect, style.highlight_color, base_layer + 101, radii(4.0f),
                                        style.highlight_stroke_width);
        }
        for (const auto& [layer, position] : labels) {
            // The rectangle ends at the node's x: with x 100, zoom 2 and no offset it runs from
            // 140 to 200.
            const ui2::Rect rect{(position.x - 30.0f) * v.zoom + v.offset.x, position.y * v.zoom + v.offset.y,
                                 30.0f * v.zoom, 16.0f * v.zoom};
            context.draw_text_in_rect(font, style.label_font_size, "L" + std::to_string(layer), rect,
                                      ui2::TextAlign::Start, ui2::TextAlign::Start, style.label_color,
                                      base_layer + 102);
        }
    }
}

}  // namespace diagram::render
