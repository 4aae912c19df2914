/*
 * Draws edges as polylines between node boxes by running passes in a fixed order over
 * layout.edge_routes, editing the points in place. Port faces are chosen first and kept in the
 * EdgeEndMap, and where no routes were given the face midpoints also become the route ends.
 * Straight routes that join the same two nodes are then bowed apart, and loose ends are moved to
 * the sides that face each other. Tidying, terminal spreading, attachment to node outlines and
 * repair follow, each working on what the passes before it left. An edge whose node has no box is
 * passed over by the passes defined here.
 */
#include "layout/pipeline/box_routing.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "diagram/geometry/border_point.hpp"
#include "diagram/layout/terminal_spreading.hpp"
#include "layout/pipeline/box_route_tidying.hpp"

namespace diagram::layout {

namespace {

// Distance between the middle points of neighbouring parallel edges.
constexpr float kFanSpacing = 24.0f;
// How far outside a box a route end may lie and still count as belonging to that box.
constexpr float kNearMargin = 25.0f;
// Tolerance for treating a point as lying on a side, applied both inside and outside the box.
constexpr float kBorder = 4.0f;

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

// Returns null for an id without a box, so callers must test the result. The pointer refers into
// layout.nodes and is good only while that entry stays in place.
const NodeBox* box_of(const LayoutResult& layout, std::uint32_t id) noexcept {
    const auto found = layout.nodes.find(id);
    return found == layout.nodes.end() ? nullptr : &found->second;
}

glm::vec2 border_toward(const NodeBox& b, glm::vec2 p) noexcept {
    return geometry::border_point_toward({b.x, b.y}, {b.width, b.height}, p);
}

bool near_box(glm::vec2 p, const NodeBox& b) noexcept {
    const glm::vec2 c = centre(b);
    return std::fabs(p.x - c.x) <= b.width * 0.5f + kNearMargin &&
           std::fabs(p.y - c.y) <= b.height * 0.5f + kNearMargin;
}

// A horizontal flow asks for the exit and entry faces in two separate calls, any other flow asks
// for both at once.
FacePair faces_for(const NodeBox& source, const NodeBox& target, bool horizontal, const IPortFaceStrategy& strategy) {
    if (horizontal) return {strategy.exit_face(source, target), strategy.entry_face(source, target)};
    return strategy.face_pair(source, target);
}

// Moves the first (or last) point to the middle of the side of `own` that
// faces `other`, unless it lies on own's border or within 4 of a side
// across the flow. Equal centres pick the left (top) side at the first
// point and the right (bottom) side at the last.
void anchor_end(glm::vec2& point, const NodeBox& own, const NodeBox& other, bool horizontal, bool at_first) {
    if (on_box_border(point, own)) return;
    const glm::vec2 c = centre(own);
    const glm::vec2 oc = centre(other);
    if (horizontal) {
        if (std::fabs(point.x - own.x) <= kBorder || std::fabs(point.x - (own.x + own.width)) <= kBorder) return;
        // With own spanning x 0 to 100 and other centred at x 200, 50 < 200 holds and the point
        // moves to x 100 at own's middle height. The two forms of the test differ only for equal
        // centres, where they send the two ends to opposite sides.
        const bool other_right = at_first ? c.x < oc.x : !(oc.x < c.x);
        point = {other_right ? own.x + own.width : own.x, c.y};
    } else {
        if (std::fabs(point.y - own.y) <= kBorder || std::fabs(point.y - (own.y + own.height)) <= kBorder) return;
        const bool other_below = at_first ? c.y < oc.y : !(oc.y < c.y);
        point = {c.x, other_below ? own.y + own.height : own.y};
    }
}

}  // namespace

// Accepts a band around the outline, with the corners extended by the same tolerance. For a box at
// 0,0 sized 100 by 50, the point (50, 3) counts and (50, 4) does not, because the distance to a
// side must be strictly below 4. A point deep inside the box is not on the border.
bool on_box_border(glm::vec2 p, const NodeBox& b) noexcept {
    const bool within_x = p.x >= b.x - kBorder && p.x <= b.x + b.width + kBorder;
    if (within_x && (std::fabs(p.y - b.y) < kBorder || std::fabs(p.y - (b.y + b.height)) < kBorder)) return true;
    if (std::fabs(p.x - b.x) < kBorder || std::fabs(p.x - (b.x + b.width)) < kBorder)
        return p.y >= b.y - kBorder && p.y <= b.y + b.height + kBorder;
    return false;
}

// Gives the midpoint of a side. Y grows downward, so Top is the smaller y.
glm::vec2 port_point(const NodeBox& b, BoxSide face) noexcept {
    switch (face) {
        case BoxSide::Top: return {b.x + b.width * 0.5f, b.y};
        case BoxSide::Bottom: return {b.x + b.width * 0.5f, b.y + b.height};
        case BoxSide::Left: return {b.x, b.y + b.height * 0.5f};
        case BoxSide::Right: return {b.x + b.width, b.y + b.height * 0.5f};
    }
    // Reached only by a value outside the four named faces.
    return centre(b);
}

// Records faces without touching any route, for layouts whose routes already exist. Edges with a
// missing box keep the faces they had.
void assign_port_faces(EdgeEndMap& ends, const LayoutResult& layout, Direction direction,
                       const IPortFaceStrategy& strategy) {
    const IPortFaceStrategy& default_strategy = default_port_face_strategy();
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, e] : ends) {
        const NodeBox* s = box_of(layout, e.source);
        const NodeBox* t = box_of(layout, e.target);
        if (!s || !t) continue;
        // Across a horizontal flow the default rules hold whatever the strategy.
        const FacePair faces = faces_for(*s, *t, horizontal, horizontal ? default_strategy : strategy);
        e.source_face = faces.source;
        e.target_face = faces.target;
    }
}

