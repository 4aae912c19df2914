/*
 * Draws edges that have no usable route, chiefly those ending at hidden nodes that stand for
 * subgraph frames. Where the two boxes face each other or one contains the other, it looks for a
 * single straight segment across the space between them, keeping its distance from segments
 * already there. The planning functions work on plain bounds and return points; the entry points
 * gather lanes and obstacles, fit the ends to the real outlines and store the route. When no
 * channel exists, a straight line between the outlines is used.
 */
#include "layout/routing/channel_routes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "diagram/layout/text_metrics.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {

namespace {

// Tolerance for treating a direction component as zero and for accepting a segment as exactly
// vertical or horizontal.
constexpr float kEps = 1e-6f;
// Room a band needs beyond the label to take the route.
constexpr float kBandRoom = 24.0f;

glm::vec2 centre_of(const geometry::Bounds& b) noexcept {
    return {(b.min_x + b.max_x) / 2.0f, (b.min_y + b.max_y) / 2.0f};
}

// Shared sides are allowed, so two equal boxes contain each other.
bool contains_closed(const geometry::Bounds& outer, const geometry::Bounds& inner) noexcept {
    return inner.min_x >= outer.min_x && inner.min_y >= outer.min_y && outer.max_x >= inner.max_x &&
           outer.max_y >= inner.max_y;
}

// Boxes that merely touch do not overlap. A segment has zero width, yet still overlaps a box when
// it runs through the interior; along the box's side it does not.
bool overlaps_open(const geometry::Bounds& a, const geometry::Bounds& b) noexcept {
    return a.min_x < b.max_x && a.max_x > b.min_x && a.min_y < b.max_y && a.max_y > b.min_y;
}

// Scales d until it first meets a side. For a box of 40 by 20 and d = (40, 10) the factors are
// 20/40 and 10/10; the smaller, 0.5, gives the centre plus (20, 5). A direction near zero yields
// the centre itself.
glm::vec2 point_toward_box_side(const geometry::Bounds& b, glm::vec2 d) noexcept {
    const glm::vec2 c = centre_of(b);
    const float hw = (b.max_x - b.min_x) / 2.0f;
    const float hh = (b.max_y - b.min_y) / 2.0f;
    const bool no_x = std::fabs(d.x) < kEps;
    const bool no_y = std::fabs(d.y) < kEps;
    if (no_x && no_y) return c;
    float a = 0.0f;
    if (no_x) {
        a = hh / std::fabs(d.y);
    } else if (no_y) {
        a = hw / std::fabs(d.x);
    } else {
        a = std::min(hw / std::fabs(d.x), hh / std::fabs(d.y));
    }
    if (!std::isfinite(a)) return c;
    return c + d * a;
}

PlannedRoute reversed(PlannedRoute route) {
    std::reverse(route.points.begin(), route.points.end());
    return route;
}

}  // namespace

// Handles edges that have an entry with no points. Edges without an entry are left alone, so
// callers request a route by storing an empty one.
void route_unrouted_edges(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        auto it = result.edge_routes.find(edge.id);
        if (it != result.edge_routes.end() && it->second.empty()) route_edge_fallback(graph, result, edge);
    }
}

