/*
 * Moves the ends of laid-out edge routes onto the icon or caption of icon nodes, so that a line
 * stops at one of the two. attach_edges_to_icons first builds an anchor per icon node, holding an
 * icon rectangle and a caption rectangle, then rewrites the matching routes of the layout in
 * place. Each end is projected by icon_attach_point, which picks between the two rectangles. Where
 * the new end lies off the line of a straight segment, a right-angled jog is inserted. Node boxes
 * and edge routes must already be in the layout, since both are read here.
 */
#include "diagram/render/icon_attach.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/node_label.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::render {

namespace {

// Attachment points keep this distance from the ends of a side. A half side shorter than this
// leaves no room, and the point falls on the middle.
constexpr float kCornerKeep = 2.0f;
constexpr float kJogTolerance = 0.01f;

struct Candidate {
    glm::vec2 point{0.0f};
    float distance = 0.0f;
};

// Zero width or height means the part is absent. A node without an outside label gets a label
// width of 0 and so drops out as a candidate here.
bool has_area(const ui2::Rect& b) noexcept { return b.width > 0.0f && b.height > 0.0f; }

// Projects the route end onto the side that faces the incoming line. v is +1 when the line runs
// towards larger coordinates, which selects the left or top side. Call it only after has_area,
// because the circle branch divides by the half size.
Candidate side_point(const ui2::Rect& rect, bool circle, glm::vec2 a, bool horizontal, float v) noexcept {
    const glm::vec2 c{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    const float hw = rect.width / 2.0f;
    const float hh = rect.height / 2.0f;
    if (horizontal) {
        const float room = std::max(0.0f, hh - kCornerKeep);
        const float o = std::clamp(a.y - c.y, -room, room);
        // The outline of a circle recedes from its box away from the middle. For a 40 by 40 circle
        // centred on (100, 100) and a.y = 112, o is 12 and k is 20 * sqrt(1 - 0.36) = 16, so x is
        // 84 instead of 80.
        const float k = circle ? hw * std::sqrt(std::max(0.0f, 1.0f - (o / hh) * (o / hh))) : hw;
        const glm::vec2 p{c.x - k * v, c.y + o};
        // The distance is how far the clamp slid the point off the line; 0 means the line can go
        // straight in.
        return {p, std::abs(a.y - p.y)};
    }
    const float room = std::max(0.0f, hw - kCornerKeep);
    const float o = std::clamp(a.x - c.x, -room, room);
    const float k = circle ? hh * std::sqrt(std::max(0.0f, 1.0f - (o / hw) * (o / hw))) : hh;
    const glm::vec2 p{c.x + o, c.y - k * v};
    return {p, std::abs(a.x - p.x)};
}

}  // namespace

// Here a is the route end at the node and b its neighbour on the route. Equal x and y spans count
// as vertical. With neither rectangle usable, a comes back unchanged.
glm::vec2 icon_attach_point(const IconNodeAnchor& anchor, glm::vec2 a, glm::vec2 b) noexcept {
    const bool horizontal = std::abs(a.x - b.x) > std::abs(a.y - b.y);
    const float v = (horizontal ? a.x > b.x : a.y > b.y) ? 1.0f : -1.0f;
    std::optional<Candidate> media;
    if (has_area(anchor.media)) {
        bool from_label_side = false;
        if (!horizontal && has_area(anchor.label)) {
            const bool media_below = anchor.media.y + anchor.media.height / 2.0f >
                                     anchor.label.y + anchor.label.height / 2.0f;
            // A vertical line coming from the label's side would cross the text to reach the icon,
            // so the icon is then no candidate.
            from_label_side = (a.y > b.y) == media_below;
        }
        if (!from_label_side) media = side_point(anchor.media, anchor.circle, a, horizontal, v);
    }
    std::optional<Candidate> label;
    if (has_area(anchor.label)) label = side_point(anchor.label, false, a, horizontal, v);
    if (label && media) {
        const float ls = (horizontal ? label->point.x : label->point.y) * v;
        const float ms = (horizontal ? media->point.x : media->point.y) * v;
        // The smaller sideways shift wins. On a tie, multiplying by v makes the smaller value the
        // side the line meets first; if that ties too, the icon is taken.
        if (label->distance < media->distance || (label->distance == media->distance && ls < ms)) {
            return label->point;
        }
        return media->point;
    }
    if (media) return media->point;
    if (label) return label->point;
    return a;
}

void attach_route_end(std::vector<glm::vec2>& route, const IconNodeAnchor& anchor, bool at_start) {
    const std::size_t n = route.size();
    if (n < 2) return;
    const glm::vec2 d = at_start ? route[0] : route[n - 1];
    const glm::vec2 e = at_start ? route[1] : route[n - 2];
    bool jog = false;
    bool horizontal = false;
    glm::vec2 p{0.0f};
    if (e.x != d.x) {
        p = icon_attach_point(anchor, d, e);
        // A slanted segment gets no jog: its end simply moves to the new point. Only axis-aligned
        // segments need one to stay axis-aligned.
        horizontal = e.y == d.y;
        jog = horizontal && std::abs(p.y - d.y) >= kJogTolerance;
    } else if (e.y != d.y) {
        p = icon_attach_point(anchor, d, e);
        jog = std::abs(p.x - d.x) >= kJogTolerance;
    } else {
        return;
    }
    if (!jog) {
        (at_start ? route[0] : route[n - 1]) = p;
        return;
    }
    // The jog sits a third of the way along the segment. With d (100,50), e (40,50) and p (90,44),
    // t is (80,50) and j is (80,44), so the start reads p, j, t, e.
    const glm::vec2 t = d + (e - d) / 3.0f;
    const glm::vec2 j = horizontal ? glm::vec2(t.x, p.y) : glm::vec2(p.x, t.y);
    if (at_start) {
        route[0] = t;
        route.insert(route.begin(), {p, j});
    } else {
        route[n - 1] = t;
        route.push_back(j);
        route.push_back(p);
    }
}

void attach_edges_to_icons(const DiagramGraph& graph, layout::LayoutResult& layout,
                           const layout::ITextMetrics& base_font, const layout::LayoutOverrides* overrides) {
    std::unordered_map<std::uint32_t, IconNodeAnchor> anchors;
    for (const DiagramNode& node : graph.nodes) {
        if (!node.media || node.media->is_icon == 0 || node.media->form == IconForm::Node) continue;
        const auto found = layout.nodes.find(node.id);
        if (found == layout.nodes.end()) continue;
        const layout::NodeBox& b = found->second;
        const NodeShapeGeometry geometry = node_shape_geometry(node, b, 0.0f);
        const DecorationReserve reserve = node.decoration_reserve();
        const ui2::Rect t = common::shape_text_rect(geometry, {10.0f, 8.0f}, {reserve.stereotype, 0.0f});
        float lw = 0.0f;
        float lh = 0.0f;
        if (node_has_outside_label(node)) {
            const layout::ITextMetrics& metrics = node.style.font.resolve_metrics(base_font);
            const layout::LinesAndSize size = layout::measure_markup_text_in_style(
                metrics, 0, nullptr, node.effective_text_format(graph.label_format), node.label, t.width);
            lw = size.width;
            lh = size.height;
        }
        const bool fill = overrides && overrides->has_size(node.id);
        const IconNodeBoxes boxes = icon_node_boxes(node, fill, {t.x, t.y}, {t.width, t.height}, lh);
        IconNodeAnchor anchor;
        anchor.node_id = node.id;
        anchor.media = boxes.media;
        anchor.label = boxes.text;
        // The label box shrinks to the measured text and is centred again, so lines end at the
        // words and not at the edge of a wider text area.
        anchor.label.width = std::min(lw, boxes.text.width);
        anchor.label.x = boxes.text.x + (boxes.text.width - anchor.label.width) / 2.0f;
        anchor.circle = node.media->form == IconForm::Circle;
        anchors.try_emplace(node.id, anchor);
    }
    if (anchors.empty()) return;

    for (const DiagramEdge& edge : graph.edges) {
        const auto route_it = layout.edge_routes.find(edge.id);
        if (route_it == layout.edge_routes.end() || route_it->second.size() < 2) continue;
        const auto s_it = anchors.find(edge.from);
        const auto e_it = anchors.find(edge.to);
        const IconNodeAnchor* s = s_it == anchors.end() ? nullptr : &s_it->second;
        const IconNodeAnchor* e = e_it == anchors.end() ? nullptr : &e_it->second;
        if (!s && !e) continue;
        std::vector<glm::vec2>& route = route_it->second;
        if (route.size() == 2) {
            const glm::vec2 first = route[0];
            const glm::vec2 last = route[1];
            const bool horizontal = first.y == last.y && first.x != last.x;
            const bool vertical = first.x == last.x && first.y != last.y;
            // A single straight segment is handled as a whole: both ends are projected from the
            // original points, and one jog in the middle serves both.
            if (horizontal || vertical) {
                const glm::vec2 a = s ? icon_attach_point(*s, first, last) : first;
                const glm::vec2 b = e ? icon_attach_point(*e, last, first) : last;
                route = {a, b};
                if (horizontal && std::abs(a.y - b.y) > kJogTolerance) {
                    // With a (100,40) and b (200,60), mx is 150 and the route becomes (100,40),
                    // (150,40), (150,60), (200,60).
                    const float mx = (a.x + b.x) / 2.0f;
                    route.insert(route.begin() + 1, {glm::vec2(mx, a.y), glm::vec2(mx, b.y)});
                } else if (vertical && std::abs(a.x - b.x) > kJogTolerance) {
                    const float my = (a.y + b.y) / 2.0f;
                    route.insert(route.begin() + 1, {glm::vec2(a.x, my), glm::vec2(b.x, my)});
                }
                continue;
            }
        }
        // The start goes first and may add points; the second call reads the size and the
        // neighbour again, so it works on the updated route.
        if (s) attach_route_end(route, *s, true);
        if (e) attach_route_end(route, *e, false);
    }
}

}  // namespace diagram::render
