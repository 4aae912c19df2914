/*
 * Decides on which side of its nodes an edge starts and ends, and where along that side.
 * plan_seats groups the edges, then seats singles, bundles, self loops and ports in that order,
 * collecting wished positions per node side in the shared SeatPlanner. Only afterwards is a side
 * ordered and spaced as a whole, because a seat's final place depends on its neighbours. Single
 * edges between diagonal nodes first try a route with one bend, whose shifted seats must survive a
 * trial run of that spacing.
 */
#include "lumaret/router/seating_pass.hpp"

#include <algorithm>

#include "lumaret/router/seat_spacing.hpp"

namespace lumaret::router {

namespace {

// The channel width wanted before a detour is considered: 12 for a single edge, and 36 for a
// bundle of four, which counts the gaps between its edges.
constexpr float kBundleLaneRoom = 12.0f;

void sort_intervals(std::vector<Interval>& intervals) {
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& x, const Interval& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); });
}

// Looks up without inserting, so asking about a side leaves no empty entry behind. Callers take
// null as a side without seats.
const std::vector<EndpointSeat>* seats_of(const SeatPlanner& planner, std::uint32_t node, Side side) {
    const auto it = planner.side_seats.find(side_key(node, side));
    return it == planner.side_seats.end() ? nullptr : &it->second;
}

EndpointSeat trial_seat(std::uint32_t edge, const SceneNode& node, Side side, const TurnBias& bias, float position,
                        bool is_source) {
    EndpointSeat s;
    s.edge = edge;
    s.node = node.id;
    s.side = side;
    s.turn = bias.turn;
    s.turn_weight = bias.turn_weight;
    s.position = position;
    s.is_source = is_source;
    return s;
}

// Both the side and its facing side on the other node have clear stubs.
bool pair_clear(const SeatPlanner& planner, const SceneNode& s, const SceneNode& t, Side side, float depth_s,
                float depth_t) {
    return planner.probe.stub_clear(s, side, t.id, depth_s) && planner.probe.stub_clear(t, opposite_side(side), s.id, depth_t);
}

}  // namespace

// Runs the steps that plan_seats applies to a side without pinned seats, on a copy with the
// candidate added, and tells whether the candidate comes out exactly where it went in. The steps
// must stay the same in both places, or the answer no longer predicts the final layout of such a
// side.
bool seat_keeps_position(const std::vector<EndpointSeat>* seats, const EndpointSeat& candidate, float lo, float hi) {
    std::vector<EndpointSeat> copy;
    if (seats) copy = *seats;
    copy.push_back(candidate);
    clear_fixed_zones(copy, lo, hi);
    order_side_seats(copy);
    std::vector<float> positions;
    distribute_side(copy, lo, hi, positions);
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (copy[i].edge == candidate.edge && copy[i].is_source == candidate.is_source)
            return positions[i] == candidate.position;
    return false;
}