// Stores a route in either of two ways and returns true, or returns false with the routes
// untouched when a node or its box cannot be found. The channel search is limited to edges with a
// hidden end; other edges go directly to the straight line.
bool route_edge_fallback(const DiagramGraph& graph, LayoutResult& result, const DiagramEdge& edge) {
    const DiagramNode* source = graph.find_node(edge.from);
    const DiagramNode* target = graph.find_node(edge.to);
    if (source == nullptr || target == nullptr) return false;
    const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
    const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
    if (!sbox.found || !tbox.found) return false;

    if (source->hidden != 0 || target->hidden != 0) {
        const glm::vec2 clearance = edge_label_clearance(graph, edge);
        const std::vector<geometry::Bounds> obstacles = channel_obstacles(graph, result, edge.from, edge.to);
        // Lanes in edge id order, so that ties between them go to the lower id.
        std::vector<std::uint32_t> lane_ids;
        for (const auto& [id, points] : result.edge_routes) {
            // The edge's own old route is left out, otherwise it would push the new one away from
            // its place.
            if (id != edge.id && !points.empty()) lane_ids.push_back(id);
        }
        std::sort(lane_ids.begin(), lane_ids.end());
        std::vector<Lane> lanes;
        lanes.reserve(lane_ids.size());
        for (std::uint32_t id : lane_ids) lanes.emplace_back(result.edge_routes.at(id));
        PlannedRoute planned =
            plan_channel_route(geometry::bounds_of(sbox.box), geometry::bounds_of(tbox.box), lanes, kLaneGap, clearance,
                               obstacles);
        if (planned.found) {
            // The plan ends on the bounding boxes, so the ends are now fitted to the real node
            // shapes.
            fit_route_ends(*source, sbox.box, *target, tbox.box, planned.points);
            result.edge_routes[edge.id] = std::move(planned.points);
            return true;
        }
    }
    // Each end lies on its own outline and is aimed at the centre of the other box.
    const glm::vec2 cs(sbox.box.x + sbox.box.width / 2.0f, sbox.box.y + sbox.box.height / 2.0f);
    const glm::vec2 ct(tbox.box.x + tbox.box.width / 2.0f, tbox.box.y + tbox.box.height / 2.0f);
    result.edge_routes[edge.id] = {outline_point_toward(*source, sbox.box, ct),
                                   outline_point_toward(*target, tbox.box, cs)};
    return true;
}

namespace {

// Whether a route end lies in the box or within a couple of pixels of it.
bool reaches_box(glm::vec2 p, const ui2::Rect& box) {
    constexpr float kSlack = 2.0f;
    return p.x >= box.x - kSlack && p.x <= box.x + box.width + kSlack && p.y >= box.y - kSlack &&
           p.y <= box.y + box.height + kSlack;
}

}  // namespace

// Returns false when neither end is hidden, which tells the caller that the edge is not handled
// here. A usable engine route is kept and has its ends adjusted; a missing or outdated one is
// replaced through the fallback.
bool route_subgraph_edge(const DiagramGraph& graph, LayoutResult& result, const DiagramEdge& edge, float loop_size) {
    const DiagramNode* source = graph.find_node(edge.from);
    const DiagramNode* target = graph.find_node(edge.to);
    if (source == nullptr || target == nullptr || (source->hidden == 0 && target->hidden == 0)) return false;
    // Handled before the box lookups, because a loop has no second box to aim at.
    if (edge.from == edge.to) return store_self_loop_route(graph, result, edge, loop_size);
    const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
    const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
    if (!sbox.found || !tbox.found) return false;
    const auto given = result.edge_routes.find(edge.id);
    if (given == result.edge_routes.end() || given->second.size() < 2) return route_edge_fallback(graph, result, edge);
    // A route left from before one of its ends moved (a dragged frame) is
    // drawn afresh: cutting it at the moved outline would leave it short.
    if (!reaches_box(given->second.front(), sbox.box) || !reaches_box(given->second.back(), tbox.box)) {
        return route_edge_fallback(graph, result, edge);
    }
    // A route into the frame's own content is not cut at the frame.
    if (edge_enters_own_subgraph(edge, graph)) {
        fit_route_ends(*source, sbox.box, *target, tbox.box, given->second);
    } else {
        clip_route_to_outlines(*source, sbox.box, *target, tbox.box, given->second);
    }
    return true;
}