// Chooses faces and also wraps the existing points of each route between the two port points. An
// empty route becomes a two-point line, the form that fan_out_parallel_edges looks for. Edges
// without an entry in edge_routes get none here.
void seed_port_routes(LayoutResult& layout, EdgeEndMap& ends, const IPortFaceStrategy& strategy,
                      Direction direction) {
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, route] : layout.edge_routes) {
        const auto found = ends.find(edge_id);
        if (found == ends.end()) continue;
        EdgeEnds& e = found->second;
        const NodeBox* s = box_of(layout, e.source);
        const NodeBox* t = box_of(layout, e.target);
        if (!s || !t) continue;
        const FacePair faces = faces_for(*s, *t, horizontal, strategy);
        e.source_face = faces.source;
        e.target_face = faces.target;
        route.insert(route.begin(), port_point(*s, faces.source));
        route.push_back(port_point(*t, faces.target));
    }
}

// Bows two-point routes between the same pair of nodes to either side of the line joining the box
// centres, so that they do not cover one another.
void fan_out_parallel_edges(LayoutResult& layout, const EdgeEndMap& ends) {
    // Groups by unordered node pair; edge ids ascending within a group.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> groups;
    // Taking the smaller id first puts 3 to 7 and 7 to 3 under the one key {3, 7}, so opposite
    // edges share a fan.
    for (const auto& [edge_id, e] : ends)
        groups[{std::min(e.source, e.target), std::max(e.source, e.target)}].push_back(edge_id);
    for (auto& [key, edges] : groups) {
        if (edges.size() < 2) continue;
        const NodeBox* b1 = box_of(layout, key.first);
        const NodeBox* b2 = box_of(layout, key.second);
        if (!b1 || !b2) continue;
        // The position in this list decides the offset, so sorting keeps the fan the same whatever
        // order the edge map is walked in.
        std::sort(edges.begin(), edges.end());
        std::vector<RoutePoints*> routes;
        for (const std::uint32_t id : edges) {
            const auto found = layout.edge_routes.find(id);
            if (found != layout.edge_routes.end()) routes.push_back(&found->second);
        }
        const glm::vec2 c1 = centre(*b1);
        const glm::vec2 c2 = centre(*b2);
        // Measured from the lower node id to the higher one, not along each edge, so the whole
        // group shares one normal and opposite edges do not land on the same offset.
        const glm::vec2 d = c2 - c1;
        const float g_sq = d.x * d.x + d.y * d.y;
        // Skips self loops and boxes with nearly coinciding centres, where the division by g would
        // have no usable direction. The negated form also catches NaN.
        if (!(g_sq >= 0.001f)) continue;
        const float g = std::sqrt(g_sq);
        const glm::vec2 normal{-d.y / g, d.x / g};
        // Centres the offsets on zero. Two routes get -12 and +12, three get -24, 0 and +24.
        const float middle = (static_cast<float>(routes.size()) - 1.0f) * 0.5f;
        for (std::size_t k = 0; k < routes.size(); ++k) {
            RoutePoints& r = *routes[k];
            // A route that already bends is left alone but still holds its place k in the fan.
            if (r.size() != 2) continue;
            r.insert(r.begin() + 1, (r[0] + r[1]) * 0.5f);
            r[1] += normal * ((static_cast<float>(k) - middle) * kFanSpacing);
            const glm::vec2 to_c1 = r.front() - c1;
            const glm::vec2 to_c2 = r.front() - c2;
            // Edges in the group may run either way, so the box whose centre is nearer to the
            // first point is taken as the start.
            const bool starts_at_first = to_c2.x * to_c2.x + to_c2.y * to_c2.y > to_c1.x * to_c1.x + to_c1.y * to_c1.y;
            const NodeBox& start_box = starts_at_first ? *b1 : *b2;
            const NodeBox& end_box = starts_at_first ? *b2 : *b1;
            // Both ends are aimed again at the shifted middle point, since the old ones were set
            // for the straight line.
            r.front() = border_toward(start_box, r[1]);
            r.back() = border_toward(end_box, r[r.size() - 2]);
        }
    }
}