// Looks for two straight legs that join a seat on each node and keep x away from other boxes. It
// settles the seat on q first, then the one on p, then tests the first leg again. An empty result
// means that a step found no free place or that a shifted seat would not hold.
OneBend find_one_bend(std::uint32_t edge, const SceneNode& source, Side source_side, const SceneNode& target,
                      Side target_side, const std::vector<EndpointSeat>* source_seats, float x,
                      const std::vector<EndpointSeat>* target_seats, std::span<const SceneNode> nodes,
                      const BoxGrid* grid) {
    // One bend joins a level leg to an upright one, so two sides with the same direction cannot
    // work.
    if (is_horizontal_side(source_side) == is_horizontal_side(target_side)) return {};
    const bool source_is_p = is_horizontal_side(source_side);
    // p is the node with the horizontal side, whose seat slides in x within u; the seat on q
    // slides in y within qs. This serves both directions, and w and v below turn the result back
    // into source and target.
    const SceneNode& p = source_is_p ? source : target;
    const SceneNode& q = source_is_p ? target : source;
    const Side e = source_is_p ? source_side : target_side;
    const Side f = source_is_p ? target_side : source_side;
    const SideExtent u = usable_side_span(p.box, e);
    const SideExtent qs = usable_side_span(q.box, f);
    const float m = seat_toward(p.box, e, q.box);
    const float o = seat_toward(q.box, f, p.box);
    const float n_line = side_line(p.box, e);
    const float t_line = side_line(q.box, f);

    std::vector<std::uint32_t> candidates;
    overlap_candidates(grid, nodes.size(), {std::min(m, t_line), qs.lo, std::max(m, t_line), qs.hi}, x, candidates);
    std::vector<Interval> blocked;
    for (const std::uint32_t i : candidates) {
        const SceneNode& n = nodes[i];
        if (n.id == q.id) continue;
        // Boxes are widened by x, and each blocks the y range it covers: one from 40 to 60 with x
        // = 10 blocks 30..70. Only q is left out, so p can block as well.
        if (n.box.x0 - x < std::max(m, t_line) && std::min(m, t_line) < n.box.x1 + x && n.box.y0 - x < qs.hi &&
            qs.lo < n.box.y1 + x)
            blocked.push_back({n.box.y0 - x, n.box.y1 + x});
    }
    sort_intervals(blocked);
    const std::optional<float> g = nearest_free_position(blocked, qs.lo, qs.hi, o);
    if (!g) return {};

    blocked.clear();
    // The upright leg runs from p's side to the height just found, so this search has to come
    // second.
    const float lo = std::min(n_line, *g);
    const float hi = std::max(n_line, *g);
    overlap_candidates(grid, nodes.size(), {u.lo, lo, u.hi, hi}, x, candidates);
    for (const std::uint32_t i : candidates) {
        const SceneNode& n = nodes[i];
        if (n.id == p.id) continue;
        if (n.box.y0 - x < hi && lo < n.box.y1 + x && n.box.x0 - x < u.hi && u.lo < n.box.x1 + x)
            blocked.push_back({n.box.x0 - x, n.box.x1 + x});
    }
    sort_intervals(blocked);
    const std::optional<float> h = nearest_free_position(blocked, u.lo, u.hi, m);
    if (!h) return {};

    // The first search assumed p's seat at m. Since h may differ, the level leg can have another
    // length and is tested again in its final place.
    const float leg_lo = std::min(t_line, *h);
    const float leg_hi = std::max(t_line, *h);
    overlap_candidates(grid, nodes.size(), {leg_lo, *g, leg_hi, *g}, x, candidates);
    for (const std::uint32_t i : candidates) {
        const SceneNode& n = nodes[i];
        if (n.id == q.id) continue;
        // The tests are strict, so a leg exactly x away from a box is accepted.
        if (leg_hi > n.box.x0 - x && leg_lo < n.box.x1 + x && *g > n.box.y0 - x && *g < n.box.y1 + x) return {};
    }

    const float w = source_is_p ? *h : *g;
    const float v = source_is_p ? *g : *h;
    const float source_preferred = source_is_p ? m : o;
    const float target_preferred = source_is_p ? o : m;
    // A seat at its preferred position needs no trial; a shifted one counts only if its side would
    // keep it there.
    if (w != source_preferred) {
        const SideExtent span = usable_side_span(source.box, source_side);
        const EndpointSeat c =
            trial_seat(edge, source, source_side, turn_bias(source.box, source_side, target.box, target_side), w, true);
        if (!seat_keeps_position(source_seats, c, span.lo, span.hi)) return {};
    }
    if (v != target_preferred) {
        const SideExtent span = usable_side_span(target.box, target_side);
        const EndpointSeat c = trial_seat(edge, target, target_side,
                                          turn_bias(target.box, target_side, source.box, source_side), v, false);
        if (!seat_keeps_position(target_seats, c, span.lo, span.hi)) return {};
    }
    return {true, w, v};
}