// Plans a route from s to t. Boxes stacked with a shared x range get a vertical segment, boxes
// side by side with a shared y range a horizontal one, and nested boxes go to the band search.
// Diagonal or partly overlapping boxes give no route. For s at x 0 to 100, y 0 to 40 and t at x 60
// to 160, y 100 to 140, with no lanes, x is the middle of 60 to 100, so the route runs from (80,
// 40) to (80, 100).
PlannedRoute plan_channel_route(const geometry::Bounds& s, const geometry::Bounds& t, std::span<const Lane> lanes,
                                float gap, glm::vec2 label_clearance, std::span<const geometry::Bounds> obstacles) {
    const float x_lo = std::max(s.min_x, t.min_x);
    const float x_hi = std::min(s.max_x, t.max_x);
    // The shared range must have real width; boxes that meet at a single x value offer no channel.
    if (x_hi - x_lo > 0.0f && (t.min_y >= s.max_y || s.min_y >= t.max_y)) {
        const bool s_above = t.min_y >= s.max_y;
        const float lo = s_above ? s.max_y : t.max_y;
        const float hi = s_above ? t.min_y : s.min_y;
        // Just the stretch between the two facing sides matters, so segments beyond it do not take
        // up a lane.
        const std::vector<float> taken = lane_coordinates(lanes, LaneOrientation::Vertical, lo, hi);
        const float x = pick_lane(taken, x_lo, x_hi, gap);
        if (s_above) return {{{x, s.max_y}, {x, t.min_y}}, true};
        return {{{x, s.min_y}, {x, t.max_y}}, true};
    }
    const float y_lo = std::max(s.min_y, t.min_y);
    const float y_hi = std::min(s.max_y, t.max_y);
    if (y_hi - y_lo > 0.0f && (t.min_x >= s.max_x || s.min_x >= t.max_x)) {
        const bool s_left = t.min_x >= s.max_x;
        const float lo = s_left ? s.max_x : t.max_x;
        const float hi = s_left ? t.min_x : s.min_x;
        const std::vector<float> taken = lane_coordinates(lanes, LaneOrientation::Horizontal, lo, hi);
        const float y = pick_lane(taken, y_lo, y_hi, gap);
        if (s_left) return {{{s.max_x, y}, {t.min_x, y}}, true};
        return {{{s.min_x, y}, {t.max_x, y}}, true};
    }
    if (contains_closed(t, s)) return plan_nested_route(t, s, lanes, gap, label_clearance, obstacles);
    if (contains_closed(s, t)) {
        PlannedRoute nested = plan_nested_route(s, t, lanes, gap, label_clearance, obstacles);
        // The nested planner runs from the inner box to the outer one. Here the source is the
        // outer box, so the points are turned round to keep the source first.
        return nested.found ? reversed(std::move(nested)) : nested;
    }
    return {};
}

