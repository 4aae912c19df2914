/*
 * Decides where edges attach to node sides. group_edges splits the scene's edges into loops, lone
 * edges and bundles that share a node pair; register_edge then derives a seat for both ends of an
 * edge, and seat_port replaces such a seat when the edge has a port. Seats collect in side_seats
 * under a key made of node and side. The planner keeps pointers to the scene and config, which
 * must outlive it.
 */
#include "lumaret/router/seats.hpp"

#include <algorithm>

#include "lumaret/router/records.hpp"

namespace lumaret::router {

// Packs the side into the low two bits: node 5 with side value 2 gives 22, from which 22 >> 2
// restores 5 and 22 & 3 restores 2. The cast to SideKey comes before the multiplication so that
// the product is computed in that type.
SideKey side_key(std::uint32_t node, Side side) {
    return static_cast<SideKey>(node) * 4u + (static_cast<std::uint32_t>(side) & 3u);
}

std::uint32_t side_key_node(SideKey key) { return static_cast<std::uint32_t>(key >> 2); }

Side side_key_side(SideKey key) { return static_cast<Side>(key & 3u); }

// The smaller id goes in the high half, so edges 3 to 7 and 7 to 3 share one key whatever their
// direction.
std::uint64_t node_pair_key(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// Yields one pair of offsets for the whole scene, set by the most demanding edge that is not a
// loop. Neither drops below the floor, which is at least 16 even when the clearance is smaller.
TipOffsets tip_offsets(const Scene& scene, const Config& config) {
    const float floor = std::max(16.0f, config.clearance);
    const float corner = std::max(config.corner_radius, 0.0f);
    float arrow = 0.0f;
    float source = floor;
    for (const SceneEdge& edge : scene.edges) {
        if (edge.src == edge.dst) continue;
        arrow = std::max(arrow, edge.arrow_len);
        source = std::max(source, decoration_stub(config.arrow_lead, edge.source_marker_len, config.corner_radius));
    }
    return {source, std::max(corner + decoration_lead(config.arrow_lead, arrow), floor)};
}

// Moves outward from the seat's side by the offset; y grows downward, so Top subtracts from y0.
Point tip_point(const Box& box, const EndSeat& seat, float offset) {
    switch (seat.side) {
        case Side::Left: return {box.x0 - offset, seat.position};
        case Side::Right: return {box.x1 + offset, seat.position};
        case Side::Top: return {seat.position, box.y0 - offset};
        default: return {seat.position, box.y1 + offset};
    }
}

SeatPlanner::SeatPlanner(const Scene& s, const Config& c)
    : scene(&s),
      config(&c),
      nodes(build_node_index(s)),
      probe{std::span<const SceneNode>(s.nodes), c.clearance, node_box_grid(s.nodes)},
      margin(c.search_margin()) {
    const TipOffsets tips = tip_offsets(s, c);
    source_tip = tips.source;
    target_tip = tips.target;
}

// Rebuilds all four lists from scratch, so it can be called again. The lists of edges hold
// pointers into scene->edges, and each bundle is a start and count within bundle_edges, so that
// vector must not be reordered afterwards.
void SeatPlanner::group_edges() {
    bundle_edges.clear();
    singles.clear();
    bundles.clear();
    loops.clear();
    const float corner = std::max(config->corner_radius, 0.0f);
    for (const SceneEdge& edge : scene->edges) {
        if (edge.src == edge.dst) {
            const float size = std::max(corner + decoration_lead(config->arrow_lead, edge.arrow_len),
                                        std::max(12.0f, config->clearance));
            loops.push_back({edge.id, edge.src, size});
        } else {
            bundle_edges.push_back(&edge);
        }
    }
    // Sorting by node pair makes edges of one pair adjacent, which the run scan below needs. The
    // id tie-break puts the lowest id first, and that becomes the bundle's first_edge.
    std::sort(bundle_edges.begin(), bundle_edges.end(), [](const SceneEdge* a, const SceneEdge* b) {
        const std::uint64_t ka = node_pair_key(a->src, a->dst);
        const std::uint64_t kb = node_pair_key(b->src, b->dst);
        return ka != kb ? ka < kb : a->id < b->id;
    });
    // Each pass consumes one run of equal keys. Edges 4 (1 to 2), 7 (2 to 1) and 5 (1 to 3) sort
    // as 4, 7, 5, giving a bundle with start 0 and count 2, then 5 as a single.
    for (std::size_t start = 0; start < bundle_edges.size();) {
        const std::uint64_t key = node_pair_key(bundle_edges[start]->src, bundle_edges[start]->dst);
        std::size_t end = start + 1;
        while (end < bundle_edges.size() && node_pair_key(bundle_edges[end]->src, bundle_edges[end]->dst) == key) ++end;
        if (end - start == 1)
            singles.push_back(bundle_edges[start]);
        else
            bundles.push_back({bundle_edges[start]->id, static_cast<std::uint32_t>(start),
                               static_cast<std::uint32_t>(end - start)});
        start = end;
    }
    // The runs came out in node-pair order; this puts both lists in edge id order instead.
    std::sort(singles.begin(), singles.end(), [](const SceneEdge* a, const SceneEdge* b) { return a->id < b->id; });
    std::sort(bundles.begin(), bundles.end(),
              [](const EdgeBundle& a, const EdgeBundle& b) { return a.first_edge < b.first_edge; });
}

void SeatPlanner::register_edge(const SceneEdge& edge, const SceneNode& source, const SceneNode& target,
                                Side source_side, Side target_side, const OneBend& bend, const OneBend& fixed) {
    // A straight channel is tried only between opposite sides. Both ends receive the same value,
    // so their seats line up.
    std::optional<float> straight;
    if (target_side == opposite_side(source_side))
        straight = straight_channel_position(source, source_side, target, scene->nodes, lane_scratch,
                                             config->clearance, margin);
    std::optional<float> source_hint;
    std::optional<float> target_hint;
    // A fixed bend wins over the computed one for the position hints, while the bent flag passed
    // on still follows bend.found alone.
    if (fixed.found) {
        source_hint = fixed.source_position;
        target_hint = fixed.target_position;
    } else if (bend.found) {
        source_hint = bend.source_position;
        target_hint = bend.target_position;
    }
    add_seat(source, edge.id, target, source_side, target_side, bend.found, true, straight, source_hint);
    add_seat(target, edge.id, source, target_side, source_side, bend.found, false, straight, target_hint);
}

void SeatPlanner::add_seat(const SceneNode& node, std::uint32_t edge, const SceneNode& other, Side side,
                           Side other_side, bool bent, bool is_source, std::optional<float> straight,
                           std::optional<float> hint) {
    const SideExtent span = usable_side_span(node.box, side);
    // Aims at the other box's centre, clamped to the usable span: with 10..50 and a centre at 70
    // the seat sits at 50. A hint replaces this and a straight position replaces both, neither
    // being clamped here.
    float position = std::min(span.hi, std::max(span.lo, along_coordinate(side, box_center(other.box))));
    if (hint) position = *hint;
    if (straight) position = *straight;
    const TurnBias bias = bent ? turn_bias(node.box, side, other.box, other_side) : TurnBias{};
    EndpointSeat seat;
    seat.edge = edge;
    seat.node = node.id;
    seat.side = side;
    seat.turn = bias.turn;
    seat.turn_weight = bias.turn_weight;
    seat.position = position;
    seat.is_source = is_source;
    seat.other_node = other.id;
    seat.straight = straight.has_value();
    side_seats[side_key(node.id, side)].push_back(seat);
}

// Pins one end of an edge to its port. For a loop the source end must be handled before the target
// end, because the target reads the side that the source call recorded.
void SeatPlanner::seat_port(const SceneEdge& edge, bool is_source) {
    const std::optional<EndpointPort>& port = is_source ? edge.from_port : edge.to_port;
    if (!port) return;
    const SceneNode* end = nodes.node(is_source ? edge.src : edge.dst);
    const SceneNode* other = nodes.node(is_source ? edge.dst : edge.src);
    if (!end || !other) return;  // a dangling end has no seat to pin

    std::optional<Side> removed;
    // Any earlier seat of this end may be under any side, so all lists are searched; leaving it
    // would seat the end twice.
    for (auto& [key, seats] : side_seats) {
        for (auto it = seats.begin(); it != seats.end();) {
            if (it->edge == edge.id && it->is_source == is_source) {
                removed = it->side;
                it = seats.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A Y port fixes the y coordinate, so it belongs on Left or Right: y0 of 100 and offset 30
    // give position 130. The side faces the other node, and equal centres fall to Right or Bottom.
    const bool across_y = port->axis == PortAxis::Y;
    const Box& e = end->box;
    const float position = across_y ? e.y0 + port->offset : e.x0 + port->offset;
    const Point ce = box_center(e);
    const Point co = box_center(other->box);
    Side side;
    if (across_y)
        side = co.x - ce.x >= 0.0f ? Side::Right : Side::Left;
    else
        side = co.y - ce.y < 0.0f ? Side::Top : Side::Bottom;
    // The earlier seat's side takes precedence over the facing one, provided it suits the port's
    // axis.
    if (removed && is_horizontal_side(*removed) != across_y) side = *removed;

    const bool loop = edge.src == edge.dst;
    // When both ports of a loop have the same axis and offset, the two ends would share one point,
    // so the target starts from the side opposite the source.
    if (!is_source && loop && loop_source_port_side_ && loop_source_port_side_->first == edge.id && edge.from_port &&
        edge.from_port->axis == port->axis && edge.from_port->offset == port->offset)
        side = opposite_side(loop_source_port_side_->second);

    const float tip = is_source ? source_tip : target_tip;
    // Switches sides only if the chosen lane is blocked and the opposite one is clear; with both
    // blocked the choice stands.
    if (!probe.lane_clear(*end, side, other->id, position, tip) &&
        probe.lane_clear(*end, opposite_side(side), other->id, position, tip))
        side = opposite_side(side);

    // The target call clears the record, and the edge id test above keeps one left by another edge
    // from being used.
    if (is_source)
        loop_source_port_side_ = std::make_pair(edge.id, side);
    else
        loop_source_port_side_.reset();

    EndpointSeat seat;
    seat.edge = edge.id;
    seat.node = end->id;
    seat.side = side;
    seat.position = position;
    seat.is_source = is_source;
    seat.other_node = other->id;
    seat.is_loop = loop;
    seat.straight = true;
    seat.pinned = true;
    side_seats[side_key(end->id, side)].push_back(seat);
}

// Tries first, then the facing side on the other axis, then their opposites: with first Right and
// y_side Bottom the order is Right, Bottom, Left, Top. If none is clear it still returns first, so
// callers cannot take the result as proof of a clear stub.
Side SeatPlanner::side_with_fallback(const SceneNode& node, const FacingSides& facing, Side first,
                                     std::uint32_t other, float depth) const {
    const Side alt = is_horizontal_side(first) ? facing.x_side : facing.y_side;
    for (const Side side : {first, alt, opposite_side(first), opposite_side(alt)})
        if (probe.stub_clear(node, side, other, depth)) return side;
    return first;
}

}  // namespace lumaret::router