// Tries a bend for diagonal nodes, otherwise takes facing sides, with a detour on one common side
// when the channel between the nodes is too narrow. An edge with an unknown node is skipped.
void seat_single_edge(SeatPlanner& planner, const SceneEdge& edge) {
    const Scene& scene = *planner.scene;
    const SceneNode* s = planner.nodes.node(edge.src);
    const SceneNode* t = planner.nodes.node(edge.dst);
    if (!s || !t) return;
    const FacingSides fs = facing_sides(s->box, t->box);
    const FacingSides ft = facing_sides(t->box, s->box);

    if (fs.diagonal) {
        struct Option {
            Side source, target;
            OneBend bend;
            bool holds = false;
        };
        // Each option leaves along one axis and arrives along the other, as find_one_bend
        // requires.
        Option options[2] = {{fs.y_side, opposite_side(fs.x_side), {}}, {fs.x_side, opposite_side(fs.y_side), {}}};
        for (Option& o : options) {
            o.bend = find_one_bend(edge.id, *s, o.source, *t, o.target, seats_of(planner, s->id, o.source),
                                   planner.margin, seats_of(planner, t->id, o.target), scene.nodes,
                                   planner.probe.grid.get());
            o.holds = o.bend.found &&
                      planner.probe.lane_clear(*s, o.source, t->id, o.bend.source_position, planner.source_tip) &&
                      planner.probe.lane_clear(*t, o.target, s->id, o.bend.target_position, planner.target_tip);
        }
        const Option* chosen = nullptr;
        if (options[0].holds && options[1].holds)
            chosen = fs.primary == fs.y_side ? &options[0] : &options[1];
        else if (options[0].holds)
            chosen = &options[0];
        else if (options[1].holds)
            chosen = &options[1];
        if (chosen) {
            planner.register_edge(edge, *s, *t, chosen->source, chosen->target, chosen->bend, OneBend{});
            return;
        }
    }

    Side source_side;
    Side target_side;
    if (fs.ambiguous) {
        const bool clear_x = pair_clear(planner, *s, *t, fs.x_side, planner.source_tip, planner.target_tip);
        const bool clear_y = pair_clear(planner, *s, *t, fs.y_side, planner.source_tip, planner.target_tip);
        // The primary side gives way only when exactly one axis is clear and it is the other one.
        source_side = clear_x == clear_y ? fs.primary : clear_y ? fs.y_side : fs.x_side;
        target_side = opposite_side(source_side);
    } else {
        // Each node falls back on its own, so the two sides need not be opposite here.
        source_side = planner.side_with_fallback(*s, fs, fs.primary, t->id, planner.source_tip);
        target_side = planner.side_with_fallback(*t, ft, ft.primary, s->id, planner.target_tip);
    }
    if (spans_overlap(s->box, t->box, fs.primary)) {
        const float w = widest_channel_width(*s, fs.primary, *t, scene.nodes, planner.lane_scratch,
                                             planner.config->clearance, ChannelMode::union_of_spans);
        // Both tests matter: a channel 5 wide under an overlap of 40 leads to a search for a
        // detour, while nodes that overlap by only 5 keep the sides chosen above.
        if (w < kBundleLaneRoom && side_overlap_length(s->box, fs.primary, t->box) > w) {
            const SeatContext context{scene.nodes, planner.config->clearance};
            if (const auto u =
                    choose_detour_side(context, *s, *t, fs.primary, 1, planner.source_tip, planner.target_tip)) {
                source_side = *u;
                target_side = *u;
            }
        }
    }
    planner.register_edge(edge, *s, *t, source_side, target_side, OneBend{}, OneBend{});
}