// Leads out of the inner box through one of the four bands between it and the outer box. Bands are
// ranked by how well they hold the label, and the first one clear of obstacles wins. Returns no
// route if the boxes are equal, or if an obstacle partly covers the inner box.
PlannedRoute plan_nested_route(const geometry::Bounds& outer, const geometry::Bounds& inner,
                               std::span<const Lane> lanes, float gap, glm::vec2 label_clearance,
                               std::span<const geometry::Bounds> obstacles) {
    std::vector<ChannelBand> bands;
    for (const ChannelBand& band : {ChannelBand{LaneOrientation::Vertical, inner.min_y, outer.min_y},
                                    ChannelBand{LaneOrientation::Vertical, inner.max_y, outer.max_y},
                                    ChannelBand{LaneOrientation::Horizontal, inner.min_x, outer.min_x},
                                    ChannelBand{LaneOrientation::Horizontal, inner.max_x, outer.max_x}}) {
        if (std::fabs(band.inner - band.outer) > 0.0f) bands.push_back(band);
    }
    if (bands.empty()) return {};
    auto thickness = [](const ChannelBand& b) { return std::fabs(b.inner - b.outer); };
    auto fits = [&](const ChannelBand& b) {
        // A vertical crossing runs through the band's height, so the label height counts there; a
        // horizontal crossing needs its width.
        const float need = b.crossing == LaneOrientation::Vertical ? label_clearance.y : label_clearance.x;
        return thickness(b) >= need + kBandRoom;
    };
    // Bands with enough room come first, narrowest leading; the rest follow, widest leading. With
    // a clearance of 20 by 20 the need is 44, so bands of 80 above, 50 below, 30 left and 10 right
    // are tried as 50, 80, 30, 10. Stability keeps the order above, below, left, right for ties.
    std::stable_sort(bands.begin(), bands.end(), [&](const ChannelBand& a, const ChannelBand& b) {
        const bool fa = fits(a);
        const bool fb = fits(b);
        if (fa != fb) return fa;
        return fa ? thickness(a) < thickness(b) : thickness(a) > thickness(b);
    });

    std::vector<geometry::Bounds> blocking;
    for (const geometry::Bounds& o : obstacles) {
        // Frames around the inner box and boxes within it cannot stand in the way. They must be
        // skipped before the overlap test, which they could also satisfy and so end the search.
        if (contains_closed(o, inner) || contains_closed(inner, o)) continue;
        if (overlaps_open(o, inner)) return {};
        blocking.push_back(o);
    }
    for (const ChannelBand& band : bands) {
        std::vector<glm::vec2> route = band_route(band, inner, lanes, gap);
        const geometry::Bounds extent{std::min(route[0].x, route[1].x), std::min(route[0].y, route[1].y),
                               std::max(route[0].x, route[1].x), std::max(route[0].y, route[1].y)};
        const bool blocked = std::any_of(blocking.begin(), blocking.end(),
                                         [&](const geometry::Bounds& o) { return overlaps_open(extent, o); });
        if (!blocked) return {std::move(route), true};
    }
    // With all bands blocked, the best-ranked one is used regardless, so the edge still gets a
    // route.
    return {band_route(bands.front(), inner, lanes, gap), true};
}

// Crosses one band from the inner side to the outer side. The fixed coordinate is picked within
// the inner box's extent, so the start lies on that box.
std::vector<glm::vec2> band_route(const ChannelBand& band, const geometry::Bounds& inner, std::span<const Lane> lanes,
                                  float gap) {
    const float lo = std::min(band.inner, band.outer);
    const float hi = std::max(band.inner, band.outer);
    const std::vector<float> taken = lane_coordinates(lanes, band.crossing, lo, hi);
    if (band.crossing == LaneOrientation::Vertical) {
        const float e = pick_lane(taken, inner.min_x, inner.max_x, gap);
        return {{e, band.inner}, {e, band.outer}};
    }
    const float e = pick_lane(taken, inner.min_y, inner.max_y, gap);
    return {{band.inner, e}, {band.outer, e}};
}

// Collects the x of vertical segments, or the y of horizontal ones, that pass through the open
// range lo to hi. Diagonal segments and those that just touch an end of the range are ignored. The
// same value can appear more than once.
std::vector<float> lane_coordinates(std::span<const Lane> lanes, LaneOrientation orientation, float lo, float hi) {
    std::vector<float> out;
    for (const Lane& lane : lanes) {
        for (std::size_t i = 1; i < lane.size(); ++i) {
            const glm::vec2 p = lane[i - 1];
            const glm::vec2 q = lane[i];
            if (orientation == LaneOrientation::Vertical) {
                if (std::fabs(p.x - q.x) > kEps) continue;
                if (lo < std::max(p.y, q.y) && hi > std::min(p.y, q.y)) out.push_back(p.x);
            } else {
                if (std::fabs(p.y - q.y) > kEps) continue;
                if (lo < std::max(p.x, q.x) && hi > std::min(p.x, q.x)) out.push_back(p.y);
            }
        }
    }
    return out;
}