// Moves stray route ends onto the sides through which their two boxes face each other, and leaves
// the points between them unchanged.
void anchor_ends_to_facing_sides(LayoutResult& layout, const EdgeEndMap& ends, Direction direction) {
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, route] : layout.edge_routes) {
        if (route.size() < 2) continue;
        const auto found = ends.find(edge_id);
        if (found == ends.end()) continue;
        const NodeBox* s = box_of(layout, found->second.source);
        const NodeBox* t = box_of(layout, found->second.target);
        if (!s || !t) continue;
        // Ownership is judged by position, not by the edge's direction, so a route stored from
        // target to source is handled too. The source wins when a point is near both boxes.
        const auto owner = [&](glm::vec2 p) -> const NodeBox* {
            if (near_box(p, *s)) return s;
            if (near_box(p, *t)) return t;
            return nullptr;
        };
        const NodeBox* first = owner(route.front());
        const NodeBox* last = owner(route.back());
        if (!first || !last || first == last) continue;
        // Boxes whose ranges overlap along the flow have no facing sides. With x ranges 0 to 100
        // and 80 to 180 the route is skipped, while 0 to 100 and 100 to 200 only touch and go on.
        const bool overlap = horizontal ? (first->x < last->x + last->width && last->x < first->x + first->width)
                                        : (first->y < last->y + last->height && last->y < first->y + first->height);
        if (overlap) continue;
        anchor_end(route.front(), *first, *last, horizontal, true);
        anchor_end(route.back(), *last, *first, horizontal, false);
    }
}

void route_box_to_box(LayoutResult& layout, EdgeEndMap& ends, bool routes_given, Direction direction,
                      const IPortFaceStrategy& strategy, const NodeShapeMap* shapes) {
    // Given routes keep their points and only gain faces. Otherwise the face midpoints are added
    // as route ends.
    if (routes_given) {
        assign_port_faces(ends, layout, direction, strategy);
    } else {
        seed_port_routes(layout, ends, strategy, direction);
    }
    // Must follow seeding, which makes the two-point routes it works on, and precede the passes
    // that may add bends.
    fan_out_parallel_edges(layout, ends);
    anchor_ends_to_facing_sides(layout, ends, direction);
    tidy_box_routes(layout, ends, direction);
    spread_terminals(layout, ends, true, nullptr);
    detach_side_hugging_ends(layout, ends, layout.nodes);
    // Declared outside the branch because shapes may point to it until the attach call below has
    // returned.
    NodeShapeMap rectangles;
    if (!shapes) {
        rectangles.reserve(layout.nodes.size());
        for (const auto& [id, box] : layout.nodes) rectangles.emplace(id, model::NodeShape::Rect);
        shapes = &rectangles;
    }
    attach_route_ends_to_outlines(layout, layout.nodes, EdgeIdSet{}, &ends, *shapes);
    repair_blocked_routes(layout, ends, direction);
}

}  // namespace diagram::layout