// Seats the edges between two nodes together. The first edge names s and t, but others may run the
// opposite way, so the loop at the end works with each edge's own nodes a and b. A range beyond
// bundle_edges is ignored.
void seat_bundle(SeatPlanner& planner, const EdgeBundle& bundle) {
    const Scene& scene = *planner.scene;
    if (bundle.count == 0 || bundle.start + bundle.count > planner.bundle_edges.size()) return;
    const auto edges = std::span<const SceneEdge* const>(planner.bundle_edges).subspan(bundle.start, bundle.count);
    const SceneNode* s = planner.nodes.node(edges.front()->src);
    const SceneNode* t = planner.nodes.node(edges.front()->dst);
    if (!s || !t) return;
    const FacingSides fs = facing_sides(s->box, t->box);
    float depth_s = 0.0f;
    float depth_t = 0.0f;
    // Edges in both directions put both kinds of tip at a node, so its stub is probed with the
    // deeper of them.
    for (const SceneEdge* e : edges) {
        if (e->src == s->id) depth_s = std::max(depth_s, planner.source_tip);
        if (e->dst == s->id) depth_s = std::max(depth_s, planner.target_tip);
        if (e->src == t->id) depth_t = std::max(depth_t, planner.source_tip);
        if (e->dst == t->id) depth_t = std::max(depth_t, planner.target_tip);
    }
    const bool clear_x = pair_clear(planner, *s, *t, fs.x_side, depth_s, depth_t);
    const bool clear_y = pair_clear(planner, *s, *t, fs.y_side, depth_s, depth_t);
    const Side side = clear_x == clear_y ? facing_side(s->box, t->box) : clear_y ? fs.y_side : fs.x_side;

    std::optional<Side> common;
    if (spans_overlap(s->box, t->box, side)) {
        const float w = widest_channel_width(*s, side, *t, scene.nodes, planner.lane_scratch,
                                             planner.config->clearance, ChannelMode::intersection);
        if (w < static_cast<float>(bundle.count - 1) * kBundleLaneRoom && side_overlap_length(s->box, side, t->box) > w)
            common = choose_detour_side({scene.nodes, planner.config->clearance}, *s, *t, side, bundle.count, depth_s,
                                        depth_t);
    }

    for (std::size_t i = 0; i < edges.size(); ++i) {
        const SceneEdge& edge = *edges[i];
        const SceneNode* a = planner.nodes.node(edge.src);
        const SceneNode* b = planner.nodes.node(edge.dst);
        if (!a || !b) continue;
        OneBend fixed;
        Side source_side;
        Side target_side;
        if (common) {
            source_side = target_side = *common;
            const SideExtent sa = usable_side_span(a->box, *common);
            const SideExtent sb = usable_side_span(b->box, *common);
            const float pitch_a = seat_pitch(bundle.count, sa.lo, sa.hi);
            const float pitch_b = seat_pitch(bundle.count, sb.lo, sb.hi);
            const float half = static_cast<float>(bundle.count - 1) * 0.5f;
            const float mid_a = (sa.lo + sa.hi) * 0.5f;
            const float mid_b = (sb.lo + sb.hi) * 0.5f;
            const float ca = along_coordinate(*common, box_center(a->box));
            const float cb = along_coordinate(*common, box_center(b->box));
            const float fi = static_cast<float>(i);
            fixed.found = true;
            // Edge 0 gets the seat nearest the other node at both ends, so the routes nest instead
            // of crossing. With three edges, pitch 12 and middles at 50 and 150, sources take 62,
            // 50, 38 and targets 138, 150, 162.
            fixed.source_position =
                cb < mid_a ? mid_a - pitch_a * half + pitch_a * fi : mid_a + pitch_a * half - pitch_a * fi;
            fixed.target_position =
                ca < mid_b ? mid_b - pitch_b * half + pitch_b * fi : mid_b + pitch_b * half - pitch_b * fi;
        } else {
            // Worked out per edge, because the facing sides swap for an edge that runs the other
            // way.
            const FacingSides fa = facing_sides(a->box, b->box);
            if (clear_x == clear_y) {
                source_side = fa.primary;
                target_side = fa.ambiguous ? opposite_side(fa.primary) : facing_side(b->box, a->box);
            } else {
                source_side = clear_x ? fa.x_side : fa.y_side;
                target_side = opposite_side(source_side);
            }
        }
        // The positions computed here go in the last argument; a bend from seat_single_edge goes
        // in the one before it.
        planner.register_edge(edge, *a, *b, source_side, target_side, OneBend{}, fixed);
    }
}