// Picks the coordinate nearest the middle that is at least gap from the taken ones, or the one
// with the most clearance if none qualifies. For 0 to 100, gap 10 and a lane at 50, the middle has
// clearance 0, while 40 and 60 both have 10 and are equally near; 40 is tried first and wins.
float pick_lane(std::span<const float> taken, float lo, float hi, float gap) {
    // The margin is capped at half the range, so low never passes high. In a range of 10 with gap
    // 10 all three starting candidates fall on the middle.
    const float m = std::min((hi - lo) / 2.0f, gap);
    const float mid = (lo + hi) / 2.0f;
    const float low = lo + m;
    const float high = hi - m;
    float widest = mid;
    float widest_clearance = -1.0f;
    bool have_near = false;
    float nearest = mid;
    auto consider = [&](float t) {
        if (!(t >= low && t <= high)) return;
        // With no lanes taken the clearance stays infinite, so the middle is accepted at once.
        float clearance = std::numeric_limits<float>::infinity();
        for (float c : taken) clearance = std::min(clearance, std::fabs(t - c));
        if (clearance > widest_clearance) {
            widest = t;
            widest_clearance = clearance;
        }
        if (clearance >= gap && (!have_near || std::fabs(t - mid) < std::fabs(nearest - mid))) {
            nearest = t;
            have_near = true;
        }
    };
    consider(mid);
    consider(low);
    consider(high);
    // The nearest free spot can lie exactly one gap beside a lane, so these positions are tried as
    // well.
    for (float c : taken) {
        consider(c - gap);
        consider(c + gap);
    }
    return have_near ? nearest : widest;
}

// Lists the boxes a channel should not cross, leaving out both ends and the frames they stand for.
std::vector<geometry::Bounds> channel_obstacles(const DiagramGraph& graph, const LayoutResult& result,
                                                std::uint32_t source_id, std::uint32_t target_id) {
    std::vector<std::uint32_t> node_ids;
    for (const auto& [id, box] : result.nodes) {
        if (id == source_id || id == target_id) continue;
        const DiagramNode* node = graph.find_node(id);
        // A hidden node duplicates its subgraph's frame, which is added from the subgraph boxes
        // below.
        if (node != nullptr && node->hidden != 0) continue;
        node_ids.push_back(id);
    }
    const std::uint32_t source_sub = proxied_subgraph_id(source_id, graph);
    const std::uint32_t target_sub = proxied_subgraph_id(target_id, graph);
    std::vector<std::uint32_t> subgraph_ids;
    for (const auto& [id, box] : result.subgraph_boxes) {
        // An id of 0 means that the end stands for no subgraph, so it must not be compared with
        // real ids.
        if ((source_sub != 0 && id == source_sub) || (target_sub != 0 && id == target_sub)) continue;
        subgraph_ids.push_back(id);
    }
    // Sorting by id makes the result independent of the maps' iteration order.
    std::sort(node_ids.begin(), node_ids.end());
    std::sort(subgraph_ids.begin(), subgraph_ids.end());
    std::vector<geometry::Bounds> out;
    out.reserve(node_ids.size() + subgraph_ids.size());
    for (std::uint32_t id : node_ids) out.push_back(geometry::bounds_of(result.nodes.at(id)));
    for (std::uint32_t id : subgraph_ids) out.push_back(geometry::bounds_of(result.subgraph_boxes.at(id)));
    return out;
}

// A text of 40 by 12 becomes 46 by 18, and a band crossed vertically then needs 18 + 24 = 42. An
// edge without a label asks for no clearance.
glm::vec2 edge_label_clearance(const DiagramGraph& graph, const DiagramEdge& edge) {
    if (edge.label.empty()) return glm::vec2(0.0f);
    const ITextMetrics& metrics = thread_metrics(ui2::text::FontRole::ui, 11);
    const auto [width, height] =
        measure_markup_text(metrics, edge.effective_text_format(graph.label_format), edge.label);
    return {width + 6.0f, height + 6.0f};
}

// If both centres coincide there is no direction, and each end stays at its centre.
std::vector<glm::vec2> box_center_connector(const geometry::Bounds& source, const geometry::Bounds& target) {
    const glm::vec2 d = centre_of(target) - centre_of(source);
    return {point_toward_box_side(source, d), point_toward_box_side(target, -d)};
}

}  // namespace diagram::layout
