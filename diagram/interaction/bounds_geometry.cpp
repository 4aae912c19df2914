/*
 * Rectangle arithmetic for selecting, snapping, aligning and resizing boxes on the canvas.
 * Rectangles in a RectMap are vec4 values with the corner in x and y, the width in z and the
 * height in w. The functions keep no state. resize_origin and resize_rect agree on one rule: the
 * corner opposite the dragged one stays where it is.
 */
#include "diagram/interaction/bounds_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::interaction {

// Picks by one of two tests per name: names for which must_contain returns true need their whole
// rectangle inside the marquee, the others only have to touch it. An empty must_contain function
// means touching is enough for every name.
NameSet collect_marquee_nodes(const RectMap& rects, glm::vec2 min, glm::vec2 max,
                              const std::function<bool(std::string_view)>& must_contain) {
    NameSet picked;
    // A marquee without width or height picks nothing, so min and max must already be sorted by
    // the caller.
    if (min.x >= max.x || min.y >= max.y) return picked;
    for (const auto& [name, r] : rects) {
        const bool inside = r.x >= min.x && r.y >= min.y && r.x + r.z <= max.x && r.y + r.w <= max.y;
        // The comparisons are closed, so a rectangle that merely shares an edge with the marquee
        // counts as touched.
        const bool touches = min.x <= r.x + r.z && r.x <= max.x && min.y <= r.y + r.w && r.y <= max.y;
        if (must_contain && must_contain(name) ? inside : touches) picked.insert(name);
    }
    return picked;
}

// Turns boxes keyed by subgraph id into boxes keyed by name. Unnamed subgraphs, concurrency lanes
// and subgraphs without a box are left out.
RectMap subgraph_bounds_by_name(const DiagramGraph& graph, const SubgraphBoxMap& boxes) {
    RectMap out;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.name.empty() || subgraph.is_concurrency_lane()) continue;
        const auto it = boxes.find(subgraph.id);
        if (it == boxes.end()) continue;
        const ui2::Rect& r = it->second;
        // try_emplace keeps the first box when two subgraphs share a name.
        out.try_emplace(subgraph.name, r.x, r.y, r.width, r.height);
    }
    return out;
}

// Halves round away from zero: with a cell of 10, 25 becomes 30 and -25 becomes -30.
glm::vec2 snap_to_grid(glm::vec2 point, float cell) noexcept {
    // Written as a negated comparison so that a NaN cell, like zero or a negative one, returns the
    // point unchanged instead of dividing by it.
    if (!(cell > 0.0f)) return point;
    return {std::round(point.x / cell) * cell, std::round(point.y / cell) * cell};
}

// Each rectangle not in skip gives three lines per axis: both edges and the middle. For x 10, y
// 20, width 100, height 40 the vertical lines stand at 10, 110 and 60, each running from 20 to 60.
AlignmentLines alignment_lines(const RectMap& rects, const NameSet& skip) {
    AlignmentLines lines;
    lines.vertical.reserve(rects.size() * 3);
    lines.horizontal.reserve(rects.size() * 3);
    for (const auto& [name, r] : rects) {
        if (skip.contains(name)) continue;
        const float left = r.x;
        const float right = r.x + r.z;
        const float top = r.y;
        const float bottom = r.y + r.w;
        lines.vertical.push_back({left, top, bottom});
        lines.vertical.push_back({right, top, bottom});
        lines.vertical.push_back({(left + right) / 2.0f, top, bottom});
        lines.horizontal.push_back({top, left, right});
        lines.horizontal.push_back({bottom, left, right});
        lines.horizontal.push_back({(top + bottom) / 2.0f, left, right});
    }
    return lines;
}

// Applies zoom and then offset, the reverse of screen_to_canvas. A vertical guide has its position
// on x and its extent on y, so the two parts of the offset swap roles for a horizontal one.
std::vector<GuideLine> guides_to_screen(const std::vector<GuideLine>& guides, const render::RenderViewport& viewport) {
    const float z = viewport.zoom;
    const glm::vec2 o = viewport.offset;
    std::vector<GuideLine> out;
    out.reserve(guides.size());
    for (const GuideLine& g : guides) {
        GuideLine s = g;
        if (g.kind == GuideKind::vertical) {
            s.position = g.position * z + o.x;
            s.start = g.start * z + o.y;
            s.end = g.end * z + o.y;
        } else {
            s.position = g.position * z + o.y;
            s.start = g.start * z + o.x;
            s.end = g.end * z + o.x;
        }
        out.push_back(s);
    }
    return out;
}

// Moves the origin only along the axes whose left or top edge is dragged; the bottom right corner
// leaves it alone.
glm::vec2 resize_origin(Corner corner, glm::vec2 o, glm::vec2 d) noexcept {
    switch (corner) {
        case Corner::top_left: return o + d;
        case Corner::top_right: return {o.x, o.y + d.y};
        case Corner::bottom_left: return {o.x + d.x, o.y};
        case Corner::bottom_right: break;
    }
    return o;
}

// Here o and s are the old origin and size, q is the dragged corner's new place and m the smallest
// size allowed.
std::pair<glm::vec2, glm::vec2> resize_rect(Corner corner, glm::vec2 o, glm::vec2 s, glm::vec2 q,
                                            glm::vec2 m) noexcept {
    glm::vec2 fixed{0.0f};
    glm::vec2 origin = o;
    glm::vec2 size{0.0f};
    switch (corner) {
        case Corner::top_left:
            fixed = o + s;
            origin = q;
            size = fixed - q;
            break;
        case Corner::top_right:
            fixed = {o.x, o.y + s.y};
            origin = {o.x, q.y};
            size = {q.x - o.x, fixed.y - q.y};
            break;
        case Corner::bottom_right:
            fixed = o;
            size = q - o;
            break;
        case Corner::bottom_left:
            fixed = {o.x + s.x, o.y};
            origin = {q.x, o.y};
            size = {fixed.x - q.x, q.y - o.y};
            break;
        default: return {o, glm::vec2{0.0f}};
    }
    // When the size falls below the minimum, the origin is worked out again from the fixed corner,
    // or the box would creep away from it. Top left example: o (0,0), s (100,50), q (90,10), m
    // (20,20) gives size (10,40), raised to (20,40), and origin (80,10).
    if (size.x < m.x || size.y < m.y) {
        size = {std::max(size.x, m.x), std::max(size.y, m.y)};
        switch (corner) {
            case Corner::top_left: origin = fixed - size; break;
            case Corner::top_right: origin = {o.x, fixed.y - size.y}; break;
            case Corner::bottom_left: origin = {fixed.x - size.x, o.y}; break;
            case Corner::bottom_right: break;
        }
    }
    return {origin, size};
}

ui2::input::CursorKind resize_cursor(Corner corner) noexcept {
    switch (corner) {
        case Corner::top_left:
        case Corner::bottom_right: return ui2::input::CursorKind::ResizeNWSE;
        case Corner::top_right:
        case Corner::bottom_left: return ui2::input::CursorKind::ResizeNESW;
    }
    return ui2::input::CursorKind::Default;
}

}  // namespace diagram::interaction