// Puts both ends of a loop on one side of its node: the one with the fewest seats so far among
// those clear for a stub of its size, or among all four if none is clear. Ties go to the earlier
// side in kOrder.
void seat_self_loop(SeatPlanner& planner, const SelfLoop& loop) {
    const SceneNode* n = planner.nodes.node(loop.node);
    if (!n) return;
    constexpr Side kOrder[] = {Side::Right, Side::Bottom, Side::Left, Side::Top};
    std::vector<Side> clear;
    for (const Side side : kOrder)
        if (planner.probe.stub_clear(*n, side, n->id, loop.size)) clear.push_back(side);
    if (clear.empty()) clear.assign(std::begin(kOrder), std::end(kOrder));
    Side best = clear.front();
    std::size_t fewest = SIZE_MAX;
    for (const Side side : clear) {
        const auto* seats = seats_of(planner, n->id, side);
        const std::size_t count = seats ? seats->size() : 0;
        if (count < fewest) {
            fewest = count;
            best = side;
        }
    }
    // Both ends wish for the same position; seat_before puts the source first, and the spacing
    // step then moves them apart.
    const float position = seat_toward(n->box, best, n->box);
    for (const bool is_source : {true, false}) {
        EndpointSeat s;
        s.edge = loop.edge;
        s.node = n->id;
        s.side = best;
        s.position = position;
        s.is_source = is_source;
        s.other_node = n->id;
        s.is_loop = true;
        planner.side_seats[side_key(n->id, best)].push_back(s);
    }
}

SeatAssignment plan_seats(const Scene& scene, const Config& config) {
    SeatPlanner planner(scene, config);
    planner.group_edges();
    for (const SceneEdge* edge : planner.singles) seat_single_edge(planner, *edge);
    for (const EdgeBundle& bundle : planner.bundles) seat_bundle(planner, bundle);
    // Loops come after singles and bundles because they count the seats already on each side.
    for (const SelfLoop& loop : planner.loops) seat_self_loop(planner, loop);
    for (const SceneEdge& edge : scene.edges) {
        if (!edge.from_port && !edge.to_port) continue;
        // A seat still marked straight would hold its place in clear_fixed_zones and
        // distribute_side, so the edge's seats lose the mark before its ports are seated.
        for (auto& [key, seats] : planner.side_seats)
            for (EndpointSeat& s : seats)
                if (s.edge == edge.id) s.straight = false;
        planner.seat_port(edge, true);
        planner.seat_port(edge, false);
    }

    FixedFitScratch scratch;
    std::vector<float> positions;
    std::vector<float> preferred;
    // Bytes rather than bool, since fit_between_fixed takes a span and a vector of bool has no
    // contiguous elements to point at.
    std::vector<std::uint8_t> pinned;
    for (auto& [key, seats] : planner.side_seats) {
        if (seats.empty()) continue;
        const SceneNode* node = planner.nodes.node(side_key_node(key));
        if (!node) continue;
        const SideExtent span = usable_side_span(node->box, side_key_side(key));
        // Zones are cleared before sorting, because the sort reads the positions that this step
        // changes.
        clear_fixed_zones(seats, span.lo, span.hi);
        order_side_seats(seats);
        const bool any_pinned = std::any_of(seats.begin(), seats.end(), [](const EndpointSeat& s) { return s.pinned; });
        // distribute_side knows nothing of pinned seats and could move them, so a side that has
        // one goes through fit_between_fixed.
        if (any_pinned) {
            preferred.clear();
            pinned.clear();
            for (const EndpointSeat& s : seats) {
                preferred.push_back(s.position);
                pinned.push_back(s.pinned ? 1 : 0);
            }
            fit_between_fixed(preferred, pinned, scratch, positions, span.lo, span.hi);
        } else {
            distribute_side(seats, span.lo, span.hi, positions);
        }
        for (std::size_t i = 0; i < seats.size(); ++i) {
            // positions runs parallel to seats, with one entry per seat on either path. position
            // keeps the wish, while final_position takes the result.
            EndpointSeat& s = seats[i];
            (s.is_source ? planner.source_ends : planner.target_ends)[s.edge] = {s.node, s.side, positions[i]};
            s.final_position = positions[i];
        }
    }

    SeatAssignment assignment;
    // The maps are moved out, so the planner must not be read after this.
    assignment.source_ends = std::move(planner.source_ends);
    assignment.target_ends = std::move(planner.target_ends);
    assignment.side_seats = std::move(planner.side_seats);
    return assignment;
}

}  // namespace lumaret::router
